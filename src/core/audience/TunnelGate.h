#pragma once

#include "audience/RequestHead.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// The gate for requests that come through the public tunnel, and the proof
// header that answers the edge's guard for official cloud rooms.
namespace TunnelGate {

// Host name (lower case) → proof key.
using ProofKeys = QHash<QString, QString>;

// The guard header the edge sends, and the reply header that answers it.
inline constexpr char guardHeader[] = "x-mervane-guard";
inline constexpr char proofHeaderName[] = "X-Mervane-Proof";

// True when the request carries any of the tunnel's headers.
bool isTunnel(const RequestHead& head);

// The outside client as the tunnel reports it ("cf-connecting-ip"): an IPv4
// address in one spelling, an IPv6 one as its /64 ("2001:db8:1:2::/64"),
// since one home line or server holds a whole /64; a value that is no address
// gives one shared stand-in, so that such requests are still counted
// together. nullopt without the header. To be believed only for a tunnel request that came from this
// machine (where the tunnel program runs) and passed the gate.
std::optional<QString> reportedClient(const RequestHead& head);

// True for the logo and icon paths that never need the access key.
bool isOpenPath(const QString& path);

// The proof keys with every host lower-cased (two hosts that differ only in
// case keep one of their keys).
ProofKeys normalized(const QHash<QString, QString>& hostKeys);

// HMAC-SHA256 of `message` under `key`, as 64 lower-case hex digits.
QByteArray hmacHex(const QByteArray& key, const QByteArray& message);

// The proof header line (CR LF included) for this request, or empty: only for
// a guard of at most 64 characters, a Host header, and a known host.
QByteArray proofHeader(const RequestHead& head, const ProofKeys& keys);

// True when the request must be refused: it came through the tunnel, a key is
// set, the offered key differs, and the path is not an open one.
bool refuses(const RequestHead& head, const QString& accessKey);

// The expired-link page sent with "403 Forbidden".
QByteArray forbiddenBody();

} // namespace TunnelGate
