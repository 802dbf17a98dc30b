#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

class QTcpServer;
class QTcpSocket;

// A scripted HTTP/1.1 peer on a loopback port, for tests of every client of
// a remote service. Each request (one per connection) is answered by the
// handler's reply, which can also be slow, stall, close early or not be HTTP.
struct FakeHttpRequest {
    QByteArray method;
    QByteArray target;                  // path and query as sent
    QString path;                       // decoded path
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;

    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

struct FakeHttpReply {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    qint64 generatedBytes = -1;  // >= 0: a body of this many pattern bytes instead of `body`
    int delayMs = 0;             // wait before the head is sent
    qint64 stallAfter = -1;      // send this many body bytes, then nothing more (the connection stays)
    qint64 closeAfter = -1;      // send this many body bytes, then close the connection
    bool contentLength = true;   // send a Content-Length header
    QByteArray raw;              // when not empty: sent as is, instead of head and body

    static FakeHttpReply json(const QByteArray& body, int status = 200);
    static FakeHttpReply redirect(const QUrl& to, int status = 302);
};

class FakeHttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<FakeHttpReply(const FakeHttpRequest&)>;

    enum class Transport { plain, tls };

    explicit FakeHttpServer(Handler handler, QObject* parent = nullptr);
    // With `tls`, the peer speaks https with a certificate for 127.0.0.1 made
    // for this test process; trustTestCertificate() lets clients accept it.
    FakeHttpServer(Handler handler, Transport transport, QObject* parent = nullptr);
    ~FakeHttpServer() override;

    // Adds the test certificate to the process's default TLS configuration.
    static void trustTestCertificate();

    // A new self-signed certificate, usable as its own authority, for the
    // given subject alternative names ("IP:::1,DNS:example.test"), and its key.
    struct Certificate {
        QByteArray certificatePem;
        QByteArray keyPem;
    };
    static Certificate makeCertificate(const QByteArray& subjectAltNames);

    quint16 port() const;
    // http://127.0.0.1:<port><path>, https:// for a TLS peer
    QUrl url(const QString& path = QStringLiteral("/")) const;
    void setHandler(Handler handler) { handler_ = std::move(handler); }
    const QList<FakeHttpRequest>& requests() const { return requests_; }
    int openConnections() const;

    // The pattern byte at `offset` of a generated body.
    static char patternByte(qint64 offset) { return char('a' + offset % 26); }

private:
    void onConnection();
    void onData(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const FakeHttpReply& reply);

    Handler handler_;
    Transport transport_ = Transport::plain;
    QTcpServer* server_;
    QList<FakeHttpRequest> requests_;
};
