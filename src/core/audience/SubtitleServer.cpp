#include "audience/SubtitleServer.h"

#include "audience/AudiencePages.h"
#include "audience/NetworkAddresses.h"
#include "audience/RequestHead.h"
#include "audience/TunnelGate.h"
#include "base/Json.h"
#include "base/Localized.h"

#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <cerrno>
#include <unordered_map>

#include <sys/socket.h>

namespace {

constexpr qint64 heartbeatMs = 8000;
constexpr qint64 staleMs = 25'000;
constexpr qint64 staleTunnelMs = 75'000;
constexpr qint64 retryMs = 1000;
constexpr qsizetype drainPiece = 1024;

const QByteArray plainText = QByteArrayLiteral("text/plain; charset=utf-8");
const QByteArray htmlText = QByteArrayLiteral("text/html; charset=utf-8");
const QByteArray jsonText = QByteArrayLiteral("application/json; charset=utf-8");
const QByteArray ping = QByteArrayLiteral("event: ping\ndata: 1\n\n");

const char* const interestKeys[] = {"display", "langs", "want", "page", "viewer"};

} // namespace

// Everything below runs on the server thread.
class SubtitleServer::Worker final : public QObject {
public:
    Worker(SubtitleServer* owner, SubtitleServer::Options options)
        : owner_(owner), opt_(std::move(options)), clock_(*opt_.clock)
    {
        brandJSON_ = opt_.brandJSON;
        logo_ = opt_.logo;
        brandName_ = opt_.brandName;
    }

    ~Worker() override { stopOnQueue(); }

    void startOnQueue(quint16 port, bool allowLAN);
    void stopOnQueue();
    void publish(const QByteArray& snapshot);
    void setAccessKey(const QString& key) { accessKey_ = key; }
    void setBrand(const QByteArray& json, const std::optional<QByteArray>& logo, const QString& name)
    {
        brandJSON_ = json;
        logo_ = logo;
        brandName_ = name;
    }
    void setProofKeys(const TunnelGate::ProofKeys& keys) { proofKeys_ = keys; }

private:
    struct Pending {
        HeadBuffer buffer;
        Clock::TimerId headTimer = 0;
    };
    struct Stream {
        ViewerInterest interest;
        QString vid;
        qint64 alive = 0;
        bool tunnel = false;
        QString peer;   // the other machine's address; empty for this machine
    };

    void listen();
    void report(const std::optional<QString>& status);
    void accept(QTcpServer* listener);
    void readable(QTcpSocket* socket);
    void closed(QTcpSocket* socket);
    void handle(QTcpSocket* socket, const QByteArray& headBytes);
    void respond(QTcpSocket* socket, const char* status, const QByteArray& type, const QByteArray& body,
                 const QByteArray& extraHeaders);
    std::optional<QByteArray> pageText(const QString& name) const;
    void servePage(QTcpSocket* socket, const char* name, const QByteArray& extra);
    void events(QTcpSocket* socket, const RequestHead& head, bool tunnel, const QByteArray& extra);
    void startEvents(QTcpSocket* socket, ViewerInterest interest, const QString& vid, bool tunnel,
                     const QByteArray& extra);
    bool send(QTcpSocket* socket, const QByteArray& bytes);
    bool writeNow(QTcpSocket* socket, const QByteArray& bytes);
    void drop(QTcpSocket* socket);
    void dropAll(const std::vector<QTcpSocket*>& sockets);
    void startHeartbeat();
    void tick(quint64 generation);
    void reportClients();
    void reportNow();

    SubtitleServer* owner_;
    SubtitleServer::Options opt_;
    Clock& clock_;

    QTcpServer* listener_ = nullptr;
    QTcpServer* listener6_ = nullptr;   // ::1, while LAN access is off
    quint16 port_ = 0;
    bool allowLAN_ = false;
    quint64 listenGeneration_ = 0;
    quint64 heartbeatGeneration_ = 0;
    bool reportQueued_ = false;
    Clock::TimerId heartbeatTimer_ = 0;

    QByteArray latest_ = QByteArrayLiteral("{}");
    QByteArray brandJSON_;
    std::optional<QByteArray> logo_;
    QString brandName_;
    QString accessKey_;
    TunnelGate::ProofKeys proofKeys_;

    std::unordered_map<QTcpSocket*, Pending> pending_;
    // The open event streams (connection, interest and viewer record together).
    std::unordered_map<QTcpSocket*, Stream> streams_;
};

// --- listener ----------------------------------------------------------------

void SubtitleServer::Worker::startOnQueue(quint16 port, bool allowLAN)
{
    stopOnQueue();
    allowLAN_ = allowLAN;
    port_ = port;
    if (port == 0) {
        report(Localized::text("OBS 字幕服务：端口 %1 无效", int(port)));
        return;
    }
    listen();
}

void SubtitleServer::Worker::listen()
{
    auto* listener = new QTcpServer(this);
    QObject::connect(listener, &QTcpServer::newConnection, this, [this, listener] { accept(listener); });
    // Any address covers IPv4 and IPv6; without LAN access both loopback
    // addresses are listened on ("localhost" may resolve to either), and no other.
    const bool lan = allowLAN_ && !opt_.loopbackOnly;
    const QHostAddress address = lan ? QHostAddress(QHostAddress::Any) : QHostAddress(QHostAddress::LocalHost);
    if (!listener->listen(address, port_)) {
        const auto error = listener->serverError();
        const QString description = listener->errorString();
        delete listener;
        if (error != QAbstractSocket::AddressInUseError) {
            report(Localized::text("OBS 字幕服务启动失败：%1", description));
            return;
        }
        report(Localized::text("OBS 字幕服务启动失败（端口 %1 可能被占用）：%2", int(port_), description));
        const quint64 generation = listenGeneration_;
        clock_.schedule(this, retryMs, [this, generation] {
            if (generation == listenGeneration_ && !listener_)
                listen();
        });
        return;
    }
    listener_ = listener;
    if (!lan) {
        // A machine without IPv6 has no ::1: the IPv4 loopback serves alone.
        auto* listener6 = new QTcpServer(this);
        QObject::connect(listener6, &QTcpServer::newConnection, this, [this, listener6] { accept(listener6); });
        if (listener6->listen(QHostAddress(QHostAddress::LocalHostIPv6), port_))
            listener6_ = listener6;
        else
            delete listener6;
    }
    report(std::nullopt);
    startHeartbeat();
}

void SubtitleServer::Worker::stopOnQueue()
{
    ++listenGeneration_;
    for (QTcpServer** listener : {&listener_, &listener6_}) {
        if (*listener) {
            (*listener)->close();
            (*listener)->deleteLater();
            *listener = nullptr;
        }
    }
    std::vector<QTcpSocket*> open;
    for (auto& [socket, stream] : streams_)
        open.push_back(socket);
    streams_.clear();
    for (QTcpSocket* socket : open) {
        socket->abort();
        socket->deleteLater();
    }
    ++heartbeatGeneration_;
    if (heartbeatTimer_) {
        clock_.cancel(heartbeatTimer_);
        heartbeatTimer_ = 0;
    }
    reportClients();
}

void SubtitleServer::Worker::report(const std::optional<QString>& status)
{
    QMetaObject::invokeMethod(owner_, [owner = owner_, status] { owner->deliverStatus(status); },
                              Qt::QueuedConnection);
}

// --- connections -------------------------------------------------------------

void SubtitleServer::Worker::accept(QTcpServer* listener)
{
    while (listener_ && listener->isListening() && listener->hasPendingConnections()) {
        QTcpSocket* socket = listener->nextPendingConnection();
        // Connections outlive a listener that is stopped while they are answered.
        socket->setParent(this);
        const QHostAddress peer = socket->peerAddress();
        const bool local = opt_.isLocalPeer ? opt_.isLocalPeer(peer) : NetworkAddresses::isLoopback(peer);
        if (!allowLAN_ && !local) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setProperty("peer", local ? QString() : peer.toString());
        socket->setReadBufferSize(4 * RequestHead::readPiece);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readable(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this, socket] { closed(socket); });
        QObject::connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] { closed(socket); });
        Pending& p = pending_[socket];
        p.headTimer = clock_.schedule(socket, opt_.headTimeoutMs, [this, socket] {
            // No complete head in time: closed without a reply.
            if (pending_.erase(socket)) {
                socket->abort();
                socket->deleteLater();
            }
        });
        if (socket->bytesAvailable() > 0)
            readable(socket);
    }
}

void SubtitleServer::Worker::readable(QTcpSocket* socket)
{
    if (streams_.count(socket)) {
        // Whatever a page sends on its stream is read and ignored.
        char discard[drainPiece];
        while (socket->read(discard, drainPiece) > 0) {
        }
        return;
    }
    auto it = pending_.find(socket);
    if (it == pending_.end()) {
        socket->readAll();   // after the head: ignored
        return;
    }
    while (socket->bytesAvailable() > 0) {
        const QByteArray piece = socket->read(RequestHead::readPiece);
        if (piece.isEmpty())
            break;
        switch (it->second.buffer.append(piece)) {
        case HeadBuffer::State::NeedMore:
            continue;
        case HeadBuffer::State::TooLong:
            clock_.cancel(it->second.headTimer);
            pending_.erase(it);
            socket->abort();
            socket->deleteLater();
            return;
        case HeadBuffer::State::Complete: {
            const QByteArray head = it->second.buffer.head();
            clock_.cancel(it->second.headTimer);
            pending_.erase(it);
            handle(socket, head);
            return;
        }
        }
    }
}

void SubtitleServer::Worker::closed(QTcpSocket* socket)
{
    if (auto it = pending_.find(socket); it != pending_.end()) {
        clock_.cancel(it->second.headTimer);
        pending_.erase(it);
    }
    if (streams_.erase(socket))
        reportClients();
    socket->deleteLater();
}

// --- requests ----------------------------------------------------------------

void SubtitleServer::Worker::handle(QTcpSocket* socket, const QByteArray& headBytes)
{
    const RequestHead head = RequestHead::parse(headBytes);
    if (!head.isGet) {
        respond(socket, "405 Method Not Allowed", plainText, QByteArrayLiteral("only GET"), {});
        return;
    }
    const bool tunnel = TunnelGate::isTunnel(head);
    const QByteArray extra = TunnelGate::proofHeader(head, proofKeys_);
    if (TunnelGate::refuses(head, accessKey_)) {
        respond(socket, "403 Forbidden", htmlText, TunnelGate::forbiddenBody(), extra);
        return;
    }

    const QString& path = head.path;
    if (path == u"/" || path == u"/index.html") {
        servePage(socket, AudiencePages::indexPage, extra);
    } else if (path == u"/view") {
        servePage(socket, AudiencePages::viewPage, extra);
    } else if (path == u"/watch") {
        servePage(socket, AudiencePages::watchPage, extra);
    } else if (path == u"/manifest.json") {
        if (const auto text = pageText(QString::fromLatin1(AudiencePages::manifestFile)))
            respond(socket, "200 OK", QByteArrayLiteral("application/manifest+json; charset=utf-8"),
                    AudiencePages::manifest(*text, brandName_, head.offeredKey()), extra);
        else
            respond(socket, "404 Not Found", plainText, QByteArrayLiteral("not found"), extra);
    } else if (path == u"/state.json") {
        respond(socket, "200 OK", jsonText, latest_, extra);
    } else if (path == u"/brand.json") {
        respond(socket, "200 OK", jsonText, brandJSON_, extra);
    } else if (TunnelGate::isOpenPath(path)) {
        if (logo_)
            respond(socket, "200 OK", QByteArrayLiteral("image/png"), *logo_, extra);
        else
            respond(socket, "404 Not Found", plainText, QByteArrayLiteral("no logo"), extra);
    } else if (path == u"/events") {
        events(socket, head, tunnel, extra);
    } else if (path == u"/alive") {
        if (const auto vid = NetworkAddresses::cleanVid(head.firstValue(u"vid"))) {
            const qint64 now = clock_.nowMs();
            for (auto& [s, stream] : streams_)
                if (stream.vid == *vid)
                    stream.alive = now;
        }
        respond(socket, "204 No Content", plainText, {}, extra);
    } else {
        respond(socket, "404 Not Found", plainText, QByteArrayLiteral("not found"), extra);
    }
}

std::optional<QByteArray> SubtitleServer::Worker::pageText(const QString& name) const
{
    return opt_.pages ? opt_.pages(name) : AudiencePages::resource(name);
}

void SubtitleServer::Worker::servePage(QTcpSocket* socket, const char* name, const QByteArray& extra)
{
    if (const auto text = pageText(QString::fromLatin1(name)))
        respond(socket, "200 OK", htmlText, AudiencePages::page(*text, brandName_), extra);
    else
        respond(socket, "404 Not Found", plainText, QByteArrayLiteral("not found"), extra);
}

void SubtitleServer::Worker::respond(QTcpSocket* socket, const char* status, const QByteArray& type,
                                     const QByteArray& body, const QByteArray& extraHeaders)
{
    QByteArray reply;
    reply.reserve(200 + extraHeaders.size() + body.size());
    reply += "HTTP/1.1 ";
    reply += status;
    reply += "\r\nContent-Type: ";
    reply += type;
    reply += "\r\nContent-Length: ";
    reply += QByteArray::number(body.size());
    reply += "\r\nCache-Control: no-cache\r\nAccess-Control-Allow-Origin: *\r\n";
    reply += extraHeaders;
    reply += "Connection: close\r\n\r\n";
    reply += body;
    writeNow(socket, reply);   // a send error is ignored: the connection closes either way
    // Closes once the reply has been written (or at once when the peer is gone).
    socket->disconnectFromHost();
}

// --- event streams -----------------------------------------------------------

void SubtitleServer::Worker::events(QTcpSocket* socket, const RequestHead& head, bool tunnel,
                                    const QByteArray& extra)
{
    ViewerInterest interest;
    for (const RequestHead::QueryItem& item : head.query)
        for (const char* key : interestKeys)
            if (item.name == QLatin1String(key))
                interest.insert(item.name, item.value.value_or(QString()));
    const auto vid = NetworkAddresses::cleanVid(head.firstValue(u"vid"));
    if (!vid) {
        respond(socket, "204 No Content", plainText, {}, extra);
        return;
    }
    startEvents(socket, std::move(interest), *vid, tunnel, extra);
}

void SubtitleServer::Worker::startEvents(QTcpSocket* socket, ViewerInterest interest, const QString& vid,
                                         bool tunnel, const QByteArray& extra)
{
    // A head that completes after the server was stopped opens no stream: the
    // registry stays empty while stopped (no heartbeat would ever let such a
    // stream go stale), and the page reconnects once the server runs again.
    if (!listener_) {
        socket->abort();
        socket->deleteLater();
        return;
    }

    // One stream per viewer and page kind: an older one is replaced. View
    // pages are told apart by what they show as well: the browser sources of
    // one streaming program share a viewer id, and two sources with different
    // displays or languages must not keep pushing each other out.
    const std::optional<QString> page =
        interest.contains(u"page"_qs) ? std::optional(interest.value(u"page"_qs)) : std::nullopt;
    const bool viewPage = page == u"view"_qs;
    std::vector<QTcpSocket*> replaced;
    for (auto& [s, stream] : streams_) {
        if (stream.vid != vid)
            continue;
        const std::optional<QString> other = stream.interest.contains(u"page"_qs)
            ? std::optional(stream.interest.value(u"page"_qs)) : std::nullopt;
        if (other != page)
            continue;
        if (viewPage
            && (stream.interest.value(u"display"_qs) != interest.value(u"display"_qs)
                || stream.interest.value(u"langs"_qs) != interest.value(u"langs"_qs)))
            continue;
        replaced.push_back(s);
    }

    // Bounds: open streams in all and per other machine.
    const QString peer = socket->property("peer").toString();
    const qsizetype remaining = qsizetype(streams_.size() - replaced.size());
    qsizetype fromPeer = 0;
    if (!peer.isEmpty())
        for (auto& [s, stream] : streams_)
            if (stream.peer == peer && std::find(replaced.begin(), replaced.end(), s) == replaced.end())
                ++fromPeer;
    if (remaining >= opt_.maxStreams || (!peer.isEmpty() && fromPeer >= opt_.maxStreamsPerPeer)) {
        respond(socket, "503 Service Unavailable", plainText, QByteArrayLiteral("too many streams"), extra);
        return;
    }

    QByteArray prelude = QByteArrayLiteral(
        "HTTP/1.1 200 OK\r\n"
        "Content-Type: text/event-stream; charset=utf-8\r\n"
        "Cache-Control: no-cache, no-store, no-transform\r\n"
        "X-Accel-Buffering: no\r\n"
        "Connection: keep-alive\r\n"
        "Access-Control-Allow-Origin: *\r\n");
    prelude += extra;
    prelude += "\r\n";
    if (tunnel) {
        prelude += ':';
        prelude += QByteArray(2048, ' ');
        prelude += "\n\n";
    }
    prelude += "retry: 2000\n\n";

    for (QTcpSocket* old : replaced) {
        if (streams_.erase(old)) {
            reportClients();
            old->abort();
            old->deleteLater();
        }
    }

    prelude += SubtitleServer::frame(latest_);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    streams_[socket] = Stream{std::move(interest), vid, clock_.nowMs(), tunnel, peer};
    reportClients();
    if (!send(socket, prelude)) {
        drop(socket);
        return;
    }
    readable(socket);   // anything already sent after the head is ignored
}

bool SubtitleServer::Worker::send(QTcpSocket* socket, const QByteArray& bytes)
{
    if (socket->state() != QAbstractSocket::ConnectedState)
        return false;
    // A viewer that stops reading is not allowed to pile up frames: once what
    // it has not taken yet passes the bound, it is dropped.
    if (socket->bytesToWrite() > opt_.maxUnsentBytes)
        return false;
    return writeNow(socket, bytes);
}

bool SubtitleServer::Worker::writeNow(QTcpSocket* socket, const QByteArray& bytes)
{
    qsizetype sent = 0;
    if (socket->bytesToWrite() == 0) {
        // Straight into the kernel's buffer when nothing waits before it: with
        // a thousand streams this saves a round through the event loop per
        // stream and publish. Only the rest, if any, goes through Qt's buffer.
        const ssize_t n = ::send(int(socket->socketDescriptor()), bytes.constData(), size_t(bytes.size()),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        sent = n > 0 ? qsizetype(n) : 0;
        if (sent == bytes.size())
            return true;
    }
    const QByteArrayView rest = QByteArrayView(bytes).sliced(sent);
    return socket->write(rest.data(), rest.size()) == rest.size();
}

void SubtitleServer::Worker::drop(QTcpSocket* socket)
{
    if (streams_.erase(socket))
        reportClients();
    socket->abort();
    socket->deleteLater();
}

void SubtitleServer::Worker::dropAll(const std::vector<QTcpSocket*>& sockets)
{
    for (QTcpSocket* socket : sockets)
        drop(socket);
}

void SubtitleServer::Worker::publish(const QByteArray& snapshot)
{
    latest_ = snapshot;
    if (streams_.empty())
        return;
    const QByteArray framed = SubtitleServer::frame(snapshot);   // once for every stream
    std::vector<QTcpSocket*> failed;
    for (auto& [socket, stream] : streams_)
        if (!send(socket, framed))
            failed.push_back(socket);
    dropAll(failed);
}

void SubtitleServer::Worker::startHeartbeat()
{
    const quint64 generation = ++heartbeatGeneration_;
    if (heartbeatTimer_)
        clock_.cancel(heartbeatTimer_);
    heartbeatTimer_ = clock_.schedule(this, heartbeatMs, [this, generation] { tick(generation); });
}

void SubtitleServer::Worker::tick(quint64 generation)
{
    if (generation != heartbeatGeneration_)
        return;
    heartbeatTimer_ = clock_.schedule(this, heartbeatMs, [this, generation] { tick(generation); });

    std::vector<QTcpSocket*> failed;
    for (auto& [socket, stream] : streams_)
        if (!send(socket, ping))
            failed.push_back(socket);
    dropAll(failed);

    const qint64 now = clock_.nowMs();
    std::vector<QTcpSocket*> stale;
    for (auto& [socket, stream] : streams_)
        if (stream.alive < now - (stream.tunnel ? staleTunnelMs : staleMs))
            stale.push_back(socket);
    dropAll(stale);
}

void SubtitleServer::Worker::reportClients()
{
    // Changes made in one turn of the server's event loop (a burst of viewers
    // reconnecting after a restart, a publish that drops several streams) are
    // reported once, with the registry as it stands after them.
    if (reportQueued_)
        return;
    reportQueued_ = true;
    QMetaObject::invokeMethod(this, [this] {
        reportQueued_ = false;
        reportNow();
    }, Qt::QueuedConnection);
}

void SubtitleServer::Worker::reportNow()
{
    QSet<QString> vids;
    QList<ViewerInterest> audience;
    audience.reserve(qsizetype(streams_.size()));
    for (auto& [socket, stream] : streams_) {
        vids.insert(stream.vid);
        audience.push_back(stream.interest);
    }
    const int count = int(vids.size());
    QMetaObject::invokeMethod(
        owner_, [owner = owner_, count, audience] { owner->deliverAudience(count, audience); },
        Qt::QueuedConnection);
}

// --- public side -------------------------------------------------------------

SubtitleServer::SubtitleServer() : SubtitleServer(Options{}) {}

SubtitleServer::SubtitleServer(Options options, QObject* parent)
    : QObject(parent), packagedName_(options.brandName)
{
    thread_.setObjectName(QStringLiteral("tavrino.http"));
    worker_ = new Worker(this, std::move(options));
    worker_->moveToThread(&thread_);
    thread_.start();
}

SubtitleServer::~SubtitleServer()
{
    Worker* worker = worker_;
    QMetaObject::invokeMethod(worker, [worker] { delete worker; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void SubtitleServer::start(quint16 port, bool allowLAN)
{
    QMetaObject::invokeMethod(worker_, [w = worker_, port, allowLAN] { w->startOnQueue(port, allowLAN); },
                              Qt::QueuedConnection);
}

void SubtitleServer::stop()
{
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->stopOnQueue(); }, Qt::QueuedConnection);
}

void SubtitleServer::publish(const QByteArray& snapshot)
{
    QMetaObject::invokeMethod(worker_, [w = worker_, snapshot] { w->publish(snapshot); }, Qt::QueuedConnection);
}

void SubtitleServer::setAccessKey(const QString& key)
{
    QMetaObject::invokeMethod(worker_, [w = worker_, key] { w->setAccessKey(key); }, Qt::QueuedConnection);
}

void SubtitleServer::setBrand(const QByteArray& json, const std::optional<QByteArray>& logo)
{
    QString name = packagedName_;
    if (const auto object = Json::parseObject(json)) {
        const QJsonValue value = object->value(u"name");
        if (value.isString() && !value.toString().isEmpty())
            name = value.toString();
    }
    QMetaObject::invokeMethod(worker_, [w = worker_, json, logo, name] { w->setBrand(json, logo, name); },
                              Qt::QueuedConnection);
}

void SubtitleServer::setProofKeys(const QHash<QString, QString>& hostKeys)
{
    const TunnelGate::ProofKeys keys = TunnelGate::normalized(hostKeys);
    QMetaObject::invokeMethod(worker_, [w = worker_, keys] { w->setProofKeys(keys); }, Qt::QueuedConnection);
}

void SubtitleServer::sync(const std::function<void()>& fn)
{
    QMetaObject::invokeMethod(worker_, [&fn] { if (fn) fn(); }, Qt::BlockingQueuedConnection);
}

void SubtitleServer::deliverStatus(const std::optional<QString>& status)
{
    if (onStatus)
        onStatus(status);
}

void SubtitleServer::deliverAudience(int count, const QList<ViewerInterest>& audience)
{
    if (onClients)
        onClients(count);
    if (onAudience)
        onAudience(audience);
}

quint16 SubtitleServer::clampedPort(qint64 stored)
{
    return quint16(std::clamp<qint64>(stored, 1, 65535));
}

QByteArray SubtitleServer::frame(const QByteArray& json)
{
    QByteArray out;
    out.reserve(json.size() + 8);
    out += "data: ";
    out += json;
    out += "\n\n";
    return out;
}

std::vector<LANAddress> SubtitleServer::lanAddresses() { return NetworkAddresses::lanAddresses(); }
std::optional<QString> SubtitleServer::lanAddress() { return NetworkAddresses::lanAddress(); }
bool SubtitleServer::isPrivate(const QString& ip) { return NetworkAddresses::isPrivate(ip); }
bool SubtitleServer::isLoopback(const QHostAddress& address) { return NetworkAddresses::isLoopback(address); }
std::optional<QString> SubtitleServer::cleanVid(const std::optional<QString>& vid)
{
    return NetworkAddresses::cleanVid(vid);
}
