/*
 * Runs the logind lock and the sleep watcher against the fake logind on a private bus. Answers and
 * signals arrive through the event loop, so each test first waits for a sign that the exchange has
 * happened, such as a spy, a recorded call or the callback log, and only then checks the state. A
 * test for something that must not happen waits for a later event instead.
 */
#include "FakeLogind.h"

#include "brand/Brand.h"
#include "support/TestSupport.h"
#include "system/LogindInhibitor.h"
#include "system/SleepWatcher.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The bus outlives the fake and the client connection because it is declared first.
struct LogindRig {
    PrivateBus bus;
    std::unique_ptr<FakeLogind> logind;
    QDBusConnection client{QString()};

    bool start()
    {
        if (!bus.ok())
            return false;
        logind = std::make_unique<FakeLogind>(bus.connect(QStringLiteral("fake-logind")));
        client = bus.connect(QStringLiteral("client"));
        return logind->registered() && client.isConnected();
    }
};

TEST(LogindInhibitor, HoldsALockWithTheReasonAndReleasesItOnce)
{
    LogindRig rig;
    ASSERT_TRUE(rig.start());
    LogindInhibitor inhibitor(rig.client);
    QSignalSpy answered(&inhibitor, &LogindInhibitor::answered);
    inhibitor.hold(QStringLiteral("Tavrino 正在显示字幕"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answered.count() == 1; }));
    EXPECT_TRUE(answered.first().first().toBool());
    ASSERT_EQ(rig.logind->calls.size(), 1u);
    EXPECT_EQ(rig.logind->calls[0].args,
              (QStringList{"idle:sleep", Brand::current().appName, "Tavrino 正在显示字幕", "block"}));
    EXPECT_TRUE(inhibitor.holding());
    EXPECT_FALSE(rig.logind->lockReleased(0));

    inhibitor.release();
    EXPECT_FALSE(inhibitor.holding());
    // Checked without waiting, as release() closes the descriptor itself and needs no message to
    // logind.
    EXPECT_TRUE(rig.logind->lockReleased(0));
    inhibitor.release();   // harmless
}

TEST(LogindInhibitor, ReleaseBeforeTheAnswerDropsTheLockWhenItArrives)
{
    LogindRig rig;
    ASSERT_TRUE(rig.start());
    LogindInhibitor inhibitor(rig.client);
    inhibitor.hold(QStringLiteral("r"));
    // The release comes before the answer has been handled, so there is no descriptor to close
    // yet; the lock has to go when it arrives.
    inhibitor.release();
    // The call must be recorded before lockReleased(0) may be asked, since a missing index throws.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.logind->calls.size() == 1; }));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return rig.logind->lockReleased(0); }));
    EXPECT_FALSE(inhibitor.holding());
}

TEST(LogindInhibitor, ARefusalOrNoLogindHoldsNothing)
{
    LogindRig rig;
    ASSERT_TRUE(rig.start());
    // Set before hold(), as the fake looks at it when the call arrives. The refusal has to end
    // like a missing service: answered, but nothing held.
    rig.logind->refuse = true;
    LogindInhibitor refused(rig.client);
    QSignalSpy answered(&refused, &LogindInhibitor::answered);
    refused.hold(QStringLiteral("r"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answered.count() == 1; }));
    EXPECT_FALSE(answered.first().first().toBool());
    EXPECT_FALSE(refused.holding());

    LogindInhibitor absent(rig.client, QStringLiteral("org.example.nobody"));
    QSignalSpy absentAnswer(&absent, &LogindInhibitor::answered);
    absent.hold(QStringLiteral("r"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return absentAnswer.count() == 1; }));
    EXPECT_FALSE(absent.holding());
}

TEST(SleepWatcher, PausesForSleepAndResumesOnceOnWake)
{
    LogindRig rig;
    ASSERT_TRUE(rig.start());
    bool running = true;
    int asked = 0;   // how often a sleep asked whether recognition runs
    QStringList log;
    SleepWatcher watcher({[&] {
                              ++asked;
                              return running;
                          },
                          [&] { log << "start"; running = true; },
                          [&] { log << "pause"; running = false; }},
                         rig.client);
    ASSERT_TRUE(watcher.listening());

    rig.logind->sendPrepareForSleep(true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return log.size() == 1; }));
    rig.logind->sendPrepareForSleep(false);
    rig.logind->sendPrepareForSleep(false);   // a second wake starts nothing
    // Waits for at least two entries, not exactly two, so a surplus start cannot make the wait
    // itself fail. The exact comparison below would show it as a third entry out of order.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return log.size() >= 2; }));
    // The signals arrive in order: once a later sleep and wake have been
    // handled, so has everything sent before them.
    rig.logind->sendPrepareForSleep(true);
    rig.logind->sendPrepareForSleep(false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return log.size() >= 4; }));
    EXPECT_EQ(log, (QStringList{"pause", "start", "pause", "start"}));

    // Asleep while paused: nothing on wake (a later sleep marks it handled).
    running = false;
    const int before = asked;
    rig.logind->sendPrepareForSleep(true);
    rig.logind->sendPrepareForSleep(false);
    rig.logind->sendPrepareForSleep(true);
    // Each of the two sleeps asks once, hence two more. By the time the second has asked, the wake
    // between them has been handled, so an unwanted start would already be in the log.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return asked == before + 2; }));
    EXPECT_EQ(log, (QStringList{"pause", "start", "pause", "start"}));
}

} // namespace
