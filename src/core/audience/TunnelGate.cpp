/*
 * Decides, from a parsed request head alone, how a request that came through the tunnel is
 * treated. One path tells tunnel requests by their headers and refuses those without the right
 * key, apart from a few icon paths; another gives the client a name to be counted under; a third
 * signs the guard value for hosts with a known key. The functions keep no state of their own, so
 * what they answer depends on the head and the keys passed in.
 */
#include "audience/TunnelGate.h"

#include "base/Text.h"

#include <QHostAddress>

#include <algorithm>
#include <iterator>

#include <openssl/evp.h>
#include <openssl/crypto.h>
#include <openssl/hmac.h>

namespace TunnelGate {

bool isTunnel(const RequestHead& head)
{
    return head.hasHeader(QStringLiteral("cf-ray")) || head.hasHeader(QStringLiteral("cf-connecting-ip"))
        || head.hasHeader(QString::fromLatin1(guardHeader));
}

std::optional<QString> reportedClient(const RequestHead& head)
{
    const auto value = head.headers.constFind(QStringLiteral("cf-connecting-ip"));
    if (value == head.headers.cend())
        return std::nullopt;
    QHostAddress address;
    // The length is checked before parsing, so an overlong value falls into the shared "tunnel"
    // group like any other text that is no address.
    if (value->size() > 64 || !address.setAddress(value->trimmed()))
        return QStringLiteral("tunnel");
    // An IPv4 client written as an IPv6 address is the same client.
    bool v4 = false;
    const quint32 ip4 = address.toIPv4Address(&v4);
    if (v4)
        return QHostAddress(ip4).toString();
    // One home line or server is given a whole /64: its addresses are one client.
    Q_IPV6ADDR ip6 = address.toIPv6Address();
    // Bytes 8 to 15 are the half a client can vary freely: 2001:db8:1:2:3:4:5:6 and
    // 2001:db8:1:2::9 both end up as "2001:db8:1:2::/64".
    std::fill(std::begin(ip6.c) + 8, std::end(ip6.c), quint8(0));
    return QHostAddress(ip6).toString() + QStringLiteral("/64");
}

bool isOpenPath(const QString& path)
{
    static const QString open[] = {
        QStringLiteral("/logo.png"), QStringLiteral("/icon.png"), QStringLiteral("/favicon.ico"),
        QStringLiteral("/apple-touch-icon.png"), QStringLiteral("/apple-touch-icon-precomposed.png"),
    };
    for (const QString& p : open)
        if (path == p)
            return true;
    return false;
}

ProofKeys normalized(const QHash<QString, QString>& hostKeys)
{
    ProofKeys keys;
    for (auto it = hostKeys.cbegin(); it != hostKeys.cend(); ++it)
        keys.insert(Text::lower(it.key()), it.value());
    return keys;
}

// SHA-256 gives 32 bytes, hence 64 hex digits. If the HMAC call fails, the result is empty.
QByteArray hmacHex(const QByteArray& key, const QByteArray& message)
{
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.constData(), int(key.size()),
              reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()), mac,
              &length))
        return {};
    return QByteArray(reinterpret_cast<const char*>(mac), int(length)).toHex();
}

QByteArray proofHeader(const RequestHead& head, const ProofKeys& keys)
{
    const auto guard = head.headers.constFind(QString::fromLatin1(guardHeader));
    const auto host = head.headers.constFind(QStringLiteral("host"));
    if (guard == head.headers.cend() || host == head.headers.cend() || keys.isEmpty())
        return {};
    if (Text::graphemeCount(*guard) > 64)
        return {};
    // The port is cut off and the case folded, so "Example.org:8080" looks up "example.org". The
    // keys must have gone through normalized(), or a host stored with capitals is not found.
    const QString name = Text::lower(host->split(u':', Qt::SkipEmptyParts).value(0));
    const auto key = keys.constFind(name);
    if (key == keys.cend())
        return {};
    // The signed text is the guard, a "|" and the path, so a proof made for one path does not fit
    // another.
    const QByteArray message = guard->toUtf8() + '|' + head.path.toUtf8();
    return QByteArray(proofHeaderName) + ": " + hmacHex(key->toUtf8(), message) + "\r\n";
}

namespace {

// Compares in time that does not depend on where the texts differ, so the
// key cannot be guessed character by character from answer times.
bool sameKey(const QString& offered, const QString& expected)
{
    const QByteArray a = offered.toUtf8();
    const QByteArray b = expected.toUtf8();
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the sizes must match before
    // it is called.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace

// With an empty access key nothing is refused, and requests without tunnel headers pass whatever
// key they offer.
bool refuses(const RequestHead& head, const QString& accessKey)
{
    return isTunnel(head) && !accessKey.isEmpty() && !sameKey(head.offeredKey(), accessKey)
        && !isOpenPath(head.path);
}

QByteArray forbiddenBody()
{
    return QByteArrayLiteral(
        "<meta name=viewport content='width=device-width'><p style='font:18px sans-serif;padding:24px'>"
        "链接无效或已过期，请重新扫描现场的二维码。"
        "<br>Link expired. Please scan the QR code again.</p>");
}

} // namespace TunnelGate
