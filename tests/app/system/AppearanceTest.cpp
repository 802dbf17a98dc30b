// Switching the appearance while the application runs: every caption and
// status text of the shared form parts stays readable, and the outlines of
// unticked check boxes and of level-bar troughs stand out from the window
// background in both appearances.

#include "settingsui/FormParts.h"
#include "settingsui/GlossaryRows.h"
#include "system/LevelBar.h"
#include "settingsui/SectionParts.h"
#include "settingsui/SettingsForm.h"
#include "system/Appearance.h"
#include "system/StatusPalette.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The strongest contrast any pixel of `image` within `area` has against `background`.
double strongest(const QImage& image, const QRect& area, const QColor& background)
{
    // 1 is the lowest contrast there can be, that of two equal colours. It is also the result when
    // the area lies outside the image, since the loops then do not run.
    double best = 1;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            best = std::max(best, StatusPalette::contrast(image.pixelColor(x, y), background));
    return best;
}

TEST(Appearance, CaptionsAndStatusTextsFollowASwitchWhileRunning)
{
    // The labels are created under the light appearance, so the first step of the loop is already
    // a switch on live widgets.
    Appearance::apply(QStringLiteral("light"));
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    // Holds labels from each of the shared helpers, because each may set its colour in its own
    // way.
    const QList<QLabel*> labels{
        SettingsForm::footnote(QStringLiteral("help")),
        SettingsForm::caption(QStringLiteral("hint"), StatusPalette::orange),
        SettingsForm::caption(QStringLiteral("done"), StatusPalette::green),
        FormParts::note(QStringLiteral("note")),
        SectionParts::captionLabel(QStringLiteral("caption")),
        SectionParts::messageLabel(StatusPalette::red, true),
        GlossaryRows::caption(QStringLiteral("row"), nullptr),
    };
    for (QLabel* label : labels) {
        // A label without text gets one, so that it has something to show and a failure message
        // can name it.
        if (label->text().isEmpty())
            label->setText(QStringLiteral("failure"));
        column->addWidget(label);
    }
    window.show();
    // Goes both ways and returns to dark, which would catch a label that follows only the first
    // switch.
    for (const char* appearance : {"dark", "light", "dark"}) {
        SCOPED_TRACE(appearance);
        Appearance::apply(QString::fromLatin1(appearance));
        // Lets pending events reach the widgets before their palettes are read.
        ASSERT_TRUE(TestSupport::processPostedEvents());
        const QColor background = window.palette().color(QPalette::Window);
        for (QLabel* label : labels) {
            // Asks the label for the role it draws its text with, as the helpers need not share
            // one role.
            const QColor text = label->palette().color(label->foregroundRole());
            EXPECT_GE(StatusPalette::contrast(text, background), StatusPalette::textContrast)
                << label->text().toStdString() << " " << text.name().toStdString() << " on "
                << background.name().toStdString();
        }
    }
    // The appearance applies to the whole application, so later tests get the light one back.
    Appearance::apply(QStringLiteral("light"));
}

// Measures painted pixels instead of palette entries, so it covers what the style and the bar
// actually draw.
TEST(Appearance, UntickedCheckBoxesAndLevelTroughsStandOut)
{
    for (const char* appearance : {"light", "dark"}) {
        SCOPED_TRACE(appearance);
        Appearance::apply(QString::fromLatin1(appearance));
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* box = new QCheckBox(QStringLiteral("Keep awake"));
        // A constant level of zero leaves only the trough to be seen.
        auto* bar = new LevelBar([] { return 0.0f; });
        column->addWidget(box);
        column->addWidget(bar);
        window.resize(300, 100);
        window.show();
        ASSERT_TRUE(TestSupport::processPostedEvents());
        const QColor background = window.palette().color(QPalette::Window);

        QStyleOptionButton option;
        // Copies the box's size, palette and state into the option, from which the style works out
        // where the indicator sits.
        option.initFrom(box);
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const QImage boxImage = box->grab().toImage();
        // Only the indicator's area is searched; the caption's dark or light text would otherwise
        // satisfy the limit by itself.
        EXPECT_GE(strongest(boxImage, indicator, background), StatusPalette::controlContrast);

        const QImage barImage = bar->grab().toImage();
        EXPECT_GE(strongest(barImage, barImage.rect(), background), StatusPalette::controlContrast);
    }
    Appearance::apply(QStringLiteral("light"));
}

TEST(Appearance, TonesAreReadableOnTheirBackground)
{
    // Light, dark and a mid grey: every tone reaches the text contrast.
    for (const QColor background : {QColor(0xef, 0xef, 0xef), QColor(0x2b, 0x2b, 0x2d), QColor(0x80, 0x80, 0x80)}) {
        // Uses palettes made by hand, so the result does not depend on the appearance in force.
        QPalette palette;
        palette.setColor(QPalette::Window, background);
        // The mid grey has lightness 128, which is not above the limit, so it gets white text like
        // the dark background.
        palette.setColor(QPalette::WindowText, background.lightness() > 128 ? Qt::black : Qt::white);
        // Placeholder text equals the background here, a contrast of 1, so a tone that simply took
        // over this colour would fail.
        palette.setColor(QPalette::PlaceholderText, background);
        for (const StatusPalette::Tone tone : {StatusPalette::secondary, StatusPalette::orange, StatusPalette::yellow,
                                               StatusPalette::green, StatusPalette::red}) {
            const double ratio = StatusPalette::contrast(StatusPalette::color(tone, palette), background);
            EXPECT_GE(ratio, StatusPalette::textContrast) << int(tone) << " on " << background.name().toStdString();
        }
        // Outlines are held to the limit for controls, not to the one for text.
        EXPECT_GE(StatusPalette::contrast(StatusPalette::outline(palette), background), StatusPalette::controlContrast);
    }
}

} // namespace
