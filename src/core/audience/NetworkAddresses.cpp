/*
 * Finds the addresses of this machine on the local network and tests single addresses, host names
 * and viewer ids. lanAddress() takes the first of lanAddresses(), which reads the interface list
 * with systemInterfaces() and has classify() filter and sort it. classify() sees only the entries
 * it is given, so its result does not depend on the machine it runs on. Nothing is cached: each
 * call reads the system's list again and so notices a changed network.
 */
#include "audience/NetworkAddresses.h"

#include "base/Text.h"

#include <QStringList>

#include <algorithm>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace NetworkAddresses {

std::optional<LANAddress::Kind> kindOf(const QString& name)
{
    // Prefixes are case-sensitive and count only at the start of the name: "veth0" is not taken
    // for "eth", and "br0" or "docker0" gives nullopt, which makes classify() drop the interface.
    if (name.startsWith(u"wl"))
        return LANAddress::Kind::wifi;
    if (name.startsWith(u"ap") || name.startsWith(u"bridge"))
        return LANAddress::Kind::hotspot;
    if (name.startsWith(u"en") || name.startsWith(u"eth"))
        return LANAddress::Kind::other;
    return std::nullopt;
}

std::vector<LANAddress> classify(const std::vector<InterfaceEntry>& entries)
{
    std::vector<LANAddress> found;
    for (const InterfaceEntry& e : entries) {
        if (!e.ipv4 || !e.up || !e.running || e.loopback)
            continue;
        const auto kind = kindOf(e.name);
        if (!kind || e.ip.isEmpty())
            continue;
        // Wi-Fi and hotspot interfaces may have a public address; a wired one with a public
        // address is left out.
        if (*kind == LANAddress::Kind::other && !isPrivate(e.ip))
            continue;
        static const char* const skipped[] = {"169.254.", "192.0.0.", "127.", "0."};
        if (std::any_of(std::begin(skipped), std::end(skipped),
                        [&](const char* p) { return e.ip.startsWith(QLatin1String(p)); }))
            continue;
        // The first entry with an address stays, whatever its kind, because this runs before the
        // sort.
        if (std::any_of(found.begin(), found.end(), [&](const LANAddress& a) { return a.ip == e.ip; }))
            continue;
        found.push_back(LANAddress{e.ip, e.name, *kind});
    }
    // Kinds are compared by their enum values, so the order of declaration in LANAddress::Kind is
    // the order of preference. The sort must be stable to keep list order among equals.
    std::stable_sort(found.begin(), found.end(), [](const LANAddress& a, const LANAddress& b) {
        if (a.kind != b.kind)
            return int(a.kind) < int(b.kind);
        return isPrivate(a.ip) && !isPrivate(b.ip);
    });
    return found;
}

std::vector<InterfaceEntry> systemInterfaces()
{
    std::vector<InterfaceEntry> list;
    ifaddrs* head = nullptr;
    if (getifaddrs(&head) != 0)
        return list;
    // An interface appears once per address, so names can repeat. `ifa_addr` may be null; such
    // entries and IPv6 ones are kept with `ipv4` false for classify() to drop.
    for (ifaddrs* it = head; it; it = it->ifa_next) {
        InterfaceEntry e;
        e.name = QString::fromLocal8Bit(it->ifa_name ? it->ifa_name : "");
        e.up = it->ifa_flags & IFF_UP;
        e.running = it->ifa_flags & IFF_RUNNING;
        e.loopback = it->ifa_flags & IFF_LOOPBACK;
        e.ipv4 = it->ifa_addr && it->ifa_addr->sa_family == AF_INET;
        if (e.ipv4) {
            // NI_NUMERICHOST asks for the number as text, so no name lookup takes place. If the
            // conversion fails, `ip` stays empty.
            char host[1025] = {};
            if (getnameinfo(it->ifa_addr, sizeof(sockaddr_in), host, sizeof host, nullptr, 0,
                            NI_NUMERICHOST) == 0)
                e.ip = QString::fromLatin1(host);
        }
        list.push_back(std::move(e));
    }
    // The entries hold their own copies of names and addresses, so nothing in `list` points into
    // this memory.
    freeifaddrs(head);
    return list;
}

std::vector<LANAddress> lanAddresses()
{
    return classify(systemInterfaces());
}

std::optional<QString> lanAddress()
{
    const auto all = lanAddresses();
    if (all.empty())
        return std::nullopt;
    return all.front().ip;
}

bool isPrivate(const QString& ip)
{
    // A piece counts only when it is a plain decimal integer: an optional sign
    // and ASCII digits, nothing else (no spaces around it).
    const auto plainInteger = [](const QString& piece) {
        const qsizetype start = piece.startsWith(u'+') || piece.startsWith(u'-') ? 1 : 0;
        if (start == piece.size())
            return false;
        for (qsizetype i = start; i < piece.size(); ++i)
            if (piece[i] < u'0' || piece[i] > u'9')
                return false;
        return true;
    };
    QList<long long> numbers;
    for (const QString& piece : ip.split(u'.', Qt::SkipEmptyParts)) {
        bool ok = false;
        const long long n = piece.toLongLong(&ok, 10);
        if (ok && plainInteger(piece))
            numbers.push_back(n);
    }
    // IPv6 text does not yield four decimal pieces and so counts as not private.
    if (numbers.size() != 4)
        return false;
    return numbers[0] == 10 || (numbers[0] == 172 && numbers[1] >= 16 && numbers[1] <= 31)
        || (numbers[0] == 192 && numbers[1] == 168);
}

bool isLoopback(const QHostAddress& address)
{
    if (address.isNull())
        return false;
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped)
        return (v4 >> 24) == 127;
    return address.isLoopback();
}

bool isLoopbackHost(const QString& host)
{
    return host == u"localhost";
}

std::optional<QString> cleanVid(const std::optional<QString>& vid)
{
    if (!vid)
        return std::nullopt;
    const QString& s = *vid;
    // size() counts UTF-16 units, so this caps the text at 512 of them before the graphemes are
    // counted.
    if (s.isEmpty() || s.size() > 64 * 8)
        return std::nullopt;
    const int n = Text::graphemeCount(s);
    // The limits apply to graphemes: a letter together with its combining marks counts once.
    if (n < 6 || n > 64)
        return std::nullopt;
    bool first = true;
    // Goes by whole code points, so a letter outside the basic plane is not seen as two
    // surrogates.
    for (char32_t c : s.toUcs4()) {
        if (c == U'-') {
            first = false;
            continue;
        }
        switch (QChar::category(c)) {
        case QChar::Letter_Uppercase: case QChar::Letter_Lowercase: case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier: case QChar::Letter_Other:
        case QChar::Number_DecimalDigit: case QChar::Number_Letter: case QChar::Number_Other:
            break;
        case QChar::Mark_NonSpacing: case QChar::Mark_SpacingCombining: case QChar::Mark_Enclosing:
            // A mark belongs to the character before it; none may stand alone.
            if (first)
                return std::nullopt;
            break;
        // Spaces, symbols and punctuation other than '-' end here: "abc-12" passes, "abc_12" does
        // not.
        default:
            return std::nullopt;
        }
        first = false;
    }
    return s;
}

} // namespace NetworkAddresses
