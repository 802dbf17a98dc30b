// The whole application started in the official mode while the keychain takes
// two seconds to answer (a login keyring being unlocked): the operator's
// rooms, the official token and the room the audience link points at are
// still there once it has answered.

#include "AppController.h"
#include "Application.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "support/FakeTranslationBackend.h"
#include "support/InProcessApp.h"
#include "support/TestSupport.h"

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

    // Two seconds of real time with the controller's clock keeping up; then the keychain answers.
    InProcessApp::ClockKeepingUp time(clock);
    time.waitUntil([] { return false; }, 2000);
    secrets.holdReads(false);
    secrets.answerHeldReads();
    time.waitUntil([] { return false; }, 1500);

    EXPECT_EQ(settings.officialToken(), QStringLiteral("official-token-1"));
    ASSERT_EQ(settings.cloudRooms().size(), 1);
    EXPECT_EQ(settings.cloudRooms().first().proofKey, QStringLiteral("proof-a"));
    EXPECT_EQ(settings.activeCloudRoomID(), QStringLiteral("room-a"));
    EXPECT_EQ(app->controller().effectivePublicMode(), PublicMode::official);
    EXPECT_EQ(app->controller().fixedPublicBase(), QStringLiteral("https://room-a.rooms.example"));
    EXPECT_EQ(secrets.items(), items);
    app.reset();
}
