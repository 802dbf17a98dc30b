#include "base/Clock.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSocketNotifier>
#include <QThread>

#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <utility>

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}

qint64 SystemClock::nowMs() const
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

qint64 SystemClock::wallMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

ManualClock::ManualClock(qint64 startMs)
    : start_(startMs), now_(startMs), wallStart_(QDateTime::currentMSecsSinceEpoch())
{
}

namespace {

// What schedule() and cancel() share about one timer, from the moment it is
// scheduled: cancel() marks it at once, so a timer whose deadline has passed
// but whose wake-up has not been dispatched yet stays silent.
struct TimerState {
    bool cancelled = false;
    class BootTimer* timer = nullptr;   // once made on the context's thread
};

// Neither is ever destroyed: a process that ends through exit() (a library's
// error handler does) runs the destructors of statics while other threads may
// still fire or cancel their timers.
QBasicMutex registryLock;
QHash<Clock::TimerId, std::shared_ptr<TimerState>>& registry()
{
    static auto* const r = new QHash<Clock::TimerId, std::shared_ptr<TimerState>>;
    return *r;
}
std::atomic<Clock::TimerId> nextTimerId{1};

// One armed timerfd, watched on the context's thread. A child of the context:
// a timer still pending when its context goes (at the latest when the
// application ends) goes with it, descriptor and call included.
class BootTimer : public QObject {
public:
    BootTimer(int fd, QObject* context, std::function<void()> fn, Clock::TimerId id,
              std::shared_ptr<TimerState> state)
        : QObject(context), id_(id), fd_(fd), state_(std::move(state)), fn_(std::move(fn))
    {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { fire(); });
    }
    ~BootTimer() override
    {
        {
            QMutexLocker locker(&registryLock);
            if (state_->timer == this)
                state_->timer = nullptr;
            const auto found = registry().constFind(id_);
            if (found != registry().constEnd() && *found == state_)
                registry().erase(found);
        }
        ::close(fd_);
    }

    void fire();

private:
    Clock::TimerId id_;
    int fd_;
    std::shared_ptr<TimerState> state_;
    std::function<void()> fn_;
    QSocketNotifier* notifier_;
};

void BootTimer::fire()
{
    notifier_->setEnabled(false);
    bool cancelled = true;
    {
        QMutexLocker locker(&registryLock);
        if (const std::shared_ptr<TimerState> state = registry().take(id_))
            cancelled = state->cancelled;
    }
    auto fn = std::move(fn_);
    // The call may destroy the context, and this timer with it: nothing of the
    // timer is touched after it.
    deleteLater();
    if (!cancelled && fn)
        fn();
}

} // namespace

Clock::TimerId SystemClock::schedule(QObject* context, qint64 delayMs, std::function<void()> fn)
{
    const TimerId id = nextTimerId++;
    if (!context)
        return id;
    const int fd = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0)
        return id;
    const qint64 ms = std::max<qint64>(delayMs, 1);
    itimerspec spec{};
    spec.it_value.tv_sec = ms / 1000;
    spec.it_value.tv_nsec = (ms % 1000) * 1'000'000;
    timerfd_settime(fd, 0, &spec, nullptr);

    auto state = std::make_shared<TimerState>();
    {
        QMutexLocker locker(&registryLock);
        registry().insert(id, state);
    }
    // Holds the descriptor until the timer is made; a context destroyed
    // before then drops the call, and with it the descriptor and the entry.
    struct Unmade {
        int fd;
        Clock::TimerId id;
        ~Unmade()
        {
            if (fd < 0)
                return;
            ::close(fd);
            QMutexLocker locker(&registryLock);
            registry().remove(id);
        }
    };
    auto unmade = std::make_shared<Unmade>(fd, id);
    auto make = [unmade, context, fn = std::move(fn), id, state]() mutable {
        const int fd = std::exchange(unmade->fd, -1);
        QMutexLocker locker(&registryLock);
        if (state->cancelled) {
            ::close(fd);
            return;
        }
        state->timer = new BootTimer(fd, context, std::move(fn), id, state);
    };
    if (context->thread() == QThread::currentThread()) {
        make();
    } else {
        // The notifier must live on the context's thread.
        QMetaObject::invokeMethod(context, std::move(make), Qt::QueuedConnection);
    }
    return id;
}

void SystemClock::cancel(TimerId id)
{
    QMutexLocker locker(&registryLock);
    const std::shared_ptr<TimerState> state = registry().take(id);
    if (!state)
        return;
    state->cancelled = true;
    BootTimer* timer = std::exchange(state->timer, nullptr);
    if (!timer)
        return;
    if (timer->thread() == QThread::currentThread()) {
        // Only this thread frees the timer, so it is still there after unlocking.
        locker.unlock();
        delete timer;
    } else {
        // Freed on its own thread, or with its context if that thread no longer
        // runs events; until then a wake-up finds it cancelled.
        QMetaObject::invokeMethod(timer, [timer] { delete timer; }, Qt::QueuedConnection);
    }
}

Clock::TimerId ManualClock::schedule(QObject* context, qint64 delayMs, std::function<void()> fn)
{
    const TimerId id = nextId_++;
    timers_.emplace(std::make_pair(nowMs() + std::max<qint64>(delayMs, 0), id),
                    Timer{QPointer<QObject>(context), context != nullptr, std::move(fn)});
    return id;
}

void ManualClock::cancel(TimerId id)
{
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->first.second == id) {
            timers_.erase(it);
            return;
        }
    }
}

void ManualClock::advance(qint64 ms)
{
    const qint64 target = nowMs() + ms;
    while (!timers_.empty() && timers_.begin()->first.first <= target) {
        auto node = timers_.extract(timers_.begin());
        now_ = std::max(nowMs(), node.key().first);
        Timer& t = node.mapped();
        if (t.hasContext && t.context.isNull())
            continue;
        if (t.fn)
            t.fn();
    }
    now_ = target;
}
