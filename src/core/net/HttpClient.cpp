/*
 * Runs HTTP requests over QNetworkAccessManager with its own redirect handling, time and size
 * limits and optional saving to a file. send() registers a shared Call and queues start(), which
 * opens one hop; onReadyRead() stores the body as it arrives, and onFinished() either starts the
 * next hop or builds the response. Failures pass through fail(), and every ending meets in
 * finish(), which acts only the first time and calls `done` unless the caller has gone. The map
 * owns the running calls, while signal and timer handlers hold weak pointers, so a late event
 * finds no call or a finished one.
 */
#include "net/HttpClient.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStorageInfo>

// The state of one send() across all its redirects. What belongs to a single hop (reply, body,
// received, discarding) is replaced or reset when the next hop starts; the timeout, redirect count
// and wasSecure carry on.
struct HttpClient::Call {
    Id id = 0;
    HttpRequest request;  // the current hop: address, method, body and token change on redirects
    QPointer<QObject> context;
    // Tells "no context was given" from "the context has been destroyed", since the QPointer is
    // null in both cases.
    bool hasContext = false;
    bool abandoned = false;  // context gone or client destroyed: no callback
    bool finished = false;
    Done done;
    Progress progress;
    QMetaObject::Connection contextGuard;
    QPointer<QNetworkReply> reply;
    // For both timers 0 means none is pending, so each handler clears its own id before going on.
    Clock::TimerId totalTimer = 0;
    Clock::TimerId idleTimer = 0;
    int redirects = 0;
    bool wasSecure = false; // some hop so far was https
    bool discarding = false;  // the body of a redirect reply is not kept
    QByteArray body;
    // Body bytes of the current hop, also when they go to a file; discarded redirect bodies are
    // not counted.
    qint64 received = 0;
    std::unique_ptr<QFile> file;
    // Must be set before the reply is aborted: abort() emits finished() before it returns, and
    // onFinished() takes the failure from here.
    HttpFailure abortReason = HttpFailure::none;
    QString abortText;
    bool diskFull = false; // a `file` failure for lack of space
};

namespace {

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

int replyStatus(QNetworkReply* reply)
{
    // 0 means that no HTTP status ever arrived, for example after a refused connection.
    const QVariant v = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return v.isValid() ? v.toInt() : 0;
}

// Writes all of `data`; a short write is tried once more for the rest, which
// either goes through or leaves the file system's reason in the file's error.
bool writeWhole(QFile& file, const QByteArray& data)
{
    // If 60 of 100 bytes go through, the other 40 are tried once. A negative result from either
    // write is kept, so the size comparison fails.
    qint64 written = file.write(data);
    if (written >= 0 && written < data.size()) {
        const qint64 more = file.write(data.constData() + written, data.size() - written);
        written = more < 0 ? more : written + more;
    }
    return written == data.size();
}

// Why a body could not be written (whole) into its file, and whether for lack
// of space: the file system says so, or the file's folder has less room left
// than the write needed.
struct FileTrouble {
    QString text;
    bool diskFull = false;
};

FileTrouble fileTrouble(const QFile& file, qint64 needed)
{
    const QStorageInfo storage(QFileInfo(file.fileName()).absolutePath());
    FileTrouble trouble;
    // At least one byte is asked for, so a full disk is recognised even when `needed` is 0. An
    // unknown volume is not taken as full.
    trouble.diskFull = file.error() == QFileDevice::ResourceError
        || (storage.isValid() && storage.bytesAvailable() < std::max<qint64>(needed, 1));
    if (trouble.diskFull)
        trouble.text = QStringLiteral("No space left on device");
    else if (file.error() != QFileDevice::NoError)
        trouble.text = file.errorString();
    else
        trouble.text = QStringLiteral("The file could not be written whole");
    return trouble;
}

} // namespace

QByteArray HttpResponse::header(const QByteArray& name) const
{
    // Names are compared without case, and the first of several equal headers wins.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

HttpClient::HttpClient(Clock& clock, QObject* parent)
    : QObject(parent), clock_(clock), manager_(new QNetworkAccessManager(this))
{
    // Qt must not follow redirects itself: onFinished() checks the scheme, the token and the
    // redirect count at each hop.
    manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

HttpClient::~HttpClient()
{
    // A copy, because finish() erases from calls_ and would invalidate an iterator over it.
    const auto calls = calls_;
    for (const auto& [id, call] : calls) {
        call->abandoned = true;
        if (call->reply) {
            // Disconnected before the abort, so that finished() does not run onFinished() while
            // the client is being destroyed.
            call->reply->disconnect(this);
            call->reply->abort();
        }
        finish(call, {});
    }
}

bool HttpClient::isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

QString HttpResponse::failureText() const
{
    switch (failure) {
    case HttpFailure::none:
        return {};
    case HttpFailure::network:
    // Leaves the switch for the shared ending below, which prefers the detailed errorText over a
    // general message.
    case HttpFailure::file:
        break;
    case HttpFailure::timedOut:
        return QStringLiteral("The request timed out");
    case HttpFailure::cancelled:
        return QStringLiteral("The request was cancelled");
    case HttpFailure::tooLarge:
        return QStringLiteral("The reply is too large");
    case HttpFailure::notHttp:
        return errorText.isEmpty() ? QStringLiteral("The reply is not HTTP") : errorText;
    case HttpFailure::unsafeAddress:
        return QStringLiteral("The address is not secure");
    }
    return errorText.isEmpty() ? QStringLiteral("Network error") : errorText;
}

bool HttpClient::isSecureOrLoopback(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    // Plain http is accepted for this machine only, where the request does not cross a network.
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

bool HttpClient::sameOrigin(const QUrl& a, const QUrl& b)
{
    const auto defaultPort = [](const QUrl& u) {
        return u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

HttpClient::Id HttpClient::send(HttpRequest request, QObject* context, Done done, Progress progress)
{
    auto call = std::make_shared<Call>();
    call->id = nextId_++;
    call->request = std::move(request);
    call->context = context;
    call->hasContext = context != nullptr;
    call->done = std::move(done);
    call->progress = std::move(progress);
    calls_.emplace(call->id, call);

    // The handlers hold weak pointers; a strong one stored in the call's own connections or timers
    // would keep it alive after it ended.
    std::weak_ptr<Call> weak = call;
    if (context) {
        call->contextGuard = connect(context, &QObject::destroyed, this, [this, weak] {
            if (auto c = weak.lock()) {
                // Set before the abort, which can already reach finish(); finish() then sees the
                // flag and skips the callback.
                c->abandoned = true;
                c->abortReason = HttpFailure::cancelled;
                if (c->reply)
                    c->reply->abort();
                finish(c, {});
            }
        });
    }
    if (call->request.timeoutMs > 0) {
        // Scheduled once here and not in start(), so the limit covers the wait, all redirects and
        // the transfer together.
        call->totalTimer = clock_.schedule(this, call->request.timeoutMs, [this, weak] {
            if (auto c = weak.lock()) {
                c->totalTimer = 0;
                c->abortReason = HttpFailure::timedOut;
                if (c->reply)
                    c->reply->abort();
                // Needed when there is no reply yet; otherwise the abort has already finished the
                // call and this does nothing.
                fail(c, HttpFailure::timedOut);
            }
        });
    }
    // Started from the event loop, so that even an immediate refusal reaches
    // `done` after send() has returned its id.
    QMetaObject::invokeMethod(this, [this, weak] {
        // The call may have been cancelled or timed out between send() and this turn of the event
        // loop.
        if (auto c = weak.lock(); c && !c->finished)
            start(c);
    }, Qt::QueuedConnection);
    return call->id;
}

void HttpClient::cancel(Id id)
{
    const auto it = calls_.find(id);
    // An unknown or already finished id is ignored, so cancelling twice does no harm.
    if (it == calls_.end())
        return;
    // A copy of the shared pointer keeps the call alive while finish() erases its map entry.
    // `done` receives `cancelled` before cancel() returns.
    const auto call = it->second;
    call->abortReason = HttpFailure::cancelled;
    if (call->reply)
        call->reply->abort();
    fail(call, HttpFailure::cancelled);
}

void HttpClient::start(const std::shared_ptr<Call>& call)
{
    HttpRequest& r = call->request;
    const QString scheme = r.url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        fail(call, HttpFailure::notHttp);
        return;
    }
    // Checked at each hop, since redirects come back through start(): a token is sent only over
    // https or to this machine.
    if (!r.bearerToken.isEmpty() && !isSecureOrLoopback(r.url)) {
        fail(call, HttpFailure::unsafeAddress);
        return;
    }
    if (!r.saveTo.isEmpty()) {
        // The same QFile serves all hops; reopening it truncated lets each hop begin with an empty
        // file.
        if (!call->file)
            call->file = std::make_unique<QFile>(r.saveTo);
        call->file->close();
        if (!call->file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            fail(call, HttpFailure::file, call->file->errorString());
            return;
        }
    }
    // The size limit and the length check in onFinished() look at one hop only, so its counters
    // start from zero.
    call->body.clear();
    call->received = 0;
    call->discarding = false;

    QNetworkRequest request(r.url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    for (const auto& [name, value] : r.headers)
        request.setRawHeader(name, value);
    // Set after the caller's headers, so the token replaces an Authorization header given among
    // them.
    if (!r.bearerToken.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + r.bearerToken);

    // sendBody makes an empty body go out as a body, where an empty one would otherwise mean none.
    QNetworkReply* reply = (r.sendBody || !r.body.isEmpty())
        ? manager_->sendCustomRequest(request, r.method, r.body)
        : manager_->sendCustomRequest(request, r.method);
    call->reply = reply;
    // A body bound for a file is held back in the socket while the file
    // catches up, so memory stays flat however large the body is.
    if (!r.saveTo.isEmpty())
        reply->setReadBufferSize(saveChunkBytes);
    std::weak_ptr<Call> weak = call;
    connect(reply, &QNetworkReply::readyRead, this, [this, weak] {
        if (auto c = weak.lock())
            onReadyRead(c);
    });
    // Sending counts as activity too, so a long upload does not run into the idle limit while it
    // moves.
    connect(reply, &QNetworkReply::uploadProgress, this, [this, weak] {
        if (auto c = weak.lock())
            armIdle(c);
    });
    connect(reply, &QNetworkReply::finished, this, [this, weak] {
        if (auto c = weak.lock())
            onFinished(c);
    });
    // Armed before anything has arrived, so the idle limit also covers connecting and waiting for
    // the first byte.
    armIdle(call);
}

void HttpClient::armIdle(const std::shared_ptr<Call>& call)
{
    if (call->idleTimer)
        clock_.cancel(call->idleTimer);
    // Cleared before the return below, so that no id of a cancelled timer is left behind when the
    // limit is off or the call has ended.
    call->idleTimer = 0;
    if (call->request.idleTimeoutMs <= 0 || call->finished)
        return;
    std::weak_ptr<Call> weak = call;
    call->idleTimer = clock_.schedule(this, call->request.idleTimeoutMs, [this, weak] {
        if (auto c = weak.lock()) {
            c->idleTimer = 0;
            c->abortReason = HttpFailure::timedOut;
            if (c->reply)
                c->reply->abort();
            fail(c, HttpFailure::timedOut);
        }
    });
}

void HttpClient::onReadyRead(const std::shared_ptr<Call>& call)
{
    // Kept in a local, because finish() clears call->reply. The object itself outlives this
    // function, as it is released with deleteLater().
    QNetworkReply* reply = call->reply;
    if (!reply || call->finished)
        return;
    armIdle(call);
    const int status = replyStatus(reply);
    if (isRedirect(status) && reply->hasRawHeader("Location"))
        call->discarding = true;
    // Read even when discarding, so that a redirect's body does not fill the read buffer and stall
    // the reply.
    const QByteArray data = reply->readAll();
    if (call->discarding || data.isEmpty())
        return;
    call->received += data.size();
    const qint64 limit = call->request.maxBodyBytes;
    // Checked before the data is stored. With a limit of 100 and 90 bytes received, a block of 20
    // makes 110 and fails; exactly 100 passes. A negative limit means none.
    if (limit >= 0 && call->received > limit) {
        call->abortReason = HttpFailure::tooLarge;
        reply->abort();
        fail(call, HttpFailure::tooLarge);
        return;
    }
    if (call->file) {
        if (!writeWhole(*call->file, data)) {
            // Diagnosed before the abort, because finish() removes the partial file and could free
            // the very space that was lacking.
            const FileTrouble trouble = fileTrouble(*call->file, data.size());
            // The abort finishes the reply at once, with this reason and text.
            call->abortReason = HttpFailure::file;
            call->abortText = trouble.text;
            call->diskFull = trouble.diskFull;
            reply->abort();
            fail(call, HttpFailure::file, trouble.text);
            return;
        }
    } else {
        call->body.append(data);
    }
    if (call->progress) {
        bool known = false;
        const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        // The total is -1 when the server announced no length.
        call->progress(call->received, known ? total : -1);
    }
}

void HttpClient::onFinished(const std::shared_ptr<Call>& call)
{
    QNetworkReply* reply = call->reply;
    if (call->finished || !reply)
        return;
    // Comes first, because an aborted reply also carries a network error that would hide the real
    // reason, such as a timeout.
    if (call->abortReason != HttpFailure::none) {
        fail(call, call->abortReason, call->abortText);
        return;
    }
    onReadyRead(call);  // whatever is still buffered
    // Reading the rest can itself end the call, through the size limit, a failed write or a
    // progress callback that cancels.
    if (call->finished)
        return;
    const int status = replyStatus(reply);
    // Only a reply without a status is a failure here. One such as 404 goes on and is delivered as
    // a response with its status and body.
    if (status == 0) {
        if (reply->error() == QNetworkReply::ProtocolFailure)
            fail(call, HttpFailure::notHttp, reply->errorString());
        else if (reply->error() != QNetworkReply::NoError)
            fail(call, HttpFailure::network, reply->errorString(), int(reply->error()));
        else
            fail(call, HttpFailure::notHttp);
        return;
    }
    HttpRequest& r = call->request;
    if (isRedirect(status) && reply->hasRawHeader("Location")) {
        const QUrl target = r.url.resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
        // The old reply must not report into the next hop. It is deleted later because its own
        // finished() signal may still be running.
        reply->disconnect(this);
        reply->deleteLater();
        call->reply = nullptr;
        // Counted before the comparison: with maxRedirects 5 the sixth redirect fails, and with 0
        // the first one does.
        if (++call->redirects > r.maxRedirects) {
            fail(call, HttpFailure::network, QStringLiteral("too many redirects"),
                 int(QNetworkReply::TooManyRedirectsError));
            return;
        }
        const QString scheme = target.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
            fail(call, HttpFailure::notHttp);
            return;
        }
        // Once a request has gone over https, every later hop does too: a
        // plain hop in between (even to loopback) does not open the way to
        // plain http elsewhere.
        call->wasSecure = call->wasSecure || r.url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        if (call->wasSecure && scheme == QLatin1String("http")) {
            fail(call, HttpFailure::unsafeAddress);
            return;
        }
        // The token is cleared in the stored request, so it does not come back if a later hop
        // returns to the first origin.
        if (!sameOrigin(r.url, target))
            r.bearerToken.clear();
        // 303 turns into GET, and so do 301 and 302 for methods such as POST; HEAD stays HEAD. 307
        // and 308 repeat the method and body unchanged.
        if (status == 303 || ((status == 301 || status == 302) && r.method != "GET" && r.method != "HEAD")) {
            if (r.method != "HEAD")
                r.method = "GET";
            r.body.clear();
            r.sendBody = false;
            // Content-Type described the body that has just been dropped.
            r.headers.removeIf([](const auto& h) {
                return h.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
            });
        }
        r.url = target;
        start(call);
        return;
    }
    // A connection closed before the announced length is a broken transfer,
    // not a short reply (only checkable when the body was not re-encoded).
    bool lengthKnown = false;
    // If 1000 bytes are announced and 600 arrive, the call fails. HEAD is exempt because it
    // announces a length without sending a body.
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&lengthKnown);
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (lengthKnown && (encoding.isEmpty() || encoding == "identity") && r.method != "HEAD"
        && call->received < announced) {
        fail(call, HttpFailure::network, QStringLiteral("connection closed after %1 of %2 bytes")
                                             .arg(call->received).arg(announced),
             int(QNetworkReply::RemoteHostClosedError));
        return;
    }
    HttpResponse response;
    response.status = status;
    response.body = std::move(call->body);
    response.bodyBytes = call->received;
    response.finalUrl = r.url;
    for (const auto& pair : reply->rawHeaderPairs())
        response.headers.append({pair.first, pair.second});
    if (call->file) {
        // QFile buffers writes, so a full disk may show only now; success is reported after the
        // flush has gone through.
        const bool flushed = call->file->flush();
        if (!flushed || call->file->error() != QFileDevice::NoError) {
            const FileTrouble trouble = fileTrouble(*call->file, call->file->bytesToWrite());
            call->file->close();
            call->diskFull = trouble.diskFull;
            fail(call, HttpFailure::file, trouble.text);
            return;
        }
        call->file->close();
    }
    finish(call, std::move(response));
}

void HttpClient::fail(const std::shared_ptr<Call>& call, HttpFailure failure, const QString& text, int networkError)
{
    HttpResponse response;
    response.failure = failure;
    response.errorText = text;
    // diskFull is passed on only with a `file` failure, so it cannot colour another reason.
    response.diskFull = failure == HttpFailure::file && call->diskFull;
    response.networkError = networkError;
    response.finalUrl = call->request.url;
    response.bodyBytes = call->received;
    finish(call, std::move(response));
}

void HttpClient::finish(const std::shared_ptr<Call>& call, HttpResponse response)
{
    if (call->finished)
        return;
    // Set before the abort and the callback below, so that anything they set off finds the call
    // already finished.
    call->finished = true;
    // Drops the map's ownership, so `call` must refer to a pointer held elsewhere and not to the
    // map's own entry.
    calls_.erase(call->id);
    if (call->totalTimer)
        clock_.cancel(call->totalTimer);
    if (call->idleTimer)
        clock_.cancel(call->idleTimer);
    call->totalTimer = call->idleTimer = 0;
    QObject::disconnect(call->contextGuard);
    if (call->reply) {
        call->reply->disconnect(this);
        if (call->reply->isRunning())
            call->reply->abort();
        call->reply->deleteLater();
        call->reply = nullptr;
    }
    if (call->file) {
        call->file->close();
        // A failed call does not leave its partly written file behind; a successful one keeps it.
        if (response.failure != HttpFailure::none)
            call->file->remove();
    }
    // Clean-up above happens in any case; only the callback depends on the caller still being
    // there.
    if (call->abandoned || (call->hasContext && !call->context) || !call->done)
        return;
    // Moved into a local, so the callback and what it captured are released when this returns,
    // even if something still holds the call.
    Done done = std::move(call->done);
    done(response);
}
