// Screenshots of the header and the screens, style and output tabs in the
// light and the dark appearance, under Xvfb (skipped elsewhere). The images
// go to TAVRINO_ARTEFACTS: the window as shown and each tab's whole page.

#include "settingsui/SettingsWindow.h"

#include "DisplayOpsRig.h"
#include "system/Appearance.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Sets up a world with displays, a template, viewer branding and public access filled in, so the
// pictured tabs are not empty. The rig is built on the world and therefore declared after it.
// Without the environment variable, images go to a settings folder in the temporary directory.
struct Xvfb : ::testing::Test {
    SettingsWorld world;
    std::unique_ptr<DisplayOpsRig> rig;
    QString artefacts = qEnvironmentVariable("TAVRINO_ARTEFACTS", QDir::tempPath() + QStringLiteral("/settings"));

    void SetUp() override
    {
        // Skipping returns from SetUp before the rig exists. The test body is then not run, but
        // TearDown still is, and resetting the empty pointer there does nothing.
        if (QGuiApplication::platformName() != u"xcb")
            GTEST_SKIP() << "needs an X server (Xvfb)";
        QDir().mkpath(artefacts);
        AppSettings& s = *world.settings;
        s.setTargets({TargetLang::en, TargetLang::ja, TargetLang::ko});
        rig = std::make_unique<DisplayOpsRig>(world);
        rig->ops->addDisplay(DisplayOperations::NewDisplayKind::numbered);
        rig->ops->addDisplay(DisplayOperations::NewDisplayKind::aggregate);
        rig->windows->closeAll();
        rig->ops->saveTemplate(QStringLiteral("发布会 中→英日"));
        // A copy is changed and stored back whole, so the style fields not named here keep their
        // values.
        SubtitleStyle style = s.style();
        style.outline = true;
        style.showLabels = true;
        s.setStyle(style);
        ViewerBrand brand;
        brand.name = QStringLiteral("Hall A");
        brand.tagline = QStringLiteral("Live subtitles");
        brand.linkURL = QStringLiteral("https://example.org");
        s.setViewerBrand(brand);
        s.setObsAllowLAN(true);
        s.setPublicMode(PublicMode::named);
        // The fake actions report the mode in effect separately from the stored one, so both are
        // set to named to agree.
        world.actions.effectiveMode = PublicMode::named;
        world.actions.fixedBase = QStringLiteral("https://subs.example.org");
        world.actions.lanURL = QStringLiteral("http://192.168.1.20:8765/watch");
        // Takes the key from the settings, so the address shown carries the same key as the rest
        // of the tab.
        world.actions.publicURL = QStringLiteral("https://subs.example.org/watch?k=") + s.accessKey();
        world.hub.setWebClients(2);
        world.hub.setTranscriptFile(QStringLiteral("/home/user/Documents/Tavrino/2026-03-01 10.00.md"));
    }

    void TearDown() override
    {
        // The rig goes while the world it was built on is still there, and before the appearance
        // changes.
        rig.reset();
        Appearance::apply(QStringLiteral("light"));
    }
};

TEST_F(Xvfb, HeaderScreensStyleAndOutputTabs)
{
    SettingsContext context = world.context();
    // A plain pointer into the rig, which keeps ownership; the window is closed at the end of the
    // test, before TearDown destroys the rig.
    context.displays = rig->windows.get();
    auto* window = new SettingsWindow(context);
    window->resize(SettingsWindow::startWidth, SettingsWindow::startHeight);
    ASSERT_TRUE(SettingsTest::showActive(window));
    const struct {
        SettingsTab tab;
        const char* name;
    } tabs[] = {{SettingsTab::displays, "displays"}, {SettingsTab::style, "style"}, {SettingsTab::output, "output"}};
    for (const char* appearance : {"light", "dark"}) {
        // The same open window is used for both passes, so the dark pictures also show whether a
        // live window takes on a changed appearance.
        Appearance::apply(QString::fromLatin1(appearance));
        for (const auto& t : tabs) {
            window->setTab(t.tab);
            QCoreApplication::processEvents();
            const QImage shown = window->grab().toImage();
            EXPECT_FALSE(shown.isNull());
            shown.save(QStringLiteral("%1/%2-%3.png").arg(artefacts, QLatin1String(t.name), QLatin1String(appearance)));
            auto* area = window->page(t.tab)->findChild<QScrollArea*>();
            ASSERT_NE(area, nullptr);
            // Grabs the widget inside the scroll area and not the area itself, so the picture
            // includes what lies below the visible part.
            area->widget()->grab().toImage().save(
                QStringLiteral("%1/%2-page-%3.png").arg(artefacts, QLatin1String(t.name), QLatin1String(appearance)));
        }
    }
    window->close();
}

} // namespace
