/*
 * Exercises the cloud client at two levels. Address normalising, request encoding, reply decoding,
 * status mapping and time formatting are called directly with fixed inputs, while credentials,
 * redirects, time-outs and cancelling go through a real HttpClient to a FakeCloudService. The
 * networked tests share a pattern: script the fake, start calls whose callbacks store results in
 * locals, wait until those are filled, then inspect both the results and the requests the fake
 * recorded. A result has separate outcomes for a value, a CloudError, a decoding failure and a
 * cancel, and several tests exist to keep these apart.
 */
#include "cloud/CloudClient.h"

#include "base/Clock.h"
#include "support/FakeCloudService.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using TestSupport::waitUntil;

namespace {

struct AddressCase {
    const char* given;
    const char* expected;   // nullptr: no client
};

TEST(CloudClient, NormalisesTheAddressAndRefusesUnusableOnes)
{
    HttpClient http;
    const AddressCase cases[] = {
        {"  https://cloud.example/api///  ", "https://cloud.example/api"},
        {"HTTPS://Cloud.Example", "https://cloud.example"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080"},
        {"http://[::1]:9000", "http://[::1]:9000"},
        {"ftp://cloud.example", nullptr},
        {"cloud.example", nullptr},
        {"   ", nullptr},
        // The credential would travel in the clear: only loopback may be plain http.
        {"http://cloud.example", nullptr},
    };
    for (const AddressCase& c : cases) {
        // A refused address shows up as an empty result from make(), so the pointer-like test
        // below is the whole check. For accepted ones, blanks around the address and all trailing
        // slashes go, and scheme and host become lower case, while a path such as /api stays.
        const auto client = CloudClient::make(http, QString::fromUtf8(c.given), QStringLiteral("t"));
        if (!c.expected) {
            EXPECT_FALSE(client) << c.given;
            continue;
        }
        ASSERT_TRUE(client) << c.given;
        EXPECT_EQ(client->baseURL().toString(), QString::fromUtf8(c.expected)) << c.given;
    }
}

TEST(CloudClient, InitialiserStripsBlanksFromTheTokenButWithTokenKeepsThem)
{
    HttpClient http;
    // Blanks sit at both ends and also inside, so plain trimming would give "ab c\nd" and fail;
    // make() has to drop every one to reach "abcd". withToken() must hand back the same string
    // untouched.
    const QString raw = QStringLiteral(" ab c\nd\t");
    const auto client = CloudClient::make(http, QStringLiteral("https://cloud.example"), raw);
    ASSERT_TRUE(client);
    EXPECT_EQ(client->token(), QStringLiteral("abcd"));
    EXPECT_EQ(client->withToken(raw).token(), raw);
}

TEST(CloudClient, SendsTheCredentialOnlyWithAccountAndCorrect)
{
    HttpClient http;
    FakeCloudService fake;
    fake.setToken(QStringLiteral("tok"));
    const auto client = CloudClient::make(http, fake.url(), QStringLiteral("tok"));
    ASSERT_TRUE(client);

    std::optional<CloudResult<int>> ping;
    std::optional<CloudResult<CloudAccount>> account;
    std::optional<CloudResult<CloudCorrection>> correction;
    client->ping(4, &http, [&](const CloudResult<int>& r) { ping = r; });
    client->account(8, &http, [&](const CloudResult<CloudAccount>& r) { account = r; });
    CloudCorrectRequest request;
    request.source = QStringLiteral("zh");
    request.text = QStringLiteral("今天天气");
    request.duration = 1.25;
    request.targets = {QStringLiteral("en")};
    request.glossary = {{QStringLiteral("小明"), {}}};
    client->correct(request, 4, QStringLiteral("key-1"), &http,
                    [&](const CloudResult<CloudCorrection>& r) { correction = r; });
    // The three calls run concurrently and may finish in any order, so nothing is read until every
    // callback has stored its result.
    ASSERT_TRUE(waitUntil([&] { return ping && account && correction; }));

    EXPECT_TRUE(ping->ok());
    ASSERT_TRUE(account->ok());
    EXPECT_TRUE(account->value->asrAvailable);
    ASSERT_TRUE(correction->ok());
    EXPECT_EQ(correction->value->original, QStringLiteral("已更正"));

    const auto pings = fake.requests(0, QStringLiteral("v1/ping"));
    ASSERT_EQ(pings.size(), 1);
    // The client does hold a token here, so an empty header proves that ping leaves it out
    // deliberately.
    EXPECT_TRUE(pings[0].header("authorization").isEmpty());
    EXPECT_EQ(fake.requests(0, QStringLiteral("v1/account")).value(0).header("authorization"), "Bearer tok");

    const auto posts = fake.requests(0, QStringLiteral("v1/correct"));
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(posts[0].header("authorization"), "Bearer tok");
    EXPECT_EQ(posts[0].header("idempotency-key"), "key-1");
    EXPECT_EQ(posts[0].header("content-type"), "application/json");
    const QJsonObject body = QJsonDocument::fromJson(posts[0].body).object();
    // A request without audio must omit the key altogether, not send it as null.
    EXPECT_FALSE(body.contains(QStringLiteral("audio")));
    EXPECT_EQ(body.value(QStringLiteral("duration")).toDouble(), 1.25);
    const QJsonObject term = body.value(QStringLiteral("glossary")).toArray().at(0).toObject();
    // The type has to be checked first: toObject() also yields an empty object for null or a
    // missing key, so the isEmpty() test alone could not tell those from the required {}.
    EXPECT_TRUE(term.value(QStringLiteral("translations")).isObject());
    EXPECT_TRUE(term.value(QStringLiteral("translations")).toObject().isEmpty());
}

TEST(CloudClient, ARedirectToAnotherHostGetsNoCredential)
{
    HttpClient http;
    FakeCloudService fake(2);
    // Host 0 answers with a 307 pointing at the same path on host 1. The path is appended without
    // a separator, so this relies on url(1) ending in a slash.
    fake.script(0, QStringLiteral("v1/account"),
                {FakeHttpReply::redirect(QUrl(fake.url(1) + QStringLiteral("v1/account")), 307)});
    const auto client = CloudClient::make(http, fake.url(0), QStringLiteral("secret"));
    ASSERT_TRUE(client);
    std::optional<CloudResult<CloudAccount>> account;
    client->account(8, &http, [&](const CloudResult<CloudAccount>& r) { account = r; });
    ASSERT_TRUE(waitUntil([&] { return account.has_value(); }));
    EXPECT_TRUE(account->ok());
    // Checking the first hop as well shows that the credential was really sent to the configured
    // host and dropped only when the redirect was followed.
    EXPECT_EQ(fake.requests(0, QStringLiteral("v1/account")).value(0).header("authorization"), "Bearer secret");
    const auto moved = fake.requests(1, QStringLiteral("v1/account"));
    ASSERT_EQ(moved.size(), 1);
    EXPECT_TRUE(moved[0].header("authorization").isEmpty());
}

TEST(CloudClient, EncodesAudioAsBase64UnderItsOwnKey)
{
    TestSupport::DecimalCommaLocale comma;
    CloudCorrectRequest request;
    request.duration = 2.5;
    // The length must be given explicitly: the data starts with a zero byte, and without the 4
    // QByteArray would stop there and be empty. The bytes 00 01 fe ff encode to "AAH+/w==", which
    // also pins the standard alphabet with + and / and the padding.
    request.audio = CloudCorrectRequest::Audio(QStringLiteral("wav"), QByteArray("\x00\x01\xfe\xff", 4), QStringLiteral("yue"));
    const QByteArray json = CloudClient::encode(request);
    // Compared as raw text, so the decimal point is pinned even while the comma locale is active;
    // "2,5" would not be valid JSON.
    EXPECT_TRUE(json.contains("\"duration\":2.5")) << json.constData();
    const QJsonObject audio = QJsonDocument::fromJson(json).object().value(QStringLiteral("audio")).toObject();
    EXPECT_EQ(audio.value(QStringLiteral("format")).toString(), QStringLiteral("wav"));
    EXPECT_EQ(audio.value(QStringLiteral("data")).toString(), QStringLiteral("AAH+/w=="));
    EXPECT_EQ(audio.value(QStringLiteral("language")).toString(), QStringLiteral("yue"));
}

// Builds a response by hand so that errorFor() can be tested without any network traffic.
HttpResponse reply(int status, const QByteArray& body)
{
    HttpResponse r;
    r.status = status;
    r.body = body;
    return r;
}

TEST(CloudClient, MapsFailureStatusesToErrors)
{
    const QByteArray usage = FakeCloudService::usageJson(0);
    const auto fullUsage = CloudUsage::fromJson(QJsonDocument::fromJson(usage).object());
    ASSERT_TRUE(fullUsage);
    // For 402 the error code picks between asrQuota and quota, and usage is carried along when it
    // decodes. In the row with a partial usage object the code "asr_quota" is lost too, so the
    // result is a plain quota error. 401 and 403 both map to unauthorized; 500 and 503 keep their
    // status, with an empty message when the body is not JSON.
    const struct {
        int status;
        QByteArray body;
        CloudError expected;
    } cases[] = {
        {402, R"({"error":"asr_quota","usage":)" + usage + "}", CloudError::asrQuota(fullUsage)},
        {402, "", CloudError::quota(std::nullopt)},
        {402, R"({"error":"other","usage":)" + usage + "}", CloudError::quota(fullUsage)},
        // A body that does not decode as a whole counts as none.
        {402, R"({"error":"asr_quota","usage":{"monthUsedSeconds":5}})", CloudError::quota(std::nullopt)},
        {403, R"({"message":"已停用"})", CloudError::unauthorized(QStringLiteral("已停用"))},
        {401, "", CloudError::unauthorized(QString())},
        {500, "<html><body>oops</body></html>", CloudError::server(500, QString())},
        {503, R"({"message":"维护中"})", CloudError::server(503, QStringLiteral("维护中"))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CloudClient::errorFor(reply(c.status, c.body)), c.expected) << c.status << " " << c.body.constData();
}

TEST(CloudClient, ErrorsArriveThroughTheServiceAndBadBodiesAreNotCloudErrors)
{
    HttpClient http;
    FakeCloudService fake;
    fake.script(0, QStringLiteral("v1/correct"),
                {FakeHttpReply::json(R"({"message":"已停用"})", 403),
                 FakeHttpReply::json(R"({"original":"x","translations":{}})")});
    const auto client = CloudClient::make(http, fake.url());
    ASSERT_TRUE(client);
    std::vector<CloudResult<CloudCorrection>> results;
    auto collect = [&](const CloudResult<CloudCorrection>& r) { results.push_back(r); };
    client->correct({}, 4, QStringLiteral("a"), &http, collect);
    // The second call starts only after the first has answered, which ties results[0] to the
    // scripted 403 and results[1] to the incomplete success reply.
    ASSERT_TRUE(waitUntil([&] { return results.size() == 1; }));
    client->correct({}, 4, QStringLiteral("b"), &http, collect);
    ASSERT_TRUE(waitUntil([&] { return results.size() == 2; }));

    EXPECT_EQ(results[0].error, CloudError::unauthorized(QStringLiteral("已停用")));
    // A success reply lacking "changed": the decoder's failure, not a CloudError.
    EXPECT_FALSE(results[1].ok());
    EXPECT_FALSE(results[1].error);
    EXPECT_FALSE(results[1].decodeError.isEmpty());
}

TEST(CloudClient, TimeOutIsANetworkErrorButACancelIsNoError)
{
    // Time-outs follow this clock, so the 4 second limit can be crossed by advancing it instead of
    // really waiting.
    ManualClock clock;
    HttpClient http(clock);
    FakeCloudService fake;
    FakeHttpReply slow = FakeHttpReply::json("{}");
    slow.delayMs = 60'000;
    fake.script(0, QStringLiteral("v1/correct"), {slow});
    const auto client = CloudClient::make(http, fake.url());
    ASSERT_TRUE(client);

    std::optional<CloudResult<CloudCorrection>> timedOut, cancelled;
    client->correct({}, 4, QStringLiteral("a"), &http, [&](const auto& r) { timedOut = r; });
    const auto id = client->correct({}, 4, QStringLiteral("b"), &http, [&](const auto& r) { cancelled = r; });
    // Both requests must have reached the service before the cancel and the clock steps, so that
    // these act on calls already under way.
    ASSERT_TRUE(waitUntil([&] { return fake.requests(0, QStringLiteral("v1/correct")).size() == 2; }));
    client->cancel(id);
    // 3999 ms is one short of the limit: the first call must still be pending here, and the single
    // millisecond added below makes it expire.
    clock.advance(3'999);
    ASSERT_TRUE(waitUntil([&] { return cancelled.has_value(); }));
    EXPECT_FALSE(timedOut);
    clock.advance(1);
    ASSERT_TRUE(waitUntil([&] { return timedOut.has_value(); }));

    EXPECT_EQ(timedOut->error, CloudError::network(QStringLiteral("超时")));
    // A cancelled call still gets its callback, marked by this flag and with no error set.
    EXPECT_TRUE(cancelled->cancelled);
    EXPECT_FALSE(cancelled->error);
}

TEST(CloudClient, DecodesFlatAccountsAndRejectsWrongTypes)
{
    // Every account field may be absent: an empty object decodes to a default account, with no asr
    // usage.
    const auto empty = CloudClient::decodeAccount("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, CloudAccount{});
    EXPECT_FALSE(empty->usage.asr);

    // mid(1) cuts the opening brace off the usage object, so its members continue this one and its
    // closing brace ends it. Usage therefore lies flat beside name and plan. The null month shows
    // that null is accepted.
    const auto full = CloudClient::decodeAccount(R"({"name":"甲","plan":"pro","asrAvailable":true,"month":null,)"
                                                 + FakeCloudService::usageJson(90).mid(1));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->name, QStringLiteral("甲"));
    EXPECT_EQ(full->usage.remainingSeconds, 90);
    ASSERT_TRUE(full->usage.asr);
    EXPECT_EQ(full->usage.asr->remainingSeconds, 600);

    // Absent is fine, but a wrong type or an incomplete asr object rejects the whole account, as
    // does a root that is not an object.
    for (const char* bad : {R"({"name":5})", R"({"remainingSeconds":"90"})", R"({"asr":{"packSeconds":1}})", "[]", "nope"})
        EXPECT_FALSE(CloudClient::decodeAccount(bad)) << bad;

    const auto reply = CloudClient::decodeCorrection(
        FakeCloudService::correctionJson(QStringLiteral("好"), R"("source":"yue","asr":"quota","usage":)" + FakeCloudService::usageJson(0, false)));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->source, QStringLiteral("yue"));
    EXPECT_EQ(reply->asr, QStringLiteral("quota"));
    ASSERT_TRUE(reply->usage);
    EXPECT_TRUE(reply->usage->asrUsedUp());
    // A single translation that is not a string makes the whole correction fail to decode.
    EXPECT_FALSE(CloudClient::decodeCorrection(R"({"original":"x","changed":true,"translations":{"en":1}})"));
}

TEST(CloudClient, FormatsOnlineTime)
{
    TestSupport::DecimalCommaLocale comma;
    // Negative times count as zero. Below an hour, minutes are cut off: 3599 s is 59.98 minutes
    // and shows 59. Below 36000 s, hours get one decimal, so 35999 s rounds to "10.0". From 36000
    // s on, hours are whole and rounded: 37799 s is just under 10.5 and gives 10, while 37800 s is
    // exactly 10.5 and gives 11.
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = {
        {0, "0 分钟"}, {-120, "0 分钟"}, {3599, "59 分钟"}, {3600, "1.0 小时"}, {5400, "1.5 小时"},
        {35999, "10.0 小时"}, {36000, "10 小时"}, {37799, "10 小时"}, {37800, "11 小时"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatOnlineTime(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

} // namespace
