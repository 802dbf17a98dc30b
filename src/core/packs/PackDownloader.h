#pragma once

#include "base/Clock.h"
#include "net/HttpClient.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class StallWatch;

// How one file transfer ended.
struct DownloadOutcome {
    enum class Kind {
        done,       // the file lies at the destination
        cancelled,  // cancel() ended it
        failed,     // `message` says why, ready to be shown
    };
    Kind kind = Kind::done;
    QString message;

    static DownloadOutcome failure(QString message) { return {Kind::failed, std::move(message)}; }
};

// Fetches speech-pack files: a plain GET of one address, streamed into a file
// beside the destination and moved over it only when the whole body arrived
// with status 200. A transfer without progress for 45 s is given up with a
// message naming the host; there is no resuming. Lives on the main thread;
// callbacks run there.
class PackDownloader : public QObject {
    Q_OBJECT
public:
    using Id = quint64;
    using Progress = std::function<void(qint64 bytesWritten)>;  // of this file, so far
    using Completion = std::function<void(const DownloadOutcome&)>;

    static constexpr double stallSeconds = 45.0;
    static constexpr qint64 resourceTimeoutMs = 21'600'000;  // 6 hours for the whole transfer

    explicit PackDownloader(HttpClient& http, Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~PackDownloader() override;

    // `maxBytes` bounds the body (a longer one fails as incomplete); < 0: no
    // bound. `completion` runs exactly once, never from inside this call.
    Id downloadFile(const QUrl& source, const QString& destination, qint64 maxBytes, Progress progress,
                    Completion completion);
    // Ends a running transfer at once; its completion gets `cancelled`.
    void cancel(Id id);

    // The message of a status other than 200 (0: the reply was not HTTP).
    static QString statusMessage(int status, const QString& host);
    static QString stallMessage(const QString& host);
    static QString incompleteMessage();
    static QString unsafeAddressMessage(const QUrl& url);
    // The message of a body that could not be saved into `destination`'s folder.
    static QString fileMessage(const HttpResponse& response, const QString& destination);

private:
    struct Transfer;
    void finish(Id id, const HttpResponse& response);

    HttpClient& http_;
    Clock& clock_;
    Id nextId_ = 1;
    QHash<Id, Transfer*> transfers_;
};
