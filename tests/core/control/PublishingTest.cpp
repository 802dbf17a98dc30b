#include "control/Publishing.h"

#include "audience/SubtitleServer.h"
#include "audience/TunnelManager.h"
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
    QTcpSocket socket;
    QByteArray received;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { received += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 2000))
        return std::nullopt;
    socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    if (!waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000))
        return std::nullopt;
    return received.mid(received.indexOf("\r\n\r\n") + 4);
}

struct Rig {
    Rig()
    {
        s.settings.setObsPort(port);
        s.settings.setTargets(FlowTest::langs({"en", "ja"}));
        tunnel.candidates.clear();   // no tunnel program: a launch fails at once
        server.onStatus = [this](const std::optional<QString>& status) {
            hub.setServerStatus(status);
            ++statusReports;
        };
    }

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

TEST(Publishing, RestartServerStartsItWhenEnabledAndPublishesTheState)
{
    Rig rig;
    rig.s.settings.setObsEnabled(true);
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
    EXPECT_EQ(state.value(QStringLiteral("targets")).toArray(), (QJsonArray{"en", "ja"}));
    EXPECT_EQ(state.value(QStringLiteral("livePartial")).toString(), QString());
    // The audience page's brand went with it.
    const QJsonObject served = QJsonDocument::fromJson(get(rig.port, "/brand.json").value_or("")).object();
    EXPECT_EQ(served.value("name").toString(), "Harbour Talks");

    // Later publications replace it whole.
    rig.hub.setAnnouncement(QStringLiteral("休息十分钟"));
    rig.publishing.publishSnapshot();
    EXPECT_EQ(rig.state().value(QStringLiteral("announcement")).toString(), QStringLiteral("休息十分钟"));
}

TEST(Publishing, SwitchedOffTheServerStopsAndNothingIsPublished)
{
    Rig rig;
    rig.s.settings.setObsEnabled(true);
    rig.publishing.restartServer();
    ASSERT_TRUE(waitUntil([&] { return rig.statusReports > 0; }));
    ASSERT_TRUE(get(rig.port, "/state.json").has_value());

    rig.s.settings.setObsEnabled(false);
    rig.s.settings.setPublicMode(PublicMode::named);
    rig.tunnel.lastArgs = TunnelManager::Args{PublicMode::named, 8080, "t", "live.example.org"};
    rig.publishing.restartServer();
    rig.server.sync();
    EXPECT_EQ(get(rig.port, "/state.json"), std::nullopt);
    // The public link goes with the server, whatever the mode.
    EXPECT_FALSE(rig.tunnel.lastArgs);
    EXPECT_EQ(rig.tunnel.state().status, TunnelManager::Status::stopped);

    // The clear time still reaches the hub while the server is off.
    SubtitleStyle style = rig.s.settings.style();
    style.clearAfter = 12;
    rig.s.settings.setStyle(style);
    rig.publishing.publishSnapshot();
    EXPECT_EQ(rig.hub.clearAfter(), 12);
}
