#include "base/SerialQueue.h"

#include <pthread.h>
#include <sched.h>

#include <memory>

SerialQueue::SerialQueue(QString name, Kind kind) : name_(std::move(name))
{
    thread_ = std::thread([this] { run(); });
    // Thread names are limited to 15 bytes.
    pthread_setname_np(thread_.native_handle(), name_.toUtf8().left(15).constData());
    if (kind == Kind::ahead) {
        // Needs no privilege; where it is refused, the thread keeps the
        // normal policy and only its tasks' wake-ups cost more.
        const sched_param priority{};
        pthread_setschedparam(thread_.native_handle(), SCHED_BATCH, &priority);
    }
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void SerialQueue::async(std::function<void()> task)
{
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void SerialQueue::run()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty())
                return;   // stopping, and everything added has run
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

bool SerialQueue::drainFor(std::chrono::milliseconds timeout)
{
    auto reached = std::make_shared<std::promise<void>>();
    auto future = reached->get_future();
    async([reached] { reached->set_value(); });
    return future.wait_for(timeout) == std::future_status::ready;
}
