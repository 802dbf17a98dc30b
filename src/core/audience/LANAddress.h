#pragma once

#include <QHashFunctions>
#include <QString>

// One address of this machine on the local network, as the audience link shows it.
struct LANAddress {
    // Kinds in order of preference.
    enum class Kind { wifi, hotspot, other };

    QString ip;         // IPv4, dotted decimal
    QString interface;  // the interface name ("wlp2s0", "ap0", "enp3s0")
    Kind kind = Kind::other;

    friend bool operator==(const LANAddress&, const LANAddress&) = default;
};

inline size_t qHash(const LANAddress& a, size_t seed = 0)
{
    return qHashMulti(seed, a.ip, a.interface, int(a.kind));
}
