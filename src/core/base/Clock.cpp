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

// One armed timerfd, watched on the context's thread.
class BootTimer : public QObject {
public:
    BootTimer(int fd, QObject* context, std::function<void()> fn)
        : fd_(fd), context_(context), fn_(std::move(fn))
    {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { fire(); });
    }
    ~BootTimer() override { ::close(fd_); }

    void fire();

    Clock::TimerId id = 0;

private:
    int fd_;
    QPointer<QObject> context_;
    std::function<void()> fn_;
    QSocketNotifier* notifier_;
};

QMutex registryLock;
QHash<Clock::TimerId, QPointer<BootTimer>>& registry()
{
    static QHash<Clock::TimerId, QPointer<BootTimer>> r;
    return r;
}
std::atomic<Clock::TimerId> nextTimerId{1};

void BootTimer::fire()
{
    notifier_->setEnabled(false);
    {
        QMutexLocker locker(&registryLock);
        registry().remove(id);
    }
    auto fn = std::move(fn_);
    const bool alive = !context_.isNull();
    deleteLater();
    if (alive && fn)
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

    auto make = [fd, context, fn = std::move(fn), id]() mutable {
        auto* timer = new BootTimer(fd, context, std::move(fn));
        timer->id = id;
        QMutexLocker locker(&registryLock);
        registry().insert(id, timer);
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
    QPointer<BootTimer> timer = registry().take(id);
    if (timer)
        QMetaObject::invokeMethod(timer, [t = timer.data()] { delete t; }, Qt::QueuedConnection);
}

Clock::TimerId ManualClock::schedule(QObject* context, qint64 delayMs, std::function<void()> fn)
{
    const TimerId id = nextId_++;
    timers_.emplace(std::make_pair(now_ + std::max<qint64>(delayMs, 0), id),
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
    const qint64 target = now_ + ms;
    while (!timers_.empty() && timers_.begin()->first.first <= target) {
        auto node = timers_.extract(timers_.begin());
        now_ = std::max(now_, node.key().first);
        Timer& t = node.mapped();
        if (t.hasContext && t.context.isNull())
            continue;
        if (t.fn)
            t.fn();
    }
    now_ = target;
}
