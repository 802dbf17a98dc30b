#pragma once

#include "base/Clock.h"
#include "language/TargetLang.h"
#include "translation/TranslationBackend.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

// What the host's next session translates between (locale language identifiers).
struct TranslationConfiguration {
    std::optional<QString> source;
    std::optional<QString> target;

    bool operator==(const TranslationConfiguration&) const = default;
};

// The translation queue of one engine target language ("zh-Hant" never has a
// lane: it is made from the Simplified lane's output).
//
// The lane never makes sessions: it publishes `configuration()` and the host
// (TranslationHost) answers every configurationChanged() by starting a new run
// with a fresh session. Setting a new configuration or invalidating the
// current one therefore restarts the lane. Main thread only.
class TranslationLane : public QObject {
    Q_OBJECT

public:
    static constexpr int maxWaiting = 6;
    // A lane busy this long without finishing a job is stuck.
    static constexpr qint64 stuckAfterMs = 8000;

    explicit TranslationLane(TargetLang target, Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~TranslationLane() override;

    const TargetLang& target() const { return target_; }
    const std::optional<TranslationConfiguration>& configuration() const { return configuration_; }
    bool busy() const { return busy_; }
    qint64 busySinceMs() const { return busySinceMs_; }
    // Entry ids of the waiting jobs, oldest first.
    QList<QUuid> waitingIds() const;

    // Every outcome of a job: the translation, or nothing when this entry gets
    // no translation from the lane (dropped, failed or given up).
    std::function<void(const QUuid& id, const std::optional<QString>& text)> onResult;

    // Queues a text in the locale language `source`. At most `maxWaiting`
    // jobs wait afterwards; older ones are dropped with a nil result.
    void enqueue(const QUuid& id, const QString& text, const QString& source);

    // Called by the host with the session it made for the current
    // configuration: translates the leading jobs of the configured source.
    // A run started while an older one is still going supersedes it; the
    // older one ends after its current job.
    void run(std::shared_ptr<TranslationSession> session);

Q_SIGNALS:
    // The configuration was replaced or invalidated: start a new run.
    void configurationChanged();

private:
    struct Job {
        QUuid id;
        QString text;
        QString source;
    };
    struct Run;

    void pump();
    void nextJob(const std::shared_ptr<Run>& run);
    void jobDone(const std::shared_ptr<Run>& run, const Job& job, const TranslationOutcome& outcome);
    void finishRun(const std::shared_ptr<Run>& run);
    void armStuckGuard();
    void stuckGuardFired();
    void report(const QUuid& id, const std::optional<QString>& text);
    void printFailure(const TranslationConfiguration& config, const QString& error) const;

    TargetLang target_;
    Clock& clock_;
    std::optional<TranslationConfiguration> configuration_;
    QList<Job> jobs_;
    bool busy_ = false;
    qint64 busySinceMs_;
    std::shared_ptr<Run> currentRun_;
    Clock::TimerId stuckTimer_ = 0;
    qint64 lastProgressMs_ = 0;
};
