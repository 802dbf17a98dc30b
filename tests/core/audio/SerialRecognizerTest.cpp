/*
 * Tests a queue that runs asynchronous jobs one at a time. Each job receives a `done` callback,
 * and the next job starts when that callback is called, whether inside the job or later. The tests
 * store the callbacks to decide when a job ends, and record which jobs started. With a clock and
 * limits, the queue also drops waiting jobs when too many pile up and gives up on a running job
 * that takes too long; ManualClock moves the time by hand.
 */
#include "audio/SerialRecognizer.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>

#include <functional>
#include <memory>

TEST(SerialRecognizer, JobsRunOneAfterAnotherInTheOrderQueued)
{
    SerialRecognizer queue;
    QStringList log;
    QList<std::function<void()>> finish;
    for (const QString name : {"a", "b", "c"}) {
        // `name` is captured by value because b and c run after the loop has moved on.
        queue.enqueue([&, name](std::function<void()> done) {
            log.append(name + "+");
            finish.append(done);
        });
    }
    EXPECT_EQ(log, QStringList{"a+"});   // b waits for a, however long a takes
    // The running job counts as pending: a runs while b and c wait.
    EXPECT_EQ(queue.pending(), 3);
    finish[0]();
    EXPECT_EQ(log, (QStringList{"a+", "b+"}));
    finish[0]();   // a second call changes nothing
    EXPECT_EQ(log, (QStringList{"a+", "b+"}));
    EXPECT_EQ(queue.pending(), 2);
    finish[1]();
    finish[2]();
    EXPECT_EQ(log, (QStringList{"a+", "b+", "c+"}));
    EXPECT_EQ(queue.pending(), 0);

    // An idle queue starts the next job at once.
    queue.enqueue([&](std::function<void()> done) {
        log.append("d");
        done();
    });
    EXPECT_EQ(log.last(), "d");
}

TEST(SerialRecognizer, JobsThatFinishAtOnceKeepTheStackFlat)
{
    SerialRecognizer queue;
    int blocked = 0;
    std::function<void()> release;
    // Holds the queue until release() is called. Without it each job below would finish as it was
    // enqueued, and no backlog would build up.
    queue.enqueue([&](std::function<void()> done) { release = done; });
    int ran = 0;
    for (int i = 0; i < 200000; ++i) {
        queue.enqueue([&](std::function<void()> done) {
            ++ran;
            done();
        });
        ++blocked;
    }
    EXPECT_EQ(ran, 0);
    // If each `done` started the next job from within itself, the calls would nest 200000 deep and
    // could exhaust the stack.
    release();   // 200000 jobs that each finish inside their call
    EXPECT_EQ(ran, blocked);
    EXPECT_EQ(queue.pending(), 0);
}

TEST(SerialRecognizer, AJobFinishingAfterItsQueueIsGoneIsHarmless)
{
    std::function<void()> done;
    bool laterRan = false;
    {
        SerialRecognizer queue;
        queue.enqueue([&](std::function<void()> d) { done = d; });
        queue.enqueue([&](std::function<void()>) { laterRan = true; });
    }
    // The first job ends after its queue was destroyed with a second job still waiting; that job
    // must not start now.
    done();
    EXPECT_FALSE(laterRan);
}

TEST(SerialRecognizer, WithLimitsTheOldestWaitingJobIsDroppedWithOneHint)
{
    ManualClock clock;
    // At most 2 jobs may wait, and a running one has 10000 on the clock.
    SerialRecognizer queue(clock, {2, 10'000});
    int hints = 0;
    queue.onFirstDrop = [&] { ++hints; };
    QStringList ran;
    QList<std::function<void()>> finish;
    for (const QString name : {"a", "b", "c", "d", "e"})
        queue.enqueue([&, name](std::function<void()> done) {
            ran.append(name);
            finish.append(done);
        });
    // a runs; b and c were dropped in turn to make room for d and e.
    EXPECT_EQ(queue.pending(), 3);
    EXPECT_EQ(queue.dropped(), 2);
    EXPECT_EQ(hints, 1);
    finish[0]();
    // The second stored callback belongs to d, since b and c never ran to store theirs. Calling it
    // starts e.
    finish[1]();
    EXPECT_EQ(ran, (QStringList{"a", "d", "e"}));
}

TEST(SerialRecognizer, AJobThatNeverFinishesIsGivenUpAfterTheTimeLimit)
{
    ManualClock clock;
    SerialRecognizer queue(clock, {8, 10'000});
    QStringList ran;
    std::function<void()> stuck;
    queue.enqueue([&](std::function<void()> done) {
        ran.append("stuck");
        stuck = done;
    });
    queue.enqueue([&](std::function<void()> done) {
        ran.append("next");
        done();
    });
    clock.advance(9'999);
    EXPECT_EQ(ran, QStringList{"stuck"});
    // The limit is reached at exactly 10000. "next" then starts and finishes at once, which leaves
    // nothing pending.
    clock.advance(1);
    EXPECT_EQ(ran, (QStringList{"stuck", "next"}));
    EXPECT_EQ(queue.givenUp(), 1);
    EXPECT_EQ(queue.pending(), 0);

    // The late finish of the given-up job disturbs nothing, and a job that
    // finishes in time leaves no timer behind.
    std::function<void()> third;
    queue.enqueue([&](std::function<void()> done) { third = done; });
    // The old callback arrives while the third job is running. It must not be taken for that job's
    // end, so one job is still pending.
    stuck();
    EXPECT_EQ(queue.pending(), 1);
    third();
    EXPECT_EQ(clock.pendingTimers(), 0);
    EXPECT_EQ(queue.givenUp(), 1);
}
