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
        queue.enqueue([&, name](std::function<void()> done) {
            log.append(name + "+");
            finish.append(done);
        });
    }
    EXPECT_EQ(log, QStringList{"a+"});   // b waits for a, however long a takes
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
    done();
    EXPECT_FALSE(laterRan);
}
