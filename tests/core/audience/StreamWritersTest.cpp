#include "audience/StreamWriters.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using TestSupport::waitUntil;

namespace {

// The far end of one stream, as a page would hold it.
struct Peer {
    int fd = -1;
    int streamEnd = -1;   // handed to the writers

    explicit Peer(int sendBuffer = 0)
    {
        int pair[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        fd = pair[0];
        streamEnd = pair[1];
        if (sendBuffer > 0) {
            setsockopt(streamEnd, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
            setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &sendBuffer, sizeof sendBuffer);
        }
    }
    ~Peer()
    {
        if (fd >= 0)
            ::close(fd);
    }

    // Reads until `size` bytes have come, the stream ends, or 5 s pass.
    QByteArray read(qsizetype size)
    {
        QByteArray out;
        char buffer[65536];
        while (out.size() < size) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0)
                break;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            out.append(buffer, n);
        }
        return out;
    }
    // True when the writers closed their end (read sees the end of the stream).
    bool ended()
    {
        char buffer[65536];
        while (true) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0)
                return false;
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0)
                return true;
            if (n < 0)
                return false;
        }
    }
};

struct ClosedLog {
    std::mutex mutex;
    std::multiset<StreamWriters::Id> ids;

    StreamWriters::Closed callback()
    {
        return [this](std::vector<StreamWriters::Id> closed) {
            std::lock_guard lock(mutex);
            ids.insert(closed.begin(), closed.end());
        };
    }
    std::multiset<StreamWriters::Id> snapshot()
    {
        std::lock_guard lock(mutex);
        return ids;
    }
};

} // namespace

TEST(StreamWriters, EveryStreamGetsItsHeadThenEveryFrameInOrder)
{
    ClosedLog log;
    StreamWriters writers(3, 1 << 20, log.callback());
    std::vector<std::unique_ptr<Peer>> peers;
    for (StreamWriters::Id id = 1; id <= 10; ++id) {
        peers.push_back(std::make_unique<Peer>());
        writers.open(id, peers.back()->streamEnd, "head-" + QByteArray::number(id) + "\n", "data: {}\n\n");
    }
    QByteArray frames;
    for (int i = 0; i < 50; ++i) {
        const QByteArray frame = "data: {\"seq\":" + QByteArray::number(i) + "}\n\n";
        writers.broadcast(frame);
        frames += frame;
    }
    for (StreamWriters::Id id = 1; id <= 10; ++id) {
        const QByteArray expected = "head-" + QByteArray::number(id) + "\ndata: {}\n\n" + frames;
        EXPECT_EQ(peers[id - 1]->read(expected.size()), expected) << id;
    }
    EXPECT_TRUE(log.snapshot().empty());
}

TEST(StreamWriters, WhatDoesNotFitAtOnceFollowsInOrderWhereverTheSocketCutIt)
{
    // Bytes that differ from place to place, so that a piece sent twice,
    // skipped or out of order shows.
    const auto pattern = [](qsizetype size, int seed) {
        QByteArray out(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            out[i] = char('a' + (i * 7 + seed) % 26);
        return out;
    };
    struct Case {
        qsizetype head;
        qsizetype first; // the frame sent with the head
        qsizetype later; // each of the frames broadcast after it
    };
    // On small socket buffers the cut falls in the head, in the first frame,
    // or in a later frame, and frames pile up behind it.
    for (const Case c : {Case{10, 0, 70'000}, Case{10, 300'000, 10}, Case{300'000, 10, 5}, Case{200'000, 200'000, 3000},
                         Case{100, 100, 100}}) {
        SCOPED_TRACE(testing::Message() << c.head << " " << c.first << " " << c.later);
        ClosedLog log;
        StreamWriters writers(1, 64 << 20, log.callback());
        Peer reader(4096);
        QByteArray expected = pattern(c.head, 1) + pattern(c.first, 2);
        writers.open(1, reader.streamEnd, pattern(c.head, 1), pattern(c.first, 2));
        for (int i = 0; i < 200; ++i) {
            const QByteArray frame = pattern(c.later, 3 + i);
            writers.broadcast(frame);
            expected += frame;
        }
        // The reader reads only once everything has been handed over.
        EXPECT_EQ(reader.read(expected.size()), expected);
        EXPECT_TRUE(log.snapshot().empty());
    }
}

TEST(StreamWriters, AReaderThatFallsBehindGetsEveryByteOrIsDropped)
{
    // Frames far bigger than the socket buffers: every send is partial.
    ClosedLog log;
    StreamWriters writers(2, 8 << 20, log.callback());
    Peer patient(4096);
    Peer gone(4096);
    writers.open(1, patient.streamEnd, "head\n", {});
    writers.open(2, gone.streamEnd, "head\n", {});
    QByteArray expected = "head\n";
    for (int i = 0; i < 20; ++i) {
        QByteArray frame = "data: " + QByteArray(100'000 + i, char('a' + i)) + "\n\n";
        writers.broadcast(frame);
        expected += frame;
    }
    // The patient reader, reading only now, still gets every byte in order.
    EXPECT_EQ(patient.read(expected.size()), expected);

    // The other one stops reading; with a bound of 8 MB it is dropped once
    // more than that waits for it, and reported once.
    writers.close(1);
    const QByteArray big = "data: " + QByteArray(1 << 20, 'x') + "\n\n";
    for (int i = 0; i < 12; ++i)
        writers.broadcast(big);
    ASSERT_TRUE(waitUntil([&] { return log.snapshot().count(2) == 1; }));
    EXPECT_TRUE(gone.ended());
    EXPECT_EQ(log.snapshot(), std::multiset<StreamWriters::Id>{2});
}

TEST(StreamWriters, ClosingFromEitherSide)
{
    ClosedLog log;
    StreamWriters writers(2, 1 << 20, log.callback());
    auto leaving = std::make_unique<Peer>();
    Peer chatty;
    Peer closedHere;
    writers.open(7, leaving->streamEnd, "h\n", {});
    writers.open(8, chatty.streamEnd, "h\n", {});
    writers.open(9, closedHere.streamEnd, "h\n", {});

    // Bytes a page sends are read and dropped; the stream stays.
    const QByteArray noise(5000, 'n');
    ASSERT_EQ(::write(chatty.fd, noise.constData(), size_t(noise.size())), noise.size());
    // A page that goes away is reported once.
    leaving.reset();
    ASSERT_TRUE(waitUntil([&] { return log.snapshot().count(7) == 1; }));
    // A stream closed by the caller ends at the page and is not reported.
    writers.close(9);
    EXPECT_TRUE(closedHere.ended());

    writers.broadcast("data: 1\n\n");
    EXPECT_EQ(chatty.read(11), "h\ndata: 1\n\n");
    writers.closeAll();
    EXPECT_TRUE(chatty.ended());
    EXPECT_EQ(log.snapshot(), std::multiset<StreamWriters::Id>{7});
}
