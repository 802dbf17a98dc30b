/*
 * Passes request heads written as text to the router and checks the reply it returns, with no
 * socket involved. A reply either holds the bytes to send or asks for a stream to be opened, and
 * it names the viewer for the caller to register or keep alive. Each test works on its own state;
 * the last one checks the bytes a stream begins with.
 */
#include "audience/AudienceRoutes.h"

#include <gtest/gtest.h>

namespace {

RequestHead head(const QByteArray& bytes) { return RequestHead::parse(bytes); }

// Has no access key and a page lookup that finds nothing; a test that needs more changes its own
// copy.
AudienceRoutes::State state()
{
    AudienceRoutes::State s;
    s.latest = "{\"n\":1}";
    s.brandJSON = "{}";
    s.brandName = "Tavrino";
    s.pages = [](const QString&) { return std::optional<QByteArray>(); };
    return s;
}

} // namespace

TEST(AudienceRoutes, EventsAndAliveLeaveTheRegistryToTheServer)
{
    using Kind = AudienceRoutes::Reply::Kind;
    // Only page and want reach the interest, and of the two want values the later one stays. The
    // viewer id has a field of its own, and the CF-Ray header marks the request as coming through
    // the tunnel.
    const auto events = AudienceRoutes::route(
        head("GET /events?vid=viewer-1&page=watch&want=de&k=x&want=en&dev=iPad HTTP/1.1\r\nCF-Ray: 1"), state());
    EXPECT_EQ(events.kind, Kind::Stream);
    EXPECT_EQ(events.vid, "viewer-1");
    EXPECT_TRUE(events.tunnel);
    EXPECT_EQ(events.interest, (ViewerInterest{{"page", "watch"}, {"want", "en"}}));
    EXPECT_TRUE(events.bytes.isEmpty());

    // Without a valid viewer id nothing opens.
    for (const QByteArray target : {"/events?vid=abcde", "/events", "/events?vid=bad%20id1"}) {
        // Five characters are one too few, the second target has no id, and %20 decodes to a
        // space.
        const auto r = AudienceRoutes::route(head("GET " + target + " HTTP/1.1"), state());
        EXPECT_EQ(r.kind, Kind::Plain) << target.data();
        // A 204 also tells a browser's EventSource to stop reconnecting.
        EXPECT_TRUE(r.bytes.startsWith("HTTP/1.1 204 No Content\r\n")) << target.data();
    }

    // "/alive" answers alike whatever the id; only a valid one is handed on.
    const auto known = AudienceRoutes::route(head("GET /alive?vid=viewer-1 HTTP/1.1"), state());
    const auto invalid = AudienceRoutes::route(head("GET /alive?vid=x HTTP/1.1"), state());
    EXPECT_EQ(known.alive, QString("viewer-1"));
    EXPECT_EQ(invalid.alive, std::nullopt);
    EXPECT_EQ(known.bytes, invalid.bytes);
    EXPECT_TRUE(known.bytes.startsWith("HTTP/1.1 204 No Content\r\n"));

    // A refused tunnel request never reaches a route.
    auto locked = state();
    // The tunnel request above was let in under a state without a key. These two offer no k and
    // are turned away.
    locked.accessKey = "K1";
    const auto refused = AudienceRoutes::route(head("GET /alive?vid=viewer-1 HTTP/1.1\r\nCF-Ray: 1"), locked);
    EXPECT_TRUE(refused.bytes.startsWith("HTTP/1.1 403 Forbidden\r\n"));
    EXPECT_EQ(refused.alive, std::nullopt);
    EXPECT_EQ(AudienceRoutes::route(head("GET /events?vid=viewer-1 HTTP/1.1\r\nCF-Ray: 1"), locked).kind,
              Kind::Plain);
}

TEST(AudienceRoutes, StreamPrelude)
{
    // Ends before the blank line, so that extra header lines can still follow.
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream; charset=utf-8\r\n"
                            "Cache-Control: no-cache, no-store, no-transform\r\nX-Accel-Buffering: no\r\n"
                            "Connection: keep-alive\r\nAccess-Control-Allow-Origin: *\r\n";
    EXPECT_EQ(AudienceRoutes::streamPrelude({}, false), head + "\r\nretry: 2000\n\n");
    // An event stream reader skips a line that starts with a colon, so the 2048 spaces are mere
    // padding. The extra header brings its own line end.
    EXPECT_EQ(AudienceRoutes::streamPrelude("X-P: 1\r\n", true),
              head + "X-P: 1\r\n\r\n:" + QByteArray(2048, ' ') + "\n\nretry: 2000\n\n");
}
