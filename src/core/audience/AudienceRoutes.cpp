/*
 * Turns a parsed request head and the server's state into a reply value, without sending anything.
 * route() turns away other methods, then asks TunnelGate, and only then compares the path. The
 * result is either a complete HTTP response from plainReply() or the description of an event
 * stream, whose opening bytes streamPrelude() makes from the same header lines and tunnel flag.
 * pageOf() and sameSlot() work on the interest that such a stream carries.
 */
#include "audience/AudienceRoutes.h"

#include "audience/AudiencePages.h"
#include "audience/NetworkAddresses.h"

namespace {

const QByteArray plainText = QByteArrayLiteral("text/plain; charset=utf-8");
const QByteArray htmlText = QByteArrayLiteral("text/html; charset=utf-8");
const QByteArray jsonText = QByteArrayLiteral("application/json; charset=utf-8");

// The query names that events() copies into a stream's interest; others are left out. sameSlot()
// depends on "page", "display" and "langs" being in this list.
const char* const interestKeys[] = {"display", "langs", "want", "page", "viewer"};

using AudienceRoutes::Reply;

Reply plain(const char* status, const QByteArray& type, const QByteArray& body, const QByteArray& extra)
{
    Reply r;
    r.bytes = AudienceRoutes::plainReply(status, type, body, extra);
    return r;
}

Reply notFound(const QByteArray& extra)
{
    return plain("404 Not Found", plainText, QByteArrayLiteral("not found"), extra);
}

std::optional<QByteArray> pageText(const AudienceRoutes::State& state, const char* name)
{
    const QString resource = QString::fromLatin1(name);
    // A `pages` function, when set, replaces the built-in resources entirely: if it returns
    // nullopt, there is no second try and the caller answers 404.
    return state.pages ? state.pages(resource) : AudiencePages::resource(resource);
}

Reply servePage(const AudienceRoutes::State& state, const char* name, const QByteArray& extra)
{
    if (const auto text = pageText(state, name))
        return plain("200 OK", htmlText, AudiencePages::page(*text, state.brandName), extra);
    return notFound(extra);
}

Reply events(const RequestHead& head, bool tunnel, const QByteArray& extra)
{
    // An item without "=", as in "?want", goes in with an empty value, so the key still counts as
    // present.
    ViewerInterest interest;
    for (const RequestHead::QueryItem& item : head.query)
        for (const char* key : interestKeys)
            if (item.name == QLatin1String(key))
                interest.insert(item.name, item.value.value_or(QString()));
    const auto vid = NetworkAddresses::cleanVid(head.firstValue(u"vid"));
    // Without a valid viewer id no stream is opened. A browser's EventSource stops reconnecting on
    // a 204, while after a dropped connection it would try again.
    if (!vid)
        return plain("204 No Content", plainText, {}, extra);
    Reply r;
    r.kind = Reply::Kind::Stream;
    r.extraHeaders = extra;
    r.interest = std::move(interest);
    r.vid = *vid;
    r.tunnel = tunnel;
    if (tunnel)
        r.tunnelClient = TunnelGate::reportedClient(head);
    return r;
}

} // namespace

namespace AudienceRoutes {

Reply route(const RequestHead& head, const State& state)
{
    // RequestHead::parse() reads neither headers nor target for other methods, so this has to come
    // before the gate, which works on the head.
    if (!head.isGet)
        return plain("405 Method Not Allowed", plainText, QByteArrayLiteral("only GET"), {});
    const bool tunnel = TunnelGate::isTunnel(head);
    // Made before the gate decides, so that the 403 carries it as well.
    const QByteArray extra = TunnelGate::proofHeader(head, state.proofKeys);
    if (TunnelGate::refuses(head, state.accessKey))
        return plain("403 Forbidden", htmlText, TunnelGate::forbiddenBody(), extra);

    // The path is already percent-decoded and has no query. Comparisons are exact and
    // case-sensitive: "/view/" does not match "/view".
    const QString& path = head.path;
    if (path == u"/" || path == u"/index.html")
        return servePage(state, AudiencePages::indexPage, extra);
    if (path == u"/view")
        return servePage(state, AudiencePages::viewPage, extra);
    if (path == u"/watch")
        return servePage(state, AudiencePages::watchPage, extra);
    // The key handed to manifest() is the one this request offered, not the one in `state`.
    if (path == u"/manifest.json") {
        if (const auto text = pageText(state, AudiencePages::manifestFile))
            return plain("200 OK", QByteArrayLiteral("application/manifest+json; charset=utf-8"),
                         AudiencePages::manifest(*text, state.brandName, head.offeredKey()), extra);
        return notFound(extra);
    }
    if (path == u"/state.json")
        return plain("200 OK", jsonText, state.latest, extra);
    if (path == u"/brand.json")
        return plain("200 OK", jsonText, state.brandJSON, extra);
    if (TunnelGate::isOpenPath(path)) {
        if (state.logo)
            return plain("200 OK", QByteArrayLiteral("image/png"), *state.logo, extra);
        return plain("404 Not Found", plainText, QByteArrayLiteral("no logo"), extra);
    }
    if (path == u"/events")
        return events(head, tunnel, extra);
    if (path == u"/alive") {
        Reply r = plain("204 No Content", plainText, {}, extra);
        // The 204 goes out whether or not the id is valid; a missing or bad one only leaves
        // `alive` empty.
        r.alive = NetworkAddresses::cleanVid(head.firstValue(u"vid"));
        return r;
    }
    return notFound(extra);
}

// `extraHeaders` must be empty or whole lines that each end in "\r\n", because the Connection line
// follows directly. Content-Length is the size of `body` in bytes, so the text must be encoded
// before it gets here.
QByteArray plainReply(const char* status, const QByteArray& type, const QByteArray& body,
                      const QByteArray& extraHeaders)
{
    QByteArray reply;
    reply.reserve(200 + extraHeaders.size() + body.size());
    reply += "HTTP/1.1 ";
    reply += status;
    reply += "\r\nContent-Type: ";
    reply += type;
    reply += "\r\nContent-Length: ";
    reply += QByteArray::number(body.size());
    reply += "\r\nCache-Control: no-cache\r\nAccess-Control-Allow-Origin: *\r\n";
    reply += extraHeaders;
    reply += "Connection: close\r\n\r\n";
    reply += body;
    return reply;
}

QByteArray streamPrelude(const QByteArray& extraHeaders, bool tunnel)
{
    QByteArray prelude = QByteArrayLiteral(
        "HTTP/1.1 200 OK\r\n"
        "Content-Type: text/event-stream; charset=utf-8\r\n"
        "Cache-Control: no-cache, no-store, no-transform\r\n"
        "X-Accel-Buffering: no\r\n"
        "Connection: keep-alive\r\n"
        "Access-Control-Allow-Origin: *\r\n");
    prelude += extraHeaders;
    // This empty line ends the HTTP head, so header lines have to be added above it.
    prelude += "\r\n";
    // In the event-stream format a line starting with ':' is a comment, so the client ignores the
    // padding. It adds 1 + 2048 + 2 = 2051 bytes.
    if (tunnel) {
        prelude += ':';
        prelude += QByteArray(2048, ' ');
        prelude += "\n\n";
    }
    // The value is in milliseconds: a browser waits 2 seconds before it reconnects.
    prelude += "retry: 2000\n\n";
    return prelude;
}

std::optional<QString> pageOf(const ViewerInterest& interest)
{
    const auto it = interest.constFind(QStringLiteral("page"));
    // A "page" that is present but empty gives an empty string, which sameSlot() treats as
    // different from no page at all.
    return it == interest.cend() ? std::nullopt : std::optional(*it);
}

bool sameSlot(const ViewerInterest& a, const ViewerInterest& b)
{
    // View pages are told apart by what they show as well: the browser
    // sources of one streaming program share a viewer id, and two sources
    // with different displays or languages must not keep pushing each other out.
    const std::optional<QString> page = pageOf(a);
    if (page != pageOf(b))
        return false;
    // Two streams that both lack a page also end here and count as the same slot.
    if (page != QStringLiteral("view"))
        return true;
    // value() gives an empty string for a missing key, so a view without "langs" matches one whose
    // "langs" is empty.
    return a.value(QStringLiteral("display")) == b.value(QStringLiteral("display"))
        && a.value(QStringLiteral("langs")) == b.value(QStringLiteral("langs"));
}

} // namespace AudienceRoutes
