#pragma once

#include "base/Clock.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <unordered_map>

class QNetworkAccessManager;

// One request of the shared HTTP client.
struct HttpRequest {
    QUrl url;
    QByteArray method = "GET";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;                // sent when not empty, or when `sendBody` is set
    bool sendBody = false;          // send `body` even when it is empty
    // Sent as "Authorization: Bearer <token>", and only to an https address (or
    // http on a loopback host). A redirect to another origin goes on without it.
    QByteArray bearerToken;
    qint64 timeoutMs = 15'000;      // the whole exchange; 0 = none
    qint64 idleTimeoutMs = 0;       // no bytes moving either way; 0 = none
    qint64 maxBodyBytes = 8 << 20;  // a longer reply body fails with tooLarge; < 0 = no bound
    // When set, the reply body goes into this file (created or truncated) as it
    // arrives instead of into memory; the file is removed when the exchange fails.
    QString saveTo;
    int maxRedirects = 5;
};

enum class HttpFailure {
    none,           // a complete HTTP reply arrived (any status)
    network,        // no reply: connection, DNS, TLS, protocol, too many redirects
    timedOut,       // timeoutMs or idleTimeoutMs ran out
    cancelled,      // HttpClient::cancel
    tooLarge,       // the body passed maxBodyBytes
    notHttp,        // not an http(s) address, or the reply carried no HTTP status
    unsafeAddress,  // a token for a plain-http non-loopback address, or a plain-http hop after https
    file,           // saveTo could not be written
};

struct HttpResponse {
    HttpFailure failure = HttpFailure::none;
    QString errorText;      // the transport's own description (network, file)
    int networkError = 0;   // QNetworkReply::NetworkError of a `network` failure (0 otherwise)
    bool diskFull = false; // a `file` failure for lack of space on the disk
    int status = 0;         // 0 when no HTTP reply arrived
    QByteArray body;        // empty when saved to a file
    QList<QPair<QByteArray, QByteArray>> headers;
    QUrl finalUrl;          // after redirects
    qint64 bodyBytes = 0;   // bytes of body received

    bool ok() const { return failure == HttpFailure::none; }
    bool isSuccess() const { return ok() && status >= 200 && status <= 299; }
    QByteArray header(const QByteArray& name) const;  // case-insensitive; first match
    // What went wrong, as the transport tells it (English, like Qt's own
    // error texts); empty when a complete reply arrived.
    QString failureText() const;
};

// The one HTTP client of the core: explicit time-outs, bounded bodies, bodies
// streamed to disk when asked, redirects followed by hand so that a token never
// leaves its origin and https never drops to plain http. Lives on the thread
// that made it (the main thread); `done` runs there exactly once per request,
// never from inside send(), unless `context` has been destroyed by then, in
// which case the request is abandoned silently.
class HttpClient : public QObject {
    Q_OBJECT
public:
    using Id = quint64;
    using Done = std::function<void(const HttpResponse&)>;
    using Progress = std::function<void(qint64 received, qint64 total)>;  // total -1: unknown

    // At most this much of a body saved to a file is held in memory at a time.
    static constexpr qint64 saveChunkBytes = 1 << 20;

    explicit HttpClient(Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~HttpClient() override;

    Id send(HttpRequest request, QObject* context, Done done, Progress progress = {});
    // Ends a request in flight: its `done` gets `cancelled`. Unknown ids are ignored.
    void cancel(Id id);
    int inFlight() const { return int(calls_.size()); }
    // The clock that times the requests (and that callers time them with).
    Clock& clock() const { return clock_; }

    // https, or http to a loopback host (127.0.0.0/8, ::1, localhost).
    static bool isSecureOrLoopback(const QUrl& url);
    static bool isLoopbackHost(const QString& host);
    static bool sameOrigin(const QUrl& a, const QUrl& b);

private:
    struct Call;
    void start(const std::shared_ptr<Call>& call);
    void finish(const std::shared_ptr<Call>& call, HttpResponse response);
    void fail(const std::shared_ptr<Call>& call, HttpFailure failure, const QString& text = {}, int networkError = 0);
    void armIdle(const std::shared_ptr<Call>& call);
    void onReadyRead(const std::shared_ptr<Call>& call);
    void onFinished(const std::shared_ptr<Call>& call);

    Clock& clock_;
    QNetworkAccessManager* manager_;
    Id nextId_ = 1;
    std::unordered_map<Id, std::shared_ptr<Call>> calls_;
};
