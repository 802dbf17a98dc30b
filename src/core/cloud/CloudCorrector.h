#pragma once

#include "cloud/CloudClient.h"
#include "cloud/CloudConfig.h"
#include "brand/CloudRegion.h"
#include "cloud/CloudCorrectorPort.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The optional online pass over finished sentences: chooses a region by
// measured latency, reads the balance, sends sentences with one early retry,
// pauses after repeated failures and keeps a one-line status. Main thread only.
class CloudCorrector : public CloudCorrectorPort {
    Q_OBJECT
public:
    struct Status {
        enum class Kind { degraded, unauthorized, off, needsSignIn, noRegion, connecting, ok, quota };
        Kind kind = Kind::off;
        QString message;    // degraded and unauthorized: the line shown

        bool operator==(const Status&) const = default;
        static Status of(Kind kind, QString message = {}) { return {kind, std::move(message)}; }
    };

    static constexpr qint64 pauseMs = 60'000;
    static constexpr int failuresBeforePause = 3;

    CloudCorrector(HttpClient& http, QList<CloudRegion> regions, QObject* parent = nullptr);
    ~CloudCorrector() override;

    // CloudCorrectorPort
    void configure(const CloudConfig& config) override;
    void refreshAccount(std::function<void()> done) override;
    bool canSend() override;
    bool shouldSendAudio() override;
    void correct(const CloudCorrectRequest& request,
                 std::function<void(const std::optional<CloudCorrection>&)> done) override;
    void setTokenProvider(TokenProvider provider) override { tokenProvider_ = std::move(provider); }
    void setOnUnauthorized(std::function<void()> callback) override { onUnauthorized_ = std::move(callback); }

    // Pings every region at once (two pings each) and replaces regionLatency().
    void testRegions(std::function<void()> done = {});

    const QList<CloudRegion>& regions() const { return regions_; }
    const CloudConfig& config() const { return config_; }
    const Status& status() const { return status_; }
    std::optional<int> latencyMs() const { return latencyMs_; }
    const std::optional<CloudUsage>& usage() const { return usage_; }
    const std::optional<CloudRegion>& activeRegion() const { return activeRegion_; }
    bool asrAvailable() const { return asrAvailable_; }
    bool asrExhausted() const { return asrExhausted_; }
    const QHash<QString, std::optional<int>>& regionLatency() const { return regionLatency_; }
    bool testing() const { return testing_; }
    int corrections() const { return corrections_; }
    int failures() const { return failures_; }
    std::optional<qint64> pausedUntilMs() const { return pausedUntil_; }
    bool hasClient() const { return client_.has_value(); }

    QString statusText() const;
    bool isHealthy() const { return status_.kind == Status::Kind::ok; }

    // The failure policy shared by corrections and account refreshes.
    void handle(const CloudError& error);

private:
    struct SpeedTest;
    void pickRegion(std::function<void(std::optional<CloudRegion>)> done);
    std::shared_ptr<SpeedTest> runSpeedTest(std::function<void()> done);
    void authedClient(std::function<void(std::optional<CloudClient>)> done);
    void setStatus(Status status);
    void noteUsage(const CloudUsage& usage);
    void sendCorrection(const CloudClient& client, const CloudCorrectRequest& request, const QString& key,
                        double timeout, qint64 start, bool retried,
                        std::function<void(const std::optional<CloudCorrection>&)> done);
    void countFailure(const Status& atThird);

    HttpClient& http_;
    Clock& clock_;
    QList<CloudRegion> regions_;

    Status status_;
    std::optional<int> latencyMs_;
    std::optional<CloudUsage> usage_;
    std::optional<CloudRegion> activeRegion_;
    bool asrAvailable_ = false;
    bool asrExhausted_ = false;
    QHash<QString, std::optional<int>> regionLatency_;
    bool testing_ = false;
    int corrections_ = 0;

    CloudConfig config_;
    std::optional<CloudClient> client_;
    int failures_ = 0;
    std::optional<qint64> pausedUntil_;     // on the clock's continuous time
    quint64 configureGeneration_ = 0;       // a region choice of an older generation changes nothing
    std::shared_ptr<SpeedTest> configureTest_;  // the speed test of the running region choice
    TokenProvider tokenProvider_;
    std::function<void()> onUnauthorized_;
};
