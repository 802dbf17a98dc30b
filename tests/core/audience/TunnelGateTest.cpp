/*
 * Checks how requests that come through a tunnel are judged and how the audience pages are filled
 * in. The gate tests turn literal header text into a request with head() and pass it, with any
 * keys, straight to TunnelGate, so no state is shared between cases. The page tests run short
 * literal texts through page() and manifest() and compare the results, and the last one reads the
 * real pages through resource().
 */
#include "audience/AudiencePages.h"
#include "audience/TunnelGate.h"

#include "base/Json.h"

#include <gtest/gtest.h>

namespace {

// Adds no blank line after the headers, and callers may leave out the last CRLF, as "Host:
// room.example.com" does below. The parser therefore has to accept a head that simply stops.
RequestHead head(const QByteArray& target, const QByteArray& headers = {})
{
    return RequestHead::parse("GET " + target + " HTTP/1.1\r\n" + headers);
}

} // namespace

TEST(TunnelGate, HmacMatchesKnownVector)
{
    // RFC 4231 test case 2.
    EXPECT_EQ(TunnelGate::hmacHex("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(TunnelGate, ProofHeader)
{
    // The key is entered under a mixed-case name, yet both "ROOM.example.com:443" and
    // "room.example.com" must find it. Normalizing the table is one half of that; dropping case
    // and port from the Host header is the other.
    const auto keys = TunnelGate::normalized({{"Room.Example.COM", "s3cret-proof"}});
    // A guard of 64 characters still gets a proof, while 65 gets none below. It need not be hex,
    // since 'g' is not a hex digit.
    const QByteArray g64(64, 'g');
    // The result is a whole header line with its CRLF, not just the digest.
    const QByteArray expected64 =
        "X-Mervane-Proof: 32e8c76e082c67382efa3e7ef27f61480ac6fa9bdcb3e7ffbc45e6ac61efd015\r\n";
    // Host in capitals with a port; the proof covers the path, not the query.
    EXPECT_EQ(TunnelGate::proofHeader(
                  head("/watch?k=abc", "Host: ROOM.example.com:443\r\nX-Mervane-Guard: " + g64), keys),
              expected64);
    // Host, path and guard are the same as above, so the proof must be too, although the port, the
    // query and the capitals in the header names are gone.
    EXPECT_EQ(TunnelGate::proofHeader(head("/watch", "host: room.example.com\r\nx-mervane-guard: " + g64), keys),
              expected64);
    // Each row spoils one condition. The answer is then an empty array, never a header with some
    // other value.
    const struct { QByteArray target, headers; } none[] = {
        {"/watch", "Host: room.example.com\r\nX-Mervane-Guard: " + g64 + "g"},   // 65 characters
        {"/watch", "X-Mervane-Guard: " + g64},                                  // no Host
        {"/watch", "Host: other.example.com\r\nX-Mervane-Guard: " + g64},       // unknown host
        {"/watch", "Host: room.example.com"},                                  // no guard
    };
    for (const auto& c : none)
        EXPECT_TRUE(TunnelGate::proofHeader(head(c.target, c.headers), keys).isEmpty()) << c.headers.data();
    // Without any keys there is nothing to prove with, even for a host that was known above.
    EXPECT_TRUE(TunnelGate::proofHeader(head("/watch", "Host: room.example.com\r\nX-Mervane-Guard: x"), {})
                    .isEmpty());
}

TEST(TunnelGate, KeyCheck)
{
    // Any one of three headers, in any letter case, marks a request as tunnelled. Such a request
    // is refused when a key is set and its k differs, so a vid does not stand in for the key.
    // Icons pass without one.
    const struct { QByteArray target, headers; QString key; bool refused; } cases[] = {
        {"/watch", "", "K1", false},                          // not through the tunnel
        {"/watch", "CF-Ray: 1", "K1", true},
        {"/watch?k=", "cf-connecting-ip: 1.2.3.4", "K1", true},
        {"/watch?k=k1", "CF-Ray: 1", "K1", true},            // plain comparison
        {"/watch?k=K1", "CF-Ray: 1", "K1", false},
        {"/watch?k=K", "CF-Ray: 1", "K1", true},             // a prefix of the key
        {"/watch?k=K1K", "CF-Ray: 1", "K1", true},           // the key and more
        {"/events?vid=abcdef", "x-mervane-guard: g", "K1", true},
        {"/alive?vid=abcdef", "CF-Ray: 1", "K1", true},
        {"/favicon.ico", "CF-Ray: 1", "K1", false},
        {"/apple-touch-icon-precomposed.png", "CF-Ray: 1", "K1", false},
        {"/watch", "CF-Ray: 1", "", false},                   // no key set
    };
    for (const auto& c : cases)
        EXPECT_EQ(TunnelGate::refuses(head(c.target, c.headers), c.key), c.refused)
            << c.target.data() << " " << c.headers.data();
}

TEST(TunnelGate, ReportedClientHasOneSpellingPerClient)
{
    struct Case {
        QByteArray headers;
        // No value means the request reports no client at all, which is different from reporting
        // one that cannot be read.
        std::optional<QString> client;
    };
    const Case cases[] = {
        {"cf-connecting-ip: 203.0.113.7\r\n", QStringLiteral("203.0.113.7")},
        {"CF-Connecting-IP:  203.0.113.7 \r\n", QStringLiteral("203.0.113.7")},
        {"cf-connecting-ip: ::ffff:203.0.113.7\r\n", QStringLiteral("203.0.113.7")},
        // An IPv6 client is its /64: the addresses of one line or server are one client.
        {"cf-connecting-ip: 2001:DB8:0::5\r\n", QStringLiteral("2001:db8::/64")},
        {"cf-connecting-ip: 2001:db8:1:2:aaaa:bbbb:cccc:dddd\r\n", QStringLiteral("2001:db8:1:2::/64")},
        {"cf-connecting-ip: 2001:db8:1:2::1\r\n", QStringLiteral("2001:db8:1:2::/64")},
        {"cf-connecting-ip: 2001:db8:1:3::1\r\n", QStringLiteral("2001:db8:1:3::/64")},
        // Not an address: such requests share one stand-in rather than each being someone new.
        {"cf-connecting-ip: somebody\r\n", QStringLiteral("tunnel")},
        {"cf-connecting-ip: 203.0.113." + QByteArray(80, '7') + "\r\n", QStringLiteral("tunnel")},
        {"cf-ray: 8a1b2c3d\r\n", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TunnelGate::reportedClient(head("/events", c.headers)), c.client) << c.headers.data();
}

TEST(AudiencePages, BrandNameInPages)
{
    // The second title has a suffix after the brand; the whole title is replaced, suffix included.
    const QByteArray text = "<html><head><meta charset=\"utf-8\"><title>Tavrino</title>"
                            "<meta name=\"apple-mobile-web-app-title\" content=\"Tavrino\"></head>"
                            "<body><title>Tavrino · 地址目录</title></body></html>";
    const QByteArray out = AudiencePages::page(text, "A&B <C> \"D\"");
    // Each special character is escaped exactly once: "A&B" gives "A&amp;B", and the ampersand of
    // "&lt;" must not be escaped again.
    const QByteArray name = "A&amp;B &lt;C&gt; &quot;D&quot;";
    EXPECT_EQ(out, "<html><head><meta charset=\"utf-8\">\n"
                   "<meta property=\"og:title\" content=\"" + name + "\">\n"
                   "<meta property=\"og:site_name\" content=\"" + name + "\">\n"
                   "<meta property=\"og:description\" content=\"实时字幕 · Live captions · リアルタイム字幕\">\n"
                   "<title>" + name + "</title><meta name=\"apple-mobile-web-app-title\" content=\"" + name
                   + "\"></head><body><title>" + name + "</title></body></html>");
    // Without a charset declaration there are no share tags.
    EXPECT_EQ(AudiencePages::page("<title>Tavrino</title>", "X"), "<title>X</title>");
}

TEST(AudiencePages, ManifestStaysValidJsonWhateverTheNameAndKey)
{
    const QByteArray text = "{\"name\": \"Tavrino\", \"short_name\": \"Subtitles\", \"start_url\": "
                            "\"/watch?mode=sub\", \"display\": \"fullscreen\"}";
    // The key is appended as it stands, without percent-encoding, and an empty key adds no "&k=".
    // The last rows put the template's own words "Tavrino" and "Subtitles" into brand and key,
    // which would go wrong if inserted text were searched and replaced again.
    const struct { QString brand, key, startUrl; } cases[] = {
        {"Brand", "", "/watch?mode=sub"},
        {"Brand", "abc", "/watch?mode=sub&k=abc"},
        {"A\"B\\C", "x\",\"display\":\"browser", "/watch?mode=sub&k=x\",\"display\":\"browser"},
        {"line\nbreak\t\x01", "k\"Tavrino\"", "/watch?mode=sub&k=k\"Tavrino\""},
        {"x\"Subtitles", "\"Tavrino\"", "/watch?mode=sub&k=\"Tavrino\""},
    };
    for (const auto& c : cases) {
        const auto object = Json::parseObject(AudiencePages::manifest(text, c.brand, c.key));
        ASSERT_TRUE(object.has_value()) << c.brand.toStdString();
        EXPECT_EQ(object->value("name").toString(), c.brand);
        EXPECT_EQ(object->value("short_name").toString(), c.brand);
        // Pasted in raw, the third key would end this string at "k=x" and add a second "display".
        // Comparing the whole value shows that even if the parser keeps the later "fullscreen".
        EXPECT_EQ(object->value("start_url").toString(), c.startUrl);
        EXPECT_EQ(object->value("display").toString(), "fullscreen");
        EXPECT_EQ(object->size(), 4);
    }
}

TEST(AudiencePages, PagesCarryTheSharedConnectionCode)
{
    const auto shared = AudiencePages::resource(QStringLiteral("connection.js"));
    // An empty script would be contained in every page and make the check below meaningless.
    ASSERT_TRUE(shared && !shared->isEmpty());
    for (const char* name : {"view.html", "watch.html"}) {
        const auto page = AudiencePages::resource(QString::fromLatin1(name));
        ASSERT_TRUE(page) << name;
        // The script must be there in full with no include marker left, so resource() returns
        // pages already put together.
        EXPECT_TRUE(page->contains(*shared)) << name;
        EXPECT_FALSE(page->contains("@include")) << name;
        EXPECT_TRUE(page->trimmed().endsWith("</html>")) << name;
    }
    EXPECT_FALSE(AudiencePages::resource(QStringLiteral("missing.html")));
}
