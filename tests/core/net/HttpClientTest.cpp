/*
 * Drives HttpClient against small local servers and checks the one answer each request ends in: a
 * reply, or a named failure. Most tests send through Exchange, which stores the response and
 * counts callbacks while waitUntil holds the test until it arrives. The cases go from plain
 * exchanges through address and redirect rules to body limits, broken peers, time-outs and
 * abandoned requests. Time-outs run on a hand-driven clock, so long limits pass without real
 * waiting. Callbacks write into locals of the test, which must outlive the request.
 */
#include "net/HttpClient.h"

#include "support/FakeHttpServer.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

using TestSupport::waitUntil;

namespace {

// Sends one request and waits for its answer.
struct Exchange {
    explicit Exchange(HttpClient& c) : client(c) {}
    HttpClient& client;
    // Empty until the callback has run, which tells "no answer yet" from an answer that is itself
    // a failure.
    std::optional<HttpResponse> response;
    int calls = 0;
    HttpClient::Id id = 0;

    // The callback captures this object, so an Exchange must stay alive and in place until its
    // answer has come.
    Exchange& send(HttpRequest request, QObject* context = nullptr)
    {
        // A request is dropped when its context dies, so the default context is static and
        // outlasts every exchange.
        static QObject anchor;
        id = client.send(std::move(request), context ? context : &anchor, [this](const HttpResponse& r) {
            response = r;
            ++calls;
        });
        return *this;
    }
    HttpResponse wait(int ms = 5000)
    {
        // On a time-out this records a failure and returns a default response instead of reading
        // an empty optional, so the calling test goes on.
        EXPECT_TRUE(waitUntil([&] { return response.has_value(); }, ms));
        return response.value_or(HttpResponse{});
    }
};

HttpRequest get(const QUrl& url)
{
    HttpRequest r;
    r.url = url;
    return r;
}

} // namespace

TEST(HttpClient, RepliesOfAnyStatusArriveOnceAndAfterSendReturns)
{
    FakeHttpServer server([](const FakeHttpRequest& request) {
        if (request.path == QLatin1String("/missing"))
            return FakeHttpReply::json(R"({"error":"not_found"})", 404);
        return FakeHttpReply::json(R"({"ok":true})");
    });
    HttpClient client;
    for (const auto& [path, status, body] : {std::tuple{"/ok", 200, R"({"ok":true})"},
                                             std::tuple{"/missing", 404, R"({"error":"not_found"})"}}) {
        Exchange x(client);
        x.send(get(server.url(QString::fromLatin1(path))));
        EXPECT_EQ(x.calls, 0) << "never answered from inside send()";
        const HttpResponse r = x.wait();
        // ok() means that a reply arrived, whatever its status, so a 404 passes here too.
        EXPECT_TRUE(r.ok()) << path;
        EXPECT_EQ(r.status, status);
        EXPECT_EQ(r.body, QByteArray(body));
        EXPECT_EQ(r.header("content-type"), QByteArray("application/json"));
        // A second answer would come before the answer to a later request.
        Exchange later(client);
        later.send(get(server.url(QStringLiteral("/ok"))));
        later.wait();
        EXPECT_EQ(x.calls, 1);
    }
    // Finished exchanges must leave the client's count; a request that was answered but kept would
    // show here.
    EXPECT_EQ(client.inFlight(), 0);
}

TEST(HttpClient, SendsMethodHeadersBodyAndBearerToken)
{
    FakeHttpServer server([](const FakeHttpRequest&) { return FakeHttpReply::json("{}"); });
    HttpClient client;
    HttpRequest r = get(server.url("/v1/rooms"));
    r.method = "PATCH";
    r.headers = {{"Content-Type", "application/json"}, {"Idempotency-Key", "k-1"}};
    r.body = R"({"name":"A"})";
    // The servers here speak plain http, yet the token is sent because they are on loopback.
    r.bearerToken = "tok-123";
    Exchange x(client);
    EXPECT_EQ(x.send(r).wait().status, 200);
    ASSERT_EQ(server.requests().size(), 1);
    const FakeHttpRequest& seen = server.requests().first();
    EXPECT_EQ(seen.method, QByteArray("PATCH"));
    EXPECT_EQ(seen.path, QStringLiteral("/v1/rooms"));
    EXPECT_EQ(seen.header("authorization"), QByteArray("Bearer tok-123"));
    EXPECT_EQ(seen.header("idempotency-key"), QByteArray("k-1"));
    EXPECT_EQ(seen.body, QByteArray(R"({"name":"A"})"));

    // An empty body is still sent when asked (e.g. "{}" bodies are explicit, but POST with nothing too).
    HttpRequest empty = get(server.url("/v1/auth/logout"));
    empty.method = "POST";
    // Without body bytes, the flag is what asks for a body. The server then sees Content-Length:
    // 0.
    empty.sendBody = true;
    Exchange y(client);
    EXPECT_EQ(y.send(empty).wait().status, 200);
    EXPECT_EQ(server.requests().last().method, QByteArray("POST"));
    EXPECT_EQ(server.requests().last().header("content-length"), QByteArray("0"));
}

TEST(HttpClient, AddressRules)
{
    struct Case { const char* url; bool secureOrLoopback; };
    // The host is judged as a whole: any 127.x.x.x address, localhost in any case and ::1 count as
    // loopback, but 127.0.0.1.example.com does not. Loopback helps only http, so ftp is refused
    // there, and https without a host fails as well.
    for (const Case& c : {Case{"https://api.example.com/v1", true}, Case{"http://127.0.0.1:8080/", true},
                          Case{"http://127.8.9.10/", true}, Case{"http://localhost:1/", true},
                          Case{"http://LOCALHOST/", true}, Case{"http://[::1]:9/", true},
                          Case{"http://10.0.0.1/", false}, Case{"http://api.example.com/", false},
                          Case{"http://127.0.0.1.example.com/", false}, Case{"ftp://127.0.0.1/", false},
                          Case{"https:///path", false}, Case{"file:///etc/passwd", false}})
        EXPECT_EQ(HttpClient::isSecureOrLoopback(QUrl(QString::fromLatin1(c.url))), c.secureOrLoopback) << c.url;

    struct Origin { const char* a; const char* b; bool same; };
    // Origin is scheme, host and port. Host case is ignored and a left-out port takes the scheme's
    // default, so https on 443 equals https with no port, while 81 and 82 differ.
    for (const Origin& o : {Origin{"https://a.example/x", "https://A.example:443/y", true},
                            Origin{"https://a.example/", "http://a.example/", false},
                            Origin{"https://a.example/", "https://b.example/", false},
                            Origin{"http://127.0.0.1:80/", "http://127.0.0.1/", true},
                            Origin{"http://127.0.0.1:81/", "http://127.0.0.1:82/", false}})
        EXPECT_EQ(HttpClient::sameOrigin(QUrl(QString::fromLatin1(o.a)), QUrl(QString::fromLatin1(o.b))), o.same)
            << o.a << " " << o.b;
}

TEST(HttpClient, RefusesTokensForPlainHttpAndNonHttpAddressesWithoutSending)
{
    HttpClient client;
    // Names under .invalid never resolve, so an attempt to connect would end as a network failure.
    // Getting unsafeAddress shows that the address was judged first.
    HttpRequest r = get(QUrl("http://tokens.invalid/v1/me"));
    r.bearerToken = "secret";
    Exchange x(client);
    EXPECT_EQ(x.send(r).wait().failure, HttpFailure::unsafeAddress);

    Exchange y(client);
    EXPECT_EQ(y.send(get(QUrl("file:///etc/hostname"))).wait().failure, HttpFailure::notHttp);
}

TEST(HttpClient, RedirectsKeepTheTokenOnlyWithinItsOrigin)
{
    // Both servers share the loopback host but listen on different ports, which is enough to make
    // them different origins.
    FakeHttpServer other([](const FakeHttpRequest&) { return FakeHttpReply::json(R"("elsewhere")"); });
    FakeHttpServer server([&](const FakeHttpRequest& request) {
        if (request.path == QLatin1String("/away"))
            return FakeHttpReply::redirect(other.url("/file"));
        if (request.path == QLatin1String("/here"))
            return FakeHttpReply::redirect(QUrl("/final"), 307);
        if (request.path == QLatin1String("/post"))
            return FakeHttpReply::redirect(QUrl("/final"), 303);
        return FakeHttpReply::json(R"("final")");
    });
    HttpClient client;

    HttpRequest away = get(server.url("/away"));
    away.bearerToken = "tok";
    Exchange a(client);
    const HttpResponse ra = a.send(away).wait();
    EXPECT_EQ(ra.body, QByteArray(R"("elsewhere")"));
    // finalUrl names the address that gave the answer, not the one first asked for.
    EXPECT_EQ(ra.finalUrl, other.url("/file"));
    ASSERT_EQ(other.requests().size(), 1);
    EXPECT_TRUE(other.requests().first().header("authorization").isEmpty()) << "token must not follow to another origin";

    HttpRequest here = get(server.url("/here"));
    here.bearerToken = "tok";
    Exchange h(client);
    EXPECT_EQ(h.send(here).wait().body, QByteArray(R"("final")"));
    EXPECT_EQ(server.requests().last().header("authorization"), QByteArray("Bearer tok"));

    HttpRequest post = get(server.url("/post"));
    post.method = "POST";
    post.headers = {{"Content-Type", "application/json"}};
    post.body = "{}";
    Exchange p(client);
    EXPECT_EQ(p.send(post).wait().status, 200);
    EXPECT_EQ(server.requests().last().method, QByteArray("GET"));
    EXPECT_TRUE(server.requests().last().body.isEmpty());

    // Each reply points to another redirect, so only the client's own limit can end this exchange.
    FakeHttpServer loop([&](const FakeHttpRequest&) { return FakeHttpReply::redirect(QUrl("/again")); });
    Exchange l(client);
    EXPECT_EQ(l.send(get(loop.url("/"))).wait().failure, HttpFailure::network);
}

// Once a request has been https, no later hop is plain http, even when a
// plain hop to loopback comes in between. TLS peers on loopback play the
// https hosts; the plain host elsewhere is never reached.
TEST(HttpClient, AfterAnHttpsHopEveryLaterHopIsHttps)
{
    // The TLS servers use a test certificate, which must be trusted before the first https request
    // or the handshakes fail.
    FakeHttpServer::trustTestCertificate();
    const QUrl elsewhere(QStringLiteral("http://elsewhere.invalid/file"));
    // Handlers hold references to the servers they redirect to. Those are declared earlier, so
    // they are destroyed later than the servers that point to them.
    FakeHttpServer plain([&](const FakeHttpRequest& request) {
        if (request.path == QLatin1String("/to-elsewhere"))
            return FakeHttpReply::redirect(elsewhere);
        return FakeHttpReply::json(R"("plain")");
    });
    FakeHttpServer secureEnd([](const FakeHttpRequest&) { return FakeHttpReply::json(R"("secure")"); },
                             FakeHttpServer::Transport::tls);
    FakeHttpServer secure(
        [&](const FakeHttpRequest& request) {
            if (request.path == QLatin1String("/to-secure"))
                return FakeHttpReply::redirect(secureEnd.url("/end"));
            if (request.path == QLatin1String("/to-plain"))
                return FakeHttpReply::redirect(plain.url("/to-elsewhere"));
            if (request.path == QLatin1String("/to-plain-end"))
                return FakeHttpReply::redirect(plain.url("/end"));
            return FakeHttpReply::json(R"("secure")");
        },
        FakeHttpServer::Transport::tls);
    FakeHttpServer start([&](const FakeHttpRequest&) { return FakeHttpReply::redirect(secure.url("/to-plain")); });

    struct Case {
        const char* what;
        QUrl url;
        HttpFailure failure;
    };
    // Plain loopback is accepted as a first address, as the last case shows, but not once https
    // has been used. That case also proves the rule remembers the whole chain: its https hop is
    // neither the first nor the last.
    const Case cases[] = {
        {"https → https", secure.url("/to-secure"), HttpFailure::none},
        {"https → loopback http → http elsewhere", secure.url("/to-plain"), HttpFailure::unsafeAddress},
        {"https → loopback http", secure.url("/to-plain-end"), HttpFailure::unsafeAddress},
        {"loopback http → https → loopback http → http elsewhere", start.url("/"), HttpFailure::unsafeAddress},
    };
    HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exchange e(client);
        const HttpResponse r = e.send(get(c.url)).wait(20'000);
        EXPECT_EQ(r.failure, c.failure) << r.failureText().toStdString();
        // Checked apart from the failure kind, so that no answer may claim to come from the
        // forbidden host.
        EXPECT_NE(r.finalUrl, elsewhere);
        if (c.failure == HttpFailure::none) {
            EXPECT_EQ(r.body, QByteArray(R"("secure")"));
            EXPECT_EQ(r.finalUrl, secureEnd.url("/end"));
        }
    }
    EXPECT_GE(secure.requests().size(), 3); // the TLS peer was reached
}

TEST(HttpClient, BoundsTheBodyAndStreamsLargeOnesToAFile)
{
    FakeHttpServer server([](const FakeHttpRequest& request) {
        FakeHttpReply reply;
        reply.generatedBytes = request.path == QLatin1String("/big") ? 5'000'000 : 2'000;
        return reply;
    });
    HttpClient client;
    HttpRequest bounded = get(server.url("/small"));
    // The body has 2,000 bytes, so it passes this limit by exactly one.
    bounded.maxBodyBytes = 1'999;
    Exchange a(client);
    EXPECT_EQ(a.send(bounded).wait().failure, HttpFailure::tooLarge);

    QTemporaryDir dir;
    const QString path = dir.filePath("pack.bin");
    HttpRequest big = get(server.url("/big"));
    big.saveTo = path;
    // A negative limit means no limit.
    big.maxBodyBytes = -1;
    qint64 lastProgress = 0;
    bool monotonic = true;
    std::optional<HttpResponse> response;
    QObject context;
    client.send(big, &context, [&](const HttpResponse& r) { response = r; },
                [&](qint64 received, qint64 total) {
                    // Progress must rise with every call, so repeated or zero reports fail. The
                    // total must be known from the first report on.
                    monotonic = monotonic && received > lastProgress && total == 5'000'000;
                    lastProgress = received;
                });
    ASSERT_TRUE(waitUntil([&] { return response.has_value(); }, 20'000));
    EXPECT_TRUE(response->isSuccess());
    // A body saved to a file is not kept in memory as well; bodyBytes still tells its size.
    EXPECT_TRUE(response->body.isEmpty());
    EXPECT_EQ(response->bodyBytes, 5'000'000);
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(lastProgress, 5'000'000);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.size(), 5'000'000);
    file.seek(4'999'999);
    // The size alone would not reveal shifted or missing pieces, so the last byte is compared with
    // the pattern for its offset.
    EXPECT_EQ(file.read(1).at(0), FakeHttpServer::patternByte(4'999'999));

    // A bounded download that overflows leaves no file behind.
    big.maxBodyBytes = 1'000'000;
    // The path still holds the finished file of the first download, so its absence afterwards
    // shows that the failed one cleared it away.
    Exchange b(client);
    EXPECT_EQ(b.send(big).wait(20'000).failure, HttpFailure::tooLarge);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(HttpClient, AFileBoundBodyIsHeldInMemoryOnlyInBoundedPieces)
{
    // The peer on its own thread sends as fast as it can, faster than the
    // main thread writes the file.
    QThread peerThread;
    // Moving an object to another thread requires that it has no parent, hence the bare pointer
    // and the explicit delete at the end.
    auto* server = new FakeHttpServer([](const FakeHttpRequest&) {
        FakeHttpReply reply;
        reply.generatedBytes = 40'000'000;
        return reply;
    });
    server->moveToThread(&peerThread);
    peerThread.start();
    const QUrl url = server->url("/big");

    QTemporaryDir dir;
    HttpClient client;
    HttpRequest big = get(url);
    big.saveTo = dir.filePath("pack.bin");
    big.maxBodyBytes = -1;
    qint64 last = 0, largestStep = 0;
    std::optional<HttpResponse> response;
    QObject context;
    client.send(big, &context, [&](const HttpResponse& r) { response = r; },
                [&](qint64 received, qint64) {
                    // The growth between two reports stands for what had gathered in memory since
                    // the last write. The largest such step is therefore the measure of buffering.
                    largestStep = std::max(largestStep, received - last);
                    last = received;
                    // The sleep blocks the thread that empties the socket, giving the peer time to
                    // pile data up if nothing holds it back.
                    QThread::msleep(2);  // a slow disk
                });
    EXPECT_TRUE(waitUntil([&] { return response.has_value(); }, 60'000));
    EXPECT_TRUE(response && response->isSuccess());
    EXPECT_EQ(last, 40'000'000);
    // The transport may overshoot the bound by one socket read; unbounded,
    // tens of megabytes pile up here.
    EXPECT_LE(largestStep, 4 * HttpClient::saveChunkBytes);

    // The server must be destroyed on the thread it lives in, while that thread's event loop still
    // runs. After quit() the blocking call would wait forever.
    QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    peerThread.quit();
    peerThread.wait();
}

TEST(HttpClient, EarlyCloseAndGarbageAreFailuresNotReplies)
{
    QTemporaryDir dir;
    FakeHttpServer server([](const FakeHttpRequest& request) {
        FakeHttpReply reply;
        if (request.path == QLatin1String("/garbage")) {
            // These bytes hold no HTTP status line, so there is no status to report.
            reply.raw = "hello there\r\n\r\n";
        } else {
            // The reply promises 100,000 bytes but the connection closes after 10,000, so the
            // client can tell that the body is cut short.
            reply.generatedBytes = 100'000;
            reply.closeAfter = 10'000;
        }
        return reply;
    });
    HttpClient client;
    HttpRequest cut = get(server.url("/cut"));
    cut.saveTo = dir.filePath("cut.bin");
    Exchange a(client);
    const HttpResponse broken = a.send(cut).wait();
    EXPECT_EQ(broken.failure, HttpFailure::network);
    EXPECT_EQ(broken.networkError, int(QNetworkReply::RemoteHostClosedError));
    // The 10,000 bytes that did arrive must not stay behind as a file that looks complete.
    EXPECT_FALSE(QFile::exists(cut.saveTo));

    // A refused connection carries the transport's own code.
    quint16 closedPort = 0;
    {
        // A server that has just gone supplies a port where nothing listens any more, so
        // connecting is refused.
        FakeHttpServer gone([](const FakeHttpRequest&) { return FakeHttpReply{}; });
        closedPort = gone.port();
    }
    Exchange refused(client);
    const HttpResponse noPeer = refused.send(get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort)))).wait();
    EXPECT_EQ(noPeer.failure, HttpFailure::network);
    EXPECT_EQ(noPeer.networkError, int(QNetworkReply::ConnectionRefusedError));

    Exchange b(client);
    const HttpResponse garbage = b.send(get(server.url("/garbage"))).wait();
    EXPECT_FALSE(garbage.ok());
    EXPECT_EQ(garbage.status, 0);
}

TEST(HttpClient, TimeOutsOnTheInjectedClockAreNotCancels)
{
    // This clock moves only when advanced, so the client's limits do not run down while the test
    // waits for real network traffic.
    ManualClock clock;
    FakeHttpServer server([](const FakeHttpRequest& request) {
        FakeHttpReply reply;
        if (request.path == QLatin1String("/slow")) {
            reply.delayMs = 60'000;
        } else {
            reply.generatedBytes = 200'000;
            reply.stallAfter = 50'000;
        }
        return reply;
    });
    HttpClient client(clock);

    HttpRequest slow = get(server.url("/slow"));
    slow.timeoutMs = 15'000;
    Exchange a(client);
    a.send(slow);
    // The request must have reached the server before time moves, so that the time-out hits an
    // exchange in progress. 14,999 ms leave it pending and one more makes the 15,000.
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));
    clock.advance(14'999);
    EXPECT_FALSE(a.response.has_value());
    clock.advance(1);
    // There is no waiting here: the answer has to be delivered from within advance().
    ASSERT_TRUE(a.response.has_value());
    EXPECT_EQ(a.response->failure, HttpFailure::timedOut);

    // Idle: bytes that keep coming hold the idle timer off; a stall ends the exchange.
    HttpRequest stall = get(server.url("/stall"));
    // Zero switches the overall limit off, which leaves the idle limit as the one that can end
    // this request.
    stall.timeoutMs = 0;
    stall.idleTimeoutMs = 30'000;
    qint64 received = 0;
    std::optional<HttpResponse> response;
    QObject context;
    client.send(stall, &context, [&](const HttpResponse& r) { response = r; },
                [&](qint64 n, qint64) { received = n; });
    // All bytes before the stall must be in first, since a late arrival would push the idle
    // deadline back and upset the exact 29,999 + 1 count.
    ASSERT_TRUE(waitUntil([&] { return received == 50'000; }));
    clock.advance(29'999);
    EXPECT_FALSE(response.has_value());
    clock.advance(1);
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->failure, HttpFailure::timedOut);

    Exchange c(client);
    c.send(get(server.url("/slow")));
    // This counts requests over the whole test: the slow one, the stalled one and now this.
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 3; }));
    client.cancel(c.id);
    // cancel() answers before it returns, with a failure kind different from a time-out.
    ASSERT_TRUE(c.response.has_value());
    EXPECT_EQ(c.response->failure, HttpFailure::cancelled);
    // Moving the clock on must not let a leftover timer answer the cancelled request a second
    // time.
    clock.advance(60'000);
    EXPECT_EQ(c.calls, 1);
}

TEST(HttpClient, AGoneContextAbandonsTheRequestSilently)
{
    FakeHttpServer server([](const FakeHttpRequest&) {
        FakeHttpReply reply;
        reply.delayMs = 30'000;
        return reply;
    });
    HttpClient client;
    int calls = 0;
    {
        QObject context;
        client.send(get(server.url("/")), &context, [&](const HttpResponse&) { ++calls; });
        // The request has to be under way before the scope ends, otherwise no open connection
        // would be there to drop.
        ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 1; }));
    }
    // The client forgets the request as soon as the context dies. The server sees the closed
    // connection only after events have run, so that check has to wait.
    EXPECT_EQ(client.inFlight(), 0);
    EXPECT_TRUE(waitUntil([&] { return server.openConnections() == 0; }));
    // Checked last, after the wait has processed events, so a queued late callback would have been
    // counted.
    EXPECT_EQ(calls, 0);
}
