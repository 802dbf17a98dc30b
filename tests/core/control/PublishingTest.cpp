/*
 * Checks how the settings, the signed-in account and the rooms decide what the audience can reach:
 * the local subtitle server, the public tunnel, and the addresses and posters that lead there.
 * Changes to the settings take effect on the server and tunnel when a restart, publish or apply
 * method is called, while the address methods work from the settings at the time of the call. The
 * server is real and is queried over a local socket. Account and room service are fakes, and a
 * test delivers the room service's replies itself. No tunnel program is available, so the tunnel
 * is judged by its recorded arguments and state.
 */
#include "control/Publishing.h"

#include "audience/SubtitleServer.h"
#include "audience/TunnelManager.h"
#include "brand/Brand.h"
#include "settings/AppSettings.h"
#include "flow/SubtitleHub.h"

#include "support/ControlFakes.h"
#include "support/ControlTestSupport.h"
#include "support/FlowTestSupport.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace ControlTest;
using TestSupport::waitUntil;
using TestSupport::freePort;

namespace {

// The body of GET `path` from the local server, or nothing when it does not answer.
std::optional<QByteArray> get(quint16 port, const QByteArray& path)
{
    // Any HTTP status counts as an answer here, because the status line is cut off together with
    // the headers. Callers that need to know whether the server runs look at whether there is a
    // value.
    QTcpSocket socket;
    QByteArray received;
    // Collected as it comes in, since a response may arrive in several pieces.
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 2000))
        return std::nullopt;
    // "Connection: close" asks the server to hang up after the response. The disconnect then marks
    // the end of the body, and no content length has to be parsed.
    socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    if (!waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000))
        return std::nullopt;
    // The body begins after the blank line that ends the headers; the 4 is the length of that
    // separator.
    return received.mid(received.indexOf("\r\n\r\n") + 4);
}

// The order of the members is part of the setup: clock precedes hub and tunnel, which are built
// from it, and publishing follows everything it is given. The constructor's body runs once all of
// them exist, so it can already use port.
struct Rig {
    Rig()
    {
        // Each rig takes its own free port, so it does not collide with another server on the
        // machine.
        s.settings.setObsPort(port);
        s.settings.setTargets(FlowTest::langs({"en", "ja"}));
        tunnel.candidates.clear();   // no tunnel program: a launch fails at once
        // A successful start reports an empty status, which looks the same in the hub as no report
        // yet. Counting the reports gives the tests something to wait for.
        server.onStatus = [this](const std::optional<QString>& status) {
            hub.setServerStatus(status);
            ++statusReports;
        };
    }

    // sync() comes first so that what was published before the call is what the request gets to
    // see. If the server does not answer, the expectation fails and an empty object is returned,
    // so the caller's checks still run.
    QJsonObject state()
    {
        server.sync();
        const std::optional<QByteArray> body = get(port, "/state.json");
        EXPECT_TRUE(body.has_value());
        return QJsonDocument::fromJson(body.value_or(QByteArray())).object();
    }

    ManualClock clock;
    SettingsRig s;
    SubtitleHub hub{clock, FlowTest::anchor()};
    SubtitleServer server;
    quint16 port = freePort();
    TunnelManager tunnel{clock};
    FakeAccountService account;
    FakeRoomService rooms;
    Publishing publishing{s.settings, hub, server, tunnel, account, &rooms, clock};
    int statusReports = 0;
};

} // namespace

// One call to restartServer() has to do everything: clear the old failure, start the server, and
// give it the current state and the viewer brand without a separate publish.
TEST(Publishing, RestartServerStartsItWhenEnabledAndPublishesTheState)
{
    Rig rig;
    rig.s.settings.setObsEnabled(true);
    // The text of an earlier failed start. It has to be gone right after restartServer(), and it
    // must not come back when the server reports.
    rig.hub.setServerStatus(QStringLiteral("OBS 字幕服务启动失败：旧的"));
    rig.hub.addFinal(QStringLiteral("en"), QStringLiteral("hello"), 1, rig.s.settings.targets(), std::nullopt);

    ViewerBrand brand;
    brand.name = QStringLiteral("Harbour Talks");
    rig.s.settings.setViewerBrand(brand);
    rig.publishing.restartServer();
    EXPECT_EQ(rig.hub.serverStatus(), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return rig.statusReports > 0; }));
    EXPECT_EQ(rig.hub.serverStatus(), std::nullopt);

    // The new server holds the current state at once.
    const QJsonObject state = rig.state();
    // The targets come from the rig's settings. The line added above is a final one, so
    // livePartial stays empty.
    EXPECT_EQ(state.value(QStringLiteral("targets")).toArray(), (QJsonArray{"en", "ja"}));
    EXPECT_EQ(state.value(QStringLiteral("livePartial")).toString(), QString());
    // The audience page's brand went with it.
    const QJsonObject served = QJsonDocument::fromJson(get(rig.port, "/brand.json").value_or("")).object();
    EXPECT_EQ(served.value("name").toString(), "Harbour Talks");

    // Later publications replace it whole.
    rig.hub.setAnnouncement(QStringLiteral("休息十分钟"));
    // Carries the hub's new announcement to the running server; no restart is needed for it.
    rig.publishing.publishSnapshot();
    EXPECT_EQ(rig.state().value(QStringLiteral("announcement")).toString(), QStringLiteral("休息十分钟"));
}

TEST(Publishing, SwitchedOffTheServerStopsAndNothingIsPublished)
{
    Rig rig;
    rig.s.settings.setObsEnabled(true);
    rig.publishing.restartServer();
    ASSERT_TRUE(waitUntil([&] { return rig.statusReports > 0; }));
    // Shows that the server did answer on this port, so that the missing answer further down can
    // be put down to the switch.
    ASSERT_TRUE(get(rig.port, "/state.json").has_value());

    rig.s.settings.setObsEnabled(false);
    rig.s.settings.setPublicMode(PublicMode::named);
    // Plants the arguments of an earlier launch, so that there is something to clear. The mode
    // stays at the own domain, which alone would call for a tunnel.
    rig.tunnel.lastArgs = TunnelManager::Args{PublicMode::named, 8080, "t", "live.example.org"};
    rig.publishing.restartServer();
    // Lets the stop take effect before the port is tried again.
    rig.server.sync();
    EXPECT_EQ(get(rig.port, "/state.json"), std::nullopt);
    // The public link goes with the server, whatever the mode.
    EXPECT_FALSE(rig.tunnel.lastArgs);
    EXPECT_EQ(rig.tunnel.state().status, TunnelManager::Status::stopped);

    // The clear time still reaches the hub while the server is off.
    SubtitleStyle style = rig.s.settings.style();
    // The clear time is part of the style settings. publishSnapshot() hands it to the hub even
    // when there is no server to send a snapshot to.
    style.clearAfter = 12;
    rig.s.settings.setStyle(style);
    rig.publishing.publishSnapshot();
    EXPECT_EQ(rig.hub.clearAfter(), 12);
}

namespace {

using Status = TunnelManager::Status;

// Qt::ISODate writes whole seconds, so the milliseconds are cut off: 5999 becomes
// 1970-01-01T00:00:05Z. For times after 1970 the result is never later than the input, so a moment
// in the past stays in the past.
QString isoAt(qint64 wallMs) { return QDateTime::fromMSecsSinceEpoch(wallMs, Qt::UTC).toString(Qt::ISODate); }

} // namespace

// The stored mode is just one of the inputs. With the server off nothing is launched, quick is
// treated as official, and official needs somebody signed in, while the own domain works without
// an account.
TEST(Publishing, RestartTunnelFollowsTheModeInEffect)
{
    struct Case {
        const char* name;
        bool obsEnabled;
        PublicMode stored;
        bool signedIn;
        // Also empty in the rows that fetch a token: the official launch waits for the reply, and
        // this test never delivers one.
        std::optional<PublicMode> launched;   // the tunnel's arguments after the restart
        int fetches;                          // official-token requests
    };
    const Case cases[] = {
        {"server off, own domain", false, PublicMode::named, true, std::nullopt, 0},
        {"server off, official", false, PublicMode::official, true, std::nullopt, 0},
        {"mode off", true, PublicMode::off, true, std::nullopt, 0},
        {"official, signed out", true, PublicMode::official, false, std::nullopt, 0},
        {"quick, signed out", true, PublicMode::quick, false, std::nullopt, 0},
        {"own domain", true, PublicMode::named, false, PublicMode::named, 0},
        {"official, signed in", true, PublicMode::official, true, std::nullopt, 1},
        {"quick counts as official", true, PublicMode::quick, true, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.s.settings.setObsEnabled(c.obsEnabled);
        // Larger than a port number can be. The server's clamped value, 65535, has to appear both
        // in the tunnel's arguments and in the token request.
        rig.s.settings.setObsPort(70000);
        rig.s.settings.setPublicMode(c.stored);
        rig.s.settings.setTunnelToken(QStringLiteral("own-token"));
        rig.s.settings.setPublicHostname(QStringLiteral("live.example.org"));
        if (c.signedIn)
            rig.account.user = QStringLiteral("u-1");
        // Old arguments are planted in every row, so that an empty result means they were cleared
        // and not that they were never set.
        rig.tunnel.lastArgs = TunnelManager::Args{PublicMode::named, 1, QStringLiteral("old"), QString()};
        rig.publishing.restartTunnel();
        EXPECT_EQ(rig.tunnel.lastArgs.has_value(), c.launched.has_value()) << c.name;
        // The second condition avoids reading an empty optional when the expectation above has
        // already failed.
        if (c.launched && rig.tunnel.lastArgs) {
            EXPECT_EQ(rig.tunnel.lastArgs->mode, *c.launched) << c.name;
            EXPECT_EQ(rig.tunnel.lastArgs->port, 65535) << c.name << ": the port the server listens on";
            EXPECT_EQ(rig.tunnel.lastArgs->token, "own-token") << c.name;
            EXPECT_EQ(rig.tunnel.lastArgs->hostname, "live.example.org") << c.name;
        }
        EXPECT_EQ(rig.rooms.tunnels.size(), c.fetches) << c.name;
        if (c.fetches) {
            // The fake records each request as a pair of port and callback, so first.first is the
            // port that was asked for.
            EXPECT_EQ(rig.rooms.tunnels.first().first, 65535) << c.name;
        }
    }
}

// A cloud room left active in own-domain mode is a leftover from the official room.
// restartTunnel() clears it and replaces its access key, with the active local room's key if there
// is one.
TEST(Publishing, LeavingTheOfficialRoomForTheOwnDomainTakesTheLocalRoomsKey)
{
    Rig rig;
    rig.s.settings.setObsEnabled(true);
    rig.s.settings.setPublicMode(PublicMode::named);
    const LiveRoom room = LiveRoom::fresh(QStringLiteral("Hall A"));
    rig.s.settings.setRooms({room});
    rig.s.settings.setActiveRoomID(room.id);
    rig.s.settings.setCloudRooms({fakeCloudRoom("c1")});
    rig.s.settings.setActiveCloudRoomID(QStringLiteral("c1"));
    rig.s.settings.setAccessKey(QStringLiteral("key-c1"));

    rig.publishing.restartTunnel();
    EXPECT_EQ(rig.s.settings.activeCloudRoomID(), std::nullopt);
    EXPECT_EQ(rig.s.settings.accessKey(), room.key);

    // Staying in the own domain leaves the key alone.
    rig.s.settings.setAccessKey(QStringLiteral("chosen"));
    rig.publishing.restartTunnel();
    EXPECT_EQ(rig.s.settings.accessKey(), "chosen");

    // Without an active local room the key becomes a fresh random one.
    rig.s.settings.setActiveRoomID(std::nullopt);
    // Making the cloud room active again is what triggers the replacement; with no active local
    // room there is no key to take over.
    rig.s.settings.setActiveCloudRoomID(QStringLiteral("c1"));
    rig.publishing.restartTunnel();
    EXPECT_EQ(rig.s.settings.activeCloudRoomID(), std::nullopt);
    EXPECT_NE(rig.s.settings.accessKey(), "chosen");
    // A random key cannot be compared with a known value, so its length is checked against another
    // random key.
    EXPECT_EQ(rig.s.settings.accessKey().size(), AppSettings::randomKey().size());
}

// In official mode restartTunnel() sends a request and returns; the launch happens when the
// callback runs. The three rounds cover a reply, an error with a saved token, and an error without
// one.
TEST(Publishing, OfficialRoomStartsWithTheAccountsTokenOrTheCachedOne)
{
    Rig rig;
    rig.s.settings.setObsEnabled(true);
    rig.s.settings.setPublicMode(PublicMode::official);
    rig.account.user = QStringLiteral("u-1");
    rig.s.settings.setActiveCloudRoomID(QStringLiteral("c2"));

    // Success: token and rooms saved, the tunnel started on the active room's host.
    rig.publishing.restartTunnel();
    EXPECT_EQ(rig.tunnel.state().status, Status::starting);
    EXPECT_EQ(rig.tunnel.pendingText(), "正在连接官方直播间…");
    // The tunnel already counts as starting while the token is awaited, but there are no launch
    // arguments yet.
    EXPECT_FALSE(rig.tunnel.lastArgs);
    ASSERT_EQ(rig.rooms.tunnels.size(), 1);
    // The reply's own host differs from the active room's on purpose. The launch below must use
    // c2.rooms.example, which shows where the host is taken from.
    OfficialTunnel reply{QStringLiteral("tok-1"), QStringLiteral("ignored.example"),
                         QList<CloudRoom>{fakeCloudRoom("c1"), fakeCloudRoom("c2")}};
    // Taking the request out of the list leaves the next restart's request at the front again.
    rig.rooms.tunnels.takeFirst().second(FakeRoomService::ok(reply));
    EXPECT_EQ(rig.s.settings.officialToken(), "tok-1");
    EXPECT_EQ(rig.s.settings.cloudRooms().size(), 2);
    // "c2" was made active before the settings knew such a room. The reply brings the room, and
    // its key becomes the access key.
    EXPECT_EQ(rig.s.settings.accessKey(), "key-c2");
    ASSERT_TRUE(rig.tunnel.lastArgs);
    EXPECT_EQ(rig.tunnel.lastArgs->mode, PublicMode::official);
    EXPECT_EQ(rig.tunnel.lastArgs->token, "tok-1");
    EXPECT_EQ(rig.tunnel.lastArgs->hostname, "c2.rooms.example");

    // Failure with a cached token: started with that token.
    rig.publishing.restartTunnel();
    // The first round saved "tok-1", so an unreachable service does not prevent the launch.
    rig.rooms.tunnels.takeFirst().second(FakeRoomService::failed<OfficialTunnel>(AccountError::network("offline")));
    ASSERT_TRUE(rig.tunnel.lastArgs);
    EXPECT_EQ(rig.tunnel.lastArgs->token, "tok-1");

    // Failure without one: the tunnel fails with the error's text.
    rig.s.settings.setOfficialToken(QString());
    // With the saved token cleared, the same kind of failure has nothing to fall back on.
    rig.publishing.restartTunnel();
    rig.rooms.tunnels.takeFirst().second(FakeRoomService::failed<OfficialTunnel>(AccountError::server("busy")));
    EXPECT_FALSE(rig.tunnel.lastArgs);
    EXPECT_EQ(rig.tunnel.state().status, Status::failed);
    EXPECT_EQ(rig.tunnel.state().message, "官方直播间开通失败：busy");
    // The waiting text has to go together with the wait, or it would stand beside the failure.
    EXPECT_EQ(rig.tunnel.pendingText(), std::nullopt);
}

// A reply is used if it belongs to the latest request and the official room is still the mode in
// effect. The two halves break one condition each.
TEST(Publishing, ASupersededOfficialFetchChangesNothing)
{
    Rig rig;
    rig.s.settings.setObsEnabled(true);
    rig.s.settings.setPublicMode(PublicMode::official);
    rig.account.user = QStringLiteral("u-1");

    rig.publishing.restartTunnel();
    rig.publishing.restartTunnel();
    ASSERT_EQ(rig.rooms.tunnels.size(), 2);
    // The mode is still official at this point, so the newer request alone makes this reply
    // outdated.
    rig.rooms.tunnels[0].second(FakeRoomService::ok(OfficialTunnel{QStringLiteral("stale"), {}, {}}));
    EXPECT_EQ(rig.s.settings.officialToken(), QString());
    EXPECT_FALSE(rig.tunnel.lastArgs);

    // The mode moved on while the second one ran.
    rig.s.settings.setPublicMode(PublicMode::off);
    // This reply answers the latest request, so its order cannot rule it out. No restart followed
    // the change of mode either, which means that the mode is looked at when the reply arrives.
    rig.rooms.tunnels[1].second(FakeRoomService::ok(OfficialTunnel{QStringLiteral("late"), {}, {}}));
    EXPECT_EQ(rig.s.settings.officialToken(), QString());
    EXPECT_FALSE(rig.tunnel.lastArgs);
}

// Somebody is signed in, but the room service is not configured. restartTunnel() then fails at
// once with the hint and sends no request that could never be answered.
TEST(Publishing, OfficialRoomWithoutACloudAccountFailsWithTheSignInHint)
{
    Rig rig;
    rig.s.settings.setObsEnabled(true);
    rig.s.settings.setPublicMode(PublicMode::official);
    rig.account.user = QStringLiteral("u-1");
    rig.rooms.configured = false;
    rig.publishing.restartTunnel();
    EXPECT_TRUE(rig.rooms.tunnels.isEmpty());
    EXPECT_EQ(rig.tunnel.state().status, Status::failed);
    EXPECT_EQ(rig.tunnel.state().message, "登录账户后自动开通（设置 › 账户）");
}

// Addresses are built from the port the server really listens on, so a stored 70000 appears as
// 65535.
TEST(Publishing, AddressesNameTheListeningPort)
{
    Rig rig;
    rig.s.settings.setObsPort(70000);   // the server clamps it
    EXPECT_EQ(rig.publishing.obsBase(), "http://127.0.0.1:65535");
    rig.s.settings.setObsPort(8080);
    EXPECT_EQ(rig.publishing.obsURL(), "http://127.0.0.1:8080/view");
    // An empty list is not the same as no argument: it yields "langs=" with nothing after it,
    // whereas the call above leaves the parameter out.
    EXPECT_EQ(rig.publishing.obsURL(QList<TargetLang>{}), "http://127.0.0.1:8080/view?langs=");
    EXPECT_EQ(rig.publishing.obsURL(QList<TargetLang>{TargetLang::en, TargetLang::zhHant}),
              "http://127.0.0.1:8080/view?langs=en,zh-Hant");

    // Replacing the hook fixes the address, so the result does not depend on the network of the
    // machine running the test.
    rig.publishing.hooks.lanAddress = [] { return std::optional<QString>(QStringLiteral("192.168.1.20")); };
    EXPECT_EQ(rig.publishing.lanWatchURL(), std::nullopt) << "server off";
    rig.s.settings.setObsEnabled(true);
    EXPECT_EQ(rig.publishing.lanWatchURL(), std::nullopt) << "local network not allowed";
    rig.s.settings.setObsAllowLAN(true);
    // Three things have to come together: the server is on, the local network is allowed, and an
    // address is found. The steps above add them one by one, and the last check takes the address
    // away again.
    EXPECT_EQ(rig.publishing.lanWatchURL(), "http://192.168.1.20:8080/watch");
    rig.publishing.hooks.lanAddress = [] { return std::optional<QString>(); };
    EXPECT_EQ(rig.publishing.lanWatchURL(), std::nullopt);
}

TEST(Publishing, PublicWatchAddressOnlyWhileConnected)
{
    Rig rig;
    rig.s.settings.setObsEnabled(true);
    rig.s.settings.setPublicMode(PublicMode::official);
    rig.account.user = QStringLiteral("u-1");
    rig.s.settings.setCloudRooms({fakeCloudRoom("c1")});

    // The state is set directly, since no tunnel program runs that could reach it by itself.
    rig.tunnel.setState({Status::starting, {}});
    rig.s.settings.setActiveCloudRoomID(QStringLiteral("c1"));
    EXPECT_EQ(rig.publishing.publicWatchURL(), std::nullopt) << "starting";
    rig.tunnel.setState({Status::connected, {}});
    // Host and key both belong to the active cloud room. The parts this needs are then removed one
    // at a time, first the room and then the signed-in user.
    EXPECT_EQ(rig.publishing.publicWatchURL(), "https://c1.rooms.example/watch?k=key-c1");
    rig.s.settings.setActiveCloudRoomID(std::nullopt);
    EXPECT_EQ(rig.publishing.publicWatchURL(), std::nullopt) << "no active cloud room";

    rig.s.settings.setActiveCloudRoomID(QStringLiteral("c1"));
    rig.account.user.reset();   // the official room needs somebody signed in
    EXPECT_EQ(rig.publishing.publicWatchURL(), std::nullopt);
}

TEST(Publishing, FixedPublicBaseIsTheBareHostOverHttps)
{
    struct Case {
        PublicMode mode;
        QString host;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {PublicMode::named, QStringLiteral("  http://live.example.org/ \n"), QStringLiteral("https://live.example.org")},
        {PublicMode::named, QStringLiteral("https://https://live.example.org//"), QStringLiteral("https://live.example.org")},
        {PublicMode::named, QStringLiteral(" / "), std::nullopt},
        {PublicMode::named, QString(), std::nullopt},
        {PublicMode::off, QStringLiteral("live.example.org"), std::nullopt},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.s.settings.setPublicMode(c.mode);
        rig.s.settings.setPublicHostname(c.host);
        EXPECT_EQ(rig.publishing.fixedPublicBase(), c.expected) << c.host.toStdString();
    }
    // The official room: the active cloud room's host, whatever the tunnel does.
    Rig rig;
    rig.s.settings.setPublicMode(PublicMode::official);
    rig.account.user = QStringLiteral("u-1");
    // Official mode alone is not enough: without an active cloud room there is no host to name.
    EXPECT_EQ(rig.publishing.fixedPublicBase(), std::nullopt);
    rig.s.settings.setCloudRooms({fakeCloudRoom("c1")});
    rig.s.settings.setActiveCloudRoomID(QStringLiteral("c1"));
    EXPECT_EQ(rig.publishing.fixedPublicBase(), "https://c1.rooms.example");
}

// The name, link and logo set by the user each have their own fallback. A link that is not http or
// https is replaced by the built-in one, an unreadable logo by the built-in logo, and a blank name
// by the app's name.
TEST(Publishing, ViewerBrandReachesTheAudienceWithItsLogoAndOnlyAWebLink)
{
    Rig rig;
    rig.s.settings.setObsEnabled(true);
    QStringList asked;
    // Notes each request as path@size and reports broken.png as unreadable. The bytes need not
    // form a real image, since they are only compared with what the server hands out.
    rig.publishing.hooks.logoPNG = [&](const QString& path, int maxSide) -> std::optional<QByteArray> {
        asked << path + u'@' + QString::number(maxSide);
        if (path.endsWith(u"broken.png"))
            return std::nullopt;
        return QByteArray("\x89PNG-scaled");
    };
    rig.publishing.restartServer();
    ASSERT_TRUE(waitUntil([&] { return rig.statusReports > 0; }));

    struct Case {
        QString link;
        bool kept;
    };
    const Case cases[] = {
        {QStringLiteral("https://example.org/about"), true},
        {QStringLiteral("http://example.org"), true},
        {QStringLiteral("javascript:alert(1)"), false},
        {QStringLiteral("data:text/html,hi"), false},
        {QStringLiteral("example.org"), false},
    };
    // Read from the built-in brand instead of being written out, so that the test holds for
    // whichever brand is built in.
    const QString builtIn =
        QJsonDocument::fromJson(Brand::current().webPayload()).object().value("linkURL").toString();
    for (const Case& c : cases) {
        ViewerBrand brand;
        brand.name = QStringLiteral("  Harbour Talks \n");
        brand.linkURL = c.link;
        brand.logoPath = QStringLiteral("/photos/logo.jpg");
        rig.s.settings.setViewerBrand(brand);
        rig.publishing.applyViewerBrand();
        // The page is requested over the socket, so the new brand has to have reached the server
        // first.
        rig.server.sync();
        const QJsonObject served = QJsonDocument::fromJson(get(rig.port, "/brand.json").value_or("")).object();
        EXPECT_EQ(served.value("linkURL").toString(), c.kept ? c.link : builtIn) << c.link.toStdString();
        EXPECT_TRUE(served.value("hasLogo").toBool());
    }
    EXPECT_EQ(asked.first(), "/photos/logo.jpg@512");
    EXPECT_EQ(get(rig.port, "/logo.png"), QByteArray("\x89PNG-scaled"));
    // Trimming stops at the first character that is not a space. In "  Harbour Talks \n" the line
    // break at the end is such a character, so the space before it stays too.
    EXPECT_EQ(rig.publishing.viewerBrandName(), "Harbour Talks \n") << "spaces trimmed, line breaks kept";

    // An unreadable logo leaves the built-in one in place.
    ViewerBrand broken = rig.s.settings.viewerBrand();
    broken.logoPath = QStringLiteral("/photos/broken.png");
    broken.name = QStringLiteral("   ");
    rig.s.settings.setViewerBrand(broken);
    rig.publishing.applyViewerBrand();
    rig.server.sync();
    // Shows that the logo of the earlier brand is no longer served; the content of the built-in
    // one is not checked.
    EXPECT_NE(get(rig.port, "/logo.png"), std::optional<QByteArray>(QByteArray("\x89PNG-scaled")));
    EXPECT_EQ(rig.publishing.viewerBrandName(), Brand::current().appName);
    // Any Unicode space counts as space.
    for (const QString& name : {QStringLiteral("\u3000"), QStringLiteral("\u00A0\t\u2003")}) {
        // These names consist of an ideographic space and of a mix of no-break space, tab and em
        // space. Nothing visible is left, so the app's name is used.
        broken.name = name;
        rig.s.settings.setViewerBrand(broken);
        EXPECT_EQ(rig.publishing.viewerBrandName(), Brand::current().appName) << int(name.at(0).unicode());
    }
    // The wide spaces are removed at both ends, and the name between them stays as it is.
    broken.name = QStringLiteral("\u3000港湾讲坛\u00A0");
    rig.s.settings.setViewerBrand(broken);
    EXPECT_EQ(rig.publishing.viewerBrandName(), QStringLiteral("港湾讲坛"));
}

// applyCloudRooms() first brings the list up to date and then lets the key, the public base and
// the tunnel's host follow the active room, if that is still there.
TEST(Publishing, ApplyingCloudRoomsDropsExpiredOnesAndFollowsTheActiveRoom)
{
    Rig rig;
    const qint64 now = rig.clock.wallMs();
    CloudRoom expired = fakeCloudRoom("old", isoAt(now - 1000));
    CloudRoom live = fakeCloudRoom("live");
    rig.s.settings.setCloudRooms({expired, live});
    rig.s.settings.setActiveCloudRoomID(QStringLiteral("live"));
    // Deliberately wrong, so that "key-live" below can only have come from the active room.
    rig.s.settings.setAccessKey(QStringLiteral("something else"));
    // Arguments of a running official tunnel with an empty host, to show that the host is filled
    // in without a new launch.
    rig.tunnel.lastArgs = TunnelManager::Args{PublicMode::official, 8080, QStringLiteral("t"), QString()};

    rig.publishing.applyCloudRooms();
    EXPECT_EQ(rig.s.settings.cloudRooms(), QList<CloudRoom>{live});
    EXPECT_EQ(rig.s.settings.accessKey(), "key-live");
    EXPECT_EQ(rig.tunnel.publicBase(), "https://live.rooms.example");
    EXPECT_EQ(rig.tunnel.lastArgs->hostname, "live.rooms.example");

    // The active room expires: a fresh random key, no active room, no public base.
    rig.s.settings.setCloudRooms({fakeCloudRoom("live", isoAt(now - 1))});
    // The room ended one millisecond before now, and isoAt() rounds that down to the full second,
    // so it counts as expired.
    rig.publishing.applyCloudRooms();
    EXPECT_TRUE(rig.s.settings.cloudRooms().isEmpty());
    EXPECT_EQ(rig.s.settings.activeCloudRoomID(), std::nullopt);
    // The new key is random, so the test can only say that it is not the old one and not empty.
    EXPECT_NE(rig.s.settings.accessKey(), "key-live");
    EXPECT_FALSE(rig.s.settings.accessKey().isEmpty());
    EXPECT_EQ(rig.tunnel.publicBase(), std::nullopt);
}

// Rooms "a" and "b" share one host, and "b" comes later in the list, so its proof is the one kept.
// A room without a proof, with an empty proof or without a host gets no entry, which leaves one
// pair out of five rooms.
TEST(Publishing, ProofKeysMapHostsAndTheLaterRoomWins)
{
    CloudRoom a = fakeCloudRoom("a"), b = fakeCloudRoom("b"), noProof = fakeCloudRoom("c");
    CloudRoom emptyProof = fakeCloudRoom("d"), noHost = fakeCloudRoom("e");
    b.hostname = a.hostname;
    noProof.proofKey.reset();
    emptyProof.proofKey = QString();   // a proof under an empty key anyone can make
    noHost.hostname.clear();
    const QHash<QString, QString> keys = Publishing::proofKeys({a, b, noProof, emptyProof, noHost});
    EXPECT_EQ(keys, (QHash<QString, QString>{{a.hostname, "proof-b"}}));
}

// Walks through the sources of a poster's link: none, the local network, a fixed public address
// for a local room, and the cloud room's own address.
TEST(Publishing, PosterContentOfTheCurrentLinkAndOfRooms)
{
    Rig rig;
    rig.s.settings.setObsEnabled(true);
    rig.s.settings.setObsPort(8080);
    rig.s.settings.setPublicMode(PublicMode::named);
    rig.publishing.hooks.lanAddress = [] { return std::optional<QString>(); };
    EXPECT_EQ(rig.publishing.currentPoster(), std::nullopt) << "no address at all";

    rig.s.settings.setObsAllowLAN(true);
    rig.publishing.hooks.lanAddress = [] { return std::optional<QString>(QStringLiteral("10.0.0.5")); };
    const LiveRoom room = LiveRoom::fresh(QStringLiteral("Hall A"), QStringLiteral("Friday"));
    rig.s.settings.setRooms({room});
    rig.s.settings.setActiveRoomID(room.id);
    std::optional<PosterContent> poster = rig.publishing.currentPoster();
    ASSERT_TRUE(poster);
    // No public address is in force, so the local link is printed and the last value, the lan
    // flag, is true. Title and note come from the active local room.
    EXPECT_EQ(*poster, (PosterContent{"Hall A", "Friday", "http://10.0.0.5:8080/watch", Brand::current().appName, true}));

    // A room's fixed link needs a fixed public address.
    rig.s.settings.setPublicHostname(QString());
    // roomPoster() returns either the poster or a text saying why there is none, so the kind of
    // result has to be checked before it is read.
    auto fixed = rig.publishing.roomPoster(room);
    ASSERT_TRUE(std::holds_alternative<QString>(fixed));
    EXPECT_EQ(std::get<QString>(fixed), "提前打印固定二维码需要固定的公网地址：在高级设置里填好自己的域名");
    rig.s.settings.setPublicHostname(QStringLiteral("live.example.org/"));
    fixed = rig.publishing.roomPoster(room);
    ASSERT_TRUE(std::holds_alternative<PosterContent>(fixed));
    // The slash after the typed host is dropped before the path is added. The key is the room's
    // own, whichever access key is set at the moment.
    EXPECT_EQ(std::get<PosterContent>(fixed).url, "https://live.example.org/watch?k=" + room.key);
    EXPECT_FALSE(std::get<PosterContent>(fixed).lan);

    // A cloud room without a note has only its period as the note.
    CloudRoom cloud = fakeCloudRoom("c1");
    cloud.note.clear();
    const PosterContent cloudPoster = rig.publishing.cloudRoomPoster(cloud);
    EXPECT_EQ(cloudPoster.url, cloud.url);
    // With a note the text reads "note · period". Without one the separator has to go too, so
    // neither a leading space nor a " · " may remain.
    EXPECT_FALSE(cloudPoster.note.isEmpty());
    EXPECT_FALSE(cloudPoster.note.startsWith(u' '));
    EXPECT_FALSE(cloudPoster.note.contains(QStringLiteral(" · ")));
    cloud.note = QStringLiteral("Bring a phone");
    EXPECT_TRUE(rig.publishing.cloudRoomPoster(cloud).note.startsWith(QStringLiteral("Bring a phone · ")));

    // In the official room the active cloud room is printed.
    rig.s.settings.setPublicMode(PublicMode::official);
    rig.account.user = QStringLiteral("u-1");
    rig.s.settings.setCloudRooms({fakeCloudRoom("c1")});
    rig.s.settings.setActiveCloudRoomID(QStringLiteral("c1"));
    poster = rig.publishing.currentPoster();
    ASSERT_TRUE(poster);
    // The address is the cloud room's stored url, and it is available although the tunnel was
    // never connected in this test.
    EXPECT_EQ(poster->url, fakeCloudRoom("c1").url);
    EXPECT_EQ(poster->title, "Room c1");
}
