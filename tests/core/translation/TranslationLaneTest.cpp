/*
 * Drives the queue that serves one target language through bursts of jobs, a change of source
 * language, hangs, failures and overlapping runs. Most tests stand in for the host: enqueueing a
 * job arms the lane with a configuration, the test opens a session for it, and then answers the
 * fake backend's requests by index, so a reply leads straight to the next request. Time comes from
 * a manual clock, so the guard against stuck jobs fires only when a test advances it. One test
 * puts the manager and host around the lane and lets posted events run between its steps.
 */
#include "support/FakeTranslationBackend.h"
#include "support/TestSupport.h"

#include "base/Clock.h"
#include "translation/TranslationHost.h"
#include "translation/TranslationLane.h"
#include "translation/TranslationManager.h"

#include <gtest/gtest.h>


namespace {

// Only the test with a manager and host needs this: their work goes through the event loop, while
// the fixture's lane responds inside the call.
void settle()
{
    EXPECT_TRUE(TestSupport::processPostedEvents());
}

struct Outcome {
    QUuid id;
    // Empty when the job was dropped, given up or failed; such a job is still reported under its
    // id.
    std::optional<QString> text;
};

// A lane with a recording callback, driven by hand (run() called directly).
struct LaneFixture {
    // Must stay above the lane: members are built in declaration order, and the lane's constructor
    // takes the clock.
    ManualClock clock;
    FakeTranslationBackend backend;
    TranslationLane lane{TargetLang(QStringLiteral("es")), clock};
    QList<Outcome> results;
    // Counts announcements, not distinct pairs, so arming the same pair again raises it too.
    int configurationChanges = 0;

    LaneFixture()
    {
        lane.onResult = [this](const QUuid& id, const std::optional<QString>& text) { results.append({id, text}); };
        QObject::connect(&lane, &TranslationLane::configurationChanged, [this] { ++configurationChanges; });
    }
    // Needs a configuration to read the pair from, so a job has to be enqueued first.
    void runNow() { lane.run(backend.makeSession(lane.configuration()->source, lane.configuration()->target)); }
};

TEST(TranslationLane, SeventhWaitingJobDropsTheOldestWithANilResult)
{
    LaneFixture f;
    QList<QUuid> ids;
    for (int i = 0; i < 7; ++i) {
        ids.append(QUuid::createUuid());
        f.lane.enqueue(ids.last(), QStringLiteral("sentence %1").arg(i), QStringLiteral("en"));
    }
    // Armed by the first job, never run: all seven wait until the bound.
    ASSERT_EQ(f.results.size(), 1);
    EXPECT_EQ(f.results[0].id, ids[0]);
    EXPECT_FALSE(f.results[0].text.has_value());
    // The six jobs left, ids[1] to ids[6], keep their order.
    EXPECT_EQ(f.lane.waitingIds(), ids.mid(1));
    EXPECT_EQ(f.configurationChanges, 1);   // later jobs do not re-arm a busy lane

    // Two more at once: the two oldest waiting go, oldest first.
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    // Each job over the bound pushes out one: x removes ids[1] and y removes ids[2], which leaves
    // ids[3] to ids[6], a and b.
    f.lane.enqueue(a, QStringLiteral("x"), QStringLiteral("en"));
    f.lane.enqueue(b, QStringLiteral("y"), QStringLiteral("en"));
    ASSERT_EQ(f.results.size(), 3);
    EXPECT_EQ(f.results[1].id, ids[1]);
    EXPECT_EQ(f.results[2].id, ids[2]);
    EXPECT_EQ(f.lane.waitingIds().size(), TranslationLane::maxWaiting);
}

TEST(TranslationLane, RunTranslatesLeadingJobsOfOneSourceThenReconfigures)
{
    LaneFixture f;
    const QUuid en1 = QUuid::createUuid(), en2 = QUuid::createUuid(), fr = QUuid::createUuid();
    f.lane.enqueue(en1, QStringLiteral("one"), QStringLiteral("en"));
    f.lane.enqueue(en2, QStringLiteral("two"), QStringLiteral("en"));
    f.lane.enqueue(fr, QStringLiteral("trois"), QStringLiteral("fr"));
    ASSERT_TRUE(f.lane.configuration());
    EXPECT_EQ(f.lane.configuration()->source, QStringLiteral("en"));
    EXPECT_EQ(f.lane.configuration()->target, QStringLiteral("es"));

    f.runNow();
    ASSERT_EQ(f.backend.requests.size(), 1);   // one job at a time
    // The lane sends the second job from inside this answer, so the next check needs no event
    // loop.
    f.backend.answer(0, QStringLiteral("uno"));
    ASSERT_EQ(f.backend.requests.size(), 2);   // same session, same run
    EXPECT_EQ(f.backend.requests[1].session, f.backend.requests[0].session);
    f.backend.answer(1, QStringLiteral("dos"));

    // The French job stops the run; the pump configures the new pair.
    EXPECT_EQ(f.backend.requests.size(), 2);
    EXPECT_EQ(f.lane.configuration()->source, QStringLiteral("fr"));
    EXPECT_EQ(f.configurationChanges, 2);
    // Still busy although no request is open: the lane is armed for French and waits for its next
    // run.
    EXPECT_TRUE(f.lane.busy());
    // A session belongs to one language pair, so the French job needs a run with a new one.
    f.runNow();
    f.backend.answer(2, QStringLiteral("tres"));

    ASSERT_EQ(f.results.size(), 3);
    EXPECT_EQ(f.results[0].id, en1);
    EXPECT_EQ(f.results[0].text, QStringLiteral("uno"));
    EXPECT_EQ(f.results[1].text, QStringLiteral("dos"));
    EXPECT_EQ(f.results[2].id, fr);
    EXPECT_EQ(f.results[2].text, QStringLiteral("tres"));
    EXPECT_FALSE(f.lane.busy());
}

TEST(TranslationLane, BusyLaneIsReArmedOnlyAfterEightSeconds)
{
    LaneFixture f;
    f.lane.enqueue(QUuid::createUuid(), QStringLiteral("one"), QStringLiteral("en"));
    const auto firstConfig = f.lane.configuration();
    ASSERT_EQ(f.configurationChanges, 1);

    // The second job at 3 s does not move the deadline, which counts from the arming at 0: 3000 +
    // 5000 reaches 8000 ms.
    f.clock.advance(3000);
    f.lane.enqueue(QUuid::createUuid(), QStringLiteral("two"), QStringLiteral("en"));
    EXPECT_EQ(f.configurationChanges, 1);

    // The host never ran: at 8 s the guard re-arms the same pair by
    // invalidating it (same configuration, announced again).
    f.clock.advance(5000);
    EXPECT_EQ(f.configurationChanges, 2);
    EXPECT_EQ(f.lane.configuration(), firstConfig);
    EXPECT_TRUE(f.lane.busy());
    // Arming again restarts the wait, so the guard now counts from 8000 ms, not from 0.
    EXPECT_EQ(f.lane.busySinceMs(), f.clock.nowMs());
    EXPECT_TRUE(f.results.isEmpty());   // nothing was in flight
}

TEST(TranslationLane, HungJobIsGivenUpByTheGuardWithoutAnotherJob)
{
    LaneFixture f;
    const QUuid hung = QUuid::createUuid();
    f.lane.enqueue(hung, QStringLiteral("last sentence"), QStringLiteral("en"));
    f.runNow();
    ASSERT_EQ(f.backend.unanswered(), QList<int>{0});

    // Giving up a job prints a line, so the capture has to begin before the clock moves.
    testing::internal::CaptureStdout();
    // One millisecond short of the limit nothing happens; the next one reaches it exactly. No job
    // is enqueued in between, so the guard has to act by itself.
    f.clock.advance(TranslationLane::stuckAfterMs - 1);
    EXPECT_TRUE(f.results.isEmpty());
    f.clock.advance(1);
    const std::string out = testing::internal::GetCapturedStdout();

    ASSERT_EQ(f.results.size(), 1);
    EXPECT_EQ(f.results[0].id, hung);
    EXPECT_FALSE(f.results[0].text.has_value());
    // Searching backwards from position 0 can match only there, so a result of 0 means the output
    // starts with this text.
    EXPECT_EQ(out.rfind("[Mervane] 翻译失败（en → es）：", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1);
    EXPECT_FALSE(f.lane.busy());

    // The late answer changes nothing.
    f.backend.answer(0, QStringLiteral("tarde"));
    EXPECT_EQ(f.results.size(), 1);
}

TEST(TranslationLane, AfterGivingUpWaitingJobsGetAFreshRun)
{
    FakeTranslationBackend backend;
    ManualClock clock;
    TranslationManager manager(backend, clock);
    backend.pairs.insert(QStringLiteral("en>es"), TranslationAvailability::installed);
    manager.setTargets({TargetLang(QStringLiteral("es"))});
    TranslationHost host(manager, backend);
    QList<std::pair<QUuid, std::optional<QString>>> results;
    manager.onResult = [&](const QUuid& id, const TargetLang&, const std::optional<QString>& text) {
        results.append({id, text});
    };

    const QUuid first = QUuid::createUuid(), second = QUuid::createUuid();
    manager.translate(first, QStringLiteral("hello"), QStringLiteral("en"), {TargetLang(QStringLiteral("es"))});
    settle();
    manager.translate(second, QStringLiteral("again"), QStringLiteral("en"), {TargetLang(QStringLiteral("es"))});
    settle();
    ASSERT_EQ(backend.requests.size(), 1);   // the first hangs, the second waits

    testing::internal::CaptureStdout();
    // The first job is given up here, which frees the lane for the second.
    clock.advance(TranslationLane::stuckAfterMs);
    testing::internal::GetCapturedStdout();
    settle();

    ASSERT_EQ(backend.requests.size(), 2);
    EXPECT_EQ(backend.requests[1].text, QStringLiteral("again"));
    // The old session still owes the answer to the hung job, so the waiting one goes to a new
    // session.
    EXPECT_NE(backend.requests[1].session, backend.requests[0].session);
    backend.answer(1, QStringLiteral("otra vez"));
    // Arrives after its job was already reported as empty, so the count below stays at two.
    backend.answer(0, QStringLiteral("hola"));   // too late

    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].first, first);
    EXPECT_FALSE(results[0].second.has_value());
    EXPECT_EQ(results[1].first, second);
    EXPECT_EQ(results[1].second, QStringLiteral("otra vez"));
}

TEST(TranslationLane, LongRunOfQuickJobsIsNotTakenForStuck)
{
    LaneFixture f;
    for (int i = 0; i < 4; ++i)
        f.lane.enqueue(QUuid::createUuid(), QStringLiteral("s%1").arg(i), QStringLiteral("en"));
    f.runNow();
    for (int i = 0; i < 4; ++i) {
        // Time passes before the answer, so each job is open for 5 s, below the 8 s limit, though
        // the run as a whole goes well past it.
        f.clock.advance(5000);   // 20 s in all, 5 s per job
        f.backend.answer(i, QStringLiteral("t%1").arg(i));
        if (i == 1)   // 10 s after the arming, 0 s into the third job
            f.lane.enqueue(QUuid::createUuid(), QStringLiteral("late"), QStringLiteral("en"));
    }
    f.clock.advance(5000);
    f.backend.answer(4, QStringLiteral("t4"));
    ASSERT_EQ(f.results.size(), 5);
    for (const Outcome& outcome : f.results)
        EXPECT_TRUE(outcome.text.has_value());
    // One arming served all five jobs; a guard that counted from the start of the run would have
    // armed the lane again.
    EXPECT_EQ(f.configurationChanges, 1);
}

TEST(TranslationLane, FailedTranslationPrintsOneLineAndGoesOn)
{
    LaneFixture f;
    const QUuid bad = QUuid::createUuid(), good = QUuid::createUuid();
    f.lane.enqueue(bad, QStringLiteral("one"), QStringLiteral("zh-Hans"));
    f.lane.enqueue(good, QStringLiteral("two"), QStringLiteral("zh-Hans"));
    f.runNow();
    testing::internal::CaptureStdout();
    // The failure ends only its own job: the lane sends the second in the same run, which is why
    // request 1 can be answered below.
    f.backend.fail(0, QStringLiteral("engine error"));
    const std::string out = testing::internal::GetCapturedStdout();
    // The source was enqueued as zh-Hans, but the printed line shows zh.
    EXPECT_EQ(out, "[Mervane] 翻译失败（zh → es）：engine error\n");
    f.backend.answer(1, QStringLiteral("dos"));
    ASSERT_EQ(f.results.size(), 2);
    EXPECT_FALSE(f.results[0].text.has_value());
    EXPECT_EQ(f.results[1].text, QStringLiteral("dos"));
}

TEST(TranslationLane, RunWithoutASessionClearsBusyAndRearms)
{
    LaneFixture f;
    // With no job waiting there is nothing to arm for, so the lane stays idle and announces
    // nothing.
    f.lane.run(nullptr);   // before anything was configured
    EXPECT_FALSE(f.lane.busy());
    EXPECT_EQ(f.configurationChanges, 0);

    f.lane.enqueue(QUuid::createUuid(), QStringLiteral("one"), QStringLiteral("en"));
    ASSERT_EQ(f.configurationChanges, 1);
    f.lane.run(nullptr);   // a host that could not make a session
    // Busy is cleared and set again within the same call; the raised count below is what shows the
    // new arming.
    EXPECT_TRUE(f.lane.busy());
    EXPECT_EQ(f.configurationChanges, 2);   // armed again for the waiting job
    EXPECT_EQ(f.lane.waitingIds().size(), 1);
    EXPECT_TRUE(f.backend.requests.isEmpty());
}

TEST(TranslationLane, SupersededRunStillReportsItsJobAndLeavesTheLaneToTheNewRun)
{
    LaneFixture f;
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid();
    f.lane.enqueue(a, QStringLiteral("a"), QStringLiteral("en"));
    f.runNow();                         // run 1 takes a
    f.lane.enqueue(b, QStringLiteral("b"), QStringLiteral("en"));
    f.lane.enqueue(c, QStringLiteral("c"), QStringLiteral("en"));
    f.runNow();                         // run 2 supersedes run 1 and takes b
    ASSERT_EQ(f.backend.requests.size(), 2);
    // Run 1 reports its own job but must not take c, or two runs would draw from the same queue.
    f.backend.answer(0, QStringLiteral("A"));   // run 1 ends after its job
    EXPECT_EQ(f.backend.requests.size(), 2);
    EXPECT_TRUE(f.lane.busy());                 // run 2 still owns the lane
    f.backend.answer(1, QStringLiteral("B"));
    ASSERT_EQ(f.backend.requests.size(), 3);
    // The job left over goes to the session of run 2, the run that owns the lane.
    EXPECT_EQ(f.backend.requests[2].session, f.backend.requests[1].session);
    f.backend.answer(2, QStringLiteral("C"));
    ASSERT_EQ(f.results.size(), 3);
    EXPECT_EQ(f.results[0].text, QStringLiteral("A"));
    EXPECT_EQ(f.results[2].text, QStringLiteral("C"));
    EXPECT_FALSE(f.lane.busy());
    // Taking over from run 1 used the existing configuration, so nothing was announced again.
    EXPECT_EQ(f.configurationChanges, 1);
}

} // namespace
