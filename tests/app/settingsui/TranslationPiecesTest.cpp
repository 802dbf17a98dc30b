// The small rules and views of the recognition and translation tabs.

#include "system/LevelBar.h"
#include "settingsui/PairDownloadRow.h"
#include "settingsui/TranslationPieces.h"

#include "SettingsTestSupport.h"
#include "language/SourceMode.h"
#include "system/Appearance.h"
#include "support/EventCounter.h"

#include <QAccessible>
#include <QBoxLayout>
#include <QCollator>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The text depends only on the difference between the two times, cut to whole seconds: 999 ms is
// still 0:00 and 61,500 ms is 1:01. Minutes run on past 59, so an hour reads 60:00, and an end
// before the start counts as zero.
TEST(TranslationPieces, ElapsedTimeIsMinutesAndSecondsNeverNegativeAndNotWrapped)
{
    const struct {
        qint64 ms;
        const char* text;
    } cases[] = {{-5000, "0:00"}, {0, "0:00"}, {999, "0:00"}, {61'500, "1:01"}, {3'599'000, "59:59"}, {3'600'000, "60:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(TranslationPieces::elapsed(1'000'000, 1'000'000 + c.ms), QString::fromLatin1(c.text)) << c.ms;
}

TEST(TranslationPieces, RegionLabelsFollowTheMeasuredLatency)
{
    const CloudRegion tokyo{QStringLiteral("tyo"), QStringLiteral("东京"), QStringLiteral("https://tyo.example")};
    // Three states are told apart: no entry gives the bare name, an entry without a number means
    // the region could not be reached, and a number is shown in milliseconds. Each insert below
    // replaces the entry before it under the same key.
    QHash<QString, std::optional<int>> latency;
    EXPECT_EQ(TranslationPieces::regionLabel(tokyo, latency), QStringLiteral("东京"));
    latency.insert(QStringLiteral("tyo"), std::nullopt);
    EXPECT_EQ(TranslationPieces::regionLabel(tokyo, latency), QStringLiteral("东京（连不上）"));
    latency.insert(QStringLiteral("tyo"), 1234);
    EXPECT_EQ(TranslationPieces::regionLabel(tokyo, latency), QStringLiteral("东京（1234 ms）"));
}

TEST(TranslationPieces, SpeakingCodeKeepsOnlyASpeakingModePrefix)
{
    ASSERT_TRUE(SourceMode::fromRawValue(QStringLiteral("zh")).has_value());
    // "pt-BR" becomes "pt" because "pt" is a speaking mode, while "sr-Latn" stays whole. Codes
    // without a suffix, and the empty code, come back unchanged.
    const struct {
        const char* code;
        const char* stored;
    } cases[] = {{"zh-Hant", "zh"}, {"pt-BR", "pt"}, {"fil", "fil"}, {"sr-Latn", "sr-Latn"}, {"en", "en"}, {"", ""}};
    for (const auto& c : cases) {
        const QString expected = QString::fromLatin1(c.stored);
        // Only codes whose prefix is a speaking mode lose their region.
        if (expected != QString::fromLatin1(c.code)) {
            // Checks the table itself: a row that expects a shortened code makes sense only if the
            // short form is a speaking mode.
            ASSERT_TRUE(SourceMode::fromRawValue(expected).has_value()) << c.code;
        }
        EXPECT_EQ(TranslationPieces::speakingCode(QString::fromLatin1(c.code)), expected) << c.code;
    }
}

TEST(TranslationPieces, FurtherLanguagesAreTheUnlistedOnesSortedByTitle)
{
    const QList<TargetLang> more = TranslationPieces::moreLangs();
    EXPECT_EQ(more.size(), TargetLang::allKnown().size() - TargetLang::allCases().size());
    // The comparison has to use the same case and number rules as the list's own sorting, or two
    // correctly sorted titles could look out of order here. Numeric mode compares runs of digits
    // as numbers, so 2 comes before 10.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    for (qsizetype i = 1; i < more.size(); ++i) {
        EXPECT_FALSE(TargetLang::allCases().contains(more[i]));
        // Neighbours may compare as equal, since titles that differ only in case count the same.
        EXPECT_LE(collator.compare(more[i - 1].title(), more[i].title()), 0)
            << more[i - 1].title().toStdString() << " / " << more[i].title().toStdString();
    }
}

TEST(PairDownloadRow, ShowsTheLastFailureWithRetryElseDownload)
{
    int calls = 0;
    // The one callback serves both captions: a click before the error and another after it bring
    // the count to two.
    PairDownloadRow row([&] { ++calls; });
    row.show();
    EXPECT_EQ(row.button()->text(), QStringLiteral("下载"));
    EXPECT_FALSE(row.errorLabel()->isVisible());
    row.button()->click();
    row.setError(QStringLiteral("网络不可用"));
    EXPECT_EQ(row.button()->text(), QStringLiteral("重试"));
    EXPECT_TRUE(row.errorLabel()->isVisible());
    EXPECT_EQ(row.errorLabel()->text(), QStringLiteral("网络不可用"));
    row.button()->click();
    EXPECT_EQ(calls, 2);
}

TEST(PairDownloadTimer, CountsEverySecondAndOffersTheSettingsAfterTenSeconds)
{
    ManualClock clock;
    int opened = 0;
    // The start lies two seconds in the past, so the first text is already 0:02. The time shown is
    // therefore measured from the start, not counted from when the line appeared.
    PairDownloadTimer line(clock, clock.nowMs() - 2000, [&] { ++opened; });
    line.show();
    EXPECT_EQ(line.timeLabel()->text(), QStringLiteral("正在下载… 0:02"));
    EXPECT_FALSE(line.settingsButton()->isVisible());
    // Brings the total to exactly 2,000 + 8,000 ms, the last moment at which the button must stay
    // hidden; one second more shows it.
    clock.advance(8000);
    EXPECT_EQ(line.timeLabel()->text(), QStringLiteral("正在下载… 0:10"));
    EXPECT_FALSE(line.settingsButton()->isVisible());   // more than ten seconds, not ten
    clock.advance(1000);
    EXPECT_EQ(line.timeLabel()->text(), QStringLiteral("正在下载… 0:11"));
    ASSERT_TRUE(line.settingsButton()->isVisible());
    EXPECT_EQ(line.settingsButton()->text(), QStringLiteral("在软件管理器里查看"));
    line.settingsButton()->click();
    EXPECT_EQ(opened, 1);
}

TEST(LevelBar, RedrawsEveryIntervalWhileShownAtFourTimesTheLevel)
{
    ManualClock clock;
    float level = 0.1f;
    // The bar calls the function for each reading, so changing the captured variable is enough to
    // feed it a new level. The value is the level times four on a scale of 1000, capped at the
    // top: 0.1 gives 400, 0.25 gives 1000, and 0.9 would give 3600 but stays at 1000.
    LevelBar meter([&] { return level; }, nullptr, clock);
    EXPECT_EQ(clock.pendingTimers(), 0);   // nothing runs while hidden
    meter.show();
    // Showing the bar reads the level at once; the clock has not moved yet.
    EXPECT_EQ(meter.value(), 400);
    level = 0.25f;
    // One millisecond short of the interval, the new level must not have been read.
    clock.advance(LevelBar::intervalMs - 1);
    EXPECT_EQ(meter.value(), 400);
    clock.advance(1);
    EXPECT_EQ(meter.value(), 1000);
    level = 0.9f;
    clock.advance(LevelBar::intervalMs);
    EXPECT_EQ(meter.value(), 1000);   // full, not beyond
    // The bar shows no text; assistive technologies read the level.
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&meter);
    ASSERT_TRUE(access && access->valueInterface());
    EXPECT_EQ(access->valueInterface()->currentValue().toInt(), 1000);
    EXPECT_EQ(access->text(QAccessible::Value), QStringLiteral("1000"));
    meter.hide();
    // Hiding must cancel the timer, so that a hidden bar costs no wake-ups.
    EXPECT_EQ(clock.pendingTimers(), 0);
}

// A new level is drawn with the window's next frame, not at once, and two
// levels before a frame make one repaint; a change smaller than a visible
// step repaints nothing; the bar shows the level once drawn.
TEST(LevelBar, DrawsChangesWithTheNextFrame)
{
    ManualClock clock;
    float level = 0.0f;
    QWidget window;
    auto* meter = new LevelBar([&] { return level; }, &window, clock);
    meter->setGeometry(10, 10, 300, 10);
    window.resize(320, 40);
    EventCounter counter{QEvent::Paint};
    // Installed before the window is shown, so the count includes the first paints. The steps
    // therefore compare against a count taken just before each of them.
    meter->installEventFilter(&counter);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Handles the posted events, which include the repaint a tick asked for, and returns the
    // paints so far. Advancing the clock without this leaves a repaint waiting, which is how the
    // test separates a tick from a frame.
    const auto settled = [&] {
        EXPECT_TRUE(TestSupport::processPostedEvents());
        return counter.count;
    };
    // A sixteenth of the 1000 steps is 62.5, measured from the value last drawn. After 800 is
    // drawn, 802 and 840 are too close and wait; 880 is 80 away and repaints. Each row starts from
    // the state the previous one left, so rows cannot be moved or removed alone.
    const struct {
        const char* name;
        std::vector<float> levels; // one a tick, then the frame
        int value;
        int paints;
    } steps[] = {
        {"a new level", {0.1f}, 400, 1},
        {"two levels before a frame", {0.15f, 0.2f}, 800, 1},
        {"a change the bar does not show", {0.2005f}, 802, 0},
        // A sixteenth of the bar is a visible step: less waits, and the
        // steps that wait add up.
        {"less than a visible step", {0.21f}, 840, 0},
        {"the small steps add up", {0.22f}, 880, 1},
        {"a visible step down", {0.2f}, 800, 1},
        {"empty", {0.0f}, 0, 1},
        {"full", {0.5f}, 1000, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = settled();
        for (const float l : step.levels) {
            level = l;
            clock.advance(LevelBar::intervalMs);
        }
        EXPECT_EQ(counter.count, before); // nothing drawn before the frame
        EXPECT_EQ(settled(), before + step.paints);
        // The value must be current even when nothing was painted: at 840 the bar still shows what
        // it drew for 800.
        EXPECT_EQ(meter->value(), step.value);
    }
}

// A new level repaints the bar alone: the group box and the window around it
// keep their pixels, and the frame shows what a plain progress bar at the
// same value shows there, in both appearances, and still after the bar's
// size, place, palette, style or state changes.
TEST(LevelBar, ANewLevelRepaintsTheBarAloneWithTheSamePixels)
{
    for (const char* appearance : {"light", "dark"}) {
        SCOPED_TRACE(appearance);
        Appearance::apply(QString::fromLatin1(appearance));
        ManualClock clock;
        float level = 0.0f;
        struct Section {
            QGroupBox* box;
            QLabel* label;
        };
        // Builds the same surroundings for either bar, so any difference in pixels comes from the
        // bar. The widgets are created without parents; the layouts hand them to the box and the
        // window, which then delete them.
        const auto section = [](QWidget& window, QProgressBar* bar) {
            auto* column = new QVBoxLayout(&window);
            auto* box = new QGroupBox(QStringLiteral("Audio input"));
            auto* row = new QHBoxLayout(box);
            auto* label = new QLabel(QStringLiteral("Input level"));
            row->addWidget(label);
            row->addWidget(bar, 1);
            column->addWidget(box);
            return Section{box, label}; // shown at the size its layout asks for
        };
        QWidget window;
        auto* meter = new LevelBar([&] { return level; }, nullptr, clock);
        const Section meterSection = section(window, meter);
        QWidget plainWindow;
        auto* plain = new QProgressBar;
        // Range, hidden text and height have to match the level bar's, or the images would differ
        // for reasons unrelated to its repainting.
        plain->setRange(0, LevelBar::steps);
        plain->setTextVisible(false);
        plain->setMaximumHeight(10);
        const Section plainSection = section(plainWindow, plain);
        for (QWidget* w : {&window, &plainWindow}) {
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        EventCounter boxPaints{QEvent::Paint}, meterPaints{QEvent::Paint};
        meterSection.box->installEventFilter(&boxPaints);
        meter->installEventFilter(&meterPaints);
        const auto frame = [](QWidget& w) {
            EXPECT_TRUE(TestSupport::processPostedEvents());
            // Takes the pixels from the screen instead of calling grab() on the widget, which
            // would render everything afresh and hide a spot that a partial repaint left stale. A
            // common format keeps the comparison to the pixels.
            return w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_ARGB32);
        };
        // Done to both windows alike before a new level.
        const auto both = [&](const std::function<void(QWidget& window, const Section&)>& change) {
            change(window, meterSection);
            change(plainWindow, plainSection);
        };
        const auto other = [&](QPalette::ColorRole role, const QColor& colour) {
            // Role and colour are captured by value because the returned function runs long after
            // this call has ended. The palette is set on the box, and the bar inherits it from
            // there.
            return [role, colour](QWidget&, const Section& s) {
                QPalette palette = s.box->palette();
                palette.setColor(role, colour);
                s.box->setPalette(palette);
            };
        };
        // The levels of neighbouring rows lie more than a visible step apart, for example 400,
        // 800, 200 and 1000 in the first four, so each row must repaint the bar. A new row closer
        // than 62.5 to its neighbour would fail the paint check below.
        const struct {
            const char* name;
            std::function<void(QWidget&, const Section&)> change; // none: a new level alone
            float level;
        } steps[] = {
            {"a level", {}, 0.1f},
            {"a higher level", {}, 0.2f},
            {"a lower level", {}, 0.05f},
            {"full", {}, 0.5f},
            {"barely above empty", {}, 0.0005f},
            {"barely below full", {}, 0.2495f},
            {"a little above empty", {}, 0.004f},
            {"a little below full", {}, 0.245f},
            {"the first tenth", {}, 0.025f},
            {"half", {}, 0.125f},
            {"empty", {}, 0.0f},
            {"a wider window", [](QWidget& w, const Section&) { w.resize(w.width() + 90, w.height()); }, 0.12f},
            {"a longer label",
             [](QWidget&, const Section& s) { s.label->setText(QStringLiteral("Input level (left)")); }, 0.2f},
            {"another highlight", other(QPalette::Highlight, QColor(0xc0, 0x30, 0x30)), 0.1f},
            {"another background", other(QPalette::Window, QColor(0x60, 0x90, 0x60)), 0.2f},
            {"disabled", [](QWidget&, const Section& s) { s.box->setEnabled(false); }, 0.1f},
            {"enabled again", [](QWidget&, const Section& s) { s.box->setEnabled(true); }, 0.2f},
            {"the other appearance",
             [&](QWidget& w, const Section&) {
                 if (&w == &window) // once for the whole application
                     Appearance::apply(QString::fromLatin1(appearance) == QStringLiteral("light")
                                           ? QStringLiteral("dark")
                                           : QStringLiteral("light"));
             },
             0.1f},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            // The change is drawn completely in both windows first, so the paints it causes are
            // over before the counter is reset and the new level arrives.
            if (step.change) {
                both(step.change);
                frame(window);
                frame(plainWindow);
            }
            boxPaints.count = 0;
            level = step.level;
            clock.advance(LevelBar::intervalMs);
            // Copies the level bar's own value instead of working it out again, so rounding cannot
            // make the two bars differ.
            plain->setValue(meter->value());
            const int paintsBefore = meterPaints.count;
            const QImage shown = frame(window);
            // Only a level alone must leave the box unpainted; after a change of size, palette or
            // state, the surroundings may still repaint.
            if (!step.change) {
                EXPECT_EQ(boxPaints.count, 0);
            }
            EXPECT_GT(meterPaints.count, paintsBefore);
            EXPECT_EQ(shown, frame(plainWindow));
        }
    }
    // The appearance belongs to the whole application and outlasts this test, so it is set back
    // for those that follow.
    Appearance::apply(QStringLiteral("light"));
}

TEST(LevelBar, RunsOnTheRealClock)
{
    float level = 0.05f;
    // No clock is passed, so the bar uses its default one. The new level is picked up only while
    // the event loop runs, which the wait below takes care of: 0.2 times four gives 800.
    LevelBar meter([&] { return level; });
    meter.show();
    EXPECT_EQ(meter.value(), 200);
    level = 0.2f;
    EXPECT_TRUE(TestSupport::waitUntil([&] { return meter.value() == 800; }));
}

} // namespace
