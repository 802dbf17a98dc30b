#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

// A named serial queue: one thread running tasks in the order they were added.
// Destruction waits for every task already added, then ends the thread.
class SerialQueue {
public:
    // How the queue's thread competes for a core with the threads that hand
    // it tasks.
    enum class Kind {
        normal,
        // Work done ahead of the time it is needed, with time to spare (a
        // frame's): the thread woken for a task added does not preempt the
        // thread that added it (on Linux, SCHED_BATCH). It runs on a free
        // core, or at the scheduler's next turn, and gets its fair share of
        // the processor as before.
        ahead,
    };

    explicit SerialQueue(QString name, Kind kind = Kind::normal);
    ~SerialQueue();

    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const QString& name() const { return name_; }

    void async(std::function<void()> task);

    // Runs `task` on the queue and waits for it (never call from the queue itself).
    template <typename F>
    auto sync(F&& task) -> decltype(task())
    {
        using R = decltype(task());
        std::packaged_task<R()> packaged(std::forward<F>(task));
        auto future = packaged.get_future();
        async([&packaged] { packaged(); });
        return future.get();
    }

    // True on the queue's own thread.
    bool isCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

    // Waits until every task added before this call has run.
    void drain() { sync([] {}); }
    // The same, for at most `timeout`; false when the tasks were still running then.
    bool drainFor(std::chrono::milliseconds timeout);

private:
    void run();

    QString name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::thread thread_;
};
