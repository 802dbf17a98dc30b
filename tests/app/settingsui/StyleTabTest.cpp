// The style tab: every control writes the one stored style at once, the
// preview draws what is stored, and values the controls cannot show stay
// stored untouched.

#include "settingsui/StyleTab.h"

#include "SettingsTestSupport.h"
#include "settingsui/FormParts.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// Gives each test its own world and one visible tab. A test drives a control or sets a style, then
// compares up to three views of the outcome: style() from the settings, saved() from the store and
// the content held by the preview. The tab is declared last, so it is destroyed before the context
// and the settings it works on.
struct StyleTabTest : ::testing::Test {
    SettingsWorld world;
    SettingsContext context = world.context();
    std::unique_ptr<StyleTab> tab;

    void SetUp() override
    {
        // Set before the tab is built, so the preview starts with two languages; the first test
        // expects exactly these, in this order.
        world.settings->setTargets({TargetLang::en, TargetLang::ja});
        tab = std::make_unique<StyleTab>(context);
        tab->resize(720, 1400);
        // The tab must be shown, since isVisible() on a child is false while its parent is hidden,
        // and the outline test relies on it.
        tab->show();
    }

    SubtitleStyle style() const { return world.settings->style(); }

    // The stored "style.v2" as the next launch reads it.
    SubtitleStyle saved() const
    {
        // A missing key, or a value that fromJson rejects, reads as the default style and not as
        // an error. A comparison with a changed style still fails then.
        return SubtitleStyle::fromJson(world.store->value(QStringLiteral("style.v2")).value_or(QJsonValue()))
            .value_or(SubtitleStyle{});
    }

    QImage previewImage() const { return tab->preview()->grab().toImage(); }

    // Picks a colour in the dialog that the well opens, as the operator would.
    void pick(ColorWell* well, const QColor& color)
    {
        QTest::mouseClick(well, Qt::LeftButton);
        // The click has to return with the dialog still open, as the dialog is looked up among the
        // tab's children and driven from here. A failed assertion leaves only this helper, not the
        // test that called it.
        auto* dialog = tab->findChild<QColorDialog*>();
        ASSERT_NE(dialog, nullptr);
        dialog->setCurrentColor(color);
        dialog->accept();
        // Runs pending deletions, so that the next pick does not find this closed dialog in place
        // of the new one.
        SettingsTest::flushDeletes();
    }
};

// Every control, driven as the operator would: the stored style, the saved
// key and the preview's style all change with it, and nothing else moves.
TEST_F(StyleTabTest, EveryControlWritesTheStyleAndThePreviewFollows)
{
    // act drives the control, while expect makes the same change by hand on a copy of the style
    // taken beforehand. Comparing whole styles then also catches a control that changes a second
    // field.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<void(SubtitleStyle&)> expect;
    };
    // A family that draws unlike the system font.
    int fontIndex = 2;
    // Skips the first two entries, of which index 0 is the system default. If no family name
    // contains "Mono", index 2 stays chosen.
    for (int i = 2; i < tab->fontBox()->count(); ++i)
        if (tab->fontBox()->itemText(i).contains(QStringLiteral("Mono"))) {
            fontIndex = i;
            break;
        }
    const QString family = tab->fontBox()->itemText(fontIndex);
    // The steps share one tab and build on each other, so order counts: the outline is toggled
    // just before its colour is picked, because that well shows only while the outline is on. The
    // source size slider counts in thousandths, so 800 is stored as 0.8. The last step emits
    // activated(3) without moving the box, and index 3 stands for 30.
    const std::vector<Step> steps{
        {"font", [&] {
             ASSERT_GT(tab->fontBox()->count(), 2);
             tab->fontBox()->setCurrentIndex(fontIndex);
             // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so
             // the test sends it itself.
             Q_EMIT tab->fontBox()->activated(fontIndex);
         },
         [&](SubtitleStyle& s) { s.fontFamily = family; }},
        {"size", [&] { QTest::keyClick(tab->sizeSlider(), Qt::Key_Right); },
         [](SubtitleStyle& s) { s.fontSize += 1; }},
        {"bold", [&] { SettingsTest::toggle(tab->boldBox()); }, [](SubtitleStyle& s) { s.bold = !s.bold; }},
        {"source size", [&] { tab->scaleSlider()->setValue(800); }, [](SubtitleStyle& s) { s.originalScale = 0.8; }},
        {"text colour", [&] { pick(tab->textWell(), QColor(255, 0, 0)); },
         [](SubtitleStyle& s) { s.textColor = RGBA{1, 0, 0, 1}; }},
        {"source colour", [&] { pick(tab->originalWell(), QColor(0, 0, 255)); },
         [](SubtitleStyle& s) { s.originalColor = RGBA{0, 0, 1, 1}; }},
        {"background", [&] { pick(tab->backgroundWell(), QColor(255, 0, 0, 0)); },
         [](SubtitleStyle& s) { s.bgColor = RGBA{1, 0, 0, 0}; }},
        {"outline", [&] { SettingsTest::toggle(tab->outlineBox()); },
         [](SubtitleStyle& s) { s.outline = !s.outline; }},
        {"outline colour", [&] { pick(tab->outlineWell(), QColor(255, 255, 0)); },
         [](SubtitleStyle& s) { s.outlineColor = RGBA{1, 1, 0, 1}; }},
        {"alignment", [&] { QTest::mouseClick(tab->alignmentPicker()->button(QStringLiteral("leading")), Qt::LeftButton); },
         [](SubtitleStyle& s) { s.alignment = QStringLiteral("leading"); }},
        {"vertical", [&] { QTest::mouseClick(tab->verticalPicker()->button(QStringLiteral("top")), Qt::LeftButton); },
         [](SubtitleStyle& s) { s.vertical = QStringLiteral("top"); }},
        {"entries", [&] { tab->entriesStepper()->stepUp(); }, [](SubtitleStyle& s) { s.maxEntries += 1; }},
        {"labels", [&] { SettingsTest::toggle(tab->labelsBox()); },
         [](SubtitleStyle& s) { s.showLabels = !s.showLabels; }},
        {"clear after", [&] { Q_EMIT tab->clearAfterBox()->activated(3); }, [](SubtitleStyle& s) { s.clearAfter = 30; }},
    };
    for (const Step& step : steps) {
        // Both the expected style and the earlier image must be taken before act runs; afterwards
        // they would already contain the change.
        SubtitleStyle expected = style();
        step.expect(expected);
        const QImage before = previewImage();
        step.act();
        EXPECT_EQ(style(), expected) << step.what;
        EXPECT_EQ(saved(), expected) << step.what;
        EXPECT_EQ(tab->preview()->content().style, expected) << step.what;
        // The sample is one sentence, so its count and clearing do not show.
        if (std::string(step.what) != "clear after" && std::string(step.what) != "entries") {
            EXPECT_NE(previewImage(), before) << step.what;
        }
    }
    // These parts of the content have no step above, so they must come through all the style
    // changes as they were.
    const SubtitlePainter::Content shown = tab->preview()->content();
    EXPECT_EQ(shown.langs, (QList<TargetLang>{TargetLang::en, TargetLang::ja}));
    EXPECT_EQ(shown.originalPosition, OriginalPosition::top);
    EXPECT_FALSE(shown.newestOnTop);
    EXPECT_FALSE(shown.partial.has_value());
    // The height stays fixed even after the font, size and scale steps.
    EXPECT_EQ(tab->preview()->height(), StylePreview::kHeight);
}

TEST_F(StyleTabTest, EachSliderStepIsStoredWhileDragging)
{
    QSignalSpy spy(world.settings.get(), &AppSettings::styleChanged);
    // Holding the slider down imitates a drag. Each of the values 50 to 54 must send its own
    // change, five in all, and the release must add none. The count relies on a starting size
    // other than 50, since setting a slider to its present value signals nothing.
    tab->sizeSlider()->setSliderDown(true);
    for (int v = 50; v <= 54; ++v)
        tab->sizeSlider()->setValue(v);
    tab->sizeSlider()->setSliderDown(false);
    EXPECT_EQ(spy.count(), 5);
    EXPECT_EQ(saved().fontSize, 54);
    EXPECT_EQ(tab->sizeValue()->text(), QStringLiteral("54"));
}

TEST_F(StyleTabTest, PresetsReplaceOnlyTheBackground)
{
    // The other fields get values of their own here, so a preset that reset one of them would show
    // in the comparison.
    SubtitleStyle s = style();
    s.bgColor = RGBA{1, 0, 0, 0.5};
    s.outline = true;
    s.textColor = RGBA{0.2, 0.3, 0.4, 1};
    s.alignment = QStringLiteral("leading");
    world.settings->setStyle(s);
    const struct {
        const char* button;
        RGBA color;
    } presets[] = {{"绿幕", RGBA{0, 1, 0, 1}}, {"蓝幕", RGBA{0, 0, 1, 1}}, {"透明", RGBA{0, 0, 0, 0}},
                   {"黑色", RGBA{0, 0, 0, 1}}};
    for (const auto& preset : presets) {
        QTest::mouseClick(SettingsTest::button(tab.get(), QString::fromUtf8(preset.button)), Qt::LeftButton);
        // Built from s each time, not from the preset before, so every preset must give the same
        // result whatever background it replaces.
        SubtitleStyle expected = s;
        expected.bgColor = preset.color;
        EXPECT_EQ(saved(), expected) << preset.button;
        // An alpha of 1 gives 255 and 0 gives 0, so the transparent preset must reach the well as
        // fully transparent.
        EXPECT_EQ(tab->backgroundWell()->color().alpha(), int(preset.color.a * 255)) << preset.button;
    }
}

TEST_F(StyleTabTest, TheOutlineWellHidesWithTheOutlineAndKeepsItsColour)
{
    SubtitleStyle s = style();
    // Switched on explicitly, so the first toggle below is sure to hide the well whatever the
    // default style says.
    s.outline = true;
    s.outlineColor = RGBA{1, 0, 1, 1};
    world.settings->setStyle(s);
    EXPECT_TRUE(tab->outlineWell()->isVisible());
    SettingsTest::toggle(tab->outlineBox());
    EXPECT_FALSE(tab->outlineWell()->isVisible());
    EXPECT_EQ(style().outlineColor, (RGBA{1, 0, 1, 1}));
    SettingsTest::toggle(tab->outlineBox());
    EXPECT_TRUE(tab->outlineWell()->isVisible());
    EXPECT_EQ(tab->outlineWell()->color(), QColor(255, 0, 255));
}

// Values from elsewhere (an imported template) are shown as well as the
// controls can, and stay stored as they are.
TEST_F(StyleTabTest, ShowsStoredValuesWithoutCorrectingThem)
{
    // The first four fields are stored, the rest is what the controls must show. Numbers are cut,
    // not rounded: 47.9 shows as 47 and 0.579 as 57%. A font family or clearing time that is not
    // in its list selects nothing, index -1, as with 20.
    struct Case {
        double fontSize;
        double scale;
        QString family;
        double clearAfter;
        QString size;
        QString percent;
        int fontIndex;       // -1: no selection
        int clearIndex;
    } cases[] = {
        {47.9, 0.4, QString(), 0, QStringLiteral("47"), QStringLiteral("40%"), 0, 0},
        {160, 1.0, QStringLiteral("No Such Family 123"), 20, QStringLiteral("160"), QStringLiteral("100%"), -1, -1},
        {16, 0.65, QString(), 60, QStringLiteral("16"), QStringLiteral("65%"), 0, 4},
        {30, 0.579, QString(), 10, QStringLiteral("30"), QStringLiteral("57%"), 0, 1},
    };
    for (const Case& c : cases) {
        SubtitleStyle s = style();
        s.fontSize = c.fontSize;
        s.originalScale = c.scale;
        s.fontFamily = c.family;
        s.clearAfter = c.clearAfter;
        world.settings->setStyle(s);
        EXPECT_EQ(tab->sizeValue()->text(), c.size);
        EXPECT_EQ(tab->scaleValue()->text(), c.percent);
        EXPECT_EQ(tab->fontBox()->currentIndex(), c.fontIndex) << c.family.toStdString();
        EXPECT_EQ(tab->clearAfterBox()->currentIndex(), c.clearIndex) << c.clearAfter;
        // Moving a slider or box to match the stored style can fire the same signals as a user's
        // change. Writing those back would turn 47.9 into 47, which this comparison catches.
        EXPECT_EQ(style(), s);   // nothing written back
    }
    EXPECT_EQ(tab->fontBox()->itemText(0), QStringLiteral("系统默认（Noto Sans CJK）"));
    EXPECT_EQ(tab->clearAfterBox()->itemText(0), QStringLiteral("不清屏（保留最后一句）"));
}

TEST_F(StyleTabTest, TheStepperStaysWithinOneToSix)
{
    QSpinBox* stepper = tab->entriesStepper();
    // Ten steps are more than the whole range, so the end is reached from any starting value and
    // the extra steps must do nothing.
    for (int i = 0; i < 10; ++i)
        stepper->stepDown();
    EXPECT_EQ(style().maxEntries, 1);
    for (int i = 0; i < 10; ++i)
        stepper->stepUp();
    EXPECT_EQ(style().maxEntries, 6);
    EXPECT_EQ(stepper->text(), QStringLiteral("同时显示 6 句"));
}

TEST_F(StyleTabTest, WithoutTargetsThePreviewGetsNoLanguages)
{
    // The targets are emptied after the tab was built, so the preview has to follow the change,
    // and it must still draw with no language to show.
    world.settings->setTargets({});
    EXPECT_TRUE(tab->preview()->content().langs.isEmpty());
    EXPECT_FALSE(previewImage().isNull());
}

TEST(StyleColors, PickedColoursAreStoredAsSRGB)
{
    EXPECT_EQ(StyleTab::rgba(QColor()), (RGBA{1, 1, 1, 1}));   // not convertible: white
    // Hue 0 at full saturation and value is pure red, so the colour must be converted from HSV and
    // not have its components copied. The tolerance allows for QColor storing components as
    // integers.
    const RGBA fromHsv = StyleTab::rgba(QColor::fromHsvF(0.0f, 1.0f, 1.0f));
    EXPECT_NEAR(fromHsv.r, 1, 1e-4);
    EXPECT_NEAR(fromHsv.g, 0, 1e-4);
    EXPECT_EQ(StyleTab::color(RGBA{0, 0, 0, 0}).alpha(), 0);
}

} // namespace
