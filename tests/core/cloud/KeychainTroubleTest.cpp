// A keychain that answers late, is locked or goes away: the account and the
// official room's secrets as the controller wires them (account service,
// settings, the change pipelines and the official-mode account check) must
// come through unchanged.
#include "cloud/AccountService.h"
#include "control/AppLifecycle.h"
#include "control/SettingsReactions.h"
#include "control/KeepAwakePort.h"
#include "flow/SubtitleHub.h"
#include "net/HttpClient.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "control/StorageTrouble.h"
#include "support/FakeAccountService.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using TestSupport::waitUntil;

namespace {

class NoKeepAwake final : public KeepAwakePort {
public:
    void hold(const QString&) override {}
    void release() override {}
};

Brand brandFor(const QUrl& url)
{
    Brand brand;
    brand.accountURL = url.toString();
    return brand;
}

// What must survive: the secrets, the account records and the room settings.
struct Kept {
    QHash<QString, QString> secrets;
    QString user;
    QString officialToken;
    QString rooms;   // with their proof keys
    std::optional<QString> activeRoom;

    bool operator==(const Kept&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Kept& k)
{
    QStringList keys = k.secrets.keys();
    keys.sort();
    for (const QString& key : keys)
        out << key.toStdString() << '=' << k.secrets.value(key).toStdString() << ' ';
    return out << "| user " << k.user.toStdString() << " | official " << k.officialToken.toStdString() << " | rooms "
               << k.rooms.toStdString() << " | active " << k.activeRoom.value_or("<none>").toStdString();
}

// One run of the application's account side on the stores the runs share.
struct Run {
    Run(DefaultsStore& store, MemorySecretStore& secrets, HttpClient& http, const QUrl& service, ManualClock& clock)
        : settings(&store, &secrets),
          account(http, secrets, store, brandFor(service), clock),
          hub(clock),
          life(settings, hub, awake, clock),
          trouble(settings)
    {
        trouble.watch(account);
        life.setAccountSteps({[this] { return account.isSignedIn(); }, [] { return true; }, [this] { ++restarts; },
                              [this] { return account.isRestoring(); }});
        SettingsReactions::Reactions r;
        r.accountCheck = [this] { life.officialAccountCheck(); };
        reactions = std::make_unique<SettingsReactions>(
            settings, hub, r, SettingsReactions::Current{[this] { return account.userID(); }, {}}, clock);
        QObject::connect(&account, &AccountServicePort::userChanged, reactions.get(),
                         [this] { reactions->accountUserChanged(account.userID()); });
        QObject::connect(&account, &AccountServicePort::restored, reactions.get(),
                         [this] { reactions->accountRestored(); });
    }

    Kept kept(const MemorySecretStore& secrets, const DefaultsStore& store) const
    {
        QStringList rooms;
        for (const CloudRoom& room : settings.cloudRooms())
            rooms << room.id + u':' + room.proofKey.value_or(QStringLiteral("<no key>"));
        const auto user = store.value(QStringLiteral("account.user"));
        const QString userText =
            user ? QString::fromUtf8(QJsonDocument(user->toObject()).toJson(QJsonDocument::Compact)) : QString();
        return {secrets.items(), userText, settings.officialToken(), rooms.join(u','), settings.activeCloudRoomID()};
    }

    AppSettings settings;
    AccountService account;
    SubtitleHub hub;
    NoKeepAwake awake;
    AppLifecycle life;
    StorageTrouble trouble;
    std::unique_ptr<SettingsReactions> reactions;
    int restarts = 0;
};

struct Rig {
    Rig()
    {
        // A signed-in operator in the official mode with one cloud room and its proof key.
        auto first = start();
        bool verified = false;
        first->account.verifyEmail("op@example.org", fake.validCode, [&](const std::optional<AccountError>& e) {
            EXPECT_EQ(e, std::nullopt);
            verified = true;
        });
        EXPECT_TRUE(waitUntil([&] { return verified; }));
        first->settings.setPublicMode(PublicMode::official);
        first->settings.setOfficialToken(QStringLiteral("official-token-1"));
        CloudRoom room;
        room.id = QStringLiteral("room-a");
        room.name = QStringLiteral("Keynote");
        room.hostname = QStringLiteral("room-a.rooms.example");
        room.key = QStringLiteral("key-a");
        room.startsAt = QStringLiteral("2026-01-01T00:00:00Z");
        room.expiresAt = QStringLiteral("2099-01-01T00:00:00Z");
        room.proofKey = QStringLiteral("proof-a");
        first->settings.setCloudRooms({room});
        first->settings.setActiveCloudRoomID(room.id);
        // A device id made before, as after the first sign-in.
        EXPECT_TRUE(secrets.items().contains("deviceId"));
        before = first->kept(secrets, store);
    }

    std::unique_ptr<Run> start() { return std::make_unique<Run>(store, secrets, http, fake.url(), clock); }

    // Ten minutes on the clock, a step at a time so every timer runs.
    void tenMinutes()
    {
        for (int i = 0; i < 600; ++i) {
            clock.advance(1000);
            QCoreApplication::processEvents();
        }
    }

    FakeAccountService fake;
    ManualClock clock;
    HttpClient http{clock};
    MemorySecretStore secrets;
    QTemporaryDir dir;
    DefaultsStore store{dir.filePath("defaults.json"), nullptr, clock};
    Kept before;
};

} // namespace

// The keychain answering late, not at all, or going away mid-session decides
// nothing: after ten minutes and after a restart (keychain back) everything
// is as it was, and the status line shows exactly while the keychain is out.
TEST(KeychainTrouble, SlowLockedOrLostKeychainKeepsSignInRoomsAndIds)
{
    enum class Trouble { answersLate, unavailableAtStart, lostMidSession };
    for (const Trouble trouble : {Trouble::answersLate, Trouble::unavailableAtStart, Trouble::lostMidSession}) {
        SCOPED_TRACE(int(trouble));
        Rig rig;
        if (trouble == Trouble::answersLate)
            rig.secrets.holdReads(true);
        if (trouble == Trouble::unavailableAtStart)
            rig.secrets.setAvailable(false);
        auto run = rig.start();

        if (trouble == Trouble::answersLate) {
            EXPECT_TRUE(run->account.isRestoring());
            // The 400 ms check comes and goes while the keychain has not answered.
            rig.clock.advance(1500);
            QCoreApplication::processEvents();
            EXPECT_EQ(run->restarts, 0);
            rig.secrets.holdReads(false);
            rig.secrets.answerHeldReads();
            EXPECT_FALSE(run->account.isRestoring());
            EXPECT_TRUE(run->account.isSignedIn());
        } else {
            EXPECT_FALSE(run->account.isRestoring());
            EXPECT_TRUE(run->account.isSignedIn());   // the stored user, kept
        }
        if (trouble == Trouble::unavailableAtStart)
            EXPECT_FALSE(run->trouble.text().isEmpty());
        else
            EXPECT_TRUE(run->trouble.text().isEmpty());

        if (trouble == Trouble::lostMidSession) {
            rig.secrets.setAvailable(false);
            // The access token runs out: its refresh cannot read the keychain.
            run->account.invalidateAccessToken();
            std::optional<std::optional<QString>> token;
            run->account.validAccessToken([&](const std::optional<QString>& t) { token = t; });
            ASSERT_TRUE(waitUntil([&] { return token.has_value(); }));
            EXPECT_EQ(*token, std::nullopt);
            EXPECT_TRUE(run->account.isSignedIn());
            EXPECT_FALSE(run->trouble.text().isEmpty());
        }
        rig.tenMinutes();
        EXPECT_TRUE(run->account.isSignedIn());
        EXPECT_EQ(run->account.userID(), "u-1");
        // A sign-in attempt meanwhile makes no new device id while the keychain cannot be read.
        if (trouble != Trouble::answersLate) {
            std::optional<std::optional<AccountError>> verified;
            run->account.verifyEmail("op@example.org", rig.fake.validCode,
                                     [&](const std::optional<AccountError>& e) { verified = e; });
            ASSERT_TRUE(waitUntil([&] { return verified.has_value(); }));
            EXPECT_NE(*verified, std::nullopt);
        }
        Kept after = run->kept(rig.secrets, rig.store);
        if (trouble == Trouble::unavailableAtStart) {
            // What could not be read is not shown yet, and nothing was replaced.
            EXPECT_EQ(after.secrets, rig.before.secrets);
            EXPECT_EQ(after.user, rig.before.user);
            EXPECT_EQ(after.activeRoom, rig.before.activeRoom);
        } else {
            EXPECT_EQ(after, rig.before);
        }

        // The keychain comes back: the line goes, the secrets arrive.
        rig.secrets.setAvailable(true);
        QCoreApplication::processEvents();
        if (trouble != Trouble::answersLate) {
            EXPECT_TRUE(waitUntil([&] { return run->trouble.text().isEmpty(); }));
        }
        EXPECT_EQ(run->kept(rig.secrets, rig.store), rig.before);

        // And after a restart.
        run.reset();
        auto again = rig.start();
        rig.clock.advance(1000);
        QCoreApplication::processEvents();
        EXPECT_TRUE(again->account.isSignedIn());
        EXPECT_EQ(again->kept(rig.secrets, rig.store), rig.before);
        EXPECT_TRUE(again->trouble.text().isEmpty());
    }
}

// A keychain that answers "no such secret" is an answer: in the official mode
// the room settings go, as the check has always done after a sign-out.
TEST(KeychainTrouble, AnAbsentRefreshTokenSignsOutAfterTheRestore)
{
    Rig rig;
    rig.secrets.remove("refreshToken");
    rig.secrets.holdReads(true);
    auto run = rig.start();
    rig.clock.advance(1500);
    QCoreApplication::processEvents();
    EXPECT_EQ(run->settings.cloudRooms().size(), 1);   // nothing decided while restoring
    rig.secrets.holdReads(false);
    rig.secrets.answerHeldReads();
    EXPECT_FALSE(run->account.isRestoring());
    EXPECT_FALSE(run->account.isSignedIn());
    rig.clock.advance(SettingsReactions::accountCheckDelayMs);
    QCoreApplication::processEvents();
    EXPECT_TRUE(run->settings.cloudRooms().isEmpty());
    EXPECT_TRUE(run->settings.officialToken().isEmpty());
    EXPECT_EQ(run->restarts, 1);
    EXPECT_TRUE(run->trouble.text().isEmpty());
}
