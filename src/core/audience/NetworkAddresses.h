#pragma once

#include "audience/LANAddress.h"

#include <QHostAddress>
#include <QString>

#include <optional>
#include <vector>

// Address helpers of the audience server: the machine's LAN addresses for the
// audience link, the private-range and loopback tests, and viewer-id checks.
// Stateless; safe on any thread.
namespace NetworkAddresses {

// One entry of the system's interface address list, reduced to what the
// classification reads.
struct InterfaceEntry {
    QString name;
    bool ipv4 = false;      // the entry's address is of the IPv4 family
    QString ip;             // numeric host text; empty when it could not be converted
    bool up = false;
    bool running = false;
    bool loopback = false;
};

// The interface kind by its Linux name: Wi-Fi ("wl…", which covers "wlan…"
// and "wlp…"), an access point or bridge made for sharing ("ap…", "bridge…"),
// or wired Ethernet ("en…", "eth…"); nullopt for every other interface.
std::optional<LANAddress::Kind> kindOf(const QString& interfaceName);

// The usable LAN addresses among `entries`, best first: Wi-Fi, then hotspot,
// then wired (a wired one only at a private address); private addresses before
// public ones of the same kind; link-local, loopback and "0." addresses and
// repeats skipped; otherwise in list order.
std::vector<LANAddress> classify(const std::vector<InterfaceEntry>& entries);

// The system's interface list (getifaddrs); empty when it cannot be read.
std::vector<InterfaceEntry> systemInterfaces();

// classify(systemInterfaces()).
std::vector<LANAddress> lanAddresses();
// The first of lanAddresses(), or nullopt.
std::optional<QString> lanAddress();

// 10/8, 172.16/12 and 192.168/16, read from dotted text.
bool isPrivate(const QString& ip);

// IPv4 127/8, the IPv6 loopback and IPv4-mapped 127/8. `host` as a name is
// loopback only when it is exactly "localhost".
bool isLoopback(const QHostAddress& address);
bool isLoopbackHost(const QString& host);

// The viewer id when it is 6 to 64 characters of letters, digits (any script)
// and "-"; nullopt otherwise.
std::optional<QString> cleanVid(const std::optional<QString>& vid);

} // namespace NetworkAddresses
