// Every tab of the settings window after the appearance is switched while the
// window is open, in English and Chinese, under Xvfb (skipped elsewhere). The
// images go to TAVRINO_ARTEFACTS (appearance-switch-…); every visible text of
// the pages stays readable against what it is painted on after each switch.

#include "settingsui/SettingsWindow.h"

#include "SettingsTestSupport.h"
#include "base/Localized.h"
#include "system/AppIcon.h"
#include "system/Appearance.h"
#include "support/WidgetAudit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(XvfbAppearanceSwitch, EveryTabStaysReadableAfterSwitchingWhileOpen)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a real X server";
    const QString artefacts =
        qEnvironmentVariable("TAVRINO_ARTEFACTS", QDir::tempPath() + QStringLiteral("/settings"));
    QDir().mkpath(artefacts);
    struct Restore {
        QString code = Localized::language();
        ~Restore()
        {
            Localized::setLanguage(code);
            Appearance::apply(QStringLiteral("light"));
        }
    } restore;
    AppIcon::install();
    for (const char* language : {"en", "zh-Hans"}) {
        ASSERT_TRUE(Localized::setLanguage(QString::fromLatin1(language)));
        Appearance::apply(QStringLiteral("light"));
        SettingsWorld world;
        SettingsWindow window(world.context());
        window.resize(SettingsWindow::startWidth, SettingsWindow::startHeight);
        ASSERT_TRUE(SettingsTest::showActive(&window));
        // Every page is built in the light appearance first.
        for (int i = 0; i < window.tabs()->count(); ++i) {
            window.setTab(SettingsTab(i));
            ASSERT_TRUE(TestSupport::processPostedEvents());
        }
        for (const char* appearance : {"dark", "light"}) {
            Appearance::apply(QString::fromLatin1(appearance));
            for (int i = 0; i < window.tabs()->count(); ++i) {
                window.setTab(SettingsTab(i));
                ASSERT_TRUE(TestSupport::processPostedEvents());
                const QString name = QStringLiteral("%1/appearance-switch-%2-%3-tab%4.png")
                                         .arg(artefacts, QLatin1String(language), QLatin1String(appearance))
                                         .arg(i);
                EXPECT_TRUE(window.grab().save(name));
                // Measured on the pixels as painted, each text against the
                // surface under it (a group box's face, not only the window).
                const QStringList found = WidgetAudit::settledFindings(&window);
                EXPECT_TRUE(found.isEmpty()) << language << " " << appearance << " tab " << i << ":\n  "
                                             << found.join(QStringLiteral("\n  ")).toStdString();
            }
        }
        window.close();
    }
}

} // namespace
