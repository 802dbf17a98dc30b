#pragma once

#include "support/FakeHttpServer.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

// A loopback correction service with one port per region. Each of its paths
// ("v1/ping", "v1/account", "v1/correct") answers from a queue of scripted
// replies (the last one repeats; an empty queue gives a plain success), so a
// region can answer slowly, fail, stall, or return 401/402/5xx. With a token
// set, a request of "account" or "correct" without "Bearer <token>" gets 401.
class FakeCloudService : public QObject {
    Q_OBJECT
public:
    explicit FakeCloudService(int regions = 1, QObject* parent = nullptr);
    ~FakeCloudService() override;

    int regionCount() const { return int(regions_.size()); }
    QString url(int region = 0) const;   // http://127.0.0.1:<port>/ with a trailing slash

    void setToken(const QString& token) { token_ = token; }
    void script(int region, const QString& path, QList<FakeHttpReply> replies);
    // Runs as each request arrives, before it is answered (for example to move a ManualClock).
    void onRequest(std::function<void(int region, const FakeHttpRequest&)> hook) { hook_ = std::move(hook); }

    // Requests of one region on one path ("v1/correct"), in arrival order.
    QList<FakeHttpRequest> requests(int region, const QString& path) const;

    static QByteArray usageJson(qint64 remainingSeconds, bool withAsr = true, qint64 asrRemaining = 600);
    static QByteArray correctionJson(const QString& original, const QByteArray& extra = {});
    static FakeHttpReply networkFailure();   // the connection closes in the middle of the reply

private:
    struct Region {
        std::unique_ptr<FakeHttpServer> server;
        QHash<QString, std::deque<FakeHttpReply>> scripts;
    };
    FakeHttpReply answer(int region, const FakeHttpRequest& request);

    std::vector<Region> regions_;
    QString token_;
    std::function<void(int, const FakeHttpRequest&)> hook_;
};
