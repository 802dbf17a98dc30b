/*
 * Checks how a machine's network addresses are chosen and ordered, and how single addresses,
 * viewer ids and stored ports are judged. The interface entries given to classify are made up, so
 * its results do not depend on the machine; the one test that asks the system checks only what
 * holds with or without a network. In the ordering cases Wi-Fi comes before the other kinds, and
 * within Wi-Fi a private address comes before a public one.
 */
#include "audience/NetworkAddresses.h"
#include "audience/SubtitleServer.h"

#include <gtest/gtest.h>

using Kind = LANAddress::Kind;
using NetworkAddresses::InterfaceEntry;

namespace {

// An entry that classify takes as long as its name and address allow it; the tests change one flag
// at a time to see it drop out.
InterfaceEntry up(const char* name, const char* ip)
{
    return InterfaceEntry{QString::fromLatin1(name), true, QString::fromLatin1(ip), true, true, false};
}

std::vector<QString> ips(const std::vector<LANAddress>& list)
{
    std::vector<QString> out;
    for (const auto& a : list)
        out.push_back(a.ip);
    return out;
}

} // namespace

TEST(NetworkAddresses, InterfaceKindsByLinuxName)
{
    // An interface without a kind stays out of the list altogether, as docker0 does further down
    // despite its private address.
    const struct { const char* name; std::optional<Kind> kind; } cases[] = {
        {"wlan0", Kind::wifi}, {"wlp2s0", Kind::wifi}, {"ap0", Kind::hotspot}, {"bridge100", Kind::hotspot},
        {"enp3s0", Kind::other}, {"eno1", Kind::other}, {"eth0", Kind::other},
        {"lo", std::nullopt}, {"docker0", std::nullopt}, {"tun0", std::nullopt}, {"virbr0", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NetworkAddresses::kindOf(QString::fromLatin1(c.name)), c.kind) << c.name;
}

TEST(NetworkAddresses, WifiIsPreferredAndWiredTakesOverWithoutIt)
{
    // The wired entry goes in first and comes out second, so the kind decides the order and not
    // the input.
    const auto both = NetworkAddresses::classify({up("enp3s0", "192.168.1.20"), up("wlp2s0", "10.0.0.7")});
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], (LANAddress{"10.0.0.7", "wlp2s0", Kind::wifi}));
    EXPECT_EQ(both[1], (LANAddress{"192.168.1.20", "enp3s0", Kind::other}));

    // Still has its address but is not running, which is enough to leave it out.
    auto wifiOff = up("wlp2s0", "10.0.0.7");
    wifiOff.running = false;
    const auto wired = NetworkAddresses::classify({up("enp3s0", "192.168.1.20"), wifiOff});
    EXPECT_EQ(ips(wired), std::vector<QString>{"192.168.1.20"});
}

TEST(NetworkAddresses, PublicSelfAssignedLoopbackAndRepeatsAreFiltered)
{
    // The name and the private address would be accepted, so the loopback flag alone rules this
    // entry out.
    auto loop = up("wlan1", "10.1.1.1");
    loop.loopback = true;
    auto v6 = up("wlan0", "fe80::1");
    v6.ipv4 = false;
    const auto list = NetworkAddresses::classify({
        up("wlan0", "203.0.113.9"),    // public Wi-Fi: listed, after the private one
        up("enp3s0", "198.51.100.4"),  // public wired: not listed
        up("wlan0", "169.254.3.3"),    // self-assigned
        up("wlan0", "192.0.0.2"), up("wlan0", "0.1.2.3"), up("wlan0", "127.0.0.2"),
        up("ap0", "172.20.10.1"),
        up("wlan0", "192.168.0.5"),
        up("wlan1", "192.168.0.5"),    // same address again
        loop, v6,
        up("docker0", "172.17.0.1"),
    });
    // Three of the twelve entries are left. The private Wi-Fi address comes before the public one
    // although it went in later, and the hotspot follows both.
    EXPECT_EQ(ips(list), (std::vector<QString>{"192.168.0.5", "203.0.113.9", "172.20.10.1"}));
    EXPECT_EQ(list[2].kind, Kind::hotspot);
}

TEST(NetworkAddresses, LanAddressIsFirstOfSystemList)
{
    const auto all = SubtitleServer::lanAddresses();
    const auto first = SubtitleServer::lanAddress();
    // A machine without a network has to give an empty list and no first address. Stopping here on
    // a mismatch keeps front() below from being called on an empty list.
    ASSERT_EQ(first.has_value(), !all.empty());
    if (first) {
        EXPECT_EQ(*first, all.front().ip);
    }
    for (const auto& a : all)
        EXPECT_FALSE(a.ip.startsWith(u"127."));
}

TEST(NetworkAddresses, PrivateRanges)
{
    // Four pieces have to be left once empty ones are dropped: "..10.0.0.1" still has four,
    // "10.0.1" has three and "10.0.0.1.5" five. In the 172 range 16 and 31 are the outermost
    // second numbers inside, 15 and 32 the nearest outside. A leading plus is read as part of the
    // number.
    const struct { const char* ip; bool isPrivate; } cases[] = {
        {"10.0.0.1", true}, {"172.16.0.1", true}, {"172.31.255.255", true}, {"192.168.1.2", true},
        {"10.999.0.1", true},   // only the first two numbers are looked at
        {"172.15.0.1", false}, {"172.32.0.1", false}, {"192.169.1.1", false}, {"8.8.8.8", false},
        {"10.0.1", false}, {"10.0.0.1.5", false}, {"", false}, {"ten.0.0.1", false}, {"..10.0.0.1", true},
        // Pieces with spaces around them are not numbers.
        {" 10.0.0.1", false}, {"192. 168.1.2", false}, {"172.16.0.1 ", false}, {"10.0.0.\t1", false},
        {"+10.0.0.1", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubtitleServer::isPrivate(QString::fromLatin1(c.ip)), c.isPrivate) << c.ip;
}

TEST(NetworkAddresses, Loopback)
{
    const struct { const char* address; bool loopback; } cases[] = {
        {"127.0.0.1", true}, {"127.8.9.10", true}, {"::1", true}, {"::ffff:127.0.0.1", true},
        {"::ffff:127.1.2.3", true}, {"192.168.1.5", false}, {"::ffff:192.168.1.5", false},
        {"fe80::1", false}, {"::", false}, {"0.0.0.0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubtitleServer::isLoopback(QHostAddress(QString::fromLatin1(c.address))), c.loopback)
            << c.address;
    EXPECT_FALSE(SubtitleServer::isLoopback(QHostAddress()));
    EXPECT_TRUE(NetworkAddresses::isLoopbackHost(QStringLiteral("localhost")));
    // The whole name has to match, not just its beginning.
    EXPECT_FALSE(NetworkAddresses::isLoopbackHost(QStringLiteral("localhost.example")));
}

TEST(NetworkAddresses, ViewerIds)
{
    // The length runs from 6 to 64 and counts characters as a reader sees them: three times e with
    // a combining accent is six code units but only three characters. Letters and digits of other
    // scripts and the hyphen pass, while a space, an underscore, a dot or a combining mark at the
    // start does not.
    const struct { QString vid; bool valid; } cases[] = {
        {"abcde", false}, {"abcdef", true}, {QString(64, u'a'), true}, {QString(65, u'a'), false},
        {"v-lx2k9-ab12cd34", true}, {"观众编号一二", true}, {"Зритель", true}, {"١٢٣٤٥٦", true},
        {"abc def", false}, {"abc_def", false}, {"abc.def", false}, {"", false},
        {"e\u0301e\u0301e\u0301", false},   // three characters
        {"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301", true},
        {"\u0301abcdef", false},
    };
    for (const auto& c : cases) {
        const auto got = SubtitleServer::cleanVid(c.vid);
        EXPECT_EQ(got.has_value(), c.valid) << c.vid.toStdString();
        if (got) {
            // A valid id comes back exactly as given, with its combining accents neither joined
            // nor removed.
            EXPECT_EQ(*got, c.vid);
        }
    }
    EXPECT_FALSE(SubtitleServer::cleanVid(std::nullopt));
}

TEST(NetworkAddresses, StoredPortIsClampedIntoRange)
{
    // The value has to be clamped before it is narrowed: 65536 cut down to 16 bits would become 0
    // instead of 65535.
    const struct { qint64 stored; quint16 port; } cases[] = {
        {8765, 8765}, {1, 1}, {65535, 65535}, {0, 1}, {-5, 1}, {65536, 65535}, {1'000'000, 65535},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubtitleServer::clampedPort(c.stored), c.port) << c.stored;
}
