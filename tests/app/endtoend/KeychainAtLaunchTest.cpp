// The whole application started in the official mode while the keychain is
// slow to answer (a login keyring being unlocked): the operator's
// rooms, the official token and the room the audience link points at are
// still there once it has answered.

#include "AppController.h"
#include "Application.h"
#include "control/SettingsReactions.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "support/FakeTranslationBackend.h"
#include "support/InProcessApp.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(KeychainAtLaunch, ASlowKeychainInTheOfficialModeKeepsRoomsAndLink)
{
    QTemporaryDir dir;
    DefaultsStore store{dir.filePath(QStringLiteral("defaults.json"))};
    MemorySecretStore secrets;
    {
        // What an earlier run left: a signed-in operator with one official room.
        AppSettings before(&store, &secrets);
        before.setPublicMode(PublicMode::official);
        before.setOfficialToken(QStringLiteral("official-token-1"));
        CloudRoom room;
        room.id = QStringLiteral("room-a");
        room.name = QStringLiteral("Keynote");
        room.hostname = QStringLiteral("room-a.rooms.example");
        room.key = QStringLiteral("key-a");
        room.startsAt = QStringLiteral("2026-01-01T00:00:00Z");
        room.expiresAt = QStringLiteral("2099-01-01T00:00:00Z");
        room.proofKey = QStringLiteral("proof-a");
        before.setCloudRooms({room});
        before.setActiveCloudRoomID(room.id);
        store.setValue(QStringLiteral("account.user"), QJsonObject{{"id", "u-1"}, {"email", "op@example.org"},
                                                                   {"provider", "email"}, {"created", "2026-01-01"}});
        secrets.write(QStringLiteral("refreshToken"), QStringLiteral("refresh-1"));
        secrets.write(QStringLiteral("deviceId"), QStringLiteral("device-1"));
    }
    const auto items = secrets.items();

    secrets.holdReads(true);
    AppSettings settings(&store, &secrets);
    ManualClock clock;
    FakeTranslationBackend backend;
    const QString models = dir.filePath(QStringLiteral("models"));
    auto app = std::make_unique<Application>(settings, InProcessApp::options(models, clock, backend));

    // The controller's clock runs on while the keychain holds every answer
    // (the settings' three and the account's), well past the launch's
    // delayed reactions; then the keychain answers and the reactions to its
    // answers run.
    const auto advance = [&clock](qint64 ms) {
        for (qint64 step = 0; step < ms; step += 50) {
            clock.advance(50);
            QCoreApplication::processEvents();
        }
    };
    ASSERT_TRUE(TestSupport::waitUntil([&] { return secrets.heldReads() == 4; }, 5000)) << secrets.heldReads();
    advance(5 * SettingsReactions::accountCheckDelayMs);
    secrets.holdReads(false);
    secrets.answerHeldReads();
    EXPECT_FALSE(settings.secretsPending());
    advance(5 * SettingsReactions::accountCheckDelayMs);

    EXPECT_EQ(settings.officialToken(), QStringLiteral("official-token-1"));
    ASSERT_EQ(settings.cloudRooms().size(), 1);
    EXPECT_EQ(settings.cloudRooms().first().proofKey, QStringLiteral("proof-a"));
    EXPECT_EQ(settings.activeCloudRoomID(), QStringLiteral("room-a"));
    EXPECT_EQ(app->controller().effectivePublicMode(), PublicMode::official);
    EXPECT_EQ(app->controller().fixedPublicBase(), QStringLiteral("https://room-a.rooms.example"));
    EXPECT_EQ(secrets.items(), items);
    app.reset();
}
