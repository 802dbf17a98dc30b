#pragma once

#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

// The socket side of the open event streams: a few writer threads, each
// owning a share of the stream sockets. A broadcast frame is built once and
// shared by every stream; a stream that cannot take it whole keeps only its
// place in the shared bytes. Each thread also watches its sockets for the page
// closing them; bytes a page sends are read in small pieces and thrown away,
// so no stream keeps a read buffer.
//
// Operations are queued to the threads and return at once; for each stream
// they run in call order. Stream ids are the caller's, never reused.
class StreamWriters {
public:
    using Id = quint64;
    // Streams that closed or failed by themselves (the page went away, a send
    // failed, or the stream fell more than `maxUnsentBytes` behind). Called
    // on a writer thread; the ids are already forgotten here.
    using Closed = std::function<void(std::vector<Id>)>;

    // `threads` 0 picks a count from the machine's cores.
    StreamWriters(int threads, qint64 maxUnsentBytes, Closed closed);
    ~StreamWriters();   // closes every stream socket and joins the threads

    StreamWriters(const StreamWriters&) = delete;
    StreamWriters& operator=(const StreamWriters&) = delete;

    // Takes over the connected socket `fd` (it is closed here in the end)
    // and sends `head`, then `frame`, on it before anything broadcast later.
    // Frames are sent as they come: a TCP socket should have TCP_NODELAY.
    // `frame` is typically shared with other streams and not copied.
    void open(Id id, int fd, QByteArray head, QByteArray frame);
    // Closes a stream's socket; nothing is reported for it.
    void close(Id id);
    void closeAll();
    // Sends the same bytes on every open stream.
    void broadcast(const QByteArray& bytes);

    int threads() const { return int(writers_.size()); }
    // Times the writer threads have woken up, in all.
    std::uint64_t wakeUps() const;

private:
    struct Command;
    class Writer;
    Writer& writerOf(Id id) { return *writers_[std::size_t(id % writers_.size())]; }

    std::vector<std::unique_ptr<Writer>> writers_;
};
