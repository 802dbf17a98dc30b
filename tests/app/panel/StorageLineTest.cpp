// The panel's line about keychain and settings-file trouble: shown while the
// keychain cannot be read or a settings write fails, gone when that ends, and
// photographed in both appearances under Xvfb.

#include "PanelTestSupport.h"
#include "base/Localized.h"
#include "panel/ControlPanelView.h"
#include "panel/StatusSection.h"
#include "control/StorageTrouble.h"
#include "system/Appearance.h"

#include <QApplication>
#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Makes the store fail (or answer) once, as a read at start-up would.
void readOnce(MemorySecretStore& secrets, bool available)
{
    secrets.setAvailable(available);
    QObject context;
    secrets.read(QStringLiteral("officialToken"), &context, [](const SecretStore::ReadResult&) {});
}

struct StorageRig : PanelRig {
    StorageTrouble trouble{settings};
    PanelContext withStorage = [this] {
        PanelContext c = context;
        c.storage = &trouble;
        return c;
    }();
    ControlPanelController storagePanel{withStorage};

    QLabel* line()
    {
        storagePanel.show();
        QApplication::setActiveWindow(storagePanel.window());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(storagePanel.window()));
        return storagePanel.view()->status()->storageLine();
    }
};

} // namespace

TEST(PanelStorageLine, ShowsWhileTheKeychainCannotBeReadAndGoesAfter)
{
    StorageRig rig;
    QLabel* line = rig.line();
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->isVisible());
    readOnce(rig.secrets, false);
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), Localized::text("密钥环暂时无法读取，登录状态已保留"));
    EXPECT_EQ(line->textFormat(), Qt::PlainText);
    readOnce(rig.secrets, true);
    EXPECT_FALSE(line->isVisible());
}

TEST(Xvfb, PanelStorageLineScreenshots)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb"))
        GTEST_SKIP() << "needs a real X server";
    const QString folder = qEnvironmentVariable("TAVRINO_ARTEFACTS", QDir::tempPath());
    QDir().mkpath(folder);
    for (const QString& appearance : {QStringLiteral("light"), QStringLiteral("dark")}) {
        Appearance::apply(appearance);
        StorageRig rig;
        rig.hub.setStatus(QStringLiteral("识别中 · 中文"));
        rig.settings.setOnlineMode(true);
        QLabel* line = rig.line();
        readOnce(rig.secrets, false);
        ASSERT_TRUE(line->isVisible());
        QWidget* window = rig.storagePanel.window();
        EXPECT_EQ(window->size(), QSize(440, 680)); // the picture shows the panel as it opens
        ASSERT_TRUE(TestSupport::processPostedEvents());
        // The line fits the panel's width whole.
        const QRect shown(line->mapTo(window, QPoint(0, 0)), line->size());
        EXPECT_LE(shown.right(), window->width()) << shown.right();
        EXPECT_TRUE(rig.storagePanel.window()->grab().save(
            QDir(folder).filePath(QStringLiteral("panel-storage-%1.png").arg(appearance))));
    }
}
