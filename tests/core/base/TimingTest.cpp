#include "base/BackgroundWork.h"
#include "base/Clock.h"
#include "base/Debouncer.h"
#include "base/SerialQueue.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <sched.h>
#include <thread>
#include <vector>

TEST(ManualClock, RunsTimersInDueOrderAndSkipsCancelledAndOrphaned)
{
    ManualClock clock;
    QObject owner;
    std::vector<int> fired;
    clock.schedule(&owner, 300, [&] { fired.push_back(3); });
    clock.schedule(&owner, 100, [&] { fired.push_back(1); });
    const auto cancelled = clock.schedule(&owner, 200, [&] { fired.push_back(99); });
    clock.schedule(&owner, 100, [&] { fired.push_back(2); });
    {
        QObject gone;
        clock.schedule(&gone, 50, [&] { fired.push_back(98); });
    }
    clock.cancel(cancelled);
    const qint64 start = clock.nowMs();
    clock.advance(250);
    EXPECT_EQ(fired, (std::vector<int>{1, 2}));
    EXPECT_EQ(clock.nowMs(), start + 250);
    // A timer scheduled from inside a callback runs in the same advance when due,
    // here (at +270) before the one due at +300.
    clock.schedule(&owner, 10, [&] { clock.schedule(&owner, 10, [&] { fired.push_back(4); }); });
    clock.advance(100);
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(SystemClock, FiresOnContextThreadAndHonoursCancel)
{
    Clock& clock = Clock::system();
    QObject owner;
    bool fired = false, cancelledFired = false;
    const qint64 start = clock.nowMs();
    clock.schedule(&owner, 30, [&] { fired = true; });
    const auto id = clock.schedule(&owner, 10, [&] { cancelledFired = true; });
    clock.cancel(id);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return fired; }, 5000));
    EXPECT_GE(clock.nowMs() - start, 30);
    EXPECT_FALSE(cancelledFired);
}

// A context moved to another thread while its timer is pending gets the call
// on its new thread, and none once it is gone.
TEST(SystemClock, ATimerFollowsItsContextToAnotherThread)
{
    Clock& clock = Clock::system();
    QThread worker;
    worker.start();
    auto* moved = new QObject;
    auto* gone = new QObject;
    std::atomic<QThread*> firedOn{nullptr};
    std::atomic<bool> goneFired{false};
    clock.schedule(moved, 30, [&] { firedOn = QThread::currentThread(); });
    clock.schedule(gone, 30, [&] { goneFired = true; });
    moved->moveToThread(&worker);
    gone->moveToThread(&worker);
    QMetaObject::invokeMethod(
        gone, [gone] { delete gone; }, Qt::BlockingQueuedConnection);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return firedOn.load() != nullptr; }, 5000));
    EXPECT_EQ(firedOn.load(), &worker);
    // Both were due at once: the worker's round that fired the one has ended
    // once a call queued behind it has run.
    QMetaObject::invokeMethod(moved, [] {}, Qt::BlockingQueuedConnection);
    EXPECT_FALSE(goneFired.load());
    QMetaObject::invokeMethod(
        moved, [moved] { delete moved; }, Qt::BlockingQueuedConnection);
    worker.quit();
    worker.wait();
}

// A process may end through exit() while the clock is still in use: a
// library's error handler ends it so, with other threads running. Exit
// handlers and the destructors of statics run in the reverse order of their
// making, so the handler below runs after everything the clock made for
// itself at its first use, and still finds it usable.
TEST(SystemClockDeathTest, StaysUsableWhileTheProcessEndsThroughExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process: the clock is not used yet
    EXPECT_EXIT(
        {
            static QObject* owner = nullptr;
            Clock::system(); // the clock object itself outlives the handler
            std::atexit([] {
                Clock& clock = Clock::system();
                clock.cancel(clock.schedule(owner, 60'000, [] {}));
            });
            owner = new QObject;
            Clock::system().schedule(owner, 60'000, [] {});
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

} // namespace

// Timers still pending when their context goes are freed with it, with their
// descriptors and calls: also one on a thread that has ended, whose
// cancellation can no longer be carried out there.
TEST(SystemClock, APendingTimerGoesWithItsContext)
{
    Clock& clock = Clock::system();
    {
        // The wake-up this thread's timers share lasts as long as the thread.
        QObject first;
        bool fired = false;
        clock.schedule(&first, 1, [&] { fired = true; });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return fired; }, 5000));
    }
    const int descriptors = openDescriptors();
    auto owner = std::make_unique<QObject>();
    auto mainCall = std::make_shared<int>(0);
    const std::weak_ptr<int> mainHeld = mainCall;
    clock.schedule(owner.get(), 60'000, [mainCall] {});

    QThread thread;
    auto* worker = new QObject;
    worker->moveToThread(&thread);
    thread.start();
    auto workerCall = std::make_shared<int>(0);
    const std::weak_ptr<int> workerHeld = workerCall;
    const Clock::TimerId id = clock.schedule(worker, 60'000, [workerCall] {});
    QMetaObject::invokeMethod(
        worker, [] {}, Qt::BlockingQueuedConnection); // the timer is made
    thread.quit();
    thread.wait();
    clock.cancel(id);

    mainCall.reset();
    workerCall.reset();
    EXPECT_FALSE(mainHeld.expired());
    owner.reset();
    delete worker;
    EXPECT_TRUE(mainHeld.expired());
    EXPECT_TRUE(workerHeld.expired());
    EXPECT_EQ(openDescriptors(), descriptors);
}

// A context with many timers pending (a server thread's object with a timer
// for each of its connections) takes every one of them with it when it is
// deleted on its thread: none stays behind in the thread's queue, where its
// call would outlive the context and the end of the thread would reach the
// context's freed bookkeeping.
TEST(SystemClock, EveryPendingTimerGoesWithItsContext)
{
    Clock& clock = Clock::system();
    QThread thread;
    thread.start();
    auto* worker = new QObject;
    worker->moveToThread(&thread);
    auto call = std::make_shared<int>(0);
    const std::weak_ptr<int> held = call;
    QMetaObject::invokeMethod(
        worker,
        [&clock, &call, worker] {
            for (int i = 0; i < 300; ++i)
                clock.schedule(worker, 60'000 + i, [call] {});
        },
        Qt::BlockingQueuedConnection);
    call.reset();
    EXPECT_EQ(held.use_count(), 300);
    QMetaObject::invokeMethod(
        worker, [worker] { delete worker; }, Qt::BlockingQueuedConnection);
    EXPECT_EQ(held.use_count(), 0) << "calls left pending after their context was deleted";
    thread.quit();
    thread.wait();
}

// Timers pending at once cost no descriptor each (a busy thread schedules
// many every second), and still fire in the order of their deadlines.
TEST(SystemClock, ManyPendingTimersOpenNoDescriptorsAndFireInDueOrder)
{
    Clock& clock = Clock::system();
    QObject owner;
    bool first = false;
    clock.schedule(&owner, 1, [&] { first = true; }); // the thread's first timer may set up its wake-ups
    ASSERT_TRUE(TestSupport::waitUntil([&] { return first; }, 5000));
    const int descriptors = openDescriptors();
    std::vector<int> fired;
    std::vector<int> expected;
    for (int i = 40; i > 0; --i) {
        clock.schedule(&owner, 10 + 3 * i, [&fired, i] { fired.push_back(i); });
        expected.insert(expected.begin(), i);
    }
    EXPECT_EQ(openDescriptors(), descriptors);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return fired.size() == expected.size(); }, 5000));
    EXPECT_EQ(fired, expected);
}

namespace {

// Counts the wake-ups of the timer queues' descriptors (timerfds) on the
// thread whose events it sees.
struct TimerWakeUps : QObject {
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::SockAct)
            return false;
        if (const auto* notifier = qobject_cast<const QSocketNotifier*>(watched)) {
            const QString target = QFile::symLinkTarget(
                QStringLiteral("/proc/self/fd/%1").arg(qintptr(notifier->socket())));
            if (target.contains(QLatin1String("timerfd")))
                ++count;
        }
        return false;
    }
};

} // namespace

// A wake-up is used up by the round that handles it: once its timers have
// fired (a chain in which each call schedules the next, and one more due
// among them), the thread is not woken again.
TEST(SystemClock, AThreadWhoseTimersHaveFiredIsNotWokenAgain)
{
    Clock& clock = Clock::system();
    QObject owner;
    int chain = 0;
    std::function<void()> next = [&] {
        if (++chain < 5)
            clock.schedule(&owner, 5, next);
    };
    clock.schedule(&owner, 5, next);
    bool among = false;
    clock.schedule(&owner, 12, [&] { among = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return chain == 5 && among; }, 5000));
    TimerWakeUps wakeUps;
    QCoreApplication::instance()->installEventFilter(&wakeUps);
    // One timer set later wakes the thread once, for itself alone.
    bool marker = false;
    clock.schedule(&owner, 200, [&] { marker = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return marker; }, 5000));
    QCoreApplication::instance()->removeEventFilter(&wakeUps);
    EXPECT_EQ(wakeUps.count, 1);
}

namespace {

// Two timers due at the same moment on `clock`; the first one's callback
// cancels the second once its deadline has passed but before its callback ran.
void scheduleCancellingPair(Clock& clock, QObject& owner, qint64 delayMs, std::vector<int>& fired)
{
    auto second = std::make_shared<Clock::TimerId>(0);
    clock.schedule(&owner, delayMs, [&clock, &fired, second] {
        fired.push_back(1);
        clock.cancel(*second);
    });
    *second = clock.schedule(&owner, delayMs, [&fired] { fired.push_back(2); });
}

} // namespace

// A timer cancelled once its deadline has passed, but before its callback was
// dispatched, stays silent.
TEST(ManualClock, ATimerCancelledByAnotherDueAtTheSameMomentNeverFires)
{
    ManualClock clock;
    QObject owner;
    std::vector<int> fired;
    scheduleCancellingPair(clock, owner, 100, fired);
    clock.advance(100);
    EXPECT_EQ(fired, (std::vector<int>{1}));
    EXPECT_EQ(clock.pendingTimers(), 0);
}

// A worker cancels its timer while the test's thread advances the clock past
// its deadline, as a service's worker does with the clock it was given: once
// cancel() has returned, the call has either finished or never runs. Both
// sides: some rounds run the call (the cancel came too late), some do not.
TEST(ManualClock, ACancelFromAnotherThreadReturnsOnlyOnceTheCallCanNoLongerRun)
{
    ManualClock clock;
    QObject owner;
    std::atomic<bool> cancelReturned{false}, inCall{false};
    int late = 0, ran = 0, skipped = 0;
    for (int round = 0; round < 5'000; ++round) {
        cancelReturned = false;
        std::atomic<bool> calledThisRound{false};
        std::atomic<bool> lateThisRound{false};
        const Clock::TimerId id = clock.schedule(&owner, 10, [&] {
            inCall = true;
            calledThisRound = true;
            if (cancelReturned)
                lateThisRound = true;
            // A call that takes a moment, as real ones do.
            for (volatile int spin = 0; spin < 200; ++spin) {
            }
            if (cancelReturned)
                lateThisRound = true;
            inCall = false;
        });
        std::atomic<bool> ready{false}, go{false};
        std::thread worker([&] {
            ready = true;
            while (!go)
                std::this_thread::yield();
            clock.cancel(id);
            if (inCall)
                lateThisRound = true;   // still running after cancel() returned
            cancelReturned = true;
        });
        while (!ready)
            std::this_thread::yield();
        go = true;   // both begin together
        clock.advance(10);
        worker.join();
        late += lateThisRound ? 1 : 0;
        (calledThisRound ? ran : skipped) += 1;
    }
    EXPECT_EQ(late, 0) << "of 5,000 rounds; the call ran in " << ran;
    EXPECT_GT(ran, 0);
    EXPECT_GT(skipped, 0);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

// A call that cancels itself, or a later timer, on the advancing thread goes
// on at once.
TEST(ManualClock, ACallCancellingOnTheAdvancingThreadDoesNotWait)
{
    ManualClock clock;
    QObject owner;
    std::vector<int> fired;
    Clock::TimerId self = 0, later = 0;
    self = clock.schedule(&owner, 10, [&] {
        clock.cancel(self);
        clock.cancel(later);
        fired.push_back(1);
    });
    later = clock.schedule(&owner, 20, [&] { fired.push_back(2); });
    clock.schedule(&owner, 30, [&] { fired.push_back(3); });
    clock.advance(30);
    EXPECT_EQ(fired, (std::vector<int>{1, 3}));
}

// The same on the real clock, where both wake-ups wait in the same round of
// the event loop; and once cancelled from plain code after the deadline.
TEST(SystemClock, ATimerCancelledAfterItsDeadlineNeverFires)
{
    Clock& clock = Clock::system();
    QObject owner;
    std::vector<int> fired;
    scheduleCancellingPair(clock, owner, 5, fired);
    const auto third = clock.schedule(&owner, 5, [&] { fired.push_back(3); });
    bool later = false;
    clock.schedule(&owner, 100, [&] { later = true; });
    QThread::msleep(40); // every deadline but the last passes before the event loop runs
    clock.cancel(third);

    ASSERT_TRUE(TestSupport::waitUntil([&] { return later; }, 5000));
    EXPECT_EQ(fired, (std::vector<int>{1}));
}

// A debouncer restarted once its old wait has run out, but before that wait's
// wake-up was dispatched (here from a timer due in the same round), runs its
// action once, after the new wait.
TEST(Debouncer, ARestartAfterTheOldDeadlineRunsOnceAfterTheNewWait)
{
    QObject owner;
    int runs = 0;
    Debouncer d(
        100, [&] { ++runs; }, &owner);
    Clock::system().schedule(&owner, 100, [&] { d.trigger(); });
    d.trigger();
    QThread::msleep(200); // both waits run out while the event loop is busy
    bool later = false;
    Clock::system().schedule(&owner, 20, [&] { later = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return later; }, 5000));
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(d.pending());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return runs > 0; }, 5000));
    bool settled = false;
    Clock::system().schedule(&owner, 150, [&] { settled = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return settled; }, 5000));
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(d.pending());
}

TEST(Debouncer, RunsOnceAfterTheLastTrigger)
{
    ManualClock clock;
    int runs = 0;
    Debouncer d(
        60, [&] { ++runs; }, nullptr, clock);
    d.trigger();
    clock.advance(50);
    d.trigger();
    clock.advance(50);
    EXPECT_EQ(runs, 0);
    clock.advance(10);
    EXPECT_EQ(runs, 1);
    d.trigger();
    d.flush();
    EXPECT_EQ(runs, 2);
    clock.advance(100);
    EXPECT_EQ(runs, 2);
}

TEST(PipelineHelpers, DropFirstAndRemoveDuplicates)
{
    DropFirst<int> drop;
    EXPECT_FALSE(drop.accept(1));
    EXPECT_TRUE(drop.accept(1));
    RemoveDuplicates<QString> dedupe;
    EXPECT_TRUE(dedupe.accept(QStringLiteral("a")));
    EXPECT_FALSE(dedupe.accept(QStringLiteral("a")));
    EXPECT_TRUE(dedupe.accept(QStringLiteral("b")));
}

TEST(SerialQueue, RunsInOrderOnOneThreadAndDrainsOnDestruction)
{
    std::vector<int> order;
    std::atomic<int> threads{0};
    Qt::HANDLE seen = nullptr;
    {
        SerialQueue queue(QStringLiteral("tavrino.test"));
        for (int i = 0; i < 200; ++i) {
            queue.async([&, i] {
                if (seen != QThread::currentThreadId()) {
                    seen = QThread::currentThreadId();
                    ++threads;
                }
                order.push_back(i);
            });
        }
        EXPECT_EQ(queue.sync([] { return 7; }), 7);
        EXPECT_FALSE(queue.isCurrent());
        // A slow last task, most likely still running when the queue goes:
        // the destruction waits for it.
        queue.async([&] {
            QThread::msleep(20);
            order.push_back(1000);
        });
    }
    ASSERT_EQ(order.size(), 201u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(order[i], i);
    EXPECT_EQ(order.back(), 1000);
    EXPECT_EQ(threads.load(), 1);
}

TEST(SerialQueue, DrainForGivesUpOnAStuckTaskAndSucceedsOnceItEnds)
{
    SerialQueue queue(QStringLiteral("tavrino.test"));
    std::promise<void> release;
    auto released = release.get_future().share();
    std::atomic<bool> after{false};
    queue.async([released] { released.wait(); });
    queue.async([&after] { after = true; });
    EXPECT_FALSE(queue.drainFor(std::chrono::milliseconds(50)));
    EXPECT_FALSE(after);
    release.set_value();
    EXPECT_TRUE(queue.drainFor(std::chrono::milliseconds(5000)));
    EXPECT_TRUE(after);
}

// A queue of work done ahead runs its tasks under the batch policy (its
// tasks never preempt the thread that adds them); a normal one keeps the
// normal policy.
TEST(SerialQueue, AQueueOfWorkAheadRunsUnderTheBatchPolicy)
{
    SerialQueue ahead(QStringLiteral("tavrino.ahead"), SerialQueue::Kind::ahead);
    SerialQueue normal(QStringLiteral("tavrino.test"));
    EXPECT_EQ(ahead.sync([] { return sched_getscheduler(0); }), SCHED_BATCH);
    EXPECT_EQ(normal.sync([] { return sched_getscheduler(0); }), SCHED_OTHER);
    EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);
}

// The tests' wait for the event queue to empty: it returns only after a
// chain of queued calls, each posting the next, has run to its end, and
// reports a queue that never empties instead of returning as if it had.
TEST(ProcessPostedEvents, WaitsForAChainOfQueuedCallsAndReportsOneThatNeverEnds)
{
    QObject owner;
    int steps = 0;
    int limit = 200;
    std::function<void()> step = [&] {
        if (++steps < limit)
            QMetaObject::invokeMethod(&owner, step, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&owner, step, Qt::QueuedConnection);
    ASSERT_TRUE(TestSupport::processPostedEvents());
    EXPECT_EQ(steps, 200);

    limit = std::numeric_limits<int>::max();
    QMetaObject::invokeMethod(&owner, step, Qt::QueuedConnection);
    EXPECT_FALSE(TestSupport::processPostedEvents(300));
    EXPECT_GT(steps, 201);
    limit = 0; // the chain ends at its next step
    EXPECT_TRUE(TestSupport::processPostedEvents());
}

// The tests' wait for work off the main thread: it returns only once the work
// on every pool, Qt's and ours, has run to its end, also work that one pool
// hands on to another, and reports work that outlasts it instead of
// returning as if it were done.
TEST(WaitForBackgroundWork, CoversEveryPoolAndWorkHandedOnAndReportsWorkThatOutlastsIt)
{
    using Work = std::function<void()>;
    // A slow task that then hands `work` on to `next`.
    const auto handingOn = [](std::function<void(Work)> next, Work work) -> Work {
        return [next, work] {
            QThread::msleep(20);
            next(work);
        };
    };
    const auto global = [](Work work) { QThreadPool::globalInstance()->start(work); };
    const auto lowered = [](Work work) { BackgroundWork::start(work); };
    const auto awaited = [](Work work) { BackgroundWork::startAwaited(work); };
    const struct {
        const char* name;
        std::function<void(Work)> start;
    } cases[] = {
        {"Qt's global pool", global},
        {"the lowered pool", lowered},
        {"the awaited pool", awaited},
        {"the awaited pool hands on to the lowered one", [&](Work w) { awaited(handingOn(lowered, w)); }},
        {"the lowered pool hands on to Qt's", [&](Work w) { lowered(handingOn(global, w)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto done = std::make_shared<std::atomic<bool>>(false);
        c.start([done] {
            QThread::msleep(50);
            *done = true;
        });
        ASSERT_TRUE(TestSupport::waitForBackgroundWork());
        EXPECT_TRUE(*done);
    }

    auto release = std::make_shared<std::atomic<bool>>(false);
    BackgroundWork::startAwaited([release] {
        while (!*release)
            QThread::msleep(1);
    });
    EXPECT_FALSE(TestSupport::waitForBackgroundWork(300));
    *release = true;
    EXPECT_TRUE(TestSupport::waitForBackgroundWork());
}
