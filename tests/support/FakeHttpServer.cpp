/*
 * Serves one HTTP request per connection on a loopback port, over plain TCP or TLS. onConnection()
 * takes over each socket, and onData() gathers its bytes until head and body are complete, records
 * the request and asks the handler for a reply. answer() then writes the head, at once or after a
 * delay, and a BodyWriter owned by the socket feeds out the body and closes or stalls. The parsing
 * state lives in properties of the socket, so connections do not mix. The work is driven by Qt
 * signals and needs a running event loop.
 */
#include "support/FakeHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Streams a generated or given body in pieces, so large bodies never sit in memory whole.
class BodyWriter : public QObject {
public:
    // total_ is the full body size and limit_ the point where sending stops. A 64-byte body with
    // closeAfter 1 has total_ 64 and limit_ 1. As a child of the socket, the writer is deleted
    // with it.
    BodyWriter(QTcpSocket* socket, FakeHttpReply reply)
        : QObject(socket), socket_(socket), reply_(std::move(reply))
    {
        total_ = reply_.generatedBytes >= 0 ? reply_.generatedBytes : reply_.body.size();
        limit_ = total_;
        if (reply_.stallAfter >= 0)
            limit_ = std::min(limit_, reply_.stallAfter);
        if (reply_.closeAfter >= 0)
            limit_ = std::min(limit_, reply_.closeAfter);
        connect(socket_, &QTcpSocket::bytesWritten, this, &BodyWriter::pump);
    }
    // Called once by answer() and then on each bytesWritten signal, so sending resumes as the
    // socket's buffer drains.
    void pump()
    {
        // Stops queuing once 1 MiB is waiting. Chunks are at most 256 KiB, so the buffer stays
        // below 1.25 MiB plus the head.
        while (sent_ < limit_ && socket_->bytesToWrite() < (1 << 20)) {
            const qint64 n = std::min<qint64>(limit_ - sent_, 256 * 1024);
            QByteArray chunk;
            if (reply_.generatedBytes >= 0) {
                chunk.resize(n);
                // The byte depends on its offset in the whole body, not in the chunk, so chunk
                // borders do not show: offset 262144 gives 'm'.
                for (qint64 i = 0; i < n; ++i)
                    chunk[i] = FakeHttpServer::patternByte(sent_ + i);
            } else {
                chunk = reply_.body.mid(sent_, n);
            }
            socket_->write(chunk);
            sent_ += n;
        }
        // bytesWritten keeps firing after the last chunk is queued; done_ makes the ending run
        // once.
        if (sent_ < limit_ || done_)
            return;
        done_ = true;
        // Stalls only if stallAfter really cut the body short and was the limit reached. With
        // stallAfter 10 and closeAfter 5, the connection closes after 5 bytes; if both are 10, the
        // stall wins.
        if (reply_.stallAfter >= 0 && reply_.stallAfter < total_ && limit_ == reply_.stallAfter)
            return;  // keep the connection open and silent
        // Qt sends the bytes still waiting before it closes the connection.
        socket_->disconnectFromHost();
    }

private:
    QTcpSocket* socket_;
    FakeHttpReply reply_;
    qint64 total_ = 0;
    qint64 limit_ = 0;
    qint64 sent_ = 0;
    bool done_ = false;
};

// A self-signed certificate for 127.0.0.1 and localhost, made once per process.
struct TestIdentity {
    QSslCertificate certificate;
    QSslKey key;
};

// The servers and trustTestCertificate() must share one identity, or clients would trust a
// certificate that no server presents.
const TestIdentity& testIdentity()
{
    static const TestIdentity identity = [] {
        const FakeHttpServer::Certificate made = FakeHttpServer::makeCertificate("IP:127.0.0.1,DNS:localhost");
        // The algorithm given here must match the EC key that makeCertificate() generates.
        return TestIdentity{QSslCertificate(made.certificatePem), QSslKey(made.keyPem, QSsl::Ec)};
    }();
    return identity;
}

} // namespace

FakeHttpServer::Certificate FakeHttpServer::makeCertificate(const QByteArray& subjectAltNames)
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
    // The field counts from zero, so 2 means X.509 v3, which the extensions below require.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Starts an hour in the past, so a small clock difference does not make the certificate not
    // yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600L * 24 * 365);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Tavrino test"), -1,
                               -1, 0);
    // Issuer equals subject, which together with signing by its own key makes the certificate
    // self-signed.
    X509_set_issuer_name(cert.get(), name);
    X509_set_pubkey(cert.get(), pkey.get());
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    // The alternative names are what clients match the host against; CA:TRUE lets the certificate
    // serve as its own authority.
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, subjectAltNames.constData()},
                                     std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(cert.get(), ext, -1);
        // X509_add_ext() stores a copy, so the extension is still ours to free.
        X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers all the fields and extensions set above.
    X509_sign(cert.get(), pkey.get(), EVP_sha256());
    const auto pem = [](auto write) {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        write(bio.get());
        char* data = nullptr;
        // The data pointer belongs to the BIO, so the bytes are copied out before the BIO is
        // freed.
        const long n = BIO_get_mem_data(bio.get(), &data);
        return QByteArray(data, int(n));
    };
    Certificate made;
    made.certificatePem = pem([&](BIO* b) { PEM_write_bio_X509(b, cert.get()); });
    made.keyPem =
        pem([&](BIO* b) { PEM_write_bio_PrivateKey(b, pkey.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    return made;
}

FakeHttpReply FakeHttpReply::json(const QByteArray& body, int status)
{
    FakeHttpReply reply;
    reply.status = status;
    reply.headers = {{"Content-Type", "application/json"}};
    reply.body = body;
    return reply;
}

FakeHttpReply FakeHttpReply::redirect(const QUrl& to, int status)
{
    FakeHttpReply reply;
    reply.status = status;
    reply.headers = {{"Location", to.toEncoded()}};
    return reply;
}

FakeHttpServer::FakeHttpServer(Handler handler, QObject* parent)
    : FakeHttpServer(std::move(handler), Transport::plain, parent)
{
}

FakeHttpServer::FakeHttpServer(Handler handler, Transport transport, QObject* parent)
    : QObject(parent)
    , handler_(std::move(handler))
    , transport_(transport)
{
    if (transport == Transport::tls) {
        auto* tls = new QSslServer(this);
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(testIdentity().certificate);
        config.setPrivateKey(testIdentity().key);
        // The server does not ask clients for a certificate of their own.
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        tls->setSslConfiguration(config);
        // Connections become pending once their handshake is done.
        connect(tls, &QTcpServer::pendingConnectionAvailable, this, &FakeHttpServer::onConnection);
        server_ = tls;
    } else {
        server_ = new QTcpServer(this);
    }
    // Port 0 lets the system pick a free port, so several servers can run side by side; port()
    // tells which one.
    server_->listen(QHostAddress::LocalHost, 0);
    // For TLS this may fire before the handshake ends; onConnection() then finds nothing pending
    // and returns.
    connect(server_, &QTcpServer::newConnection, this, &FakeHttpServer::onConnection);
}

FakeHttpServer::~FakeHttpServer() = default;

// Can be called repeatedly, as the certificate is added only if absent. Call it before the client
// makes its connections, since existing ones keep their configuration.
void FakeHttpServer::trustTestCertificate()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    if (!config.caCertificates().contains(testIdentity().certificate)) {
        config.addCaCertificate(testIdentity().certificate);
        QSslConfiguration::setDefaultConfiguration(config);
    }
}

quint16 FakeHttpServer::port() const
{
    return server_->serverPort();
}

QUrl FakeHttpServer::url(const QString& path) const
{
    const QString scheme = transport_ == Transport::tls ? QStringLiteral("https") : QStringLiteral("http");
    // The path is filled in last, so an escape such as %20 in it is not taken for a place marker.
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(port()).arg(path));
}

// Counts the sockets still parented to the server. A closed one drops out only when the event loop
// runs its deleteLater().
int FakeHttpServer::openConnections() const
{
    return int(server_->findChildren<QTcpSocket*>().size());
}

void FakeHttpServer::onConnection()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(server_);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onData(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void FakeHttpServer::onData(QTcpSocket* socket)
{
    // Anything after the first full request is read and thrown away, so a connection never gets a
    // second reply.
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    // A request may arrive in pieces, so all bytes so far are kept and the head is parsed afresh
    // each time.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    FakeHttpRequest request;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    // The target is only a path and query; a dummy host makes it a full URL that QUrl can split.
    const QUrl target = QUrl::fromEncoded("http://host" + request.target);
    request.path = target.path();
    request.query = QUrlQuery(target);
    // Lines without a name before a colon are skipped, and a repeated header keeps its last value.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    const qint64 length = request.headers.value("content-length").toLongLong();
    const QByteArray rest = buffer.mid(headEnd + 4);
    // With Content-Length 5 and 3 body bytes received, this waits for more. A missing header reads
    // as 0, so the body is empty.
    if (rest.size() < length) {
        socket->setProperty("buffer", buffer);
        return;
    }
    request.body = rest.left(length);
    socket->setProperty("answered", true);
    socket->setProperty("buffer", QByteArray());
    // Recorded before the handler runs, so the request is already visible in requests() to the
    // handler and during a delay.
    requests_.append(request);
    FakeHttpReply reply;
    if (handler_)
        reply = handler_(request);
    else
        reply.status = 404;
    if (reply.delayMs > 0) {
        // The client may disconnect during the delay and the socket be deleted; the guard then
        // turns null and no reply is sent.
        QPointer<QTcpSocket> guard = socket;
        QTimer::singleShot(reply.delayMs, this, [this, guard, reply] {
            if (guard)
                answer(guard, reply);
        });
    } else {
        answer(socket, reply);
    }
}

void FakeHttpServer::answer(QTcpSocket* socket, const FakeHttpReply& reply)
{
    if (!reply.raw.isEmpty()) {
        socket->write(reply.raw);
        socket->disconnectFromHost();
        return;
    }
    // This is the full size even when the reply will stall or close early, so the client can tell
    // that bytes are missing.
    const qint64 size = reply.generatedBytes >= 0 ? reply.generatedBytes : reply.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    // Without this header, the client can find the end of the body only from the connection
    // closing.
    if (reply.contentLength)
        head += "Content-Length: " + QByteArray::number(size) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    auto* writer = new BodyWriter(socket, reply);
    writer->pump();
}
