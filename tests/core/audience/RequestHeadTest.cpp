/*
 * Feeds raw bytes to the parser of a request head and to the buffer that collects one. The buffer
 * comes first in the path of a request: it takes pieces until the blank line has arrived, and its
 * head() then gives the bytes in the form parse() takes. The parser reads method, path and query
 * from the first line and headers from the others; a target it cannot read becomes the path "/"
 * without a query.
 */
#include "audience/RequestHead.h"

#include <gtest/gtest.h>

TEST(RequestHead, MethodCheck)
{
    // The method has to be in capitals and a target has to follow, while the version may be
    // missing. Leading and repeated spaces are skipped.
    const struct { const char* head; bool isGet; } cases[] = {
        {"GET / HTTP/1.1", true}, {"GET /x", true}, {"GET   /x   HTTP/1.1", true},
        {"POST / HTTP/1.1", false}, {"get / HTTP/1.1", false}, {"GET", false}, {"", false},
        {" GET / HTTP/1.1", true}, {"HEAD / HTTP/1.1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RequestHead::parse(c.head).isGet, c.isGet) << c.head;
}

TEST(RequestHead, HeadersAreLowerCasedTrimmedAndLaterOnesWin)
{
    // A line is split at its first colon, so the host keeps its port and the time its later
    // colons. Spaces and tabs around name and value are dropped.
    const auto head = RequestHead::parse(
        "GET /watch?k=abc HTTP/1.1\r\nHost: Room.Example.com:443\r\n  CF-Ray :\t 123 \r\n"
        "no colon here\r\nX-Dup: one\r\nx-dup: two\r\nEmpty:\r\nTime: 12:30:00");
    EXPECT_EQ(head.headers.value("host"), "Room.Example.com:443");
    EXPECT_EQ(head.headers.value("cf-ray"), "123");
    EXPECT_EQ(head.headers.value("x-dup"), "two");
    EXPECT_TRUE(head.hasHeader("empty"));
    EXPECT_EQ(head.headers.value("time"), "12:30:00");
    // Seven lines give five entries: the one without a colon is skipped, and the two spellings of
    // X-Dup share a key.
    EXPECT_EQ(head.headers.size(), 5);
}

TEST(RequestHead, Targets)
{
    // The rows fit a target that is appended to a host and read as one URL: ":99" becomes a port,
    // "foo" merely lengthens the host and leaves no path, and what stands before "@" is no longer
    // the host. Percent codes are decoded but a plus stays a plus, and the first k counts.
    const struct { const char* target; const char* path; const char* k; } cases[] = {
        {"/", "/", ""},
        {"/index.html?x=1", "/index.html", ""},
        {"/watch?k=abc&k=def", "/watch", "abc"},
        {"/watch?k", "/watch", ""},
        {"/watch?k=a%20b%2B%26", "/watch", "a b+&"},
        {"/watch?k=a+b", "/watch", "a+b"},
        {"/%E5%AD%97%E5%B9%95", "/字幕", ""},
        {"/a%2Fb", "/a/b", ""},
        {"/view#frag?k=x", "/view", ""},
        {"?k=1", "", "1"},
        {"foo", "", ""},
        {":99/view", "/view", ""},
        {"@evil.example/view", "/view", ""},
        // Not an address: the path becomes "/" and there is no query.
        {"/%zz?k=1", "/", ""}, {"/%4", "/", ""}, {"/a\"b", "/", ""}, {"/<script>", "/", ""},
        {"/%FF%FE?k=1", "/", ""}, {"/x?k=%C3", "/", ""}, {":abc/view?k=1", "/", ""}, {"/a#b#c", "/", ""},
        {"/\xe5\xad\x97", "/", ""}, {"/[x]", "/", ""},
    };
    for (const auto& c : cases) {
        const auto head = RequestHead::parse(QByteArray("GET ") + c.target + " HTTP/1.1");
        EXPECT_EQ(head.path, QString::fromUtf8(c.path)) << c.target;
        // The key is an empty string both when k is missing and when it has no value.
        EXPECT_EQ(head.offeredKey(), QString::fromUtf8(c.k)) << c.target;
    }
}

TEST(RequestHead, QueryItemsKeepOrderAndValuelessItems)
{
    const auto head = RequestHead::parse("GET /events?vid=abcdef&page=watch&want&&dev=iPad&page=view HTTP/1.1");
    // The nothing between the two ampersands counts as an item with an empty name, which makes
    // six.
    ASSERT_EQ(head.query.size(), 6u);
    EXPECT_EQ(head.query[2].name, "want");
    EXPECT_FALSE(head.query[2].value.has_value());
    EXPECT_EQ(head.query[3].name, "");
    // Of repeated query items the first counts, whereas of repeated headers the last one does.
    EXPECT_EQ(head.firstValue(u"page"), "watch");
    // An item without a value reads as an empty string here, which keeps it apart from the absent
    // k below.
    EXPECT_EQ(head.firstValue(u"want"), "");
    EXPECT_FALSE(head.firstValue(u"k").has_value());
}

TEST(HeadBuffer, BlankLineSplitAcrossManyPieces)
{
    const QByteArray request = "GET /state.json HTTP/1.1\r\nHost: x\r\n\r\nBODY";
    HeadBuffer buffer;
    for (qsizetype i = 0; i < request.size(); ++i) {
        const auto state = buffer.append(request.sliced(i, 1));
        // True from the last of the four bytes of the blank line onwards; the bytes of BODY that
        // follow do not change the state.
        const bool complete = i >= request.indexOf("\r\n\r\n") + 3;
        EXPECT_EQ(state, complete ? HeadBuffer::State::Complete : HeadBuffer::State::NeedMore) << i;
    }
    EXPECT_EQ(buffer.head(), "GET /state.json HTTP/1.1\r\nHost: x");
}

TEST(HeadBuffer, SizeBound)
{
    // Exactly the bound without the blank line is still read on.
    HeadBuffer atBound;
    EXPECT_EQ(atBound.append(QByteArray(RequestHead::maxBytes, 'a')), HeadBuffer::State::NeedMore);
    // The bound covers the head without its blank line: maxBytes + 4 bytes have arrived by now and
    // the head is still accepted.
    EXPECT_EQ(atBound.append("\r\n\r\n"), HeadBuffer::State::Complete);
    EXPECT_EQ(atBound.head().size(), RequestHead::maxBytes);

    HeadBuffer over;
    EXPECT_EQ(over.append(QByteArray(RequestHead::maxBytes, 'a')), HeadBuffer::State::NeedMore);
    EXPECT_EQ(over.append("a"), HeadBuffer::State::TooLong);
    // TooLong is final: a blank line that arrives later no longer completes the head, and the
    // bytes collected so far are gone.
    EXPECT_EQ(over.append("\r\n\r\n"), HeadBuffer::State::TooLong);
    EXPECT_EQ(over.size(), 0);
}
