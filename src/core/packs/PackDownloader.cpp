/*
 * Downloads a file into a temporary neighbour of its destination and renames it into place on
 * success. Each transfer lives in transfers_ under its id from downloadFile() until finish() takes
 * it out, and callbacks carry the id, not the pointer, so a late one finds nothing. Cancels,
 * stalls, refusals and replies all end in finish(), whose taking of the entry keeps the completion
 * from running twice. Ending a request in flight goes through the HTTP client first and comes back
 * as its callback.
 */
#include "packs/PackDownloader.h"

#include "base/Localized.h"
#include "packs/PackFiles.h"
#include "packs/StallWatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>

#include <utility>

struct PackDownloader::Transfer {
    Id id = 0;
    QUrl source;
    QString destination;
    QString partFile;  // the body arrives here, beside the destination
    // Stays 0 for an address refused before any request was sent; cancel() and the destructor test
    // for that.
    HttpClient::Id httpId = 0;
    StallWatch* watch = nullptr;
    Progress progress;
    Completion completion;
};

PackDownloader::PackDownloader(HttpClient& http, Clock& clock, QObject* parent)
    : QObject(parent), http_(http), clock_(clock)
{
}

PackDownloader::~PackDownloader()
{
    // Taken out first, so that the cancels below find nothing to complete.
    const auto transfers = std::exchange(transfers_, {});
    for (Transfer* t : transfers) {
        if (t->httpId)
            http_.cancel(t->httpId);
        delete t;  // its watch is a child of this object
    }
}

QString PackDownloader::statusMessage(int status, const QString& host)
{
    return Localized::text("服务器返回 %1（%2）", status, host);
}

QString PackDownloader::stallMessage(const QString& host)
{
    return Localized::text("下载一直没有进展（%1），请检查网络后重试", host);
}

QString PackDownloader::incompleteMessage()
{
    return Localized::text("下载的文件不完整，请重试");
}

QString PackDownloader::unsafeAddressMessage(const QUrl& url)
{
    return Localized::text("下载地址必须使用 HTTPS：%1", url.toDisplayString());
}

QString PackDownloader::fileMessage(const HttpResponse& response, const QString& destination)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(destination).absolutePath());
    if (response.diskFull)
        return Localized::text("磁盘已满，无法保存下载的文件：%1", folder);
    return Localized::text("无法保存下载的文件（%1）：%2", response.errorText, folder);
}

PackDownloader::Id PackDownloader::downloadFile(const QUrl& source, const QString& destination, qint64 maxBytes,
                                                Progress progress, Completion completion)
{
    auto* t = new Transfer;
    t->id = nextId_++;
    t->source = source;
    t->destination = destination;
    t->partFile = destination + QStringLiteral(".download");
    t->progress = std::move(progress);
    t->completion = std::move(completion);
    // Registered before anything is sent or queued, because finish() and the progress callback
    // find the transfer only through this map.
    transfers_.insert(t->id, t);

    if (!HttpClient::isSecureOrLoopback(source)) {
        const Id id = t->id;
        // Queued so that the completion cannot run before the caller has the id. A cancel() that
        // comes first takes the entry, and this call then finds nothing to finish.
        QMetaObject::invokeMethod(this, [this, id, source] {
            HttpResponse refused;
            refused.failure = HttpFailure::unsafeAddress;
            refused.finalUrl = source;
            finish(id, refused);
        }, Qt::QueuedConnection);
        return t->id;
    }

    HttpRequest request;
    request.url = source;
    request.timeoutMs = resourceTimeoutMs;
    // No separate idle time-out: the stall watch below is the one guard
    // against a transfer that stops moving, and it names the host.
    request.idleTimeoutMs = 0;
    request.maxBodyBytes = maxBytes;
    request.saveTo = t->partFile;

    // Made before send() because the progress callback touches it, but started only once httpId is
    // set, which its own callback needs to cancel the request.
    t->watch = new StallWatch(clock_, this);
    const Id id = t->id;
    t->httpId = http_.send(
        request, this, [this, id](const HttpResponse& response) { finish(id, response); },
        [this, id](qint64 received, qint64) {
            Transfer* tr = transfers_.value(id);
            if (!tr)
                return;
            tr->watch->touch();
            if (tr->progress)
                tr->progress(received);
        });
    // A stall ends as a cancel of the request; finish() tells it from a user's cancel by fired().
    t->watch->start(stallSeconds, [this, id] {
        if (Transfer* tr = transfers_.value(id))
            http_.cancel(tr->httpId);
    });
    return t->id;
}

void PackDownloader::cancel(Id id)
{
    Transfer* t = transfers_.value(id);
    if (!t)
        return;
    if (t->httpId) {
        http_.cancel(t->httpId);  // finish() runs from the client's callback
        return;
    }
    HttpResponse cancelled;
    cancelled.failure = HttpFailure::cancelled;
    finish(id, cancelled);
}

void PackDownloader::finish(Id id, const HttpResponse& response)
{
    Transfer* t = transfers_.take(id);
    if (!t)
        return;
    const bool stalled = t->watch && t->watch->fired();
    if (t->watch) {
        t->watch->stop();
        // Deleted later because a stall reaches this point by way of the watch's own callback,
        // which may still be running.
        t->watch->deleteLater();
    }

    DownloadOutcome outcome;
    switch (response.failure) {
    case HttpFailure::none:
        // The client counts any complete reply as success, so the body of a 404 page lies in the
        // part file and has to be removed here.
        if (response.status != 200) {
            QFile::remove(t->partFile);
            outcome = DownloadOutcome::failure(statusMessage(response.status, response.finalUrl.host()));
        } else {
            // The new file replaces whatever lay at the destination.
            PackFiles::removeEntry(t->destination);
            // rename() refuses to overwrite, which is why the destination was cleared first. On
            // success the outcome keeps its default, done with no message.
            QFile part(t->partFile);
            if (!part.rename(t->destination)) {
                outcome = DownloadOutcome::failure(part.errorString());
                QFile::remove(t->partFile);
            }
        }
        break;
    case HttpFailure::cancelled:
        outcome = stalled ? DownloadOutcome::failure(stallMessage(t->source.host()))
                          : DownloadOutcome{DownloadOutcome::Kind::cancelled, {}};
        break;
    case HttpFailure::notHttp:
        outcome = DownloadOutcome::failure(statusMessage(0, response.finalUrl.host()));
        break;
    case HttpFailure::tooLarge:
        outcome = DownloadOutcome::failure(incompleteMessage());
        break;
    case HttpFailure::unsafeAddress:
        outcome = DownloadOutcome::failure(unsafeAddressMessage(response.finalUrl));
        break;
    case HttpFailure::timedOut:
        outcome = DownloadOutcome::failure(QStringLiteral("Operation timed out（%1）").arg(int(QNetworkReply::TimeoutError)));
        break;
    case HttpFailure::network:
        outcome = DownloadOutcome::failure(QStringLiteral("%1（%2）").arg(response.errorText).arg(response.networkError));
        break;
    case HttpFailure::file: outcome = DownloadOutcome::failure(fileMessage(response, t->destination)); break;
    }
    // The transfer is gone before the completion runs, so the completion may start another
    // download or cancel this id again without meeting it.
    Completion completion = std::move(t->completion);
    delete t;
    if (completion)
        completion(outcome);
}
