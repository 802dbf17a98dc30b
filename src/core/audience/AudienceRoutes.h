#pragma once

#include "audience/RequestHead.h"
#include "audience/TunnelGate.h"
#include "audience/ViewerInterest.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The audience server's route table as a pure function: a parsed request head
// and what the server holds in, the reply (or the stream to open) out. No
// sockets, no clock, no registry: the server applies the result.
namespace AudienceRoutes {

// What the routes read.
struct State {
    QByteArray latest;                  // the newest snapshot
    QByteArray brandJSON;
    std::optional<QByteArray> logo;
    QString brandName;
    QString accessKey;
    TunnelGate::ProofKeys proofKeys;
    // Page and manifest texts by resource name.
    std::function<std::optional<QByteArray>(const QString&)> pages;
};

struct Reply {
    enum class Kind {
        Plain,    // send `bytes` and close
        Stream,   // open an event stream for `vid` with `interest`
    };
    Kind kind = Kind::Plain;
    QByteArray bytes;            // Plain: the whole reply
    QByteArray extraHeaders;     // Stream: header lines for its prelude (the proof, or nothing)
    ViewerInterest interest;     // Stream
    QString vid;                 // Stream
    bool tunnel = false;         // Stream
    // Stream through the tunnel: the outside client's address the tunnel
    // reports (TunnelGate::reportedClient), if any.
    std::optional<QString> tunnelClient;
    // A valid "/alive" viewer id: the server refreshes that viewer before replying.
    std::optional<QString> alive;
};

Reply route(const RequestHead& head, const State& state);

// The reply format of every plain reply (the proof header, if any, in `extraHeaders`).
QByteArray plainReply(const char* status, const QByteArray& type, const QByteArray& body,
                      const QByteArray& extraHeaders = {});

// What an event stream starts with before its first data frame: the head, for
// a tunnel stream a 2048-space comment, and the reconnection delay.
QByteArray streamPrelude(const QByteArray& extraHeaders, bool tunnel);

// The "page" value of an interest, nullopt when it has none.
std::optional<QString> pageOf(const ViewerInterest& interest);

// Two streams of one viewer that replace each other: the same page kind, and
// for view pages the same display and languages as well.
bool sameSlot(const ViewerInterest& a, const ViewerInterest& b);

} // namespace AudienceRoutes
