#include "translation/TranslationLane.h"

#include "translation/LocaleLanguage.h"

#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <limits>

struct TranslationLane::Run {
    std::shared_ptr<TranslationSession> session;
    TranslationConfiguration config;
    std::optional<QUuid> inFlight;
    bool cancelled = false;   // superseded or given up: leave after the current job
    bool abandoned = false;   // given up: the in-flight job has had its nil result
};

TranslationLane::TranslationLane(TargetLang target, Clock& clock, QObject* parent)
    : QObject(parent)
    , target_(std::move(target))
    , clock_(clock)
    , busySinceMs_(std::numeric_limits<qint64>::min() / 2)
{
}

TranslationLane::~TranslationLane()
{
    if (stuckTimer_)
        clock_.cancel(stuckTimer_);
    if (currentRun_)
        currentRun_->cancelled = currentRun_->abandoned = true;
}

QList<QUuid> TranslationLane::waitingIds() const
{
    QList<QUuid> ids;
    for (const Job& job : jobs_)
        ids.append(job.id);
    return ids;
}

void TranslationLane::enqueue(const QUuid& id, const QString& text, const QString& source)
{
    jobs_.append(Job{id, text, source});
    QPointer<TranslationLane> self(this);
    while (jobs_.size() > maxWaiting) {
        const QUuid dropped = jobs_.takeFirst().id;
        report(dropped, std::nullopt);
        if (!self)
            return;
    }
    pump();
}

void TranslationLane::pump()
{
    // Stuck means no progress for 8 s: measured from the arming or from the
    // start of the job in flight, whichever is later, so a long run of quick
    // jobs is never cut short.
    if (busy_ && clock_.nowMs() - std::max(busySinceMs_, lastProgressMs_) < stuckAfterMs)
        return;
    if (jobs_.isEmpty()) {
        busy_ = false;
        if (stuckTimer_) {
            clock_.cancel(stuckTimer_);
            stuckTimer_ = 0;
        }
        return;
    }
    const Job& first = jobs_.first();
    busy_ = true;
    busySinceMs_ = clock_.nowMs();
    armStuckGuard();

    const TranslationConfiguration wanted{first.source, target_.language()};
    if (configuration_ && *configuration_ == wanted) {
        // Same pair: ask the host for a fresh run of the same configuration.
        Q_EMIT configurationChanged();
        return;
    }
    configuration_ = wanted;
    Q_EMIT configurationChanged();
}

void TranslationLane::run(std::shared_ptr<TranslationSession> session)
{
    if (currentRun_)
        currentRun_->cancelled = true;
    auto run = std::make_shared<Run>();
    run->session = std::move(session);
    currentRun_ = run;
    if (!configuration_ || !run->session) {
        finishRun(run);
        return;
    }
    run->config = *configuration_;
    nextJob(run);
}

void TranslationLane::nextJob(const std::shared_ptr<Run>& run)
{
    if (jobs_.isEmpty() || !run->config.source || jobs_.first().source != *run->config.source) {
        finishRun(run);
        return;
    }
    const Job job = jobs_.takeFirst();
    run->inFlight = job.id;
    // The guard measures from the start of the job in flight, so a long run
    // of quick jobs is never taken for a stuck one.
    armStuckGuard();
    QPointer<TranslationLane> self(this);
    run->session->translate(job.text, [self, run, job](TranslationOutcome outcome) {
        if (self)
            self->jobDone(run, job, outcome);
    });
}

void TranslationLane::jobDone(const std::shared_ptr<Run>& run, const Job& job, const TranslationOutcome& outcome)
{
    if (run->abandoned)
        return;   // already answered with nil when the lane gave up on it
    run->inFlight.reset();
    QPointer<TranslationLane> self(this);
    if (outcome.text) {
        report(job.id, outcome.text);
    } else {
        printFailure(run->config, outcome.error);
        report(job.id, std::nullopt);
    }
    if (!self)
        return;
    if (run->cancelled) {
        finishRun(run);
        return;
    }
    nextJob(run);
}

void TranslationLane::finishRun(const std::shared_ptr<Run>& run)
{
    // A run superseded by a newer one leaves the lane to that run.
    if (run != currentRun_)
        return;
    currentRun_.reset();
    busy_ = false;
    pump();
}

void TranslationLane::armStuckGuard()
{
    lastProgressMs_ = clock_.nowMs();
    if (stuckTimer_)
        clock_.cancel(stuckTimer_);
    stuckTimer_ = clock_.schedule(this, stuckAfterMs, [this] { stuckGuardFired(); });
}

void TranslationLane::stuckGuardFired()
{
    stuckTimer_ = 0;
    if (!busy_ || clock_.nowMs() - lastProgressMs_ < stuckAfterMs)
        return;
    QPointer<TranslationLane> self(this);
    if (auto run = currentRun_) {
        currentRun_.reset();
        run->cancelled = run->abandoned = true;
        if (run->inFlight) {
            printFailure(run->config, QStringLiteral("8 秒内没有译文，已放弃"));
            report(*run->inFlight, std::nullopt);
            if (!self)
                return;
        }
    }
    // Go on as if idle: waiting jobs get a fresh session.
    busy_ = false;
    pump();
}

void TranslationLane::report(const QUuid& id, const std::optional<QString>& text)
{
    if (onResult)
        onResult(id, text);
}

void TranslationLane::printFailure(const TranslationConfiguration& config, const QString& error) const
{
    const QString source = config.source ? LocaleLanguage::minimalIdentifier(*config.source) : QStringLiteral("?");
    const QString target = config.target ? LocaleLanguage::minimalIdentifier(*config.target) : QStringLiteral("?");
    const QString line = QStringLiteral("[Mervane] 翻译失败（") + source + QStringLiteral(" → ") + target
        + QStringLiteral("）：") + error + u'\n';
    std::fputs(line.toUtf8().constData(), stdout);
    std::fflush(stdout);
}
