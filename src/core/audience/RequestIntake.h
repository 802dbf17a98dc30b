#pragma once

#include "audience/AudienceRoutes.h"
#include "audience/StreamRegistry.h"
#include "base/Clock.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The audience server's connections until their request head is in: a few
// reader threads, each accepting from the listening sockets, reading and
// parsing heads and answering plain requests itself, so that a hall
// reconnecting at once is taken as fast as it arrives instead of waiting in
// the system's listen queue for one thread.
//
// Each reader keeps what the server guarantees for unfinished heads: a
// deadline per head, at most `maxHeadsPerPeer` unfinished heads per other
// machine's address (counted over all readers), a spare descriptor given up
// for a moment at the descriptor limit to take a waiting connection and close
// it, its oldest unfinished head closed when even the spare is gone, and
// accepting resting instead of spinning when nothing helps.
//
// What needs the stream registry goes to the server's thread through
// `Options::requests`: heads that open a stream (with their socket) and
// "/alive" refreshes (sent before the reply, so a refresh is in before the
// page learns of it). The readers keep no timers: a reader asks for a tick at
// a time (`Options::wakeAt`) and the server sends it with its clock (tick()),
// so head deadlines run on the server's injectable clock.
class RequestIntake {
public:
    // A complete head the server acts on.
    struct Request {
        int fd = -1; // a stream's socket, now the server's; -1 for a refresh only
        // Whom the stream's caps count it against: the other machine; for a
        // stream the tunnel brings in, the outside client it reports; else
        // this machine.
        StreamRegistry::Peer peer;
        AudienceRoutes::Reply reply;
    };

    struct Options {
        Clock* clock = &Clock::system();
        qint64 headTimeoutMs = 10'000;
        int maxHeadsPerPeer = 32;
        int threads = 0; // 0: from the core count
        std::function<bool(const QHostAddress&)> isLocalPeer;
        // Both called on a reader thread.
        std::function<void(std::vector<Request>)> requests;
        std::function<void(int reader, qint64 atMs)> wakeAt;
    };

    explicit RequestIntake(Options options);
    ~RequestIntake(); // closes every connection still here and joins the threads

    RequestIntake(const RequestIntake&) = delete;
    RequestIntake& operator=(const RequestIntake&) = delete;

    // Accepts from these listening sockets from now on (none: accepting
    // stops); other machines only with `allowLAN`. Returns once no reader
    // uses the previous sockets any more, so they may be closed.
    void listen(const std::vector<int>& listeners, bool allowLAN);
    // Changes what the routes read; a head that arrives once it returns is
    // answered from the change. Any thread.
    void updateState(const std::function<void(AudienceRoutes::State&)>& change);
    // The tick a reader asked for, with the clock's time.
    void tick(int reader, qint64 nowMs);
    // Sends `reply` on a socket handed over with a stream request, then closes it.
    void answer(int fd, QByteArray reply);

    int threads() const { return int(readers_.size()); }
    // Times the reader threads have woken up, in all.
    std::uint64_t wakeUps() const;

private:
    struct Command;
    class Reader;
    struct Shared;

    Options options_;
    std::shared_ptr<Shared> shared_;
    std::vector<std::unique_ptr<Reader>> readers_;
    std::size_t nextAnswer_ = 0;
};
