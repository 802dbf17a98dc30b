#pragma once

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

// A thread of the audience server's own: an epoll set and a queue of
// commands. post() hands a command over from any thread (waking the thread
// through an eventfd); the thread takes the commands in the order posted and
// the ready descriptors, turn by turn, and sleeps in epoll_wait in between.
//
// The derived class watches its descriptors with keys of its choosing
// (anything but `wakeKey`), and calls start() at the end of its constructor
// and stop() at the start of its destructor, so that the thread never runs
// a handler of a half-built or half-destroyed object.
template <typename Command>
class EpollThread {
public:
    // The key of the wake-up descriptor, which no watched descriptor may use.
    static constexpr std::uint64_t wakeKey = ~std::uint64_t(0);

    // How many threads of a kind to run: `asked`, or for 0 half the cores (1 to 4).
    static int count(int asked)
    {
        return asked > 0 ? asked : int(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u));
    }

    EpollThread()
    {
        epoll_ = epoll_create1(EPOLL_CLOEXEC);
        wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u64 = wakeKey;
        epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &ev);
    }

    virtual ~EpollThread()
    {
        ::close(wake_);
        ::close(epoll_);
    }

    EpollThread(const EpollThread&) = delete;
    EpollThread& operator=(const EpollThread&) = delete;

    void post(Command command)
    {
        bool wasEmpty;
        {
            std::lock_guard lock(mutex_);
            wasEmpty = commands_.empty();
            commands_.push_back(std::move(command));
        }
        // One wake-up per batch: the thread takes every command queued by then.
        if (wasEmpty) {
            const std::uint64_t one = 1;
            while (::write(wake_, &one, sizeof one) < 0 && errno == EINTR) { }
        }
    }

    // Times the thread has woken up (from any thread). A thread at rest stays
    // at rest: this only grows while there is work.
    std::uint64_t wakeUps() const { return wakeUps_.load(std::memory_order_relaxed); }

protected:
    int epollSet() const { return epoll_; }

    void start(const char* name)
    {
        thread_ = std::thread([this, name] {
            pthread_setname_np(pthread_self(), name);
            run();
        });
    }

    // Posts `stopCommand` (whose apply() answers true) and waits for the thread.
    void stop(Command stopCommand)
    {
        if (!thread_.joinable())
            return;
        post(std::move(stopCommand));
        thread_.join();
    }

    // On the thread: runs a command; true for the one that ends the thread.
    virtual bool apply(Command& command) = 0;
    // On the thread: a watched descriptor is ready.
    virtual void ready(std::uint64_t key, std::uint32_t events) = 0;
    // On the thread: after each turn's commands and ready descriptors.
    virtual void turnDone() {}
    // On the thread, once, after the stop command.
    virtual void finished() {}

private:
    void run()
    {
        std::vector<Command> batch;
        epoll_event events[256];
        bool stopping = false;
        while (!stopping) {
            const int n = epoll_wait(epoll_, events, 256, -1);
            if (n < 0 && errno != EINTR)
                break;
            wakeUps_.fetch_add(1, std::memory_order_relaxed);
            for (int i = 0; i < n; ++i) {
                const std::uint64_t key = events[i].data.u64;
                if (key != wakeKey) {
                    ready(key, events[i].events);
                    continue;
                }
                std::uint64_t count;
                while (::read(wake_, &count, sizeof count) < 0 && errno == EINTR) { }
                {
                    std::lock_guard lock(mutex_);
                    batch.swap(commands_);
                }
                for (Command& c : batch)
                    stopping = apply(c) || stopping;
                // Kept at its size while a hall comes in, given back after.
                if (batch.capacity() > 1024 && batch.size() < 64)
                    batch.shrink_to_fit();
                batch.clear();
            }
            turnDone();
        }
        finished();
    }

    int epoll_ = -1;
    int wake_ = -1;
    std::mutex mutex_;
    std::vector<Command> commands_;
    std::atomic<std::uint64_t> wakeUps_ = 0;
    std::thread thread_;
};
