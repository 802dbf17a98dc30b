#include "display/DisplayView.h"
#include "display/DisplayWindow.h"
#include "display/DisplayWindowManager.h"

#include "DisplayTestSupport.h"
#include "support/EventCounter.h"

#include <QDeadlineTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

using Kind = SubtitlePainter::Scene::Kind;

struct ViewTest : ::testing::Test {
    DisplayWorld world;
    DisplayConfig config = makeConfig();
    DisplayWindowManager manager{world.hub, *world.settings, world.clock};
    DisplayView view{config.id, world.hub, *world.settings, manager};

    DisplayConfig makeConfig()
    {
        DisplayConfig c = world.addDisplay(QStringLiteral("屏"), {TargetLang::en, TargetLang(QStringLiteral("fr"))});
        c.alignment = QStringLiteral("leading");
        c.maxEntries = 1;
        c.topMargin = 5;
        c.newestOnTop = true;
        world.updateDisplay(c);
        return c;
    }
};

// `scene` as the painter draws it directly, over a transparent picture of
// the view's size.
QImage drawnDirectly(const DisplayView& view, const SubtitlePainter::Scene& scene)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    SubtitlePainter::paintScene(painter, view.rect(), scene);
    painter.end();
    return image;
}

// What the view shows matches its scene drawn directly, pixel for pixel.
void expectShowsItsSceneAsDrawnDirectly(DisplayView& view)
{
    const QImage cached = view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage direct(cached.size(), QImage::Format_ARGB32_Premultiplied);
    direct.setDevicePixelRatio(cached.devicePixelRatio());
    direct.fill(Qt::transparent);
    QPainter painter(&direct);
    painter.setRenderHint(QPainter::TextAntialiasing);
    SubtitlePainter::paintScene(painter, view.rect(), view.scene());
    painter.end();
    EXPECT_EQ(cached, direct);
}

} // namespace

TEST_F(ViewTest, SceneFollowsConfigurationBlackoutAndAnnouncement)
{
    SubtitleStyle global = world.settings->style();
    global.bgColor = RGBA{0, 0, 0.5, 1};
    world.settings->setStyle(global);
    world.feedFixtureEntries();

    SubtitlePainter::Scene scene = view.scene();
    ASSERT_EQ(scene.kind, Kind::subtitles);
    EXPECT_FALSE(scene.idle);
    EXPECT_EQ(scene.style.alignment, u"leading");
    // The display's languages that are targets ("fr" is not), its count and placement.
    EXPECT_EQ(scene.content.langs, QList<TargetLang>{TargetLang::en});
    ASSERT_EQ(scene.content.entries.size(), 1);
    EXPECT_EQ(scene.content.entries[0].original, QStringLiteral("接下来请看第一部分的演示。"));
    EXPECT_TRUE(scene.content.newestOnTop);
    EXPECT_DOUBLE_EQ(scene.content.topMargin, 5);

    world.hub.setAnnouncement(QString());
    EXPECT_EQ(view.scene().kind, Kind::subtitles);
    world.hub.setAnnouncement(QStringLiteral("休息十分钟"));
    scene = view.scene();
    EXPECT_EQ(scene.kind, Kind::announcement);
    EXPECT_EQ(scene.announcement, QStringLiteral("休息十分钟"));

    world.hub.setBlackout(true);
    scene = view.scene();
    EXPECT_EQ(scene.kind, Kind::background);
    EXPECT_EQ(scene.style.alignment, u"leading");   // the effective style's background
    world.hub.setBlackout(false);
    world.hub.setAnnouncement(std::nullopt);

    // A deleted configuration: the global style's background.
    world.settings->removeDisplay(config.id);
    scene = view.scene();
    EXPECT_EQ(scene.kind, Kind::background);
    EXPECT_EQ(scene.style, world.settings->style());
}

TEST_F(ViewTest, IdleHintOnlyWithoutEntriesAndLiveLine)
{
    SubtitlePainter::Scene scene = view.scene();
    EXPECT_TRUE(scene.idle);
    EXPECT_FALSE(scene.running);
    world.hub.setRunning(true);
    EXPECT_TRUE(view.scene().running);

    world.hub.setPartial(QStringLiteral("大家好"));
    EXPECT_FALSE(view.scene().idle);
    // Hidden original: no partial line is drawn, and no idle hint either.
    config.originalPosition = OriginalPosition::hidden;
    world.updateDisplay(config);
    scene = view.scene();
    EXPECT_FALSE(scene.idle);
    EXPECT_FALSE(SubtitlePainter::partialText(scene.content.partial, scene.content.originalPosition));
}

// A display repaints for what it draws, not for every change of the hub.
TEST_F(ViewTest, RepaintsOnlyForMembersItDraws)
{
    view.resize(400, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    auto settledPaints = [&] {
        EXPECT_TRUE(TestSupport::processPostedEvents());
        return view.paintCount();
    };
    int before = settledPaints();
    world.hub.setWebClients(4);
    world.hub.setStatus(QStringLiteral("识别中"));
    world.hub.setServerStatus(QStringLiteral("x"));
    EXPECT_EQ(settledPaints(), before);

    world.hub.setBlackout(true);
    EXPECT_GT(settledPaints(), before);
    // Behind the blackout an arriving entry changes nothing that is drawn;
    // lifting it shows the entry.
    before = view.paintCount();
    world.feedFixtureEntries(1);
    EXPECT_EQ(settledPaints(), before);
    world.hub.setBlackout(false);
    EXPECT_GT(settledPaints(), before);
    EXPECT_EQ(view.scene().content.entries.size(), 1);
}

// While the hint pulses, a repaint shows the icon at a step the screen does
// not show yet: near the brightest and the faintest, where a step lasts more
// than a frame, frames are left out, and the pulse still runs its whole range.
// It wakes the program no more often than its steps change: from its
// brightest to its faintest (32 steps) at most once a step. (The screen's
// own window alone, as the manager opens it: no other view runs a pulse.)
TEST(View, PulseRepaintsOnlyForANewStepAndWakesAtMostOnceAStep)
{
    DisplayWorld world;
    const DisplayConfig config = world.addDisplay(QStringLiteral("屏"), {TargetLang::en});
    DisplayWindowManager manager{world.hub, *world.settings, world.clock};
    world.hub.setRunning(true);
    manager.open(config.id, false);
    DisplayWindow* window = manager.window(config.id);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    DisplayView& view = *window->findChild<DisplayView*>();
    ASSERT_TRUE(view.scene().idle);
    EventCounter wakeUps{QEvent::Timer};
    qApp->installEventFilter(&wakeUps);
    // The step of every repaint, until the pulse has gone from its brightest
    // to its faintest; the wake-ups on the way down.
    QList<double> steps;
    int seen = view.paintCount();
    std::optional<int> wakeUpsAtBrightest, wakeUpsDown;
    const auto wentDown = [&] {
        if (view.paintCount() > seen) {
            seen = view.paintCount();
            steps.append(view.shownPulse());
            if (steps.last() >= 31 / 32.0)
                wakeUpsAtBrightest = wakeUps.count;
            else if (steps.last() <= 1 / 32.0 && wakeUpsAtBrightest)
                wakeUpsDown = wakeUps.count - *wakeUpsAtBrightest;
        }
        return wakeUpsDown.has_value();
    };
    const bool passed = TestSupport::waitUntil(wentDown, 20'000);
    qApp->removeEventFilter(&wakeUps);
    ASSERT_TRUE(passed) << steps.size() << " repaints";
    for (qsizetype i = 1; i < steps.size(); ++i)
        EXPECT_NE(steps[i], steps[i - 1]) << "repaint " << i;
    EXPECT_GT(*wakeUpsDown, 0);
    EXPECT_LE(*wakeUpsDown, 32);
}

// Entries arriving or leaving and the live line coming or going fade the old
// picture out; a translation filling in on a shown entry does not.
TEST_F(ViewTest, FadesWhenShownEntriesOrTheLiveLineChange)
{
    config.maxEntries = 3;
    world.updateDisplay(config);
    view.resize(400, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const SubtitleEntry entry = world.hub.addFinal(QStringLiteral("zh"), QStringLiteral("你好"), 1.0,
                                                   DisplayWorld::targets(), std::nullopt);
    world.clock.advance(2000);   // settled without translations
    ASSERT_EQ(view.scene().content.entries.size(), 1);
    EXPECT_TRUE(view.fading());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !view.fading(); }, 2000));

    world.hub.addTranslation(entry.id, TargetLang::en, QStringLiteral("Hello"));
    ASSERT_EQ(view.scene().content.entries[0].translations.value(QStringLiteral("en")), QStringLiteral("Hello"));
    EXPECT_FALSE(view.fading());

    world.hub.setPartial(QStringLiteral("接下来"));
    EXPECT_TRUE(view.fading());
}

// A repaint of an unchanged scene copies the last picture; what the hub or
// the size changes is laid out again, once, and the picture is the one the
// painter draws directly.
TEST_F(ViewTest, UnchangedScenesRepaintFromTheirPicture)
{
    SubtitleStyle style = world.settings->style();
    style.outline = true;
    world.settings->setStyle(style);
    world.feedFixtureEntries(1);
    view.resize(480, 270);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const auto settle = [] { EXPECT_TRUE(TestSupport::processPostedEvents()); };
    settle();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !view.fading(); }, 2000));
    settle();
    const int rendered = view.renderCount();
    const int painted = view.paintCount();
    for (int i = 0; i < 5; ++i)
        view.repaint();
    EXPECT_EQ(view.paintCount(), painted + 5);
    EXPECT_EQ(view.renderCount(), rendered);

    // The picture matches the scene drawn directly, pixel for pixel.
    expectShowsItsSceneAsDrawnDirectly(view);

    // The live line changes: one new layout; another size: one more.
    world.hub.setPartial(QStringLiteral("接下来"));
    settle();
    view.repaint();
    view.repaint();
    EXPECT_EQ(view.renderCount(), rendered + 1);
    view.resize(640, 360);
    view.repaint();
    view.repaint();
    EXPECT_EQ(view.renderCount(), rendered + 2);

    // The live line grows while the entry above it stays: still the picture
    // the painter draws directly.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !view.fading(); }, 2000));
    for (const QString& partial : {QStringLiteral("接下来我们"), QStringLiteral("接下来我们有请")}) {
        SCOPED_TRACE(partial.toStdString());
        world.hub.setPartial(partial);
        settle();
        ASSERT_FALSE(view.fading());
        expectShowsItsSceneAsDrawnDirectly(view);
    }
}

// What changes in the hub without changing what the screen draws (a
// translation into a language it does not show, a target given up) repaints
// nothing; a translation it shows does.
TEST_F(ViewTest, ChangesItDoesNotDrawLeaveThePictureAlone)
{
    view.resize(400, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const SubtitleEntry entry =
        world.hub.addFinal(QStringLiteral("zh"), QStringLiteral("你好"), 1.0, DisplayWorld::targets(), std::nullopt);
    world.clock.advance(2000); // settled, its translations still awaited
    ASSERT_EQ(view.scene().content.entries.size(), 1);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !view.fading(); }, 2000));
    const auto settledPaints = [&] {
        EXPECT_TRUE(TestSupport::processPostedEvents());
        return view.paintCount();
    };
    const int before = settledPaints();
    const int rendered = view.renderCount();
    world.hub.setTranslation(entry.id, TargetLang::ja, QStringLiteral("こんにちは"));
    world.hub.setTranslation(entry.id, TargetLang(QStringLiteral("ar")), std::nullopt);
    EXPECT_EQ(settledPaints(), before);
    EXPECT_EQ(view.renderCount(), rendered);

    world.hub.setTranslation(entry.id, TargetLang::en, QStringLiteral("Hello"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return view.paintCount() > before; }, 5000));
    EXPECT_EQ(view.renderCount(), rendered + 1);
    EXPECT_EQ(view.scene().content.entries[0].translation(TargetLang::en), QStringLiteral("Hello"));
}

// The areas of the repaints a widget gets while it is watched.
struct PaintWatch : QObject {
    std::vector<QRegion> regions;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

// A change of the live line repaints the rows it changed, not the window;
// a fade repaints only where the old picture and the new one differ, and
// every picture is still the one the painter draws directly.
TEST_F(ViewTest, RepaintsOnlyTheRowsThatChanged)
{
    SubtitleStyle style = world.settings->style();
    style.outline = true;
    style.vertical = QStringLiteral("top");
    world.settings->setStyle(style);
    config.maxEntries = 3;
    config.newestOnTop = false;
    world.updateDisplay(config);
    world.feedFixtureEntries(1);
    // The fade has frames after its first however busy the machine is.
    view.setFadeTimeByFrames(true);
    view.resize(640, 360);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !view.fading(); }, 2000));
    ASSERT_TRUE(TestSupport::processPostedEvents());
    // Where the entry is drawn: the upper rows of the window's ink.
    const QImage shown = view.grab().toImage();
    int entryTop = -1;
    for (int y = 0; y < shown.height() && entryTop < 0; ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qAlpha(shown.pixel(x, y)) > 0 && shown.pixel(x, y) != shown.pixel(0, 0)) {
                entryTop = y;
                break;
            }
    ASSERT_GE(entryTop, 0);
    const QRect entryRow(0, entryTop, view.width(), 4);

    // The live line appears: a fade of the rows below the entry alone, and
    // after its first frame of the pixels that change in them, not of the
    // background beside the text.
    PaintWatch paints;
    view.installEventFilter(&paints);
    world.hub.setPartial(QStringLiteral("接下来"));
    ASSERT_TRUE(view.fading());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !view.fading(); }, 2000));
    ASSERT_TRUE(TestSupport::processPostedEvents());
    view.removeEventFilter(&paints);
    ASSERT_GT(paints.regions.size(), 1u);
    QRegion faded, later;
    for (size_t i = 0; i < paints.regions.size(); ++i) {
        faded += paints.regions[i];
        if (i > 0)
            later += paints.regions[i];
    }
    EXPECT_FALSE(faded.isEmpty());
    EXPECT_FALSE(faded.intersects(entryRow)) << faded.boundingRect().top();
    EXPECT_LT(faded.boundingRect().height(), view.height());
    EXPECT_FALSE(later.isEmpty());
    EXPECT_FALSE(later.intersects(QRect(0, 0, 8, view.height()))) << later.boundingRect().left();
    EXPECT_FALSE(later.intersects(QRect(view.width() - 8, 0, 8, view.height()))) << later.boundingRect().right();
    expectShowsItsSceneAsDrawnDirectly(view);

    // The live line grows: one repaint of its own rows.
    for (const QString& partial : {QStringLiteral("接下来我们"), QStringLiteral("接下来我们有请")}) {
        SCOPED_TRACE(partial.toStdString());
        const int before = view.paintCount();
        world.hub.setPartial(partial);
        ASSERT_FALSE(view.fading());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return view.paintCount() > before; }, 5000));
        EXPECT_EQ(view.paintCount(), before + 1);
        EXPECT_FALSE(view.paintedRegion().intersects(entryRow)) << view.paintedRegion().boundingRect().top();
        EXPECT_LT(view.paintedRegion().boundingRect().height(), view.height() / 2);
        expectShowsItsSceneAsDrawnDirectly(view);
    }
}

// A fade and a change of the live line repaint only the rows that changed:
// at each frame of a fade the screen shows the new picture with the old one
// blended over it, and after it the new picture alone, with no pixel of the
// old one left; also when a fade is cut short by the next change (which
// may change fewer rows than the fade it cuts short), and over a background
// that the blend of itself changes.
TEST_F(ViewTest, FadesLeaveNoStalePixelsOnTheScreen)
{
    struct Case {
        const char* name;
        RGBA background;
        bool exactBlend; // the background blended over itself stays as it is
    };
    // (The last one's channels move by one at a few opacities: its frames
    // are checked where they end.)
    for (const Case& c : {Case{"black", RGBA{0, 0, 0, 1}, true}, Case{"blue", RGBA{0.2, 0.45, 0.7, 1}, true},
                          Case{"light", RGBA{236 / 255.0, 229 / 255.0, 197 / 255.0, 1}, false}}) {
        SCOPED_TRACE(c.name);
        DisplayWorld world;
        DisplayConfig config = world.addDisplay(QStringLiteral("屏"), {TargetLang::en, TargetLang::ja});
        config.maxEntries = 2;
        world.updateDisplay(config);
        SubtitleStyle style = world.settings->style();
        style.outline = true;
        style.bgColor = c.background;
        world.settings->setStyle(style);
        DisplayWindowManager manager{world.hub, *world.settings, world.clock};
        DisplayView view{config.id, world.hub, *world.settings, manager};
        // Every fade shows its frames, however busy the machine: with the
        // clock, a test held up for the fade's 180 ms would see none.
        view.setFadeTimeByFrames(true);
        view.resize(DisplayWindowManager::kInitialSize);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        // What the screen shows now, and once the events waiting are handled.
        const auto grab = [&] {
            return view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        };
        const auto screen = [&] {
            EXPECT_TRUE(TestSupport::waitUntil([&] { return !view.changeWaiting(); }, 5000));
            EXPECT_TRUE(TestSupport::processPostedEvents());
            return grab();
        };
        const auto drawn = [&](const SubtitlePainter::Scene& scene) { return drawnDirectly(view, scene); };
        // The largest difference of a colour channel between two pictures.
        const auto largestDifference = [](const QImage& a, const QImage& b) {
            int largest = 0;
            for (int y = 0; y < a.height(); ++y) {
                const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
                const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
                for (int x = 0; x < a.width(); ++x)
                    largest = std::max({largest, std::abs(qRed(p[x]) - qRed(q[x])),
                                        std::abs(qGreen(p[x]) - qGreen(q[x])), std::abs(qBlue(p[x]) - qBlue(q[x]))});
            }
            return largest;
        };
        // `rounding`: text that both pictures show alike is compared within
        // one step of each channel, as the blend of a pixel over itself may
        // round it (the screen does not blend where the pictures agree).
        // Frames checked that the worker mixed ahead (the others are mixed
        // at the repaint): both kinds must show the same pixels.
        int checkedAhead = 0;
        const auto expectFadeShownFrom = [&](const SubtitlePainter::Scene& before, bool rounding = false) {
            ASSERT_TRUE(view.fading());
            const QImage old = drawn(before);
            int frames = 0;
            while (view.fading()) {
                const int paints = view.paintCount();
                const int ahead = view.fadeFramesMixedAhead();
                QCoreApplication::processEvents();
                if (view.paintCount() == paints || view.fadeOpacity() <= 0 || !c.exactBlend)
                    continue;
                ++frames;
                if (view.fadeFramesMixedAhead() != ahead)
                    ++checkedAhead;
                QImage expected = drawn(view.scene());
                QPainter painter(&expected);
                painter.setOpacity(view.fadeOpacity());
                painter.drawImage(0, 0, old);
                painter.end();
                if (rounding) {
                    const QImage shown = grab();
                    ASSERT_EQ(shown.size(), expected.size());
                    ASSERT_LE(largestDifference(shown, expected.convertToFormat(QImage::Format_RGB32)), 1)
                        << view.fadeOpacity();
                } else {
                    ASSERT_EQ(grab(), expected.convertToFormat(QImage::Format_RGB32)) << view.fadeOpacity();
                }
            }
            if (c.exactBlend) {
                EXPECT_GT(frames, 0);
            }
            EXPECT_EQ(screen(), drawn(view.scene()).convertToFormat(QImage::Format_RGB32));
        };

        // Mid-fade: a frame of the fade, the old picture over the new one, is
        // on the screen (a repaint before the first frame shows the old
        // picture alone, at full opacity).
        const auto fadeFrameShown = [&] { return view.fading() && view.fadeOpacity() > 0 && view.fadeOpacity() < 1; };

        const auto say = [&](const QString& original, const QString& english, const QString& japanese) {
            const SubtitleEntry entry =
                world.hub.addFinal(QStringLiteral("zh"), original, 2.0, DisplayWorld::targets(), std::nullopt);
            world.hub.setTranslation(entry.id, TargetLang::en, english);
            world.hub.setTranslation(entry.id, TargetLang::ja, japanese);
            world.clock.advance(2000);
        };

        // With the lines at the top: the first entry fades in over the idle
        // hint and, mid-fade, the live line comes below it. The entry's and
        // the hint's rows, which the second change leaves as they are, end
        // their fade too.
        const SubtitleStyle bottom = style;
        style.vertical = QStringLiteral("top");
        style.fontSize = 24; // room for the live line at the same size
        world.settings->setStyle(style);
        const QImage hint = drawn(view.scene());
        world.feedFixtureEntries(1);
        ASSERT_TRUE(view.fading());
        ASSERT_TRUE(TestSupport::waitUntil(fadeFrameShown));
        ASSERT_TRUE(view.fading());
        // The entry came as a live line and settled at once, before the first
        // frame: it fades in over the hint, which the screen showed till then.
        {
            EXPECT_GT(view.fadeOpacity(), 0);
            QImage expected = drawn(view.scene());
            QPainter painter(&expected);
            painter.setOpacity(view.fadeOpacity());
            painter.drawImage(0, 0, hint);
            painter.end();
            EXPECT_LE(largestDifference(grab(), expected.convertToFormat(QImage::Format_RGB32)), 1);
        }
        SubtitlePainter::Scene before = view.scene();
        world.hub.setPartial(QStringLiteral("接下来"));
        expectFadeShownFrom(before, true);
        world.hub.setPartial(std::nullopt);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !view.fading(); }, 2000));
        style = bottom;
        world.settings->setStyle(style);
        EXPECT_EQ(screen(), drawn(view.scene()).convertToFormat(QImage::Format_RGB32));

        // The live line appears and pushes the entry up; it grows.
        before = view.scene();
        world.hub.setPartial(QStringLiteral("接下来我们"));
        expectFadeShownFrom(before);
        world.hub.setPartial(QStringLiteral("接下来我们有请本次发布会的主讲嘉宾"));
        EXPECT_EQ(screen(), drawn(view.scene()).convertToFormat(QImage::Format_RGB32));

        // The sentence ends: a second entry takes the live line's place.
        before = view.scene();
        world.hub.setPartial(std::nullopt);
        say(QStringLiteral("接下来我们有请本次发布会的主讲嘉宾。"), QStringLiteral("Next, please welcome our keynote speaker."),
            QStringLiteral("次に、基調講演者をお迎えします。"));
        expectFadeShownFrom(before);

        // A fade cut short: the live line comes and, mid-fade, a third entry
        // pushes the first one out.
        world.hub.setPartial(QStringLiteral("最后"));
        ASSERT_TRUE(view.fading());
        ASSERT_TRUE(TestSupport::waitUntil(fadeFrameShown));
        ASSERT_TRUE(view.fading());
        before = view.scene();
        world.hub.setPartial(std::nullopt);
        say(QStringLiteral("最后，谢谢大家。"), QStringLiteral("Finally, thank you all."),
            QStringLiteral("最後に、皆さんありがとうございました。"));
        ASSERT_EQ(view.scene().content.entries.size(), 2);
        expectFadeShownFrom(before);
        if (c.exactBlend) {
            EXPECT_GT(checkedAhead, 0);
        }
    }
}

namespace {

const TargetLang kArabic(QStringLiteral("ar"));

// A display showing English, Japanese and Arabic under the original, three
// entries with labels and the outline, in the window the manager opens for
// it, at that window's own size.
struct ThreeLanguageView {
    DisplayWorld world;
    DisplayConfig config = [this] {
        DisplayConfig c = world.addDisplay(QStringLiteral("屏"), {TargetLang::en, TargetLang::ja, kArabic});
        c.maxEntries = 3;
        world.updateDisplay(c);
        SubtitleStyle style = world.settings->style();
        style.outline = true;
        style.showLabels = true;
        world.settings->setStyle(style);
        return c;
    }();
    DisplayWindowManager manager{world.hub, *world.settings, world.clock};
    DisplayWindow* window = [this] {
        manager.open(config.id, false);
        return manager.window(config.id);
    }();
    DisplayView& view = *window->findChild<DisplayView*>();

    // True once the window is on the screen.
    bool show() { return QTest::qWaitForWindowExposed(window); }

    // The sentence `original`, shown once its translations are in (the
    // Arabic one failed).
    QUuid say(const QString& original)
    {
        const QUuid id =
            world.hub.addFinal(QStringLiteral("zh"), original, 2.0, DisplayWorld::targets(), std::nullopt).id;
        world.hub.setTranslation(id, TargetLang::en, QStringLiteral("First, please take a look at this chart."));
        world.hub.setTranslation(id, TargetLang::ja, QStringLiteral("まず、こちらの図をご覧ください。"));
        world.hub.setTranslation(id, kArabic, std::nullopt);
        return id;
    }

    // Waits until the worker is done, with no event handled: a repaint that
    // shows its lines must not come before they are drawn.
    bool workerDone()
    {
        QDeadlineTimer deadline(10'000);
        while (view.lines().drawingAhead() && !deadline.hasExpired())
            QThread::msleep(1);
        return !view.lines().drawingAhead();
    }
};

// Changes of a shown line: an Arabic translation that comes late, and the
// live line appearing and growing.
void lateArabic(SubtitleHub& hub, const QUuid& id)
{
    hub.addTranslation(id, kArabic, QStringLiteral("أولا، انظروا إلى هذا الرسم."));
}
void speaking(SubtitleHub& hub, const QUuid&)
{
    hub.setPartial(QStringLiteral("接下来"));
}
void grows(SubtitleHub& hub, const QUuid&)
{
    hub.setPartial(QStringLiteral("接下来我们有请本次"));
}
void nothing(SubtitleHub&, const QUuid&)
{
}

} // namespace

// A shown line changes while a new sentence fades in, before the fade's
// first frame and after it: a translation of the sentence comes late (its
// target switched on), or the live line grows. The lines that change are
// drawn ahead on the worker, as the sentence's own are, and the frames draw
// no line themselves; after the fade the window shows the scene as the
// painter draws it.
TEST(View, LinesChangingDuringAFadeAreDrawnAhead)
{
    struct Case {
        const char* name;
        bool afterFirstFrame;
        // Made while the sentence `id` fades in; the fade itself starts
        // with `start`.
        std::function<void(SubtitleHub&, const QUuid& id)> start, change;
    };
    for (const Case& c : {Case{"a late translation, before the first frame", false, nothing, lateArabic},
                          Case{"a late translation, mid-fade", true, nothing, lateArabic},
                          Case{"the live line grows, before the first frame", false, speaking, grows},
                          Case{"the live line grows, mid-fade", true, speaking, grows}}) {
        SCOPED_TRACE(c.name);
        ThreeLanguageView w;
        DisplayView& view = w.view;
        ASSERT_TRUE(w.show());
        w.world.feedFixtureEntries(1);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !view.fading(); }, 5000));

        QUuid id;
        for (int attempt = 1;; ++attempt) {
            id = w.say(QStringLiteral("第%1次，请看这张图。").arg(attempt));
            c.start(w.world.hub, id);
            ASSERT_EQ(view.scene().content.entries.last().id, id);
            ASSERT_TRUE(view.fading());
            if (!c.afterFirstFrame)
                break;
            ASSERT_TRUE(w.workerDone());
            // On a loaded machine the whole fade may pass between two looks:
            // then the next sentence.
            ASSERT_TRUE(TestSupport::waitUntil(
                [&] { return !view.fading() || (view.fadeOpacity() > 0 && view.fadeOpacity() < 1); }, 5000));
            if (view.fading())
                break;
            ASSERT_LT(attempt, 10);
        }
        const SubtitlePainter::Scene before = view.scene();
        const int renders = view.lines().lineRenders(), ahead = view.lines().linesDrawnAhead();
        c.change(w.world.hub, id);
        ASSERT_NE(view.scene(), before);
        ASSERT_TRUE(view.fading());
        ASSERT_TRUE(w.workerDone());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !view.fading(); }, 5000));
        ASSERT_TRUE(TestSupport::processPostedEvents());
        const int drawnAhead = view.lines().linesDrawnAhead() - ahead;
        EXPECT_GE(drawnAhead, 1);
        EXPECT_EQ(view.lines().lineRenders() - renders, drawnAhead);
        expectShowsItsSceneAsDrawnDirectly(view);
    }
}

// A repaint asked for just before a fade begins (here a late translation's,
// once the worker drew its line) comes before the fade's first frame: it
// shows the old picture there, as the screen did, and neither puts the new
// picture together nor draws a line on the main thread; the fade then runs
// from that picture to the new one.
TEST(View, ARepaintBeforeAFadesFirstFrameShowsTheOldPicture)
{
    ThreeLanguageView w;
    DisplayView& view = w.view;
    ASSERT_TRUE(w.show());
    w.world.feedFixtureEntries(1);
    const QUuid id = w.say(QStringLiteral("首先，请看这张图。"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !view.fading() && !view.changeWaiting(); }, 5000));
    ASSERT_TRUE(TestSupport::processPostedEvents());
    // What the window shows, as its screen has it.
    const auto screen = [&] {
        return view.screen()
            ->grabWindow(w.window->winId(), view.x(), view.y(), view.width(), view.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto drawn = [&](const SubtitlePainter::Scene& scene) {
        return drawnDirectly(view, scene).convertToFormat(QImage::Format_RGB32);
    };
    const SubtitlePainter::Scene before = view.scene();
    ASSERT_EQ(screen(), drawn(before));

    // The late translation's line is drawn, and its repaint asked for (at
    // once when the worker was done first).
    lateArabic(w.world.hub, id);
    ASSERT_TRUE(w.workerDone());
    // The worker's word that it is done comes through the event queue, and
    // only that: no repaint is handled.
    QDeadlineTimer deadline(10'000);
    while (view.changeWaiting() && !deadline.hasExpired()) {
        QCoreApplication::sendPostedEvents(&view, QEvent::MetaCall);
        QThread::msleep(1);
    }
    ASSERT_FALSE(view.changeWaiting());
    // The speaker goes on before that repaint: the live line fades in.
    speaking(w.world.hub, id);
    ASSERT_TRUE(view.fading());
    const int paints = view.paintCount(), rendered = view.renderCount();
    const int atRepaints = view.lines().lineRenders() - view.lines().linesDrawnAhead();
    QCoreApplication::sendPostedEvents(w.window, QEvent::UpdateRequest);
    ASSERT_GT(view.paintCount(), paints);
    ASSERT_TRUE(view.fading());
    EXPECT_EQ(view.fadeOpacity(), 1.0);
    EXPECT_EQ(view.renderCount(), rendered);
    EXPECT_EQ(view.lines().lineRenders() - view.lines().linesDrawnAhead(), atRepaints);
    EXPECT_EQ(screen(), drawn(before));

    ASSERT_TRUE(TestSupport::waitUntil([&] { return !view.fading() && !view.changeWaiting(); }, 5000));
    ASSERT_TRUE(TestSupport::processPostedEvents());
    EXPECT_EQ(screen(), drawn(view.scene()));
}

// A line that changes with no fade running (a translation that comes after
// its sentence settled and shows, the live line growing) is drawn ahead on
// the worker, as a new sentence's lines are: the window repaints once the
// worker is done, and the repaint draws no line itself.
TEST(View, LinesChangingWithNoFadeRunningAreDrawnAhead)
{
    struct Case {
        const char* name;
        // `start` makes what shows before, `change` the change.
        std::function<void(SubtitleHub&, const QUuid&id)> start, change;
    };
    for (const Case& c :
         {Case{"a late translation", nothing, lateArabic}, Case{"the live line grows", speaking, grows}}) {
        SCOPED_TRACE(c.name);
        ThreeLanguageView w;
        DisplayView& view = w.view;
        ASSERT_TRUE(w.show());
        w.world.feedFixtureEntries(1);
        const QUuid id = w.say(QStringLiteral("首先，请看这张图。"));
        c.start(w.world.hub, id);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !view.fading() && !view.changeWaiting(); }, 5000));
        ASSERT_TRUE(TestSupport::processPostedEvents());

        const SubtitlePainter::Scene before = view.scene();
        const int paints = view.paintCount();
        const int renders = view.lines().lineRenders(), ahead = view.lines().linesDrawnAhead();
        c.change(w.world.hub, id);
        ASSERT_NE(view.scene(), before);
        ASSERT_FALSE(view.fading());
        ASSERT_TRUE(w.workerDone());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return view.paintCount() > paints; }, 5000));
        const int drawnAhead = view.lines().linesDrawnAhead() - ahead;
        EXPECT_GE(drawnAhead, 1);
        EXPECT_EQ(view.lines().lineRenders() - renders, drawnAhead);
        EXPECT_FALSE(view.changeWaiting());
        expectShowsItsSceneAsDrawnDirectly(view);
    }
}
