/*
 * Sets several claimants of one name against each other in a temporary folder and checks which
 * becomes the owner and which hands over; a last test checks waiting for the end of a process. The
 * claims go through one helper that turns the callback into a value, and signal spies on the owner
 * show what a later claimant sent. All claimants live in the test's own process. The owner has to
 * claim before the later one does and stay alive until the hand-over has been seen.
 */
#include "support/TestSupport.h"
#include "system/ProcessWait.h"
#include "system/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

std::optional<SingleInstance::Outcome> claim(SingleInstance& instance)
{
    // Stays empty if no answer comes within ten seconds, so the caller's comparison fails instead
    // of the test hanging.
    std::optional<SingleInstance::Outcome> outcome;
    instance.claim([&](SingleInstance::Outcome o) { outcome = o; });
    TestSupport::waitUntil([&] { return outcome.has_value(); }, 10'000);
    return outcome;
}

TEST(SingleInstance, ASecondStartHandsOverToTheFirst)
{
    QTemporaryDir dir;
    SingleInstance first(dir.path(), QStringLiteral("t"));
    ASSERT_EQ(claim(first), SingleInstance::Outcome::owner);
    // Attached before the second claim, so that an activation arriving during that claim is
    // counted too.
    QSignalSpy activated(&first, &SingleInstance::activationRequested);

    SingleInstance second(dir.path(), QStringLiteral("t"));
    EXPECT_EQ(claim(second), SingleInstance::Outcome::handedOver);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return activated.count() == 1; }));
}

TEST(SingleInstance, AnActionOfTheDesktopEntryReachesTheRunningInstance)
{
    QTemporaryDir dir;
    SingleInstance first(dir.path(), QStringLiteral("t"));
    ASSERT_EQ(claim(first), SingleInstance::Outcome::owner);
    QSignalSpy activated(&first, &SingleInstance::activationRequested);
    QSignalSpy asked(&first, &SingleInstance::actionRequested);

    SingleInstance second(dir.path(), QStringLiteral("t"));
    // Set before the claim, which is what delivers it to the owner.
    second.setRequest(QStringLiteral("start"));
    EXPECT_EQ(claim(second), SingleInstance::Outcome::handedOver);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return asked.count() == 1; }));
    EXPECT_EQ(asked.at(0).at(0).toString(), QStringLiteral("start"));
    // A start that carries an action arrives as that action alone, without a plain activation
    // beside it.
    EXPECT_EQ(activated.count(), 0);
}

TEST(SingleInstance, ALockLeftByADeadProcessIsTakenOver)
{
    QTemporaryDir dir;
    // A lock file naming a process that has ended, and its socket file.
    QProcess gone;
    gone.start(QStringLiteral("true"));
    ASSERT_TRUE(gone.waitForFinished());
    QFile lock(QDir(dir.path()).filePath(QStringLiteral("t.lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // processId() is 0 once the process has ended, so the fallback number is what gets written
    // here. The host name is this machine's, since a process id means something only on the
    // machine it was taken from.
    lock.write(QByteArray::number(gone.processId() ? gone.processId() : 999999) + "\nTavrino\n" +
               QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    // The temporary QFile leaves an empty plain file behind and closes it at the end of the
    // statement; nothing listens there.
    QFile(QDir(dir.path()).filePath(QStringLiteral("t.sock"))).open(QIODevice::WriteOnly);

    SingleInstance instance(dir.path(), QStringLiteral("t"));
    EXPECT_EQ(claim(instance), SingleInstance::Outcome::owner);
    QSignalSpy activated(&instance, &SingleInstance::activationRequested);
    // Owning the name is not enough: a later start must also reach the new owner despite the
    // leftover socket file.
    SingleInstance later(dir.path(), QStringLiteral("t"));
    EXPECT_EQ(claim(later), SingleInstance::Outcome::handedOver);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return activated.count() == 1; }));
}

TEST(SingleInstance, TheNextStartAfterTheOwnerEndedBecomesTheInstance)
{
    QTemporaryDir dir;
    auto first = std::make_unique<SingleInstance>(dir.path(), QStringLiteral("t"));
    ASSERT_EQ(claim(*first), SingleInstance::Outcome::owner);
    // Destroying the object gives up the ownership, although the process itself runs on.
    first.reset();
    SingleInstance next(dir.path(), QStringLiteral("t"));
    EXPECT_EQ(claim(next), SingleInstance::Outcome::owner);
}

TEST(ProcessWait, ReportsTheEndOfAProcessOrGivesUpAtTheLimit)
{
    QObject context;
    QProcess shortOne;
    shortOne.start(QStringLiteral("sleep"), {QStringLiteral("0.3")});
    ASSERT_TRUE(shortOne.waitForStarted());
    std::optional<bool> ended;
    // 0.3 seconds of sleep against a limit of 10: the end comes first and the answer is true.
    // Below, 30 seconds stand against 200 ms, so the limit comes first and the answer is false.
    ProcessWait::untilExit(shortOne.processId(), 10'000, &context, [&](bool e) { ended = e; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ended.has_value(); }, 10'000));
    EXPECT_TRUE(*ended);

    QProcess longOne;
    longOne.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(longOne.waitForStarted());
    std::optional<bool> gaveUp;
    ProcessWait::untilExit(longOne.processId(), 200, &context, [&](bool e) { gaveUp = e; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return gaveUp.has_value(); }, 10'000));
    EXPECT_FALSE(*gaveUp);
    // The sleep has most of its 30 seconds left, so it is ended and collected before its QProcess
    // is destroyed.
    longOne.kill();
    longOne.waitForFinished();

    std::optional<bool> none;
    // Process id 0 leaves nothing to wait for and is reported as ended, not as a timeout.
    ProcessWait::untilExit(0, 200, &context, [&](bool e) { none = e; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return none.has_value(); }));
    EXPECT_TRUE(*none);
}

} // namespace
