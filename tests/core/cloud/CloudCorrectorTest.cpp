/*
 * Drives a CloudCorrector through an HttpClient against a FakeCloudService and checks what it
 * reports and what it sends. Most cases build a Rig, script the fake's replies by region and path,
 * connect, run corrections and then read the status, the counters and the requests the fake
 * recorded. Replies to the pings and the account read have to be scripted before connecting,
 * because connecting already uses them up. Time in a Rig moves when a test advances its manual
 * clock, so latencies, time-outs and pauses come out as exact numbers.
 */
#include "cloud/CloudCorrector.h"

#include "base/Clock.h"
#include "support/FakeCloudService.h"
#include "support/TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using TestSupport::waitUntil;
using Kind = CloudCorrector::Status::Kind;

namespace {

// These go to script() and requests() without a leading slash. The path seen inside an onRequest
// hook has one, which is why the hooks below prepend it before comparing.
const QString correctPath = QStringLiteral("v1/correct");
const QString accountPath = QStringLiteral("v1/account");
const QString pingPath = QStringLiteral("v1/ping");

// The index becomes the id, so "r1" in a configuration or an expectation means the fake's region
// 1. The name built from the same index turns up in the connected status line.
QList<CloudRegion> regionsOf(const FakeCloudService& fake)
{
    QList<CloudRegion> regions;
    for (int i = 0; i < fake.regionCount(); ++i)
        regions.append({QStringLiteral("r%1").arg(i), QStringLiteral("区域%1").arg(i), fake.url(i)});
    return regions;
}

// The defaults describe a signed-in user with automatic region choice. Tests for the other states
// start from this and switch single fields off.
CloudConfig online(const QString& regionID = QStringLiteral("auto"), const QString& customURL = {})
{
    CloudConfig config;
    config.enabled = true;
    config.signedIn = true;
    config.regionID = regionID;
    config.customURL = customURL;
    config.cloudASR = true;
    return config;
}

// A corrector against a fake service of `regions` regions, on a manual clock.
struct Rig {
    explicit Rig(int regions = 2) : fake(regions), corrector(http, regionsOf(fake)) {}

    // Configures and waits until the region choice and its account read have ended.
    void connect(const CloudConfig& config = online(QStringLiteral("r0")))
    {
        // Counted before configure() so that pings left from an earlier connect() on the same rig
        // cannot end the wait below.
        const int pings = pingCount();
        corrector.configure(config);
        // Once the choice has ended there are three ways out: a latency is known, no client was
        // made (refused address, no region answering), or a new ping has gone out, which covers a
        // ping that fails and never yields a latency. A failed ASSERT here leaves connect() but
        // not the calling test, so tests that depend on the outcome check the status themselves.
        ASSERT_TRUE(waitUntil([&] {
            return corrector.status().kind != Kind::connecting && !corrector.testing()
                && (corrector.latencyMs() || !corrector.hasClient() || pingCount() > pings);
        }));
        // The ping after the account read may still be on its way back.
        waitUntil([&] { return corrector.latencyMs().has_value() || !corrector.hasClient(); }, 1000);
    }

    // Summed over the regions because an automatic choice pings more than one of them.
    int pingCount() const
    {
        int n = 0;
        for (int i = 0; i < fake.regionCount(); ++i)
            n += int(fake.requests(i, pingPath).size());
        return n;
    }

    // Turns the callback into a return value by running the event loop until the callback has
    // come. An empty result covers a failed correction as well as one that was never sent; the
    // tests tell them apart by the fake's request list and the failure count.
    std::optional<CloudCorrection> correct(bool withAudio = false)
    {
        CloudCorrectRequest request;
        request.source = QStringLiteral("zh");
        request.text = QStringLiteral("句子");
        // The audio bytes are filler. What matters is that audio is present, since that changes
        // how late a network error may still be retried.
        if (withAudio)
            request.audio = CloudCorrectRequest::Audio(QStringLiteral("wav"), QByteArray(16, 'x'), QStringLiteral("zh"));
        bool done = false;
        std::optional<CloudCorrection> reply;
        corrector.correct(request, [&](const std::optional<CloudCorrection>& r) {
            reply = r;
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return reply;
    }

    // The order of these members matters: they are built top to bottom, http takes the clock, and
    // the corrector takes http and the regions read from the fake. They are destroyed in reverse,
    // so the corrector goes before what it refers to.
    ManualClock clock;
    HttpClient http{clock};
    FakeCloudService fake;
    CloudCorrector corrector;
};

TEST(CloudCorrector, ConfigurationWithoutAnythingToConnectToSetsItsState)
{
    FakeCloudService fake(2);
    HttpClient http;
    CloudCorrector noRegions(http, {});
    CloudCorrector corrector(http, regionsOf(fake));

    // Both switched off and signed out, to show that "off" takes precedence over "needs sign-in".
    CloudConfig off = online();
    off.enabled = false;
    off.signedIn = false;
    corrector.configure(off);
    EXPECT_EQ(corrector.status().kind, Kind::off);
    EXPECT_EQ(corrector.statusText(), QStringLiteral("离线模式"));

    CloudConfig signedOut = online();
    signedOut.signedIn = false;
    corrector.configure(signedOut);
    EXPECT_EQ(corrector.status().kind, Kind::needsSignIn);
    EXPECT_FALSE(corrector.statusText().isEmpty());

    // A custom address of blanks counts as none, so this corrector falls back to its empty region
    // list.
    noRegions.configure(online(QStringLiteral("auto"), QStringLiteral("   ")));
    EXPECT_EQ(noRegions.status().kind, Kind::noRegion);
    EXPECT_EQ(noRegions.statusText(), QStringLiteral("还没有配置云端节点"));

    for (CloudCorrector* c : {&corrector, &noRegions}) {
        EXPECT_FALSE(c->hasClient());
        EXPECT_FALSE(c->canSend());
    }
    // Gives queued work a chance to run, so a ping that was merely posted would show up in the
    // count.
    QCoreApplication::processEvents();
    EXPECT_EQ(fake.requests(0, pingPath).size() + fake.requests(1, pingPath).size(), 0);
}

TEST(CloudCorrector, CustomAddressIsTrimmedAndSkipsTheSpeedTest)
{
    Rig rig;
    // The address is region 1's, so the absence of pings at region 0 shows that the region list
    // was not tested at all.
    rig.connect(online(QStringLiteral("auto"), QStringLiteral("  ") + rig.fake.url(1) + QStringLiteral("  ")));
    ASSERT_TRUE(rig.corrector.activeRegion());
    EXPECT_EQ(rig.corrector.activeRegion()->id, QStringLiteral("custom"));
    EXPECT_EQ(rig.corrector.activeRegion()->name, QStringLiteral("自定义"));
    EXPECT_EQ(rig.corrector.activeRegion()->url, rig.fake.url(1));
    EXPECT_TRUE(rig.corrector.regionLatency().isEmpty());
    EXPECT_EQ(rig.fake.requests(0, pingPath).size(), 0);
    EXPECT_EQ(rig.corrector.status().kind, Kind::ok);
    EXPECT_TRUE(rig.corrector.canSend());
}

TEST(CloudCorrector, PlainHttpToARemoteHostGivesNoClient)
{
    Rig rig;
    // The refused address leaves no client, and connect() ends through that condition instead of
    // through a ping.
    rig.connect(online(QStringLiteral("auto"), QStringLiteral("http://cloud.example")));
    // The line names the rule that refused the address.
    EXPECT_EQ(rig.corrector.status(),
              CloudCorrector::Status::of(Kind::degraded, QStringLiteral("自定义地址必须使用 https（本机测试地址除外）")));
    EXPECT_FALSE(rig.corrector.hasClient());
    EXPECT_FALSE(rig.corrector.canSend());
}

// Online mode switched off while a correction is on its way: the late
// success changes neither the status nor the count, and is not applied.
TEST(CloudCorrector, AReplyForAConfigurationNoLongerInForceChangesNothing)
{
    Rig rig;
    rig.connect();
    ASSERT_EQ(rig.corrector.status().kind, Kind::ok);
    FakeHttpReply slow = FakeHttpReply::json(FakeCloudService::correctionJson(QStringLiteral("好")));
    slow.delayMs = 300;
    rig.fake.script(0, correctPath, {slow});
    bool done = false;
    std::optional<CloudCorrection> reply;
    rig.corrector.correct(CloudCorrectRequest{}, [&](const std::optional<CloudCorrection>& r) {
        reply = r;
        done = true;
    });
    // The request has to be at the fake before the configuration changes; otherwise this would
    // test a correction that was never sent.
    ASSERT_TRUE(waitUntil([&] { return !rig.fake.requests(0, correctPath).isEmpty(); }));
    CloudConfig off = online(QStringLiteral("r0"));
    off.enabled = false;
    rig.corrector.configure(off);
    // The callback still has to run for a superseded correction, with an empty reply, or its
    // caller would wait for ever.
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(rig.corrector.status().kind, Kind::off);
    EXPECT_EQ(rig.corrector.statusText(), QStringLiteral("离线模式"));
    EXPECT_FALSE(rig.corrector.isHealthy());
    EXPECT_EQ(rig.corrector.corrections(), 0);
    EXPECT_FALSE(reply);
}

TEST(CloudCorrector, AutoChoosesTheFastestRegionOnTheRealClock)
{
    FakeCloudService fake(3);
    HttpClient http;
    CloudCorrector corrector(http, regionsOf(fake));
    FakeHttpReply slow = FakeHttpReply::json("{}");
    slow.delayMs = 400;
    FakeHttpReply fast = FakeHttpReply::json("{}");
    fast.delayMs = 20;
    // Region 0: the first ping fails, the second is slow; region 2 never answers a ping.
    fake.script(0, pingPath, {FakeCloudService::networkFailure(), slow});
    // The last scripted reply answers later requests too, so a list of one covers both pings of
    // the speed test.
    fake.script(1, pingPath, {fast});
    fake.script(2, pingPath, {FakeCloudService::networkFailure()});

    corrector.configure(online());
    ASSERT_TRUE(waitUntil([&] { return corrector.status().kind == Kind::ok; }, 10'000));
    EXPECT_EQ(corrector.activeRegion()->id, QStringLiteral("r1"));
    const auto& latency = corrector.regionLatency();
    ASSERT_EQ(latency.size(), 3);
    ASSERT_TRUE(latency.value(QStringLiteral("r0")));
    // The failed first ping is left out and the slow one alone gives the figure; a failure does
    // not rule a region out.
    EXPECT_GE(*latency.value(QStringLiteral("r0")), 400);
    // Checked separately because value() returns an empty optional for a missing key as well. A
    // region that did not answer is expected to be listed without a latency.
    EXPECT_TRUE(latency.contains(QStringLiteral("r2")));
    EXPECT_FALSE(latency.value(QStringLiteral("r2")));
    // A region gets its second ping even when the first one failed.
    EXPECT_EQ(fake.requests(2, pingPath).size(), 2);
}

TEST(CloudCorrector, RegionChoiceTiesGoToTheEarlierRegionAndUnknownIdsMeanAuto)
{
    // "gone" is an id that is not in the region list, as when a saved region no longer exists.
    for (const QString& regionID : {QStringLiteral("auto"), QStringLiteral("gone")}) {
        Rig rig(3);   // on the manual clock every ping takes 0 ms
        rig.connect(online(regionID));
        ASSERT_TRUE(rig.corrector.activeRegion()) << regionID.toStdString();
        EXPECT_EQ(rig.corrector.activeRegion()->id, QStringLiteral("r0"));
        EXPECT_EQ(rig.corrector.regionLatency().size(), 3);
    }
    // A region chosen by a known id is taken without a speed test, hence the empty latency list.
    Rig named(3);
    named.connect(online(QStringLiteral("r2")));
    EXPECT_EQ(named.corrector.activeRegion()->id, QStringLiteral("r2"));
    EXPECT_TRUE(named.corrector.regionLatency().isEmpty());
}

TEST(CloudCorrector, NoRegionAnsweringDegradesWithoutAClient)
{
    Rig rig;
    for (int i = 0; i < 2; ++i)
        rig.fake.script(i, pingPath, {FakeCloudService::networkFailure()});
    rig.connect(online());
    EXPECT_EQ(rig.corrector.status().kind, Kind::degraded);
    EXPECT_FALSE(rig.corrector.hasClient());
    // Both regions are listed although neither has a latency.
    EXPECT_EQ(rig.corrector.regionLatency().size(), 2);
}

TEST(CloudCorrector, ASupersededRegionChoiceChangesNothing)
{
    Rig rig;
    FakeHttpReply slow = FakeHttpReply::json("{}");
    slow.delayMs = 300;
    rig.fake.script(0, pingPath, {slow});
    rig.fake.script(1, pingPath, {slow});
    rig.corrector.configure(online());
    // Makes sure the first speed test is under way, so that the next configuration really
    // interrupts it.
    ASSERT_TRUE(waitUntil([&] { return rig.pingCount() >= 2; }));
    rig.connect(online(QStringLiteral("r1")));
    EXPECT_EQ(rig.corrector.activeRegion()->id, QStringLiteral("r1"));
    // The first choice's speed test was cancelled; it still ends and writes its latencies.
    ASSERT_TRUE(waitUntil([&] { return !rig.corrector.testing(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.corrector.activeRegion()->id, QStringLiteral("r1"));
    EXPECT_EQ(rig.corrector.status().kind, Kind::ok);
    // Pings cancelled by the new choice must not count towards the three failures that cause a
    // pause.
    EXPECT_EQ(rig.corrector.failures(), 0);
}

TEST(CloudCorrector, AccountRepliesSetQuotaAndRecognitionState)
{
    Rig rig;
    auto account = [](qint64 remaining, bool asr) {
        // mid(1) drops the opening brace of the usage object so that its members continue the
        // object opened here. This relies on usageJson() starting with the brace.
        return FakeHttpReply::json(R"({"asrAvailable":true,)" + FakeCloudService::usageJson(remaining, asr).mid(1));
    };
    rig.fake.script(0, accountPath, {account(0, true)});
    rig.connect();
    EXPECT_EQ(rig.corrector.status().kind, Kind::quota);
    EXPECT_FALSE(rig.corrector.canSend());
    EXPECT_EQ(rig.corrector.statusText(), QStringLiteral("在线时长已用完，已改用离线结果"));

    // Works in the quota state too, where canSend() is false: the account read is how a renewed
    // balance gets noticed.
    auto refresh = [&] {
        bool done = false;
        rig.corrector.refreshAccount([&] { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }));
    };
    rig.fake.script(0, accountPath, {account(120, false)});
    refresh();
    EXPECT_EQ(rig.corrector.status().kind, Kind::ok);
    // Available and exhausted are separate facts: the service offers recognition, but this account
    // has none left, and that is enough to hold back the audio.
    EXPECT_TRUE(rig.corrector.asrAvailable());
    EXPECT_TRUE(rig.corrector.asrExhausted());   // no recognition allowance
    EXPECT_FALSE(rig.corrector.shouldSendAudio());

    // A degraded status is left as it is by a refresh with time left.
    rig.fake.script(0, correctPath, {FakeHttpReply::json("{}", 500)});
    // The single scripted 500 answers all three corrections, and the third one brings on the
    // degraded status.
    for (int i = 0; i < 3; ++i)
        rig.correct();
    ASSERT_EQ(rig.corrector.status().kind, Kind::degraded);
    rig.fake.script(0, accountPath, {account(120, true)});
    refresh();
    EXPECT_EQ(rig.corrector.status().kind, Kind::degraded);
    // The refresh was not ignored: it updated the recognition allowance while leaving the degraded
    // status alone.
    EXPECT_FALSE(rig.corrector.asrExhausted());
}

// An expectedAttempts of 2 also means that the retry succeeds, as the second scripted reply is a
// correction; with 1 the correction fails and is counted.
struct RetryCase {
    const char* name;
    bool audio;
    qint64 elapsedMs;           // clock moved while the first attempt runs
    FakeHttpReply firstReply;
    int expectedAttempts;
};

TEST(CloudCorrector, RetriesOnlyAnEarlyNetworkErrorOnceWithTheSameKey)
{
    // The cases sit on either side of the limit: without audio a network error is retried at 1.9 s
    // but not at 2.1 s, while with audio 3 s is still early enough. A 500 is an answer from the
    // server and is not retried however soon it comes.
    const RetryCase cases[] = {
        {"network error at 1.9 s", false, 1'900, FakeCloudService::networkFailure(), 2},
        {"network error at 2.1 s", false, 2'100, FakeCloudService::networkFailure(), 1},
        {"network error at 3 s with audio", true, 3'000, FakeCloudService::networkFailure(), 2},
        {"server error at 0.1 s", false, 100, FakeHttpReply::json("{}", 500), 1},
    };
    for (const RetryCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.connect();
        const int before = rig.corrector.latencyMs().value_or(-1);
        // The clock stood still during the ping, so the estimate starts at 0. The latency expected
        // after a retry builds on that.
        ASSERT_EQ(before, 0);
        rig.fake.script(0, correctPath,
                        {c.firstReply, FakeHttpReply::json(FakeCloudService::correctionJson(QStringLiteral("好")))});
        // The fake has already recorded the request when the hook runs, so a size of 1 means the
        // first attempt. The retry then takes no time on the clock.
        rig.fake.onRequest([&](int, const FakeHttpRequest& r) {
            if (r.path == QLatin1Char('/') + correctPath && rig.fake.requests(0, correctPath).size() == 1)
                rig.clock.advance(c.elapsedMs);
        });
        const auto reply = rig.correct(c.audio);
        const auto posts = rig.fake.requests(0, correctPath);
        ASSERT_EQ(posts.size(), c.expectedAttempts);
        if (c.expectedAttempts == 2) {
            ASSERT_TRUE(reply);
            // The same key on both attempts lets the service recognise the second as a repeat of
            // the first.
            EXPECT_EQ(posts[0].header("idempotency-key"), posts[1].header("idempotency-key"));
            EXPECT_EQ(posts[0].header("idempotency-key").size(), 36);
            EXPECT_EQ(rig.corrector.failures(), 0);
            // The latency covers both attempts: (elapsed + 2 × 0) / 3.
            EXPECT_EQ(rig.corrector.latencyMs(), int(c.elapsedMs / 3));
        } else {
            EXPECT_FALSE(reply);
            EXPECT_EQ(rig.corrector.failures(), 1);
        }
    }
}

TEST(CloudCorrector, ThreeFailuresPauseForAMinuteAndASuccessRestoresTheStatus)
{
    Rig rig;
    rig.connect();
    rig.fake.script(0, correctPath, {FakeHttpReply::json("{}", 502), FakeHttpReply::json("{}", 502),
                                     FakeHttpReply::json("{}", 502),
                                     FakeHttpReply::json(FakeCloudService::correctionJson(QStringLiteral("好")))});
    rig.correct();
    rig.correct();
    // Two failures are counted without touching the status; the third one below changes it.
    EXPECT_EQ(rig.corrector.failures(), 2);
    EXPECT_EQ(rig.corrector.status().kind, Kind::ok);
    rig.correct();
    const QString message = QStringLiteral("网络不佳，暂时只用离线结果，1 分钟后自动重试");
    EXPECT_EQ(rig.corrector.status(), CloudCorrector::Status::of(Kind::degraded, message));
    EXPECT_EQ(rig.corrector.statusText(), message);
    // The count starts again from zero once the pause begins.
    EXPECT_EQ(rig.corrector.failures(), 0);

    // Paused: nothing is sent, nothing counted.
    EXPECT_FALSE(rig.correct());
    EXPECT_EQ(rig.fake.requests(0, correctPath).size(), 3);
    // The clock has not moved since the third failure, so these two steps reach 59'999 ms and then
    // exactly 60'000 ms, the first moment at which sending is allowed again.
    rig.clock.advance(59'999);
    EXPECT_FALSE(rig.corrector.canSend());
    rig.clock.advance(1);
    EXPECT_TRUE(rig.corrector.canSend());
    EXPECT_FALSE(rig.corrector.pausedUntilMs());

    // The end of the pause merely permits sending; it is this success that brings the status back
    // to ok.
    ASSERT_TRUE(rig.correct());
    EXPECT_EQ(rig.corrector.status().kind, Kind::ok);
    EXPECT_EQ(rig.corrector.corrections(), 1);
}

TEST(CloudCorrector, ATimeOutCountsAsAFailure)
{
    Rig rig;
    rig.connect();
    FakeHttpReply slow = FakeHttpReply::json(FakeCloudService::correctionJson(QStringLiteral("好")));
    slow.delayMs = 60'000;
    rig.fake.script(0, correctPath, {slow});
    bool done = false;
    rig.corrector.correct({}, [&](const std::optional<CloudCorrection>& r) {
        EXPECT_FALSE(r);
        done = true;
    });
    // The clock may jump only after the request has reached the fake, or the four seconds would
    // pass before it was sent. The reply's delay is far longer than that, so the correction ends
    // by time-out.
    ASSERT_TRUE(waitUntil([&] { return rig.fake.requests(0, correctPath).size() == 1; }));
    rig.clock.advance(4'000);
    ASSERT_TRUE(waitUntil([&] { return done; }));
    EXPECT_EQ(rig.corrector.failures(), 1);
    EXPECT_EQ(rig.fake.requests(0, correctPath).size(), 1);   // too late for a retry
}

TEST(CloudCorrector, RejectedTokensAreCountedAndEndInUnauthorized)
{
    Rig rig;
    rig.fake.setToken(QStringLiteral("good"));
    int dropped = 0;
    QString token = QStringLiteral("stale");
    // The token is captured by reference and handed over at once, within the call.
    rig.corrector.setTokenProvider([&](CloudCorrectorPort::TokenCallback done) { done(token); });
    rig.corrector.setOnUnauthorized([&] { ++dropped; });
    // The account read is refused too: one failure, one drop, and the region
    // choice ends with its client in place, still connecting.
    rig.corrector.configure(online(QStringLiteral("r0")));
    // connect() cannot be used here: it waits for the status to leave "connecting", which a
    // refused account read does not bring about.
    ASSERT_TRUE(waitUntil([&] { return rig.corrector.failures() == 1; }));
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(rig.corrector.status().kind, Kind::connecting);
    EXPECT_TRUE(rig.corrector.canSend());

    rig.fake.script(0, correctPath, {FakeHttpReply::json("{}", 401)});
    rig.fake.setToken({});
    rig.correct();
    EXPECT_EQ(rig.corrector.failures(), 2);
    EXPECT_EQ(rig.corrector.status().kind, Kind::connecting);
    // The third rejection in a row, counting the account read: failures go 1, 2, 3 and the status
    // becomes unauthorized. No pause is set, since waiting would not renew a token.
    rig.correct();
    EXPECT_EQ(dropped, 3);
    EXPECT_EQ(rig.corrector.status(), CloudCorrector::Status::of(Kind::unauthorized, QStringLiteral("请重新登录")));
    EXPECT_FALSE(rig.corrector.canSend());
    EXPECT_FALSE(rig.corrector.pausedUntilMs());
}

TEST(CloudCorrector, NetworkFailuresThenARejectedTokenEndInUnauthorizedNotAPause)
{
    Rig rig;
    rig.connect();
    rig.corrector.setTokenProvider([](CloudCorrectorPort::TokenCallback done) { done(QStringLiteral("t")); });
    // Failures of both sorts share one count, and the one that completes the three decides the
    // outcome: a 403 here, so unauthorized instead of a pause. The message in its body becomes the
    // status text.
    rig.fake.script(0, correctPath, {FakeHttpReply::json("{}", 500), FakeHttpReply::json("{}", 500),
                                     FakeHttpReply::json(R"({"message":"账号已停用"})", 403)});
    for (int i = 0; i < 3; ++i)
        rig.correct();
    EXPECT_EQ(rig.corrector.status(), CloudCorrector::Status::of(Kind::unauthorized, QStringLiteral("账号已停用")));
    EXPECT_FALSE(rig.corrector.pausedUntilMs());

    // Without a token: nothing is sent.
    rig.connect();
    rig.corrector.setTokenProvider([](CloudCorrectorPort::TokenCallback done) { done(std::nullopt); });
    // The corrections above already left requests at the fake, so the check compares with this
    // number instead of zero.
    const auto sent = rig.fake.requests(0, correctPath).size();
    EXPECT_FALSE(rig.correct());
    EXPECT_EQ(rig.fake.requests(0, correctPath).size(), sent);
    // A missing token is not a failure of the service and must not lead towards a pause.
    EXPECT_EQ(rig.corrector.failures(), 0);
}

TEST(CloudCorrector, QuotaRepliesSetTheirStates)
{
    Rig rig;
    rig.connect();
    const auto known = rig.corrector.usage();
    ASSERT_TRUE(known);

    // Recognition quota: only the audio stops.
    rig.fake.script(0, correctPath, {FakeHttpReply::json(FakeCloudService::correctionJson(QStringLiteral("好"), R"("asr":"quota")"))});
    // The correction itself succeeded and is still delivered; the marker in the reply only ends
    // the sending of audio.
    ASSERT_TRUE(rig.correct(true));
    EXPECT_TRUE(rig.corrector.asrExhausted());
    EXPECT_FALSE(rig.corrector.shouldSendAudio());
    EXPECT_TRUE(rig.corrector.canSend());

    // The error code in the body sets this 402 apart from the one further down: here recognition
    // has run out, so the status stays ok and no failure is counted.
    rig.fake.script(0, correctPath, {FakeHttpReply::json(R"({"error":"asr_quota"})", 402)});
    rig.corrector.configure(online(QStringLiteral("r0")));   // clears asrExhausted
    ASSERT_TRUE(waitUntil([&] { return rig.corrector.status().kind == Kind::ok; }));
    rig.correct(true);
    EXPECT_TRUE(rig.corrector.asrExhausted());
    EXPECT_EQ(rig.corrector.status().kind, Kind::ok);
    EXPECT_EQ(rig.corrector.failures(), 0);

    // Online-time quota without a balance: the known balance stays.
    rig.fake.script(0, correctPath, {FakeHttpReply::json("", 402)});
    // A 402 without that code means the online time is used up, which stops text as well as audio.
    rig.correct();
    EXPECT_EQ(rig.corrector.status().kind, Kind::quota);
    EXPECT_EQ(rig.corrector.usage(), known);
    EXPECT_FALSE(rig.corrector.canSend());

    // A success whose balance is used up.
    rig.connect();
    // The second argument is raw JSON member text added to the correction object, here a balance
    // of 0.
    rig.fake.script(0, correctPath, {FakeHttpReply::json(FakeCloudService::correctionJson(
                                         QStringLiteral("好"), "\"usage\":" + FakeCloudService::usageJson(0)))});
    // The reply that uses up the balance is still handed over; sending stops from the next
    // correction on.
    ASSERT_TRUE(rig.correct());
    EXPECT_EQ(rig.corrector.status().kind, Kind::quota);
    EXPECT_FALSE(rig.corrector.canSend());
}

TEST(CloudCorrector, LatencyIsSmoothedWithTheNewestWeighingOneThird)
{
    // The first value is taken as it is, then each step is (new + 2 × old) / 3. For the first row:
    // (600 + 2 × 300) / 3 = 400, then (100 + 2 × 400) / 3 = 300. In the second, 301 / 3 is cut to
    // 100. The third shows that 0 counts as an estimate: 900 after it gives 300, not 900.
    const struct {
        std::vector<qint64> latencies;
        std::vector<int> expected;
    } cases[] = {
        {{300, 600, 100}, {300, 400, 300}},
        {{100, 101}, {100, 100}},     // integer division
        {{0, 900, 900}, {0, 300, 500}},
    };
    for (const auto& c : cases) {
        Rig rig;
        // The ping after the account read fails, so there is no estimate yet.
        rig.fake.script(0, pingPath, {FakeCloudService::networkFailure()});
        // The failed ping leaves no latency, so connect() gets through its first wait by the ping
        // count, and its second wait runs out, which it tolerates.
        rig.connect();
        ASSERT_EQ(rig.corrector.status().kind, Kind::ok);
        ASSERT_FALSE(rig.corrector.latencyMs());

        // Declared outside the loop because the hook reads it by reference: each correction moves
        // the clock by the latency of the current step.
        size_t step = 0;
        rig.fake.onRequest([&](int, const FakeHttpRequest& r) {
            if (r.path == QLatin1Char('/') + correctPath)
                rig.clock.advance(c.latencies[step]);
        });
        for (step = 0; step < c.latencies.size(); ++step) {
            ASSERT_TRUE(rig.correct());
            EXPECT_EQ(rig.corrector.latencyMs(), c.expected[step]) << "step " << step;
        }
    }
}

TEST(CloudCorrector, StatusLineWhenConnected)
{
    Rig rig;
    // A balance of 90 shows as 1 minute: whole minutes are shown and the rest is dropped.
    rig.fake.script(0, accountPath, {FakeHttpReply::json(FakeCloudService::usageJson(90))});
    // Set before connecting, because the ping that gives the latency is sent while connecting.
    // Region r0 is chosen by id, so there is no speed test and 250 ms is the first, unsmoothed
    // value.
    rig.fake.onRequest([&](int, const FakeHttpRequest& r) {
        if (r.path == QLatin1Char('/') + pingPath)
            rig.clock.advance(250);
    });
    rig.connect();
    EXPECT_TRUE(rig.corrector.isHealthy());
    EXPECT_EQ(rig.corrector.statusText(), QStringLiteral("在线 · 区域0 · 250 ms · 剩余 1 分钟"));
}

} // namespace
