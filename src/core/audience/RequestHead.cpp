/*
 * Collects the bytes of an HTTP request head and reads the target, query and headers from it.
 * HeadBuffer::append() gathers pieces until the blank line has come; RequestHead::parse() takes a
 * complete head and hands its target to parseTarget(). There the parts are cut at their separators
 * and checked while still percent-encoded, and decoded last, so an escaped separator stays part of
 * the data. firstValue() then looks up the decoded query items.
 */
#include "audience/RequestHead.h"

#include "base/Text.h"

#include <QStringConverter>

namespace {

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// '%' is missing here on purpose, because wellFormed() handles escapes itself. Separators such as
// ':', '@', '/' and '?' are added by the callers that permit them.
bool isUnreservedOrSubDelim(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-': case '.': case '_': case '~':
    case '!': case '$': case '&': case '\'': case '(': case ')':
    case '*': case '+': case ',': case ';': case '=':
        return true;
    default:
        return false;
    }
}

// True when every byte of `part` is allowed (by `allowed`) or starts a valid
// percent escape.
template <typename Allowed>
bool wellFormed(QByteArrayView part, Allowed allowed)
{
    for (qsizetype i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '%') {
            // An escape needs two more bytes: "%41" at the end passes, "%4" does not. The loop's
            // own ++i then steps past the last hex digit.
            if (i + 2 >= part.size())
                return false;
            if (!isHex(part[i + 1]) || !isHex(part[i + 2]))
                return false;
            i += 2;
        } else if (!allowed(c)) {
            return false;
        }
    }
    return true;
}

bool pchar(char c) { return isUnreservedOrSubDelim(c) || c == ':' || c == '@'; }
bool pathChar(char c) { return pchar(c) || c == '/'; }
bool queryChar(char c) { return pchar(c) || c == '/' || c == '?'; }

// Percent-decodes and checks UTF-8; nullopt for bytes that are not UTF-8.
std::optional<QString> decoded(QByteArrayView part)
{
    // Only percent escapes are decoded: "%20" becomes a space, but '+' stays '+'. Callers run
    // wellFormed() first, so broken escapes do not get this far.
    const QByteArray bytes = QByteArray::fromPercentEncoding(part.toByteArray());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<RequestHead::Target> RequestHead::parseTarget(QByteArrayView target)
{
    // As if appended to "http://localhost": everything up to the first "/",
    // "?" or "#" continues the authority.
    qsizetype authEnd = 0;
    while (authEnd < target.size() && target[authEnd] != '/' && target[authEnd] != '?'
           && target[authEnd] != '#')
        ++authEnd;
    // The usual target starts with '/', which leaves just "localhost". The authority is only
    // checked and not returned, but it needs a variable of its own because the views below point
    // into it.
    const QByteArray authority = QByteArray("localhost") + target.first(authEnd).toByteArray();
    QByteArrayView rest = target.sliced(authEnd);

    // Authority: [userinfo "@"] host [":" port].
    QByteArrayView hostPort = authority;
    if (const qsizetype at = authority.indexOf('@'); at >= 0) {
        QByteArrayView userinfo = QByteArrayView(authority).first(at);
        if (!wellFormed(userinfo, [](char c) { return isUnreservedOrSubDelim(c) || c == ':'; }))
            return std::nullopt;
        hostPort = QByteArrayView(authority).sliced(at + 1);
    }
    QByteArrayView host = hostPort;
    // Splits at the last colon. An empty port passes, and an earlier colon stays in `host`, where
    // wellFormed() rejects it.
    if (const qsizetype colon = hostPort.lastIndexOf(':'); colon >= 0) {
        host = hostPort.first(colon);
        for (char c : hostPort.sliced(colon + 1))
            if (c < '0' || c > '9')
                return std::nullopt;
    }
    if (!wellFormed(host, isUnreservedOrSubDelim))
        return std::nullopt;

    QByteArrayView fragment;
    // The fragment has to be cut off before the query is looked for, since a '?' after '#' belongs
    // to the fragment. It is checked and then dropped.
    if (const qsizetype hash = rest.indexOf('#'); hash >= 0) {
        fragment = rest.sliced(hash + 1);
        rest = rest.first(hash);
        if (!wellFormed(fragment, queryChar))
            return std::nullopt;
    }
    QByteArrayView path = rest;
    std::optional<QByteArrayView> query;
    // Only the first '?' separates; later ones belong to the query, and queryChar() allows them.
    if (const qsizetype q = rest.indexOf('?'); q >= 0) {
        path = rest.first(q);
        query = rest.sliced(q + 1);
    }
    if (!wellFormed(path, pathChar) || (query && !wellFormed(*query, queryChar)))
        return std::nullopt;

    Target result;
    const auto decodedPath = decoded(path);
    if (!decodedPath)
        return std::nullopt;
    result.path = *decodedPath;
    // "/watch?" gives no items at all, just like "/watch".
    if (query && !query->isEmpty()) {
        qsizetype start = 0;
        // `<=` lets a trailing '&' produce a last item with an empty name: for "a=1&" the second
        // round starts at 4, the size, and takes an empty slice.
        while (start <= query->size()) {
            qsizetype end = query->indexOf('&', start);
            if (end < 0)
                end = query->size();
            const QByteArrayView item = query->sliced(start, end - start);
            QueryItem qi;
            // Splits at the first '=', so "k=a=b" has the value "a=b". Without '=' the value stays
            // unset, unlike the empty value of "k=".
            const qsizetype eq = item.indexOf('=');
            const auto name = decoded(eq >= 0 ? item.first(eq) : item);
            if (!name)
                return std::nullopt;
            qi.name = *name;
            if (eq >= 0) {
                const auto value = decoded(item.sliced(eq + 1));
                if (!value)
                    return std::nullopt;
                qi.value = *value;
            }
            result.query.push_back(std::move(qi));
            start = end + 1;
        }
    }
    return result;
}

// The first item of that name wins. One without "=" gives an empty string, so nullopt means that
// the name does not occur.
std::optional<QString> RequestHead::firstValue(QStringView name) const
{
    for (const QueryItem& item : query)
        if (item.name == name)
            return item.value.value_or(QString());
    return std::nullopt;
}

RequestHead RequestHead::parse(const QByteArray& head)
{
    RequestHead r;
    const QString text = QString::fromUtf8(head);   // invalid sequences become U+FFFD
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const QStringList words = lines.value(0).split(u' ', Qt::SkipEmptyParts);
    // The method must be exactly "GET", and a target must follow; the protocol version is not
    // looked at.
    r.isGet = words.size() >= 2 && words[0] == u"GET";
    if (!r.isGet)
        return r;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        // Names are stored in lower case, so lookups must use lower case too. Only the first colon
        // separates, which keeps the port in "Host: localhost:80".
        r.headers.insert(Text::lower(Text::trimSpaces(line.left(colon))),
                         Text::trimSpaces(line.mid(colon + 1)));
    }
    // A target that cannot be parsed leaves `path` and `query` untouched while `isGet` stays true.
    // Raw non-ASCII bytes in the target fail here too, as they have to be percent-encoded.
    if (auto target = parseTarget(words[1].toUtf8())) {
        r.path = std::move(target->path);
        r.query = std::move(target->query);
    }
    return r;
}

HeadBuffer::State HeadBuffer::append(QByteArrayView bytes)
{
    // Complete and TooLong are final: later bytes are ignored and the same state is returned
    // again.
    if (state_ != State::NeedMore)
        return state_;
    // The blank line may straddle the previous end of the buffer.
    const qsizetype from = std::max<qsizetype>(0, buffer_.size() - 3);
    // `from` must be worked out before this append. If the buffer ended in "\r\n\r" and "\n"
    // arrives now, the search starts at those three bytes and finds the whole separator.
    buffer_.append(bytes);
    const qsizetype end = buffer_.indexOf("\r\n\r\n", from);
    if (end >= 0) {
        // The head is kept without its blank line, and bytes that came after it are dropped with
        // the buffer.
        head_ = buffer_.left(end);
        buffer_.clear();
        state_ = State::Complete;
    } else if (buffer_.size() > RequestHead::maxBytes) {
        buffer_.clear();
        state_ = State::TooLong;
    }
    return state_;
}
