#pragma once

#include <QByteArray>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

// Event streams from a thread of their own against the audience server on
// this machine, as view pages embedded in watch pages open them: `count`
// held open and one more opened and closed again every `churnMs`, each
// asking for `langs`. Every viewer reports "/alive" every 8 s, as the pages
// do; what the streams are sent is read and dropped.
class StreamFlood {
public:
    StreamFlood(quint16 port, int count, QByteArray langs, int churnMs);
    ~StreamFlood();
    StreamFlood(const StreamFlood&) = delete;
    StreamFlood& operator=(const StreamFlood&) = delete;

    // Streams of the held ones that the server has answered.
    int answered() const { return answered_; }
    // Held streams the server closed.
    int lost() const { return lost_; }
    // Streams opened and closed again so far.
    int churned() const { return churned_; }
    // Why the flood could not run, if it could not.
    std::string error() const;

    // A "langs" value of about `size` bytes naming every catalogue language
    // many times over, among codes no catalogue has.
    static QByteArray longLangs(int size);

private:
    struct Stream {
        int fd = -1;
        bool answered = false;
    };

    int connectAndSend(const QByteArray& request);
    QByteArray streamRequest(const QByteArray& vid) const;
    static QByteArray heldVid(int i);
    void fail(const std::string& why);
    void watch(int fd, std::uint32_t slot);
    static bool drain(Stream& s);
    void aliveRound();
    void run();

    const quint16 port_;
    const int count_;
    const QByteArray langs_;
    const int churnMs_;
    std::atomic<bool> stop_{false};
    std::atomic<int> answered_{0};
    std::atomic<int> lost_{0};
    std::atomic<int> churned_{0};
    mutable std::mutex mutex_;
    std::string error_;
    int epoll_ = -1;
    std::thread thread_;
};
