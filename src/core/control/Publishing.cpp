/*
 * Keeps the audience server, the public tunnel and the access key in step with the settings, and
 * builds links and posters from that same state. restartServer() is the broadest entry: it
 * restarts the server, then goes through restartTunnel() and publishes a snapshot. The official
 * mode is asynchronous: a fetched token and room list are saved, applyCloudRooms() aligns keys and
 * base, and then the tunnel starts. The link and poster methods change nothing; they read
 * settings, tunnel state and clock at the moment of the call.
 */
#include "control/Publishing.h"

#include "audience/SubtitleServer.h"
#include "audience/TunnelManager.h"
#include "base/Localized.h"
#include "base/TextSpace.h"
#include "brand/Brand.h"
#include "control/RoomRules.h"
#include "cloud/AccountServicePort.h"
#include "cloud/RoomServicePort.h"
#include "flow/AudienceSnapshot.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QUrl>

namespace {

// A link the audience page may show: an absolute http(s) address with a host.
bool isWebLink(const QString& text)
{
    // Text without a scheme parses as a relative path and has no host, so a bare "example.org"
    // fails here. QUrl lower-cases the scheme, so "HTTPS" passes too.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"https" || url.scheme() == u"http");
}

} // namespace

Publishing::Publishing(AppSettings& settings, SubtitleHub& hub, SubtitleServer& server, TunnelManager& tunnel,
                       AccountServicePort& account, RoomServicePort* rooms, Clock& clock, QObject* parent)
    : QObject(parent),
      settings_(settings),
      hub_(hub),
      server_(server),
      tunnel_(tunnel),
      account_(account),
      rooms_(rooms),
      clock_(clock)
{
}

void Publishing::publishSnapshot()
{
    if (const std::optional<QByteArray> bytes = AudienceSnapshot::publish(settings_, hub_))
        server_.publish(*bytes);
}

Json::Value Publishing::entryJSON(const SubtitleEntry& entry)
{
    return AudienceSnapshot::entryJSON(entry);
}

void Publishing::restartServer()
{
    // The key and the brand go in while the server is stopped, so both are in place before start()
    // is called. With the server disabled it simply stays stopped, and restartTunnel() then halts
    // the tunnel as well. The snapshot goes last because restartTunnel() may change the access
    // key.
    server_.stop();
    hub_.setServerStatus(std::nullopt);
    server_.setAccessKey(settings_.accessKey());
    applyViewerBrand();
    if (settings_.obsEnabled())
        server_.start(SubtitleServer::clampedPort(settings_.obsPort()), settings_.obsAllowLAN());
    restartTunnel();
    publishSnapshot();
}

PublicMode Publishing::effectivePublicMode() const
{
    // Off and the own domain need no account. Official and quick both come out as official when
    // signed in and as off otherwise, so callers never get quick from here.
    const PublicMode stored = settings_.publicMode();
    if (stored == PublicMode::off || stored == PublicMode::named)
        return stored;
    return account_.isSignedIn() ? PublicMode::official : PublicMode::off;
}

void Publishing::haltTunnel()
{
    tunnel_.lastArgs.reset();
    tunnel_.halt();
}

void Publishing::giveAccessKey(const QString& key)
{
    // Both copies change together: the own-domain link is built from the settings' key while the
    // server holds its own, so changing one alone would hand out links whose key differs from the
    // server's.
    settings_.setAccessKey(key);
    server_.setAccessKey(key);
}

void Publishing::launchTunnel(PublicMode mode, int port, const QString& token, const QString& hostname)
{
    // The order matters: haltTunnel() empties lastArgs, so the new arguments must be stored after
    // it, and launch() takes none, so they must be stored before it. A new launch also starts with
    // a retry count of zero.
    haltTunnel();
    tunnel_.lastArgs = TunnelManager::Args{mode, port, token, hostname};
    tunnel_.retries = 0;
    tunnel_.launch();
}

void Publishing::restartTunnel()
{
    const PublicMode mode = effectivePublicMode();
    if (!settings_.obsEnabled() || mode == PublicMode::off) {
        haltTunnel();
        server_.setProofKeys({});
        return;
    }
    if (mode == PublicMode::official) {
        startOfficialTunnel();
        return;
    }
    // The own domain.
    server_.setProofKeys({});
    // The access key is replaced only when a cloud room was active. Otherwise the stored key
    // stays, and own-domain links already given out keep their key across a restart.
    if (settings_.activeCloudRoomID()) {
        // Leaving the official room: the local room's key, or a fresh one.
        settings_.setActiveCloudRoomID(std::nullopt);
        // The fresh key is the fallback; it stands when no local room is active or the active ID
        // matches none of the saved rooms.
        QString key = AppSettings::randomKey();
        for (const LiveRoom& room : settings_.rooms())
            if (settings_.activeRoomID() && room.id == *settings_.activeRoomID()) {
                key = room.key;
                break;
            }
        giveAccessKey(key);
    }
    launchTunnel(mode, SubtitleServer::clampedPort(settings_.obsPort()), settings_.tunnelToken(),
                 settings_.publicHostname());
}

void Publishing::launchOfficial(int port)
{
    // Without an active room the tunnel is still launched, with an empty host name.
    const std::optional<CloudRoom> room = activeCloudRoom();
    launchTunnel(PublicMode::official, port, settings_.officialToken(), room ? room->hostname : QString());
}

void Publishing::startOfficialTunnel()
{
    const quint64 generation = ++officialGeneration_;   // cancels a running fetch
    if (!rooms_ || !rooms_->isConfigured() || !account_.isSignedIn()) {
        haltTunnel();
        tunnel_.setState({TunnelManager::Status::failed, Localized::text("登录账户后自动开通（设置 › 账户）")});
        tunnel_.setPendingText(std::nullopt);
        return;
    }
    // The old tunnel goes down before the request, so the operator sees "starting" for the whole
    // wait and not the state of the previous connection.
    haltTunnel();
    tunnel_.setState({TunnelManager::Status::starting, {}});
    tunnel_.setPendingText(Localized::text("正在连接官方直播间…"));
    const int port = SubtitleServer::clampedPort(settings_.obsPort());
    // The reply may come late. It is dropped when this object is gone, when a newer fetch has
    // begun, or when the mode has changed meanwhile, which includes signing out.
    rooms_->officialTunnel(port, [self = QPointer(this), generation, port](const AccountResult<OfficialTunnel>& r) {
        if (!self || generation != self->officialGeneration_ || self->effectivePublicMode() != PublicMode::official)
            return;
        // The token and rooms are saved first because the next two calls read them from the
        // settings. A reply without a room list leaves the saved rooms as they are.
        if (r.value) {
            self->settings_.setOfficialToken(r.value->token);
            if (r.value->rooms)
                self->settings_.setCloudRooms(*r.value->rooms);
            self->applyCloudRooms();
            self->launchOfficial(port);
            return;
        }
        // The fetch failed, but a token from an earlier one is stored: start with that and the
        // saved rooms, and report a failure only when there is no token at all.
        if (!self->settings_.officialToken().isEmpty()) {
            self->applyCloudRooms();
            self->launchOfficial(port);
            return;
        }
        self->haltTunnel();
        const QString why = r.error ? r.error->description() : QString();
        self->tunnel_.setState({TunnelManager::Status::failed, Localized::text("官方直播间开通失败：%1", why)});
        self->tunnel_.setPendingText(std::nullopt);
    });
}

QString Publishing::obsBase() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(SubtitleServer::clampedPort(settings_.obsPort()));
}

QString Publishing::obsURL(const std::optional<QList<TargetLang>>& langs) const
{
    // No list and an empty list differ: the first gives plain "/view", the second "/view?langs="
    // with nothing after it. Raw values "en" and "ja" give "/view?langs=en,ja".
    if (!langs)
        return obsBase() + QStringLiteral("/view");
    QStringList codes;
    for (const TargetLang& lang : *langs)
        codes << lang.rawValue();
    return obsBase() + QStringLiteral("/view?langs=") + codes.join(u',');
}

std::optional<QString> Publishing::lanWatchURL() const
{
    if (!settings_.obsEnabled() || !settings_.obsAllowLAN())
        return std::nullopt;
    // A hook that is set replaces the server's lookup entirely; when it finds no address there is
    // no second try.
    const std::optional<QString> address = hooks.lanAddress ? hooks.lanAddress() : SubtitleServer::lanAddress();
    if (!address)
        return std::nullopt;
    return QStringLiteral("http://") + *address + u':'
        + QString::number(SubtitleServer::clampedPort(settings_.obsPort())) + QStringLiteral("/watch");
}

std::optional<QString> Publishing::publicWatchURL() const
{
    const PublicMode mode = effectivePublicMode();
    if (!settings_.obsEnabled() || mode == PublicMode::off
        || tunnel_.state().status != TunnelManager::Status::connected)
        return std::nullopt;
    // The official link takes host and key from the active room; the own-domain link takes the
    // base the tunnel reports and the key in the settings.
    if (mode == PublicMode::official) {
        const std::optional<CloudRoom> room = activeCloudRoom();
        if (!room)
            return std::nullopt;
        return QStringLiteral("https://") + room->hostname + QStringLiteral("/watch?k=") + room->key;
    }
    if (!tunnel_.publicBase())
        return std::nullopt;
    return *tunnel_.publicBase() + QStringLiteral("/watch?k=") + settings_.accessKey();
}

std::optional<QString> Publishing::fixedPublicBase() const
{
    // Posters are printed ahead, so neither the server nor the tunnel state is asked. Without an
    // active room the host is empty and publicBaseFor() returns nothing.
    switch (effectivePublicMode()) {
    case PublicMode::named:
        return RoomRules::publicBaseFor(settings_.publicHostname());
    case PublicMode::official:
    case PublicMode::quick: {
        const std::optional<CloudRoom> room = activeCloudRoom();
        return RoomRules::publicBaseFor(room ? room->hostname : QString());
    }
    case PublicMode::off:
        break;
    }
    return std::nullopt;
}

QString Publishing::viewerBrandName() const
{
    const QString name = TextSpace::trimHorizontal(settings_.viewerBrand().name);
    return name.isEmpty() ? Brand::current().appName : name;
}

void Publishing::applyViewerBrand()
{
    ViewerBrand brand = settings_.viewerBrand();
    // The built-in logo is the default and gives way only when the hook returns a PNG, so an
    // unreadable image file falls back to it.
    std::optional<QByteArray> logo = Brand::logoPNG();
    if (!brand.logoPath.isEmpty() && hooks.logoPNG)
        if (std::optional<QByteArray> png = hooks.logoPNG(brand.logoPath, logoMaxSide))
            logo = std::move(png);
    // The page shows the link as a link: only a web address may reach it.
    if (!isWebLink(brand.linkURL))
        brand.linkURL.clear();
    // The payload's logo flag and the logo itself come from the same optional, so the page is not
    // told of a logo that was not handed over.
    server_.setBrand(Brand::current().webPayload(brand, logo.has_value()), logo);
}

QHash<QString, QString> Publishing::proofKeys(const QList<CloudRoom>& rooms)
{
    QHash<QString, QString> keys;
    for (const CloudRoom& room : rooms)
        if (room.proofKey && !room.proofKey->isEmpty() && !room.hostname.isEmpty())
            keys.insert(room.hostname, *room.proofKey);   // a later room with the same host wins
    return keys;
}

std::optional<CloudRoom> Publishing::activeCloudRoom() const
{
    // Expiry is judged against the clock on each call, so a room can stop being active with no
    // change to the settings.
    return RoomRules::activeCloudRoom(settings_.cloudRooms(), settings_.activeCloudRoomID(), clock_.wallMs());
}

void Publishing::applyCloudRooms()
{
    // Pruning comes first, so the proof keys and the active room below are worked out from the
    // rooms that remain.
    const qint64 now = clock_.wallMs();
    QList<CloudRoom> kept;
    for (const CloudRoom& room : settings_.cloudRooms())
        if (!room.isExpired(now))
            kept.append(room);
    settings_.setCloudRooms(kept);

    server_.setProofKeys(proofKeys(kept));

    const std::optional<CloudRoom> active = activeCloudRoom();
    // An ID without a live room means the room has gone, so the key is replaced. With no ID set,
    // neither branch runs and the current key is kept.
    if (settings_.activeCloudRoomID() && !active) {
        // The room expired or was deleted: its printed links stop working.
        settings_.setActiveCloudRoomID(std::nullopt);
        giveAccessKey(AppSettings::randomKey());
    } else if (active && active->key != settings_.accessKey()) {
        giveAccessKey(active->key);
    }
    tunnel_.setOfficialBase(active ? std::optional<QString>(active->hostname) : std::nullopt);
    publishSnapshot();
}

std::optional<PosterContent> Publishing::currentPoster() const
{
    // An active official room gets its poster even while the tunnel is down. Without one,
    // publicWatchURL() has nothing in this mode either, so what remains is the local-network link.
    if (effectivePublicMode() == PublicMode::official)
        if (const std::optional<CloudRoom> room = activeCloudRoom())
            return cloudRoomPoster(*room);
    const std::optional<QString> publicURL = publicWatchURL();
    const std::optional<QString> url = publicURL ? publicURL : lanWatchURL();
    if (!url)
        return std::nullopt;
    PosterContent poster;
    // If no local room matches the active ID, title and note stay empty and the poster still
    // carries link and brand.
    for (const LiveRoom& room : settings_.rooms())
        if (settings_.activeRoomID() && room.id == *settings_.activeRoomID()) {
            poster.title = room.name;
            poster.note = room.note;
            break;
        }
    poster.url = *url;
    poster.brandName = viewerBrandName();
    poster.lan = !publicURL.has_value();
    return poster;
}

std::variant<PosterContent, QString> Publishing::roomPoster(const LiveRoom& room) const
{
    const std::optional<QString> base = fixedPublicBase();
    if (!base)
        return Localized::text("提前打印固定二维码需要固定的公网地址：在高级设置里填好自己的域名");
    return PosterContent{room.name, room.note, *base + QStringLiteral("/watch?k=") + room.key, viewerBrandName(),
                         false};
}

PosterContent Publishing::cloudRoomPoster(const CloudRoom& room) const
{
    // Empty parts are left out, so a room without a note shows its period with no stray separator.
    QStringList note;
    if (!room.note.isEmpty())
        note << room.note;
    const QString period = RoomRules::roomPeriod(room, Localized::language());
    if (!period.isEmpty())
        note << period;
    return PosterContent{room.name, note.join(QStringLiteral(" · ")), room.url, viewerBrandName(), false};
}
