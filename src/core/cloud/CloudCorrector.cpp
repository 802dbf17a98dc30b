/*
 * Picks a cloud region, sends corrections to it and turns the outcomes into one status that
 * decides whether more may be sent. configure() resets the failure state and chooses a region, by
 * speed test if need be; the account answer then moves the status on from connecting. Each
 * correction passes canSend(), gets a client with a token from authedClient() and may be repeated
 * once by sendCorrection(). Failures meet in handle(), which counts, pauses or blocks.
 * Asynchronous steps remember configureGeneration_ and drop their answer when configure() has run
 * since.
 */
#include "cloud/CloudCorrector.h"

#include "base/Localized.h"
#include "cloud/AccountService.h"

#include <QPointer>
#include <QTimer>
#include <QUuid>

namespace {
// The timeouts are in seconds, as CloudClient takes them; the retry windows below are in
// milliseconds, as the clock gives them.
constexpr double pingTimeout = 4;
constexpr double accountTimeout = 8;
// A network error this early is retried once with the same idempotency key.
constexpr qint64 retryWindowMs = 2'000;
// Requests with audio get the longer window: a network error after 3000 ms is repeated with audio
// but not without.
constexpr qint64 audioRetryWindowMs = 3'500;

// Trims white space but keeps line breaks, so an address pasted with a
// trailing newline is still seen as not blank only when it has content.
QString trimmedAddress(const QString& url)
{
    // Line breaks stop the trimming: a trailing space goes, but a space followed by a line break
    // stays with it. CloudClient::make() trims the rest before parsing.
    qsizetype begin = 0, end = url.size();
    auto blank = [](QChar c) { return c.isSpace() && c != QLatin1Char('\n') && c != QLatin1Char('\r'); };
    while (begin < end && blank(url[begin]))
        ++begin;
    while (end > begin && blank(url[end - 1]))
        --end;
    return url.mid(begin, end - begin);
}
} // namespace

// One run of the region speed test: every region pinged at once, twice each.
struct CloudCorrector::SpeedTest {
    // Counts regions still to report, not pings; the run ends when it reaches 0.
    int remaining = 0;
    QHash<QString, std::optional<int>> results;
    QList<std::pair<CloudClient, HttpClient::Id>> inFlight;
    bool cancelled = false;
    std::function<void()> done;

    void cancel()
    {
        // Set before the pings are cancelled, so that a first ping ending now does not start the
        // second one.
        cancelled = true;
        // A copy is walked because the ping handlers remove entries from inFlight, which would
        // upset the loop if cancelling ran one of them.
        const auto pings = inFlight;
        for (const auto& [client, id] : pings)
            client.cancel(id);
    }
};

CloudCorrector::CloudCorrector(HttpClient& http, QList<CloudRegion> regions, QObject* parent)
    : CloudCorrectorPort(parent), http_(http), clock_(http.clock()), regions_(std::move(regions))
{
}

CloudCorrector::~CloudCorrector()
{
    if (configureTest_)
        configureTest_->cancel();
}

// Assigns and announces in one step. Code that changes several fields together assigns status_
// directly and emits changed() once at the end.
void CloudCorrector::setStatus(Status status)
{
    status_ = std::move(status);
    Q_EMIT changed();
}

// The generation moves first, so answers still under way for the previous configuration are
// ignored. Failure count, pause and the audio quota mark start afresh, while the last usage and
// latency stay. The checks run in order: switched off wins over not signed in, which wins over
// having no region.
void CloudCorrector::configure(const CloudConfig& config)
{
    config_ = config;
    ++configureGeneration_;
    if (configureTest_) {
        configureTest_->cancel();
        configureTest_.reset();
    }
    failures_ = 0;
    pausedUntil_.reset();
    asrExhausted_ = false;

    if (!config.enabled) {
        client_.reset();
        setStatus(Status::of(Status::Kind::off));
        return;
    }
    if (!config.signedIn) {
        client_.reset();
        setStatus(Status::of(Status::Kind::needsSignIn));
        return;
    }
    if (trimmedAddress(config.customURL).isEmpty() && regions_.isEmpty()) {
        client_.reset();
        setStatus(Status::of(Status::Kind::noRegion));
        return;
    }
    setStatus(Status::of(Status::Kind::connecting));
    // pickRegion() answers at once for a custom or fixed region but only after the pings for a
    // speed test, and configure() may run again in between.
    const quint64 generation = configureGeneration_;
    pickRegion([this, generation](std::optional<CloudRegion> region) {
        if (generation != configureGeneration_)
            return;   // a newer configuration took over
        configureTest_.reset();
        std::optional<CloudClient> client;
        if (region)
            client = CloudClient::make(http_, region->url);
        // Reached when no region answered or when the address was refused. canSend() lets a
        // degraded status through, so it is the empty client_ that keeps corrections from going
        // out.
        if (!client) {
            client_.reset();
            const bool plain = region && AccountService::plainRemoteAddress(region->url);
            setStatus(Status::of(Status::Kind::degraded,
                                 plain ? Localized::text("自定义地址必须使用 https（本机测试地址除外）")
                                       : Localized::text("连不上云端节点，暂时只用离线结果")));
            return;
        }
        activeRegion_ = region;
        client_ = client;
        // Announces the region while the status is still connecting; the account answer moves it
        // on.
        Q_EMIT changed();
        refreshAccount({});
    });
}

// A custom address wins over the region setting, and a fixed region is taken without a ping. A
// region id that is not in the list falls through to the speed test, just like "auto".
void CloudCorrector::pickRegion(std::function<void(std::optional<CloudRegion>)> done)
{
    const QString custom = trimmedAddress(config_.customURL);
    if (!custom.isEmpty()) {
        done(CloudRegion{QStringLiteral("custom"), Localized::text("自定义"), custom});
        return;
    }
    if (config_.regionID != QLatin1String("auto")) {
        for (const CloudRegion& region : regions_) {
            if (region.id == config_.regionID) {
                done(region);
                return;
            }
        }
    }
    // The run has to end later than this assignment, because its callback resets configureTest_;
    // runSpeedTest() therefore reports even an empty list through the event loop.
    configureTest_ = runSpeedTest([this, done = std::move(done)] {
        std::optional<CloudRegion> best;
        int bestMs = 0;
        for (const CloudRegion& region : regions_) {
            const auto it = regionLatency_.constFind(region.id);
            if (it == regionLatency_.cend() || !it.value())
                continue;
            // A later region wins only when strictly faster.
            if (!best || *it.value() < bestMs) {
                best = region;
                bestMs = *it.value();
            }
        }
        done(best);
    });
}

// Only the measured latencies change; the region in use stays. The run is not kept in
// configureTest_, so configure() does not cancel it.
void CloudCorrector::testRegions(std::function<void()> done)
{
    runSpeedTest(std::move(done));
}

// Each region reports once through finish(), with its better ping or none, and the last report
// runs finishAll(). A cancelled run still counts down to 0, which is what clears testing_.
std::shared_ptr<CloudCorrector::SpeedTest> CloudCorrector::runSpeedTest(std::function<void()> done)
{
    auto test = std::make_shared<SpeedTest>();
    test->done = std::move(done);
    testing_ = true;
    Q_EMIT changed();
    test->remaining = int(regions_.size());
    auto finishAll = [this, test] {
        // Written even when the run was cancelled; only its caller is not told.
        regionLatency_ = test->results;
        testing_ = false;
        Q_EMIT changed();
        if (test->done && !test->cancelled)
            test->done();
    };
    if (test->remaining == 0) {
        QTimer::singleShot(0, this, finishAll);
        return test;
    }
    for (const CloudRegion& region : regions_) {
        const QString id = region.id;
        const std::optional<CloudClient> client = CloudClient::make(http_, region.url);
        auto finish = [test, id, finishAll](std::optional<int> ms) {
            test->results.insert(id, ms);
            if (--test->remaining == 0)
                finishAll();
        };
        if (!client) {
            // Reported later, like every other region.
            QTimer::singleShot(0, this, [finish] { finish(std::nullopt); });
            continue;
        }
        // Held by a shared pointer so that the closure can start itself again for the second
        // attempt. It thereby owns itself until the last attempt clears it.
        auto ping = std::make_shared<std::function<void(int, std::optional<int>)>>();
        *ping = [this, test, client = *client, finish, ping](int attempt, std::optional<int> best) {
            // The handler needs the request id, which is known only once ping() has returned. The
            // slot is filled then, in time because replies never arrive from inside the call.
            auto slot = std::make_shared<HttpClient::Id>(0);
            *slot = client.ping(pingTimeout, this,
                [test, finish, ping, attempt, best, slot](const CloudResult<int>& result) {
                    test->inFlight.removeIf([&](const auto& p) { return p.second == *slot; });
                    std::optional<int> ms = best;
                    // Keeps the better of both pings: 120 then 45 gives 45, a failure then 60
                    // gives 60, 40 then a failure gives 40, and two failures give none.
                    if (result.value && (!ms || *result.value < *ms))
                        ms = *result.value;
                    // A failed first ping gets its second try as well; only a cancelled run stops
                    // after one.
                    if (attempt == 1 && !test->cancelled) {
                        (*ping)(2, ms);
                        return;
                    }
                    finish(ms);
                    *ping = nullptr;   // ends the self-reference
                });
            test->inFlight.append({client, *slot});
        };
        (*ping)(1, std::nullopt);
    }
    return test;
}

// Hands over client_ with a fresh token, client_ unchanged when there is no token provider, or
// none. The answer may come at once or later, so callers compare the generation inside their
// callback.
void CloudCorrector::authedClient(std::function<void(std::optional<CloudClient>)> done)
{
    if (!client_) {
        done(std::nullopt);
        return;
    }
    if (!tokenProvider_) {
        done(client_);
        return;
    }
    QPointer<CloudCorrector> self(this);
    tokenProvider_([self, done = std::move(done)](const std::optional<QString>& token) {
        // The corrector may be gone or configured anew by the time the token arrives. Callers test
        // for a missing client before they touch their own `this`, which matters when self is
        // gone.
        if (!self || !self->client_ || !token) {
            done(std::nullopt);
            return;
        }
        done(self->client_->withToken(*token));
    });
}

// Recomputes the audio mark from the balance, so a renewed balance also clears it.
void CloudCorrector::noteUsage(const CloudUsage& usage)
{
    usage_ = usage;
    asrExhausted_ = usage.asrUsedUp();
}

// Brings usage, audio availability and status up to date, then pings if no latency is known. done
// may be empty; otherwise it is called on success, on failure and for outdated answers alike.
void CloudCorrector::refreshAccount(std::function<void()> done)
{
    const quint64 generation = configureGeneration_;
    authedClient([this, generation, done = std::move(done)](std::optional<CloudClient> client) {
        if (!client || generation != configureGeneration_) {
            if (done)
                done();
            return;
        }
        client->account(accountTimeout, this, [this, generation, client = *client,
                                               done](const CloudResult<CloudAccount>& result) {
            // Configured otherwise meanwhile (switched off, signed out, another
            // address): this answer is about a configuration no longer in force.
            if (generation != configureGeneration_) {
                if (done)
                    done();
                return;
            }
            // A cancelled request is not counted as a failure, while a reply that does not decode
            // counts as a network error.
            if (!result.value) {
                if (result.error)
                    handle(*result.error);
                else if (!result.cancelled)
                    handle(CloudError::network(result.decodeError));
                if (done)
                    done();
                return;
            }
            noteUsage(result.value->usage);
            asrAvailable_ = result.value->asrAvailable;
            // This is the way out of quota, since canSend() blocks corrections in that state.
            // Degraded and unauthorized are left alone: a good account answer does not lift them.
            if (result.value->usage.remainingSeconds < 1)
                status_ = Status::of(Status::Kind::quota);
            else if (status_.kind == Status::Kind::connecting || status_.kind == Status::Kind::quota)
                status_ = Status::of(Status::Kind::ok);
            Q_EMIT changed();
            if (latencyMs_) {
                if (done)
                    done();
                return;
            }
            client.ping(pingTimeout, this, [this, generation, done](const CloudResult<int>& ping) {
                // The latency is tested again because a correction may have set it while the ping
                // was under way.
                if (ping.value && !latencyMs_ && generation == configureGeneration_) {
                    latencyMs_ = *ping.value;
                    Q_EMIT changed();
                }
                if (done)
                    done();
            });
        });
    });
}

// Not const, because a pause that has run out is cleared here. Sending is allowed while
// connecting, once there is a client, and when degraded, so that a success after the pause can
// restore ok.
bool CloudCorrector::canSend()
{
    if (!config_.enabled || !client_)
        return false;
    if (pausedUntil_) {
        if (clock_.nowMs() < *pausedUntil_)
            return false;
        pausedUntil_.reset();
    }
    switch (status_.kind) {
    case Status::Kind::connecting:
    case Status::Kind::ok:
    case Status::Kind::degraded:
        return true;
    default:
        return false;
    }
}

// Audio has its own limits on top of canSend(): when the recognition quota is used up, text alone
// can still be corrected.
bool CloudCorrector::shouldSendAudio()
{
    return canSend() && config_.cloudASR && asrAvailable_ && !asrExhausted_;
}

void CloudCorrector::correct(const CloudCorrectRequest& request,
                             std::function<void(const std::optional<CloudCorrection>&)> done)
{
    // Here done runs before correct() returns, so callers must be ready for an answer from inside
    // the call.
    if (!canSend()) {
        done(std::nullopt);
        return;
    }
    const quint64 generation = configureGeneration_;
    authedClient([this, generation, request, done = std::move(done)](std::optional<CloudClient> client) {
        if (!client || generation != configureGeneration_) {
            done(std::nullopt);
            return;
        }
        // One key per correction, made outside sendCorrection() so that the retry carries the same
        // one. The start time is taken after the token has arrived, which keeps the wait for it
        // out of the latency.
        const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const double timeout = request.audio ? audioRequestTimeout : requestTimeout;
        sendCorrection(*client, request, key, timeout, clock_.nowMs(), false, done);
    });
}

// Calls itself at most once more, with retried set. The client is captured by value, so the repeat
// uses the same address and token even though client_ may have been replaced.
void CloudCorrector::sendCorrection(const CloudClient& client, const CloudCorrectRequest& request, const QString& key,
                                    double timeout, qint64 start, bool retried,
                                    std::function<void(const std::optional<CloudCorrection>&)> done)
{
    client.correct(request, timeout, key, this,
        [this, generation = configureGeneration_, client, request, key, timeout, start, retried,
         done](const CloudResult<CloudCorrection>& result) {
            // A reply for a configuration no longer in force changes nothing.
            if (generation != configureGeneration_) {
                done(std::nullopt);
                return;
            }
            // Counted from the first attempt, so the latency of a repeated correction includes the
            // failed try.
            const qint64 elapsed = clock_.nowMs() - start;
            if (!result.value) {
                if (result.cancelled) {
                    done(std::nullopt);
                    return;
                }
                const qint64 window = request.audio ? audioRetryWindowMs : retryWindowMs;
                // Only network errors are repeated, timeouts among them, and only inside the
                // window: without audio, 1900 ms qualifies and 2000 does not. Server errors and
                // unreadable replies go straight to handle().
                if (!retried && result.error && result.error->kind == CloudError::Kind::network && elapsed < window) {
                    sendCorrection(client, request, key, timeout, start, true, done);
                    return;
                }
                handle(result.error ? *result.error : CloudError::network(result.decodeError));
                done(std::nullopt);
                return;
            }
            const CloudCorrection& reply = *result.value;
            const int latency = int(elapsed);
            // A running average in which the new value weighs one third: 300 before and 600 now
            // gives (600 + 600) / 3 = 400.
            latencyMs_ = latencyMs_ ? (latency + 2 * *latencyMs_) / 3 : latency;
            failures_ = 0;
            if (reply.usage)
                noteUsage(*reply.usage);
            // Has to follow noteUsage(), which would overwrite the mark with what the balance
            // says.
            if (reply.asr == QLatin1String("quota"))
                asrExhausted_ = true;
            // usage_ may stem from an earlier answer when this reply brought none. A success also
            // lifts a degraded status.
            status_ = Status::of(usage_ && usage_->remainingSeconds <= 0 ? Status::Kind::quota : Status::Kind::ok);
            ++corrections_;
            Q_EMIT changed();
            done(reply);
        });
}

// Below the limit the status stays as it was. At the limit the count starts again from 0, so after
// a pause it takes a full new series to change the status again.
void CloudCorrector::countFailure(const Status& atThird)
{
    if (++failures_ < failuresBeforePause) {
        Q_EMIT changed();
        return;
    }
    failures_ = 0;
    setStatus(atThird);
}

void CloudCorrector::handle(const CloudError& error)
{
    switch (error.kind) {
    case CloudError::Kind::network:
    case CloudError::Kind::server:
        // Looks one failure ahead, because countFailure() below resets the count and emits
        // changed(); set first, the pause is already in force for whoever reacts to that signal.
        if (failures_ + 1 >= failuresBeforePause)
            pausedUntil_ = clock_.nowMs() + pauseMs;
        countFailure(Status::of(Status::Kind::degraded,
                                Localized::text("网络不佳，暂时只用离线结果，1 分钟后自动重试")));
        return;
    case CloudError::Kind::quota:
        // Assigned directly and not through noteUsage(), so the audio mark keeps its value.
        if (error.usage)
            usage_ = error.usage;
        setStatus(Status::of(Status::Kind::quota));
        return;
    case CloudError::Kind::asrQuota:
        if (error.usage)
            usage_ = error.usage;
        // Only audio stops; the status is untouched and sentences go on as text.
        asrExhausted_ = true;
        Q_EMIT changed();
        return;
    case CloudError::Kind::unauthorized:
        // Without a token provider the next request would carry the same credential, so a single
        // refusal is enough to block sending.
        if (!tokenProvider_) {
            setStatus(Status::of(Status::Kind::unauthorized,
                                 error.message.isEmpty() ? Localized::text("请重新登录") : error.message));
            return;
        }
        // Called on each refusal, before it is counted, so the next request can already come with
        // another token. At the limit the unauthorized status itself stops sending; no pause is
        // set.
        if (onUnauthorized_)
            onUnauthorized_();
        countFailure(Status::of(Status::Kind::unauthorized,
                                error.message.isEmpty() ? Localized::text("请重新登录") : error.message));
        return;
    }
}

QString CloudCorrector::statusText() const
{
    switch (status_.kind) {
    // These two carry the message given when the status was set; the other states have fixed
    // texts, and ok is put together below.
    case Status::Kind::degraded:
    case Status::Kind::unauthorized:
        return status_.message;
    case Status::Kind::off:
        return Localized::text("离线模式");
    case Status::Kind::needsSignIn:
        return Localized::text("登录云端账户后即可使用在线模式");
    case Status::Kind::noRegion:
        return Localized::text("还没有配置云端节点");
    case Status::Kind::connecting:
        return Localized::text("正在连接云端…");
    case Status::Kind::quota:
        return Localized::text("在线时长已用完，已改用离线结果");
    case Status::Kind::ok:
        break;
    }
    // Parts that are not known are left out, so just after start the text may be the first word
    // alone; with a latency of 45 it gains "45 ms".
    QStringList parts{Localized::text("在线")};
    if (activeRegion_)
        parts << activeRegion_->name;
    if (latencyMs_)
        parts << QString::number(*latencyMs_) + QStringLiteral(" ms");
    if (usage_)
        parts << Localized::text("剩余 %1", formatOnlineTime(usage_->remainingSeconds));
    return parts.join(QStringLiteral(" · "));
}
