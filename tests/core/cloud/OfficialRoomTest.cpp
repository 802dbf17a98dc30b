// The official room end to end: the real account client against the loopback
// account service, the real tunnel supervisor running the fake tunnel program,
// and the publishing, room and lifecycle operations wired as the controller does.
#include "audience/SubtitleServer.h"
#include "audience/TunnelManager.h"
#include "cloud/AccountService.h"
#include "control/AppLifecycle.h"
#include "control/Publishing.h"
#include "control/Rooms.h"
#include "control/KeepAwakePort.h"
#include "flow/SubtitleHub.h"
#include "net/HttpClient.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "support/FakeAccountService.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using TestSupport::waitUntil;
using Status = TunnelManager::Status;

namespace {

// Satisfies AppLifecycle's need for a KeepAwakePort with calls that do nothing, so the room tests
// never touch the machine's sleep state.
class NoKeepAwake final : public KeepAwakePort {
public:
    void hold(const QString&) override {}
    void release() override {}
};

// Changes only the account address in a default Brand, so that the account client talks to the
// loopback service, whose URL exists only at run time.
Brand brandFor(const QUrl& url)
{
    Brand brand;
    brand.accountURL = url.toString();
    return brand;
}

// Member order matters here. Each member is built from ones above it (account needs fake's URL,
// publishing needs the tunnel and the account) and they are destroyed in reverse, so a new member
// belongs below everything it refers to.
struct Rig {
    // With realClock set, clock refers to the system clock and advancing manual moves nothing in
    // the rig. Otherwise clock is manual, which stands still until a test advances it.
    explicit Rig(const char* tunnelMode, bool realClock = false) : clock(realClock ? Clock::system() : manual)
    {
        // The environment belongs to the whole process, so every rig sets all three again and no
        // mode or log path carries over from an earlier test.
        qputenv("FAKE_TUNNEL_MODE", tunnelMode);
        qputenv("FAKE_TUNNEL_LOG", dir.filePath("tunnel.log").toLocal8Bit());
        qputenv("FAKE_TUNNEL_EXIT_AFTER", "0");
        tunnel.candidates = {TestSupport::fixturePath("tunnel/fake-cloudflared")};
        // Closes the retry loop: a refused token goes from the tunnel to life, whose third account
        // step restarts the tunnel through publishing, which fetches a token again. life is
        // declared after tunnel, but the lambda reads it only when called.
        tunnel.onOfficialTokenInvalid = [this] { life.officialTokenInvalid(); };
        life.setAccountSteps({[this] { return account.isSignedIn(); },
                              [this] { return publishing.effectivePublicMode() == PublicMode::official; },
                              [this] { publishing.restartTunnel(); }});
        settings.setObsEnabled(true);
        // The port also shows up in the token: for port 5000 the fake service's token reads
        // tunnel-token-for-5000.
        settings.setObsPort(port);
        settings.setPublicMode(PublicMode::official);

        // Sign-in answers asynchronously, and the official mode needs an account, so the
        // constructor waits for it before a test body runs. EXPECT is used because ASSERT macros
        // do not compile in a constructor.
        bool verified = false;
        account.verifyEmail("op@example.org", fake.validCode, [&](const std::optional<AccountError>& e) {
            EXPECT_EQ(e, std::nullopt);
            verified = true;
        });
        EXPECT_TRUE(waitUntil([&] { return verified; }));
    }
    ~Rig()
    {
        // Dropped first, because life is destroyed before tunnel and the callback must not reach
        // it while things are being stopped.
        tunnel.onOfficialTokenInvalid = nullptr;
        tunnel.lastArgs.reset();
        tunnel.halt();
        server.stop();
    }

    // Returns one line for each token the fake program logged, oldest first. A log that does not
    // exist yet gives an empty list, so callers can poll this from the start.
    QStringList tokensHanded() const
    {
        QFile f(dir.filePath("tunnel.log"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts).filter(QStringLiteral("token:"));
    }
    int fetches() const { return fake.count(QStringLiteral("POST /v1/tunnel")); }
    // The tunnel stopped at a refused token and nothing starts it again (a
    // new token's fetch puts it back to starting at once).
    bool refusedAndIdle() const
    {
        // The status alone would also match other failures; the message pins it to the refused
        // token, and isRunning() shows that no program is left.
        return tunnel.state().status == Status::failed && tunnel.state().message == QStringLiteral("隧道令牌无效")
            && !tunnel.isRunning();
    }

    // Declared first and so removed last, after the objects that keep files in it are gone.
    QTemporaryDir dir;
    FakeAccountService fake;
    ManualClock manual;
    Clock& clock;
    HttpClient http{clock};
    MemorySecretStore accountSecrets;
    DefaultsStore accountDefaults{dir.filePath("account.json"), nullptr, clock};
    AccountService account{http, accountSecrets, accountDefaults, brandFor(fake.url()), clock};

    DefaultsStore store{dir.filePath("defaults.json")};
    MemorySecretStore secrets;
    AppSettings settings{&store, &secrets};
    quint16 port = TestSupport::freePort();
    SubtitleHub hub{clock};
    SubtitleServer server;
    TunnelManager tunnel{clock};
    Publishing publishing{settings, hub, server, tunnel, account, &account, clock};
    // Rooms reaches publishing only through these closures, so publishing has to be built before
    // it and outlive it.
    Rooms rooms{settings,
                server,
                tunnel,
                &account,
                LinkSync{[this] { return publishing.effectivePublicMode(); },
                         [this] { return publishing.activeCloudRoom(); }, [this] { publishing.applyCloudRooms(); },
                         [this] { publishing.restartTunnel(); }, [this] { publishing.publishSnapshot(); }},
                SetupEffects{}};
    NoKeepAwake awake;
    AppLifecycle life{settings, hub, awake, clock};
};

} // namespace

TEST(OfficialRoom, StartsWithTheAccountsTokenAndTheRoomKeyUntilTheRoomExpires)
{
    Rig rig("connect");
    const qint64 now = rig.clock.wallMs();
    // ISODate drops the milliseconds, so the room expires up to a second before the 30 minutes are
    // over. The later step of 31 minutes is past it either way.
    const QString expires = QDateTime::fromMSecsSinceEpoch(now + 30 * 60'000, Qt::UTC).toString(Qt::ISODate);
    rig.fake.rooms = {QJsonObject{{"id", "room-a"}, {"name", "Keynote"}, {"note", ""},
                                  {"hostname", "room-a.rooms.example"}, {"key", "key-room-a"},
                                  {"url", "https://room-a.rooms.example/watch?k=key-room-a"},
                                  {"startsAt", "2026-01-01T00:00:00Z"}, {"expiresAt", expires},
                                  {"proofKey", "proof-a"}}};
    // Chosen before any room is stored: the start has to fetch the room list and find this id in
    // it.
    rig.settings.setActiveCloudRoomID(QStringLiteral("room-a"));

    rig.publishing.restartServer();
    ASSERT_TRUE(waitUntil([&] { return rig.tunnel.state().status == Status::connected; }, 10'000));
    const QString token = QStringLiteral("tunnel-token-for-%1").arg(rig.port);
    EXPECT_EQ(rig.settings.officialToken(), token);
    // The list holds exactly one line, so this also proves that the program was handed a token
    // only once.
    EXPECT_EQ(rig.tokensHanded(), QStringList{"token: " + token});
    EXPECT_EQ(rig.settings.cloudRooms().size(), 1);
    EXPECT_EQ(rig.settings.accessKey(), "key-room-a");
    EXPECT_EQ(rig.tunnel.publicBase(), "https://room-a.rooms.example");
    EXPECT_EQ(rig.publishing.publicWatchURL(), "https://room-a.rooms.example/watch?k=key-room-a");

    // Half an hour later the room has expired; the next tick drops it and its key.
    rig.manual.advance(31 * 60'000);
    // Advancing the clock drops nothing in this test; the call stands in for the controller's
    // tick.
    rig.rooms.dropExpiredCloudRooms(rig.clock.wallMs());
    EXPECT_TRUE(rig.settings.cloudRooms().isEmpty());
    EXPECT_EQ(rig.settings.activeCloudRoomID(), std::nullopt);
    // The room's key is replaced by another one, not emptied.
    EXPECT_NE(rig.settings.accessKey(), "key-room-a");
    EXPECT_FALSE(rig.settings.accessKey().isEmpty());
    EXPECT_EQ(rig.publishing.publicWatchURL(), std::nullopt);
}

TEST(OfficialRoom, ARefusedTokenIsFetchedAgainAtMostOnceInTwoMinutes)
{
    // The manual clock stands still, so both refusals fall at the same moment, well inside the two
    // minutes.
    Rig rig("refuse");
    rig.publishing.restartTunnel();
    // The first refusal discards the token and fetches a fresh one; the second stays.
    ASSERT_TRUE(waitUntil([&] { return rig.fetches() == 2 && rig.tokensHanded().size() == 2; }, 10'000));
    // A fetch would have started the tunnel again in the same step as the
    // refusal: left failed, none is under way.
    ASSERT_TRUE(waitUntil([&] { return rig.refusedAndIdle(); }));
    // Counted again once the tunnel is idle, to catch a third fetch that came after the wait
    // above.
    EXPECT_EQ(rig.fetches(), 2);

    // Two minutes on, a refusal may fetch once more.
    rig.manual.advance(121'000);
    rig.publishing.restartTunnel();
    // The restart makes the third fetch, and the one retry that is allowed again makes the fourth.
    ASSERT_TRUE(waitUntil([&] { return rig.fetches() == 4 && rig.tokensHanded().size() == 4; }, 10'000));
    ASSERT_TRUE(waitUntil([&] { return rig.refusedAndIdle(); }));
    EXPECT_EQ(rig.fetches(), 4);
}

TEST(OfficialRoom, OnTheRealClockASecondRefusalSoonAfterTheFirstLeavesTheTunnelFailed)
{
    // Here real time passes between the two refusals, so they no longer carry the same time; the
    // second must still count as too soon.
    Rig rig("refuse", true);
    rig.publishing.restartTunnel();
    ASSERT_TRUE(waitUntil([&] { return rig.fetches() == 2 && rig.tokensHanded().size() == 2; }, 10'000));
    ASSERT_TRUE(waitUntil([&] { return rig.refusedAndIdle(); }));
    EXPECT_EQ(rig.fetches(), 2);
}
