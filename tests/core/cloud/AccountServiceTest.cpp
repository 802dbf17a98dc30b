/*
 * Runs the account service against a fake HTTP service and checks what it sends, what it stores
 * and when it reports a change. A Rig joins the service to an in-memory secret store, a defaults
 * file in a temporary directory and a clock moved by hand; tests script replies, call the service
 * and run the event loop until its callback comes. The fake and the stores outlive a reset of the
 * rig, which is how a restart is played. Refresh token and device id live in the secret store,
 * user and wallet in the defaults, and the tests follow them through sign-in, refresh, sign-out
 * and changes of address.
 */
#include "cloud/AccountService.h"

#include "base/Localized.h"
#include "net/HttpClient.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "support/FakeAccountService.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using TestSupport::waitUntil;

namespace {

Brand brandFor(const QUrl& url)
{
    Brand brand;
    brand.accountURL = url.toString();
    return brand;
}

// The order of the members matters: service is declared after the client, stores and clock it is
// built on, so it is destroyed before them.
struct Rig {
    explicit Rig(bool signIn = true) { reset(signIn); }

    // Replaces the service while the stores keep their contents. The new one is complete before
    // the assignment destroys the old, so both exist for a moment. With signIn it also signs in
    // through the fake and sets changes to 0, so that tests count only what follows; without it
    // changes keeps its value.
    void reset(bool signIn)
    {
        service = std::make_unique<AccountService>(http, secrets, defaults, brandFor(fake.url()), clock);
        service->onChange = [this] { ++changes; };
        if (signIn) {
            EXPECT_EQ(verify(fake.validCode), std::nullopt);
            changes = 0;
        }
    }

    std::optional<AccountError> verify(const QString& code)
    {
        return await<std::optional<AccountError>>(
            [&](auto done) { service->verifyEmail("op@example.org", code, done); });
    }
    std::optional<QString> token()
    {
        return await<std::optional<QString>>([&](auto done) { service->validAccessToken(done); });
    }
    // Turns a callback into a return value: start is handed a callback that stores the reply, and
    // waitUntil runs until it is there. On a timeout the expectation fails and a default T comes
    // back, so the test goes on with an empty value. T is named at each call because it cannot be
    // deduced from a lambda.
    template <typename T>
    T await(const std::function<void(std::function<void(const T&)>)>& start)
    {
        std::optional<T> result;
        start([&](const T& r) { result = r; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }));
        return result.value_or(T{});
    }
    void awaitVoid(const std::function<void(std::function<void()>)>& start)
    {
        bool done = false;
        start([&] { done = true; });
        EXPECT_TRUE(waitUntil([&] { return done; }));
    }

    FakeAccountService fake;
    // Shared by the service, the HTTP client and the defaults, so one advance() moves token expiry
    // and request timeouts together.
    ManualClock clock;
    HttpClient http{clock};
    MemorySecretStore secrets;
    QTemporaryDir dir;
    DefaultsStore defaults{dir.filePath("defaults.json"), nullptr, clock};
    std::unique_ptr<AccountService> service;
    int changes = 0;
};

QByteArray compact(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

TEST(AccountRecords, DecodeStrictlyAndEncodeWithoutEmptyOptionals)
{
    const auto parse = [](const char* text) { return QJsonDocument::fromJson(text).object(); };
    // A null optional counts as absent and an unknown field is skipped, so neither appears when
    // the record is written back.
    auto user = AccountUser::fromJson(parse(R"({"id":"u","email":null,"provider":"email","created":"x","extra":1})"));
    ASSERT_TRUE(user);
    EXPECT_FALSE(user->email);
    EXPECT_EQ(Json::write(user->toJson()), R"({"id":"u","provider":"email","created":"x"})");
    EXPECT_FALSE(AccountUser::fromJson(parse(R"({"id":"u","provider":"email"})")));
    // A wallet needs all three counts as whole numbers: the first lacks paidUnits, the second has
    // 1.5.
    EXPECT_FALSE(AccountWallet::fromJson(parse(R"({"freeUnits":1,"totalUnits":1})")));
    EXPECT_FALSE(AccountWallet::fromJson(parse(R"({"freeUnits":1.5,"paidUnits":0,"totalUnits":1})")));

    const char* room = R"({"id":"r","name":"n","note":"","hostname":"h","key":"k","url":"u",)"
                       R"("startsAt":"2026-03-01T08:00:00Z","expiresAt":"2026-03-02T08:00:00Z"})";
    const QString rooms = QStringLiteral("[%1]").arg(room);
    // The limits are required even when rooms are listed, while an empty room list with limits is
    // accepted.
    EXPECT_FALSE(CloudRoomList::fromJson(parse(("{\"enabled\":true,\"rooms\":" + rooms + "}").toUtf8())));
    auto list = CloudRoomList::fromJson(parse(R"({"enabled":true,"limits":{"maxRooms":3,"maxHours":72},"rooms":[]})"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->rooms.isEmpty());
    // One bad room fails the whole listing rather than dropping it.
    EXPECT_FALSE(CloudRoomList::fromJson(
        parse(R"({"enabled":true,"limits":{"maxRooms":3,"maxHours":72},"rooms":[{"id":"r"}]})")));

    auto tunnel = OfficialTunnel::fromJson(parse(R"({"token":"t"})"));
    ASSERT_TRUE(tunnel);
    // Only the token is required. A missing room list stays unset, which callers can tell apart
    // from an empty one.
    EXPECT_FALSE(tunnel->hostname);
    EXPECT_FALSE(tunnel->rooms);
    EXPECT_FALSE(OfficialTunnel::fromJson(parse(R"({"hostname":"h"})")));
}

TEST(AccountRecords, RoomDatesAcceptZonedIsoFormsOnly)
{
    // The instant that several rows name in different ways: 16:00 at +08:00 is 16 - 8 = 8 o'clock
    // UTC. The row for 30 February has the right form but is no real date, so it must fail too.
    const qint64 eight = QDateTime(QDate(2026, 3, 1), QTime(8, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    struct Case {
        const char* text;
        qint64 expected;   // ms since 1970; 0 = distant past
    };
    const Case cases[] = {
        {"2026-03-01T08:00:00Z", eight},
        {"2026-03-01T08:00:00.000Z", eight},
        {"2026-03-01T08:00:00.250Z", eight + 250},
        {"2026-03-01T16:00:00+08:00", eight},
        {"2026-03-01T08:00:00", 0},          // no zone
        {"2026-03-01", 0},                   // a plain date
        {"2026-02-30T08:00:00Z", 0},
        {"", 0},
        {"next tuesday", 0},
    };
    for (const Case& c : cases) {
        CloudRoom room;
        room.expiresAt = QString::fromUtf8(c.text);
        const QDateTime expires = room.expires();
        // A text that cannot be read gives distantPast(), so such a room counts as expired and not
        // as open without end.
        if (c.expected == 0) {
            EXPECT_EQ(expires, CloudRoom::distantPast()) << c.text;
            EXPECT_TRUE(room.isExpired(eight)) << c.text;
        } else {
            EXPECT_EQ(expires.toMSecsSinceEpoch(), c.expected) << c.text;
        }
    }
    CloudRoom room;
    room.expiresAt = "2026-03-01T08:00:00Z";
    EXPECT_TRUE(room.isExpired(eight));        // at the end itself
    // One millisecond before its end the room is still open; the end itself no longer belongs to
    // it.
    EXPECT_FALSE(room.isExpired(eight - 1));
}

TEST(AccountService, BaseAddressFollowsOverrideBrandAndRegionsAndRefusesPlainRemoteHttp)
{
    Brand brand;
    brand.cloudRegions = {{"a", "A", "https://region-a.example/"}, {"b", "B", "https://region-b.example"}};
    struct Case {
        std::optional<QString> override;
        QString accountURL;
        std::optional<QString> expected;
    };
    // The override comes first, then the brand's account address, then the first region. A blank
    // override is passed over. Blanks around an address and all slashes at its end are removed, so
    // the third row loses three of them. Plain http passes for this machine only, and a refused
    // override gives no address at all: it does not fall back to region a, though that one is
    // valid.
    const Case cases[] = {
        {std::nullopt, "", "https://region-a.example"},
        {"   ", "https://account.example", "https://account.example"},
        {" \thttps://gw.example/base/// ", "https://account.example", "https://gw.example/base"},
        {std::nullopt, "   ", std::nullopt},   // blank account address wins over the regions, then trims away
        {"http://gw.example", "", std::nullopt},   // a token would travel in the clear
        {"http://127.0.0.1:8080/", "", "http://127.0.0.1:8080"},
        {"not a url", "", std::nullopt},
    };
    for (const Case& c : cases) {
        brand.accountURL = c.accountURL;
        // The address is compared as text, so a slash left at the end would fail the row.
        const auto url = AccountService::baseURL(c.override, brand);
        EXPECT_EQ(url ? std::optional<QString>(url->toString()) : std::nullopt, c.expected)
            << c.override.value_or("<none>").toStdString() << " / " << c.accountURL.toStdString();
    }
}

TEST(AccountService, SignsInByEmailCodeAndKeepsTheDeviceId)
{
    Rig rig(false);
    // A language other than the zh-Hans set again below shows that the request carries the current
    // one. The setting is global, and the texts compared later are in simplified characters, so it
    // has to be put back.
    Localized::setLanguage("zh-Hant");
    EXPECT_EQ(rig.await<std::optional<AccountError>>(
                  [&](auto done) { rig.service->startEmail("op@example.org", done); }),
              std::nullopt);
    Localized::setLanguage("zh-Hans");
    EXPECT_EQ(FakeAccountService::bodyOf(*rig.fake.last("POST /v1/auth/email/start")).value("lang"), "zh-Hant");

    const auto wrong = rig.verify("000000");
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->description(), "验证码不对或已过期");
    EXPECT_FALSE(rig.service->isSignedIn());

    int changesSeenSignedIn = 0;
    // Adds 1 only when the service is signed in and the user already stored at the time of the
    // call; a call made too early adds 0. The sum of 1 therefore means that listeners find the
    // sign-in complete.
    rig.service->onChange = [&] { changesSeenSignedIn += rig.service->isSignedIn() && rig.defaults.contains("account.user"); };
    EXPECT_EQ(rig.verify(rig.fake.validCode), std::nullopt);
    EXPECT_EQ(changesSeenSignedIn, 1);
    EXPECT_EQ(rig.service->userID(), "u-1");
    EXPECT_EQ(rig.service->wallet()->totalUnits, 600);
    EXPECT_EQ(rig.secrets.items().value("refreshToken"), rig.fake.refreshToken);
    const QJsonObject verifyBody = FakeAccountService::bodyOf(*rig.fake.last("POST /v1/auth/email/verify"));
    EXPECT_EQ(verifyBody.value("platform"), "mac");
    const QString device = verifyBody.value("deviceId").toString();
    // The length and form of a hyphenated UUID, 32 digits and 4 hyphens, in upper case.
    EXPECT_EQ(device.size(), 36);
    EXPECT_EQ(device, device.toUpper());
    // The access token from the sign-in is still fresh, so it is handed out without asking the
    // service.
    EXPECT_EQ(rig.token(), rig.fake.accessToken);
    EXPECT_EQ(rig.fake.count("POST /v1/auth/refresh"), 0);

    rig.awaitVoid([&](auto done) { rig.service->signOut(done); });
    EXPECT_FALSE(rig.service->isSignedIn());
    EXPECT_TRUE(rig.fake.refreshToken.isEmpty());   // the logout reached the service
    EXPECT_FALSE(rig.defaults.contains("account.user"));
    // Sign-out keeps the device id, so the next sign-in reports the same device and not a new one.
    EXPECT_EQ(rig.secrets.items().value("deviceId"), device);
    EXPECT_EQ(rig.verify(rig.fake.validCode), std::nullopt);
    EXPECT_EQ(FakeAccountService::bodyOf(*rig.fake.last("POST /v1/auth/email/verify")).value("deviceId"), device);
    EXPECT_TRUE(rig.fake.violations.isEmpty()) << rig.fake.violations.join("; ").toStdString();
}

TEST(AccountService, ExpiryLeavesAMinuteOfMarginButAtLeastAMinute)
{
    // The usable time is the lifetime less 60 seconds, but at least 60: 3600 gives 3540, 90 gives
    // 30 and is raised to 60, and 0 and -5 are raised as well. Without the floor a very short
    // lifetime would force a refresh before every call.
    for (auto [expiresIn, usableSeconds] : {std::pair{3600, 3540}, {90, 60}, {0, 60}, {-5, 60}}) {
        Rig rig(false);
        rig.fake.accessExpiresIn = expiresIn;
        ASSERT_EQ(rig.verify(rig.fake.validCode), std::nullopt);
        // Stops one millisecond short of the limit, where the first token must still be given out;
        // the next millisecond must bring the second.
        rig.clock.advance(qint64(usableSeconds) * 1000 - 1);
        EXPECT_EQ(rig.token(), "access-1") << expiresIn;
        rig.clock.advance(1);
        EXPECT_EQ(rig.token(), "access-2") << expiresIn;   // refreshed once the margin is reached
    }
}

TEST(AccountService, ConcurrentCallersShareOneRefresh)
{
    Rig rig;
    // Drops only the access token. The refresh token stays, so the next caller needs a refresh and
    // can have one.
    rig.service->invalidateAccessToken();
    // The delay keeps the refresh open while all five callers join it. The last argument limits
    // the script to one request; a second refresh would get the fake's usual answer and show up in
    // the count.
    rig.fake.script("POST /v1/auth/refresh", [&] {
        FakeHttpReply r = FakeHttpReply::json(compact(rig.fake.sessionJson()));
        r.delayMs = 100;
        return r;
    }(), 1);
    QList<std::optional<QString>> answers;
    for (int i = 0; i < 5; ++i)
        rig.service->validAccessToken([&](const std::optional<QString>& t) { answers.append(t); });
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 5; }));
    EXPECT_EQ(rig.fake.count("POST /v1/auth/refresh"), 1);
    for (const auto& a : answers)
        EXPECT_EQ(a, rig.fake.accessToken);
    // New tokens for the same user are no change of account, so onChange stays silent.
    EXPECT_EQ(rig.changes, 0);
}

TEST(AccountService, RefusedRefreshSignsOutLocallyOnce)
{
    Rig rig;
    rig.service->invalidateAccessToken();
    // The fake now expects another refresh token, so it refuses the one the service holds, as it
    // would after a revocation.
    rig.fake.refreshToken = "revoked-elsewhere";
    EXPECT_EQ(rig.token(), std::nullopt);
    EXPECT_FALSE(rig.service->isSignedIn());
    EXPECT_EQ(rig.changes, 1);
    // A refusal clears the refresh token, user and wallet, but not the device id, which belongs to
    // the machine and not to the sign-in.
    EXPECT_FALSE(rig.secrets.items().contains("refreshToken"));
    EXPECT_TRUE(rig.secrets.items().contains("deviceId"));
    EXPECT_FALSE(rig.defaults.contains("account.user"));
    EXPECT_FALSE(rig.defaults.contains("account.wallet"));
    // Signed out: nothing is sent any more.
    const int sent = rig.fake.server.requests().size();
    EXPECT_EQ(rig.token(), std::nullopt);
    // Signing out again still calls back, but sends nothing and reports no second change.
    rig.awaitVoid([&](auto done) { rig.service->signOut(done); });
    EXPECT_EQ(rig.fake.server.requests().size(), sent);
    EXPECT_EQ(rig.changes, 1);
}

TEST(AccountService, SignOutDuringARefreshHolds)
{
    Rig rig;
    rig.service->invalidateAccessToken();
    // The session in this reply is valid, so a service that adopted it after the sign-out would be
    // signed in again. The delay leaves room for the sign-out in between.
    FakeHttpReply slow = FakeHttpReply::json(compact(rig.fake.sessionJson()));
    slow.delayMs = 300;
    rig.fake.script("POST /v1/auth/refresh", slow, 1);
    // The outer optional tells whether the callback has run, the inner one is its token. A single
    // optional could not tell "not yet" from "no token".
    std::optional<std::optional<QString>> answer;
    rig.service->validAccessToken([&](const std::optional<QString>& t) { answer = t; });
    // The sign-out must come after the request has arrived, or there would be no refresh under way
    // to test.
    ASSERT_TRUE(waitUntil([&] { return rig.fake.count("POST /v1/auth/refresh") == 1; }));
    rig.awaitVoid([&](auto done) { rig.service->signOut(done); });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::nullopt);
    EXPECT_FALSE(rig.service->isSignedIn());
    EXPECT_FALSE(rig.secrets.items().contains("refreshToken"));
    EXPECT_FALSE(rig.defaults.contains("account.user"));
    EXPECT_EQ(rig.token(), std::nullopt);
}

TEST(AccountService, RefreshThatTimesOutKeepsTheSignInAndTriesAgain)
{
    Rig rig;
    rig.service->invalidateAccessToken();
    FakeHttpReply stall = FakeHttpReply::json("{}");
    stall.delayMs = 60'000;
    rig.fake.script("POST /v1/auth/refresh", stall, 1);
    std::optional<std::optional<QString>> answer;
    rig.service->validAccessToken([&](const std::optional<QString>& t) { answer = t; });
    ASSERT_TRUE(waitUntil([&] { return rig.fake.count("POST /v1/auth/refresh") == 1; }));
    // Moved only once the request has reached the fake, so that its timeout is already running.
    // The stalled reply would take a minute of its own.
    rig.clock.advance(AccountService::kRequestTimeoutMs);
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::nullopt);
    // A timeout says nothing about the refresh token, unlike a refusal, so the sign-in stays and
    // the next call sends a second refresh.
    EXPECT_TRUE(rig.service->isSignedIn());
    EXPECT_EQ(rig.token(), rig.fake.accessToken);
    EXPECT_EQ(rig.fake.count("POST /v1/auth/refresh"), 2);
}

TEST(AccountService, TokensThatCouldInjectHeadersAreRefused)
{
    // A line break, a space, letters outside ASCII and an empty token. HTTP header lines end in CR
    // LF, so the first would add a line of its own to every request that carried it.
    for (const char* bad : {"tok\r\nX-Evil: 1", "tok en", "tökén", ""}) {
        Rig rig(false);
        QJsonObject session = rig.fake.sessionJson();
        session.insert("accessToken", QString::fromUtf8(bad));
        rig.fake.script("POST /v1/auth/email/verify", FakeHttpReply::json(compact(session)));
        const auto error = rig.verify(rig.fake.validCode);
        ASSERT_TRUE(error) << bad;
        EXPECT_EQ(error->description(), "服务暂时不可用，请稍后再试");
        EXPECT_FALSE(rig.service->isSignedIn());
        // One bad field drops the whole session: its refresh token is not kept either.
        EXPECT_FALSE(rig.secrets.items().contains("refreshToken"));
    }
}

TEST(AccountService, ChangingTheBaseAddressSignsOutWithoutSendingTokensToTheNewHost)
{
    Rig rig;
    FakeAccountService other;
    // Addresses are compared after blanks and the final slash are removed, so this is no change
    // and must not sign out.
    rig.service->setOverrideBaseURL("  " + rig.fake.url().toString() + "/ ");   // same address
    EXPECT_TRUE(rig.service->isSignedIn());
    rig.service->setOverrideBaseURL(other.url().toString());
    EXPECT_FALSE(rig.service->isSignedIn());
    EXPECT_EQ(rig.changes, 1);
    EXPECT_FALSE(rig.secrets.items().contains("refreshToken"));
    // Either call would carry a token if one were left, so the empty request list of the new host
    // shows that none was.
    rig.awaitVoid([&](auto done) { rig.service->refresh(done); });
    rig.awaitVoid([&](auto done) { rig.service->signOut(done); });
    EXPECT_TRUE(other.server.requests().isEmpty());
}

// The address changes while a sign-in, a token refresh or a room request is
// under way: nothing that answers for the old address is adopted, and no
// token (access or refresh) ever reaches the new host.
TEST(AccountService, AnAddressChangeEndsTheOldAddresssRequestsBeforeTheirTokensAreUsed)
{
    enum class During { signIn, refresh, roomRequest };
    for (const During during : {During::signIn, During::refresh, During::roomRequest}) {
        SCOPED_TRACE(int(during));
        // The sign-in case has to start signed out; the other two need a session to work with.
        Rig rig(during != During::signIn);
        FakeAccountService other;
        bool finished = false;
        if (during == During::signIn) {
            FakeHttpReply slow = FakeHttpReply::json(compact(rig.fake.sessionJson()));
            slow.delayMs = 300;
            rig.fake.script("POST /v1/auth/email/verify", slow);
            // The code and the scripted session are both good, so the error can come only from the
            // change of address below.
            rig.service->verifyEmail("op@example.org", rig.fake.validCode,
                                     [&](const std::optional<AccountError>& e) {
                                         EXPECT_NE(e, std::nullopt);
                                         finished = true;
                                     });
            EXPECT_TRUE(waitUntil([&] { return rig.fake.count("POST /v1/auth/email/verify") == 1; }));
        } else if (during == During::refresh) {
            FakeHttpReply slow = FakeHttpReply::json(compact(rig.fake.sessionJson()));
            slow.delayMs = 300;
            rig.fake.script("POST /v1/auth/refresh", slow);
            // Without this the token from the sign-in would be handed out at once and no refresh
            // would start.
            rig.service->invalidateAccessToken();
            rig.service->validAccessToken([&](const std::optional<QString>& token) {
                EXPECT_EQ(token, std::nullopt);
                finished = true;
            });
            EXPECT_TRUE(waitUntil([&] { return rig.fake.count("POST /v1/auth/refresh") == 1; }));
        } else {
            // The token is at hand; the request would go out on the next turn.
            rig.service->listRooms([&](const AccountService::Result<CloudRoomList>& r) {
                EXPECT_FALSE(r.value);
                finished = true;
            });
        }
        // All three cases meet here with their call unanswered. Each callback must still run, and
        // with a failure; a request dropped in silence would leave its caller waiting for good.
        rig.service->setOverrideBaseURL(other.url().toString());
        EXPECT_TRUE(waitUntil([&] { return finished; }));
        // The old address's connection closes once its request is dropped, or
        // once a late answer to it has been read.
        EXPECT_TRUE(waitUntil([&] { return rig.fake.server.openConnections() == 0; }));
        EXPECT_FALSE(rig.service->isSignedIn());
        // Whatever runs next finds no token for the new host.
        rig.awaitVoid([&](auto done) { rig.service->refresh(done); });
        EXPECT_EQ(rig.token(), std::nullopt);
        // The loop names the request that carried a token, if there is one. The check after it is
        // stricter and wants no request at all.
        for (const FakeHttpRequest& request : other.server.requests()) {
            EXPECT_TRUE(request.header("Authorization").isEmpty()) << request.target.toStdString();
            EXPECT_FALSE(request.body.contains("refreshToken")) << request.target.toStdString();
        }
        EXPECT_TRUE(other.server.requests().isEmpty());
    }
}

// A keychain that cannot be read is no answer: the stored user stays signed
// in, nothing is deleted, no new device id is made; "absent" once it answers
// signs out as before.
TEST(AccountService, AnUnreadableKeychainDecidesNothing)
{
    Rig rig;
    // Copies to compare with later: a store that cannot be read must leave both as they were.
    const auto items = rig.secrets.items();
    const auto user = rig.defaults.value("account.user");
    rig.secrets.setAvailable(false);
    // A restart with the store closed. The failed read ends the restore at once, and the user from
    // the defaults counts as signed in, because nobody has said that the token is gone.
    rig.reset(false);
    EXPECT_FALSE(rig.service->isRestoring());
    EXPECT_TRUE(rig.service->isSignedIn());
    EXPECT_EQ(rig.token(), std::nullopt);   // no refresh token to be had now…
    EXPECT_TRUE(rig.service->isSignedIn());   // …which is not a sign-out
    EXPECT_EQ(rig.fake.count("POST /v1/auth/refresh"), 0);
    std::optional<std::optional<QString>> device;
    rig.service->deviceID([&](const std::optional<QString>& id) { device = id; });
    ASSERT_TRUE(waitUntil([&] { return device.has_value(); }));
    EXPECT_EQ(*device, std::nullopt);
    EXPECT_EQ(rig.secrets.items(), items);
    EXPECT_EQ(rig.defaults.value("account.user"), user);

    // Back: the token is there, a refresh works.
    rig.secrets.setAvailable(true);
    // The same service goes on without a restart, so the earlier failure must not have been kept
    // as "no token".
    EXPECT_EQ(rig.token(), rig.fake.accessToken);

    // Unreadable at start; once it answers, it says there is no token.
    rig.secrets.remove("refreshToken");
    // Closed only after the removal, so the service starts with a stored user and cannot see that
    // the token is gone.
    rig.secrets.setAvailable(false);
    rig.reset(false);
    EXPECT_TRUE(rig.service->isSignedIn());
    rig.secrets.setAvailable(true);   // `changed`: the restore's read is asked again
    EXPECT_TRUE(waitUntil([&] { return !rig.service->isSignedIn(); }));
}

// The texts name the real cause: the https rule for a plain-http gateway on
// another machine, the transport's reason for a failed connection.
TEST(AccountService, FailureTextsSayWhy)
{
    Rig rig(false);
    // An address in the local network is still another machine, so the exception for this one does
    // not cover it.
    rig.service->setOverrideBaseURL(QStringLiteral("http://192.168.1.20:8787"));
    auto error = rig.await<std::optional<AccountError>>(
        [&](auto done) { rig.service->startEmail("op@example.org", done); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description(), "自定义地址必须使用 https（本机测试地址除外）");

    rig.service->setOverrideBaseURL(std::nullopt);
    FakeHttpReply cut = FakeHttpReply::json("{\"ok\":true}");
    // The reply breaks off early, which must come out as a transport failure and not as a faulty
    // answer.
    cut.closeAfter = 2;
    rig.fake.script("POST /v1/auth/email/start", cut);
    error = rig.await<std::optional<AccountError>>([&](auto done) { rig.service->startEmail("op@example.org", done); });
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->description().startsWith("网络不可用：")) << error->description().toStdString();
    // The prefix alone would pass the check above; a longer text means that a reason follows the
    // colon. Without a reason the colon goes too, as the last line checks.
    EXPECT_GT(error->description().size(), QStringLiteral("网络不可用：").size());
    EXPECT_EQ(AccountError::network({}).description(), "网络不可用");
}

TEST(AccountService, RestoresASignedInUserOnlyWithARefreshToken)
{
    Rig rig;
    const QString token = rig.fake.refreshToken;
    // The new service has only the stores to go by, so the 600 units come from the saved wallet.
    rig.reset(false);
    EXPECT_TRUE(rig.service->isSignedIn());
    EXPECT_EQ(rig.service->wallet()->totalUnits, 600);
    EXPECT_EQ(rig.token(), rig.fake.accessToken);   // stale after a start: refreshed
    // A refresh also replaces the refresh token. The service has to store the new one each time,
    // since the old one would be refused at the next refresh.
    EXPECT_NE(rig.fake.refreshToken, token);

    rig.secrets.remove("refreshToken");
    rig.reset(false);
    EXPECT_FALSE(rig.service->isSignedIn());
    EXPECT_FALSE(rig.service->isRestoring());
    EXPECT_TRUE(rig.defaults.contains("account.user"));   // left in place

    // A slow keychain: restoring, neither signed in nor out, until it answers.
    rig.reset(true);
    // Must come before the reset, because the service starts reading the store as it is built. The
    // spy can be attached afterwards: a held read cannot finish before it is there.
    rig.secrets.holdReads(true);
    rig.reset(false);
    QSignalSpy restored(rig.service.get(), &AccountServicePort::restored);
    EXPECT_TRUE(rig.service->isRestoring());
    EXPECT_FALSE(rig.service->isSignedIn());
    rig.secrets.holdReads(false);
    rig.secrets.answerHeldReads();
    // answerHeldReads() delivers within the call, so the state is checked without a wait.
    EXPECT_FALSE(rig.service->isRestoring());
    EXPECT_TRUE(rig.service->isSignedIn());
    EXPECT_EQ(restored.count(), 1);
}

TEST(AccountService, ReloadIgnoresFailuresAndNull)
{
    Rig rig;
    // The fake's wallet now differs from the stored one: 600 shows that a bad reply changed
    // nothing, 7 that a good one was taken.
    rig.fake.wallet.insert("totalUnits", 7);
    rig.fake.wallet.insert("freeUnits", 7);
    // A refusal, a JSON null and an object without usable contents. Even the 401 does not sign out
    // here, unlike a refused refresh.
    for (const FakeHttpReply& reply : {FakeHttpReply::json("{\"error\":\"x\"}", 401), FakeHttpReply::json("null"),
                                       FakeHttpReply::json("{\"user\":{}}")}) {
        rig.fake.script("GET /v1/me", reply, 1);
        rig.awaitVoid([&](auto done) { rig.service->refresh(done); });
        EXPECT_TRUE(rig.service->isSignedIn());
        EXPECT_EQ(rig.service->wallet()->totalUnits, 600);
    }
    rig.awaitVoid([&](auto done) { rig.service->refresh(done); });
    EXPECT_EQ(rig.service->wallet()->totalUnits, 7);
    EXPECT_EQ(rig.defaults.value("account.wallet")->toObject().value("totalUnits"), 7);
    // The new wallet is stored, but this reload does not call onChange.
    EXPECT_EQ(rig.changes, 0);
}

TEST(AccountService, DeleteAccountSignsOutOnlyOnSuccess)
{
    Rig rig;
    // Answers the first attempt only; the second reaches the fake's usual handling and succeeds.
    rig.fake.script("DELETE /v1/me", FakeHttpReply::json("oops", 500), 1);
    auto error = rig.await<std::optional<AccountError>>([&](auto done) { rig.service->deleteAccount(done); });
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, AccountError::server());
    // The sign-in is cleared only once the service has confirmed. Cleared earlier, a failed
    // deletion would lock the user out of an account that still exists.
    EXPECT_TRUE(rig.service->isSignedIn());
    EXPECT_TRUE(rig.defaults.contains("account.user"));
    error = rig.await<std::optional<AccountError>>([&](auto done) { rig.service->deleteAccount(done); });
    EXPECT_EQ(error, std::nullopt);
    EXPECT_FALSE(rig.service->isSignedIn());
    EXPECT_EQ(rig.changes, 1);
}

TEST(AccountService, ErrorRepliesMapToTheirTexts)
{
    struct Case {
        FakeHttpReply reply;
        AccountError::Kind kind;
        QString description;
    };
    // The status decides the kind, 401 and 403 giving unauthorized and the others server. The text
    // comes from a known error code first, then from the service's message, then from a general
    // phrase. So not_found hides "gone", while TOO_MANY_ROOMS in capitals is not known and shows
    // "limit". An error that is not a string spoils the whole body, message included. A 200
    // without a complete room is a failure too.
    const QList<Case> cases = {
        {FakeHttpReply::json(R"({"error":"not_found","message":"gone"})", 403), AccountError::Kind::unauthorized,
         "直播间不存在或已经到期"},
        {FakeHttpReply::json(R"({"error":"too_many_rooms"})", 409), AccountError::Kind::server,
         "直播间数量已达上限，请先删除不用的直播间"},
        {FakeHttpReply::json(R"({"error":"TOO_MANY_ROOMS","message":"limit"})", 409), AccountError::Kind::server,
         "limit"},
        {FakeHttpReply::json("<html>bad gateway</html>", 500), AccountError::Kind::server,
         "服务暂时不可用，请稍后再试"},
        {FakeHttpReply::json(R"({"error":5,"message":"wrong types"})", 400), AccountError::Kind::server,
         "服务暂时不可用，请稍后再试"},
        {FakeHttpReply::json("", 401), AccountError::Kind::unauthorized, "请重新登录"},
        {FakeHttpReply::json("", 200), AccountError::Kind::server, "服务暂时不可用，请稍后再试"},
        {FakeHttpReply::json("null", 200), AccountError::Kind::server, "服务暂时不可用，请稍后再试"},
        {FakeHttpReply::json("[]", 200), AccountError::Kind::server, "服务暂时不可用，请稍后再试"},
        {FakeHttpReply::json(R"({"room":{"id":"r"}})", 200), AccountError::Kind::server,
         "服务暂时不可用，请稍后再试"},
    };
    Rig rig;
    for (const Case& c : cases) {
        rig.fake.script("POST /v1/rooms", c.reply, 1);
        const auto result = rig.await<AccountService::Result<CloudRoom>>([&](auto done) {
            rig.service->createRoom("n", "", QDateTime::currentDateTimeUtc(), 1, 8080, done);
        });
        ASSERT_TRUE(result.error) << c.description.toStdString();
        EXPECT_EQ(result.error->kind, c.kind) << c.description.toStdString();
        EXPECT_EQ(result.error->description(), c.description);
    }
    EXPECT_TRUE(rig.service->isSignedIn());   // a 401 on a room call does not sign out

    // A redirect is not followed: the bearer token and body stay with the service.
    FakeHttpServer elsewhere([](const FakeHttpRequest&) { return FakeHttpReply::json("{}"); });
    // A 307 keeps method and body, so following it would repeat the POST at the other address.
    rig.fake.script("POST /v1/tunnel", FakeHttpReply::redirect(elsewhere.url("/v1/tunnel"), 307), 1);
    const auto redirected = rig.await<AccountService::Result<OfficialTunnel>>(
        [&](auto done) { rig.service->officialTunnel(8080, done); });
    EXPECT_TRUE(redirected.error);
    EXPECT_TRUE(elsewhere.requests().isEmpty());

    FakeHttpReply slow = FakeHttpReply::json("{}");
    slow.delayMs = 60'000;
    rig.fake.script("GET /v1/rooms", slow, 1);
    std::optional<AccountService::Result<CloudRoomList>> listed;
    rig.service->listRooms([&](const auto& r) { listed = r; });
    ASSERT_TRUE(waitUntil([&] { return rig.fake.count("GET /v1/rooms") == 1; }));
    // Reaches the timeout without a real wait. The text names the network and the cause, not a
    // fault of the service.
    rig.clock.advance(AccountService::kRequestTimeoutMs);
    ASSERT_TRUE(waitUntil([&] { return listed.has_value(); }));
    ASSERT_TRUE(listed->error);
    EXPECT_EQ(listed->error->description(), "网络不可用：超时");

    Rig unconfigured(false);
    unconfigured.service->setOverrideBaseURL("http://gw.example");   // refused: the reason is named
    EXPECT_EQ(unconfigured.await<std::optional<AccountError>>(
                  [&](auto done) { unconfigured.service->startEmail("a@b", done); }),
              AccountError::server("自定义地址必须使用 https（本机测试地址除外）"));
    // "gw" has no scheme and gives no address at all, hence notConfigured. The address before it
    // could be read but broke the https rule, which is why it gets a text of its own.
    unconfigured.service->setOverrideBaseURL("gw");
    EXPECT_EQ(unconfigured.await<std::optional<AccountError>>(
                  [&](auto done) { unconfigured.service->startEmail("a@b", done); }),
              AccountError::notConfigured());
}

TEST(AccountService, RoomsAndTunnelAgainstTheService)
{
    Rig rig;
    // A German default locale and a start in another zone with 750 ms: the request must still
    // carry plain UTC. 16:00 in Shanghai is 08:00Z, and the fraction is cut off, not rounded up.
    // The default locale holds for the whole process, so it is set back right after the call.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDateTime start(QDate(2026, 3, 1), QTime(16, 0, 0, 750), QTimeZone("Asia/Shanghai"));
    auto created = rig.await<AccountService::Result<CloudRoom>>(
        [&](auto done) { rig.service->createRoom("Vortrag", "", start, 3, 8080, done); });
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(created.value);
    const QJsonObject createBody = FakeAccountService::bodyOf(*rig.fake.last("POST /v1/rooms"));
    EXPECT_EQ(createBody.value("startsAt"), "2026-03-01T08:00:00Z");
    EXPECT_EQ(createBody.value("hours"), 3);
    EXPECT_EQ(createBody.value("port"), 8080);
    EXPECT_EQ(created.value->proofKey, "proof-room-1");

    // An id that is not a plain name stays one path segment.
    QJsonObject odd = rig.fake.rooms.first();
    // Unencoded, the slash would add a path segment, the question mark start a query and the hash
    // a fragment. Encoded they become %2F, %3F and %23.
    odd.insert("id", "a/b?x=1#/key");
    rig.fake.rooms.append(odd);
    const QString oddID = odd.value("id").toString();

    auto updated = rig.await<AccountService::Result<CloudRoom>>([&](auto done) {
        rig.service->updateRoom(oddID, "Neu", "note", start.addSecs(3600), 5, done);
    });
    ASSERT_TRUE(updated.value) << (updated.error ? updated.error->description().toStdString() : "");
    EXPECT_EQ(updated.value->name, "Neu");
    EXPECT_EQ(rig.fake.last("PATCH /v1/rooms/")->target, "/v1/rooms/a%2Fb%3Fx%3D1%23%2Fkey");
    // Encoding does not help here, since dots stay as they are: /v1/rooms/.. would resolve to
    // /v1/, and an empty id would address the collection itself. Such ids are refused before
    // anything is sent, with the text for a missing room.
    for (const char* id : {"..", ".", ""}) {
        const int sent = rig.fake.server.requests().size();
        const auto refused = rig.await<std::optional<AccountError>>(
            [&](auto done) { rig.service->deleteRoom(QString::fromUtf8(id), done); });
        ASSERT_TRUE(refused) << id;
        EXPECT_EQ(refused->description(), "直播间不存在或已经到期");
        EXPECT_EQ(rig.fake.server.requests().size(), sent) << id;
    }

    auto rekeyed = rig.await<AccountService::Result<CloudRoom>>(
        [&](auto done) { rig.service->regenerateRoomKey(created.value->id, done); });
    ASSERT_TRUE(rekeyed.value);
    EXPECT_NE(rekeyed.value->key, created.value->key);
    // The call has no fields to send, yet its body is an empty JSON object and not empty.
    EXPECT_EQ(rig.fake.last("POST /v1/rooms/")->body, "{}");

    auto tunnel = rig.await<AccountService::Result<OfficialTunnel>>(
        [&](auto done) { rig.service->officialTunnel(8080, done); });
    ASSERT_TRUE(tunnel.value);
    EXPECT_EQ(tunnel.value->token, "tunnel-token-for-8080");
    ASSERT_TRUE(tunnel.value->rooms);
    // The room created above and the one appended by hand.
    EXPECT_EQ(tunnel.value->rooms->size(), 2);
    EXPECT_EQ(FakeAccountService::bodyOf(*rig.fake.last("POST /v1/tunnel")).value("rooms"), true);

    EXPECT_EQ(rig.await<std::optional<AccountError>>(
                  [&](auto done) { rig.service->deleteRoom(oddID, done); }),
              std::nullopt);
    auto list = rig.await<AccountService::Result<CloudRoomList>>([&](auto done) { rig.service->listRooms(done); });
    ASSERT_TRUE(list.value);
    ASSERT_EQ(list.value->rooms.size(), 1);
    // Only the created room is left, and the listing shows the key it was given last.
    EXPECT_EQ(list.value->rooms.first().key, rekeyed.value->key);

    const auto missing = rig.await<std::optional<AccountError>>(
        [&](auto done) { rig.service->deleteRoom("nope", done); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->description(), "直播间不存在或已经到期");
    // An empty 200 is not taken as a deletion: the service has to answer with JSON.
    rig.fake.script("DELETE /v1/rooms/", FakeHttpReply::json(""), 1);
    EXPECT_EQ(rig.await<std::optional<AccountError>>(
                  [&](auto done) { rig.service->deleteRoom(created.value->id, done); }),
              AccountError::server());
    EXPECT_TRUE(rig.fake.violations.isEmpty()) << rig.fake.violations.join("; ").toStdString();
}

// A brand without an account address: the custom gateway is the only way to
// an account. The address the settings hold at start is the one the stored
// sign-in belongs to; handed over again while the keychain is still being
// read it changes nothing, while another one signs the restore out.
TEST(AccountService, TheGatewayGivenAtStartKeepsTheRestoreAndAnotherOneEndsIt)
{
    Rig rig(false);
    const QString gateway = rig.fake.url().toString();
    // Replaces the rig's service with one that has an empty brand and the gateway as its override.
    // The stores stay, so each start finds what the last one left. onChange is not set on these
    // services; the restored signal is watched instead.
    const auto start = [&] {
        rig.service =
            std::make_unique<AccountService>(rig.http, rig.secrets, rig.defaults, Brand(), rig.clock, gateway);
    };
    start();
    ASSERT_EQ(rig.verify(rig.fake.validCode), std::nullopt);
    const auto items = rig.secrets.items();

    // Held only from here on, because the sign-in above needs the store for its device id.
    rig.secrets.holdReads(true);
    start();
    QSignalSpy restored(rig.service.get(), &AccountServicePort::restored);
    rig.service->setOverrideBaseURL(" " + gateway + "/");   // as the controller hands it over at launch
    EXPECT_TRUE(rig.service->isRestoring());
    // Only now does the store answer, so the restore ends under the same address written in
    // another way.
    rig.secrets.answerHeldReads();
    EXPECT_TRUE(rig.service->isSignedIn());
    EXPECT_EQ(restored.count(), 1);
    EXPECT_EQ(rig.secrets.items(), items);

    FakeAccountService other;
    // Reads are still held, so this start too is caught in the middle of its restore, with the
    // sign-in still stored.
    start();
    QSignalSpy restoredAgain(rig.service.get(), &AccountServicePort::restored);
    rig.service->setOverrideBaseURL(other.url().toString());
    EXPECT_FALSE(rig.service->isRestoring());
    // The change ends the restore at once, signal included, without waiting for the store. The
    // held answer that follows must then change nothing: no sign-in and no second signal.
    EXPECT_EQ(restoredAgain.count(), 1);
    rig.secrets.answerHeldReads();
    EXPECT_FALSE(rig.service->isSignedIn());
    EXPECT_EQ(restoredAgain.count(), 1);
    EXPECT_FALSE(rig.secrets.items().contains("refreshToken"));   // never sent to the new address
    EXPECT_TRUE(rig.secrets.items().contains("deviceId"));
    EXPECT_FALSE(rig.defaults.contains("account.user"));
    // Lets reads through again, so that the refresh below would find a token if one were left.
    rig.secrets.holdReads(false);
    rig.awaitVoid([&](auto done) { rig.service->refresh(done); });
    EXPECT_TRUE(other.server.requests().isEmpty());
}

TEST(AccountService, SignedOutCallsFailWithoutSending)
{
    Rig rig(false);
    // A call that needs a sign-in fails on its own side, with the same error that a bare 401
    // gives.
    const auto error = rig.await<AccountService::Result<OfficialTunnel>>(
        [&](auto done) { rig.service->officialTunnel(8080, done); }).error;
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description(), "请重新登录");
    EXPECT_EQ(rig.await<std::optional<AccountError>>([&](auto done) { rig.service->deleteAccount(done); }),
              AccountError::unauthorized());
    EXPECT_TRUE(rig.fake.server.requests().isEmpty());
}

TEST(AccountService, FailedKeychainWritesAreReported)
{
    Rig rig;
    QSignalSpy failures(rig.service.get(), &AccountService::secretStoreFailed);
    // Closed before the address changes, because the sign-out caused by that change is what has to
    // write to the store.
    rig.secrets.setAvailable(false);
    FakeAccountService other;
    rig.service->setOverrideBaseURL(other.url().toString());   // signs out: the token's removal fails
    // At least one, since the number of writes tried is not part of the rule.
    EXPECT_GE(failures.count(), 1);

    // A sign-in waits for a readable keychain (its device id is kept there).
    rig.reset(false);
    const auto items = rig.secrets.items();
    // The code is right, so the error can come only from the store. It is asked before the request
    // goes out, so no session is opened whose tokens could not be kept.
    const auto error = rig.verify(rig.fake.validCode);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description(), "密钥环暂时无法使用，解锁后再登录");
    EXPECT_EQ(rig.fake.count("POST /v1/auth/email/verify"), 1);   // the first sign-in only
    EXPECT_EQ(rig.secrets.items(), items);
}
