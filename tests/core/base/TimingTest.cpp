#include "base/Clock.h"
#include "base/Debouncer.h"
#include "base/SerialQueue.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <future>
#include <memory>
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

TEST(Debouncer, RunsOnceAfterTheLastTrigger)
{
    ManualClock clock;
    int runs = 0;
    Debouncer d(60, [&] { ++runs; }, nullptr, clock);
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
        queue.async([&] { QThread::msleep(20); order.push_back(1000); });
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
