#pragma once

#include "base/Clock.h"
#include "base/Json.h"
#include "flow/SubtitleEntry.h"
#include "language/TargetLang.h"
#include "settings/CloudRoom.h"
#include "settings/LiveRoom.h"
#include "settings/PublicMode.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

class AccountServicePort;
class AppSettings;
class RoomServicePort;
class SubtitleHub;
class SubtitleServer;
class TunnelManager;

// What goes on a QR poster.
struct PosterContent {
    QString title;
    QString note;
    QString url;
    QString brandName;
    bool lan = false;   // the link works only on the venue's local network

    bool operator==(const PosterContent&) const = default;
};

// What the audience sees and how it gets there: the snapshot handed to the
// audience server, the server and the public tunnel brought in line with the
// settings, the official room's token, the cloud rooms' keys as the server and
// the tunnel see them, the addresses shown, copied and printed, the audience
// page's brand, and the content of the posters. Main thread only.
class Publishing : public QObject {
    Q_OBJECT
public:
    // Steps that need the application's libraries.
    struct Hooks {
        // Reads an image file and encodes it as PNG, its longer side at most
        // maxSide; none when that fails.
        std::function<std::optional<QByteArray>(const QString& path, int maxSide)> logoPNG;
        // The local-network address of this computer; unset: the server's own lookup.
        std::function<std::optional<QString>()> lanAddress;
    };

    static constexpr int logoMaxSide = 512;

    // `rooms` may be null: no cloud account, so the official room cannot start.
    Publishing(AppSettings& settings, SubtitleHub& hub, SubtitleServer& server, TunnelManager& tunnel,
               AccountServicePort& account, RoomServicePort* rooms, Clock& clock = Clock::system(),
               QObject* parent = nullptr);

    Hooks hooks;

    // Hands the style's clear time to the hub and, while the local audience
    // server is on, the whole snapshot to the server.
    void publishSnapshot();
    static Json::Value entryJSON(const SubtitleEntry& entry);

    // Stops the server, clears its status, gives it the access key and the
    // brand, starts it when it is enabled, brings the public link in line and
    // publishes the current state.
    void restartServer();
    // Stops, switches or starts the tunnel for the publishing mode in effect.
    void restartTunnel();
    // Fetches the official room's token from the account, then starts the tunnel.
    void startOfficialTunnel();

    // The stored mode, with the official room (and a stored "quick") counting
    // only while somebody is signed in.
    PublicMode effectivePublicMode() const;

    // Addresses. Each names the port the server listens on.
    QString obsBase() const;
    QString obsURL(const std::optional<QList<TargetLang>>& langs = std::nullopt) const;
    std::optional<QString> lanWatchURL() const;
    std::optional<QString> publicWatchURL() const;   // only while the tunnel is connected
    std::optional<QString> fixedPublicBase() const;  // independent of the server and the tunnel

    // The audience page's brand and logo, handed to the server.
    void applyViewerBrand();
    QString viewerBrandName() const;

    std::optional<CloudRoom> activeCloudRoom() const;
    // Drops expired cloud rooms and aligns the server's proof keys, the access
    // key and the official tunnel's public base with the saved rooms.
    void applyCloudRooms();
    // The server's proof keys: each room's host name to its proof key.
    static QHash<QString, QString> proofKeys(const QList<CloudRoom>& rooms);

    // Poster of the current audience link; none when there is no link.
    std::optional<PosterContent> currentPoster() const;
    // Poster of a local room's fixed link, or the message why there is none.
    std::variant<PosterContent, QString> roomPoster(const LiveRoom& room) const;
    PosterContent cloudRoomPoster(const CloudRoom& room) const;

private:
    void launchTunnel(PublicMode mode, int port, const QString& token, const QString& hostname);
    void launchOfficial(int port);
    void haltTunnel();
    void giveAccessKey(const QString& key);

    AppSettings& settings_;
    SubtitleHub& hub_;
    SubtitleServer& server_;
    TunnelManager& tunnel_;
    AccountServicePort& account_;
    RoomServicePort* rooms_;
    Clock& clock_;
    // Moves with every official fetch; a reply for an older one is dropped.
    quint64 officialGeneration_ = 0;
};
