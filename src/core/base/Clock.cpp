#include "base/Clock.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSocketNotifier>
#include <QThread>

#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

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

namespace {

// A manual clock's call has returned; waited on with that clock's lock.
std::condition_variable_any& manualCallReturned()
{
    static auto* const returned = new std::condition_variable_any;
    return *returned;
}

} // namespace

ManualClock::ManualClock(qint64 startMs)
    : start_(startMs)
    , now_(startMs)
    , wallStart_(QDateTime::currentMSecsSinceEpoch())
{
    // Made with the clock, not at its first call: a test that has used up
    // its descriptors before it advances the clock would have the sanitized
    // build check the new object's type then, which needs a descriptor of
    // its own and reports the object as bad when none is left.
    manualCallReturned();
}

namespace {

class ThreadTimers;

// Where a scheduled timer is: queued on its context's thread once made there.
// cancel() drops it from that queue at once, so a timer whose deadline has
// passed but whose wake-up has not been handled yet stays silent.
struct TimerState {
    bool cancelled = false;
    ThreadTimers* queue = nullptr; // once made on the context's thread
    qint64 dueNs = 0;
};

// A context's hold on its pending timers: a child of the context, so that
// timers still pending when it goes (at the latest when the application
// ends) go with it, calls included. One per context, made at its first timer.
class TimerAnchor : public QObject {
public:
    explicit TimerAnchor(QObject* context)
        : QObject(context)
        , context_(context)
    {
    }
    ~TimerAnchor() override;

    QObject* context_;
    QSet<Clock::TimerId> pending_;
};

// None of these is ever destroyed: a process that ends through exit() (a
// library's error handler does) runs the destructors of statics while other
// threads may still fire or cancel their timers.
QBasicMutex registryLock;
QHash<Clock::TimerId, std::shared_ptr<TimerState>>& registry()
{
    static auto* const r = new QHash<Clock::TimerId, std::shared_ptr<TimerState>>;
    return *r;
}
QHash<QObject*, TimerAnchor*>& anchors()
{
    static auto* const a = new QHash<QObject*, TimerAnchor*>;
    return *a;
}
std::atomic<Clock::TimerId> nextTimerId{1};

qint64 bootNs()
{
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// The timers of one thread behind a single timerfd, armed for the earliest
// deadline: a timer costs no descriptor and no notifier of its own. Made at
// the thread's first timer and freed when the thread finishes.
class ThreadTimers : public QObject {
public:
    struct Pending {
        TimerAnchor* anchor;
        std::function<void()> fn;
    };
    using Key = std::pair<qint64, Clock::TimerId>;

    // The queue of the calling thread; null when no timerfd can be made.
    static ThreadTimers* current()
    {
        thread_local ThreadTimers* queue = nullptr;
        if (!queue) {
            const int fd = timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
            if (fd < 0)
                return nullptr;
            queue = new ThreadTimers(fd);
            // The main thread never finishes: its queue lasts as long as the process.
            QObject::connect(
                QThread::currentThread(), &QThread::finished, queue,
                [q = &queue] { delete std::exchange(*q, nullptr); }, Qt::DirectConnection);
        }
        return queue;
    }

    ~ThreadTimers() override
    {
        std::map<Key, Pending> dropped;
        {
            QMutexLocker locker(&registryLock);
            for (auto& [key, pending] : due_) {
                registry().remove(key.second);
                pending.anchor->pending_.remove(key.second);
            }
            dropped = std::move(due_);
        }
        ::close(fd_);
    }

    // Under registryLock.
    void add(qint64 dueNs, Clock::TimerId id, TimerAnchor* anchor, std::function<void()> fn)
    {
        anchor->pending_.insert(id);
        due_.emplace(Key{dueNs, id}, Pending{anchor, std::move(fn)});
        arm();
    }
    // Under registryLock: the call of a pending timer, taken out.
    std::function<void()> take(qint64 dueNs, Clock::TimerId id)
    {
        auto node = due_.extract(Key{dueNs, id});
        if (node.empty())
            return {};
        node.mapped().anchor->pending_.remove(id);
        return std::move(node.mapped().fn);
    }

private:
    explicit ThreadTimers(int fd)
        : fd_(fd)
    {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        QObject::connect(notifier_, &QSocketNotifier::activated, this, [this] { fire(); });
    }

    // Under registryLock: the timerfd set for the earliest deadline.
    void arm()
    {
        const qint64 first = due_.empty() ? 0 : due_.begin()->first.first;
        if (first == armedNs_)
            return;
        armedNs_ = first;
        itimerspec spec{};
        spec.it_value.tv_sec = first / 1'000'000'000;
        spec.it_value.tv_nsec = first % 1'000'000'000;
        timerfd_settime(fd_, TFD_TIMER_ABSTIME, &spec, nullptr);
    }

    void fire()
    {
        // The wake-up is used up: the arm() below always sets the timerfd
        // anew, which also clears its expirations (no read needed).
        const qint64 now = bootNs();
        {
            QMutexLocker locker(&registryLock);
            armedNs_ = -1;
        }
        // Timers made by the calls below are due later than now.
        for (;;) {
            std::function<void()> fn;
            {
                QMutexLocker locker(&registryLock);
                if (due_.empty() || due_.begin()->first.first > now) {
                    arm();
                    return;
                }
                auto node = due_.extract(due_.begin());
                registry().remove(node.key().second);
                TimerAnchor* anchor = node.mapped().anchor;
                anchor->pending_.remove(node.key().second);
                fn = std::move(node.mapped().fn);
                // Armed for the rest before the call, which may run an
                // event loop of its own.
                arm();
                if (anchor->thread() != thread()) {
                    // The context has moved to another thread since: the
                    // call runs there, and not at all if the context goes
                    // first. The anchor lives while the lock is held.
                    QMetaObject::invokeMethod(anchor, std::move(fn), Qt::QueuedConnection);
                    continue;
                }
            }
            // The call may destroy its context and other timers' contexts;
            // this queue lasts until the thread finishes.
            if (fn)
                fn();
        }
    }

    int fd_;
    QSocketNotifier* notifier_;
    std::map<Key, Pending> due_;
    qint64 armedNs_ = -1;
};

TimerAnchor::~TimerAnchor()
{
    std::vector<std::function<void()>> dropped;
    {
        QMutexLocker locker(&registryLock);
        anchors().remove(context_);
        // Taken out before the walk: taking a call out of its queue also
        // crosses it off `pending_`, and a set changed while it is walked
        // skips entries (the call would stay queued for a context gone).
        const QSet<Clock::TimerId> pending = std::exchange(pending_, {});
        for (const Clock::TimerId id : pending) {
            const std::shared_ptr<TimerState> state = registry().take(id);
            if (state && state->queue)
                dropped.push_back(state->queue->take(state->dueNs, id));
        }
    }
}

} // namespace

Clock::TimerId SystemClock::schedule(QObject* context, qint64 delayMs, std::function<void()> fn)
{
    const TimerId id = nextTimerId++;
    if (!context)
        return id;
    auto state = std::make_shared<TimerState>();
    state->dueNs = bootNs() + std::max<qint64>(delayMs, 1) * 1'000'000;
    {
        QMutexLocker locker(&registryLock);
        registry().insert(id, state);
    }
    // Forgets the timer when the call is dropped before it was queued (its
    // context destroyed first).
    struct Unmade {
        explicit Unmade(Clock::TimerId timer)
            : id(timer)
        {
        }
        Unmade(const Unmade&) = delete;
        Unmade& operator=(const Unmade&) = delete;
        Clock::TimerId id;
        bool made = false;
        ~Unmade()
        {
            if (made)
                return;
            QMutexLocker locker(&registryLock);
            registry().remove(id);
        }
    };
    auto unmade = std::make_shared<Unmade>(id);
    auto make = [unmade, context, fn = std::move(fn), id, state]() mutable {
        unmade->made = true;
        ThreadTimers* queue = ThreadTimers::current();
        QMutexLocker locker(&registryLock);
        if (state->cancelled || !queue) {
            registry().remove(id);
            return;
        }
        TimerAnchor*& anchor = anchors()[context];
        if (!anchor)
            anchor = new TimerAnchor(context);
        state->queue = queue;
        queue->add(state->dueNs, id, anchor, std::move(fn));
    };
    if (context->thread() == QThread::currentThread()) {
        make();
    } else {
        // The queue is the context's thread's.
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
    if (!state->queue)
        return;
    std::function<void()> fn = state->queue->take(state->dueNs, id);
    if (!fn || state->queue->thread() == QThread::currentThread()) {
        locker.unlock();   // the call is freed here, outside the lock
        return;
    }
    // The call is freed on its own thread, or with the queue if that thread
    // no longer runs events. It is posted while the lock is held: a thread
    // that ends deletes its queue under the same lock, so the queue cannot
    // go between the take and the post.
    QMetaObject::invokeMethod(
        state->queue, [fn = std::move(fn)] {}, Qt::QueuedConnection);
}

namespace {

// advance() keeps the timer whose call it is about to make, or makes, under
// this due time (after every other) until the call has returned; its call
// stays in the entry until it begins, so a cancel() before that drops it.
constexpr qint64 kRunningMs = std::numeric_limits<qint64>::max();

// The manual clock whose call this thread makes (none: nullptr).
thread_local const ManualClock* manualCalling = nullptr;

} // namespace

Clock::TimerId ManualClock::schedule(QObject* context, qint64 delayMs, std::function<void()> fn)
{
    const std::lock_guard locked(lock_);
    const TimerId id = nextId_++;
    timers_.emplace(std::make_pair(std::min(nowMs() + std::max<qint64>(delayMs, 0), kRunningMs - 1), id),
                    Timer{QPointer<QObject>(context), context != nullptr, std::move(fn)});
    return id;
}

void ManualClock::cancel(TimerId id)
{
    std::function<void()> cancelled;   // freed outside the lock
    std::unique_lock locked(lock_);
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->first.second != id)
            continue;
        const bool begun = it->first.first == kRunningMs && !it->second.fn;
        if (!begun) {
            cancelled = std::move(it->second.fn);
            timers_.erase(it);
            return;
        }
        // The call runs: on another thread it is waited for, so that it has
        // returned once this does; a call cancelling itself goes on.
        if (manualCalling != this)
            manualCallReturned().wait(locked, [&] { return !timers_.contains({kRunningMs, id}); });
        return;
    }
}

int ManualClock::pendingTimers() const
{
    const std::lock_guard locked(lock_);
    const bool running = !timers_.empty() && std::prev(timers_.end())->first.first == kRunningMs;
    return int(timers_.size()) - (running ? 1 : 0);
}

void ManualClock::advance(qint64 ms)
{
    const qint64 target = nowMs() + ms;
    for (;;) {
        decltype(timers_)::node_type node;
        std::pair<qint64, TimerId> key;
        {
            // A timer runs outside the lock: it may schedule or cancel others.
            const std::lock_guard locked(lock_);
            if (timers_.empty() || timers_.begin()->first.first > target)
                break;
            node = timers_.extract(timers_.begin());
            key = node.key();
            const Timer& t = node.mapped();
            if (t.fn && !(t.hasContext && t.context.isNull())) {
                node.key() = {kRunningMs, key.second};
                timers_.insert(std::move(node));
            }
        }
        node = decltype(timers_)::node_type();   // an orphaned timer's call goes here, outside the lock
        now_ = std::max(nowMs(), key.first);
        std::function<void()> fn;
        {
            // Taken out under the lock: a cancel() from now on waits for the call.
            const std::lock_guard locked(lock_);
            if (const auto it = timers_.find({kRunningMs, key.second}); it != timers_.end())
                fn = std::move(it->second.fn);
        }
        if (!fn)
            continue;
        const ManualClock* outer = std::exchange(manualCalling, this);
        fn();
        manualCalling = outer;
        fn = nullptr;   // what the call holds goes before a waiting cancel() returns
        {
            const std::lock_guard locked(lock_);
            timers_.erase({kRunningMs, key.second});
        }
        manualCallReturned().notify_all();
    }
    now_ = target;
}
