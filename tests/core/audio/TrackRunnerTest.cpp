/*
 * Exercises two track runners side by side on scripted captures and engines, checking start,
 * restart after an interruption, draining and failure. The fixture builds both runners, and their
 * callbacks append to two shared lists, started and errors, which the tests wait on. Restart and
 * drain delays run on a manual clock, so they elapse only when a test advances it, whereas
 * callbacks are awaited with waitUntil.
 */
#include "support/ControlTestSupport.h"
#include "support/TestSupport.h"
#include "audio/TrackRunner.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ControlTest;

namespace {

AudioDevice device(const QString& uid, const QString& name)
{
    AudioDevice d;
    // Setting the lowest bit keeps the id from ever being 0, whatever the hash gives.
    d.id = quint32(qHash(uid)) | 1;
    d.uid = uid;
    d.name = name;
    d.channels = 2;
    return d;
}

} // namespace

class TrackRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both runners already exist at this point, as members are built before SetUp; the model
        // files only have to be there by the time start() is called.
        ASSERT_TRUE(models.isValid());
        makeModelFiles(models.path());
    }

    // A runner for a track on `uid`, its captures scripted by `scripts`.
    std::shared_ptr<TrackRunner> make(const QString& uid, CaptureScripts& scripts)
    {
        auto script = std::make_shared<InputScript>();
        script->devices = {device(uid, uid + QStringLiteral(" name"))};
        // Queued before the runner exists. A test may still replace it until the runner is
        // started, as FailuresReachTheOwner does.
        scripts.next = {script};
        InputTrack track;
        track.deviceUID = uid;
        track.channel = 1;
        auto runner = std::make_shared<TrackRunner>(track, Recognition::builtIn(QStringLiteral("en")),
                                                    std::make_unique<SpeechEngine>(engines.factory()),
                                                    [&scripts] { return scripts.make(); }, clock);
        runner->onStarted = [this](TrackRunnerPort& r, const QString& name) {
            // Joins uid and device name, as in "mic-a=mic-a name", so that one shared list shows
            // which runner started on which device.
            started << r.track().deviceUID.value_or(QString()) + QLatin1Char('=') + name;
        };
        runner->onError = [this](TrackRunnerPort&, const QString& message) { errors << message; };
        return runner;
    }

    // An ASSERT in here leaves only this helper, so after a failed start the calling test still
    // runs on.
    void startBoth()
    {
        a->start(SpeechOptions{}, ASRModelPaths(models.path()));
        b->start(SpeechOptions{}, ASRModelPaths(models.path()));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return started.size() == 2; })) << errors.join("; ").toStdString();
    }

    QTemporaryDir models;
    ManualClock clock;
    EngineScript engines;
    CaptureScripts scriptsA, scriptsB;
    QStringList started, errors;
    // The runners come last because make() uses the lists, clock and engine script above, and
    // those must outlive the callbacks that refer to them.
    std::shared_ptr<TrackRunner> a = make(QStringLiteral("mic-a"), scriptsA);
    std::shared_ptr<TrackRunner> b = make(QStringLiteral("mic-b"), scriptsB);
};

TEST_F(TrackRunnerTest, EachRunnerStartsItsOwnEngineAndCapture)
{
    startBoth();
    // The two start callbacks have no fixed order.
    started.sort();
    EXPECT_EQ(started, QStringList({"mic-a=mic-a name", "mic-b=mic-b name"}));
    EXPECT_EQ(a->deviceName(), std::optional<QString>("mic-a name"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return engines.loaded().size() == 2; }));
    ASSERT_EQ(scriptsA.used.size(), 1);
    EXPECT_TRUE(scriptsA.used[0]->started());
    EXPECT_EQ(scriptsA.used[0]->selected()->uid, "mic-a");
    EXPECT_EQ(scriptsB.used[0]->selected()->uid, "mic-b");
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(TrackRunnerTest, AnInterruptionRestartsOnlyThatRunnerOnceAfterTheDelay)
{
    startBoth();
    // Several notifications in a row.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(scriptsA.used.last()->interrupt());
    // One tick short of the delay nothing has restarted; the next tick brings a single restart for
    // all three notifications.
    clock.advance(TrackRunner::restartDelayMs - 1);
    EXPECT_EQ(a->captureStarts(), 1);
    clock.advance(1);
    EXPECT_EQ(a->captureStarts(), 2);
    EXPECT_EQ(b->captureStarts(), 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return started.size() == 3; }));
    EXPECT_EQ(started.last(), "mic-a=mic-a name");
    // Ten more delays would expose a second restart left queued by the repeated notifications.
    clock.advance(10 * TrackRunner::restartDelayMs);
    EXPECT_EQ(a->captureStarts(), 2);
}

TEST_F(TrackRunnerTest, AStoppingRunnerStartsNoCaptureFromALateRestartAndDrains)
{
    startBoth();
    int drained = 0;
    a->onDrained = [&](TrackRunnerPort& r) {
        EXPECT_EQ(&r, a.get());
        ++drained;
    };
    // Leaves a restart pending when stop() comes, so the first clock step below passes the moment
    // it would have fired.
    ASSERT_TRUE(scriptsA.used.last()->interrupt());
    a->stop();
    EXPECT_FALSE(scriptsA.used.last()->started());

    clock.advance(TrackRunner::restartDelayMs);
    EXPECT_EQ(a->captureStarts(), 1);
    EXPECT_FALSE(a->isStopped());   // still draining
    // An interruption reported while draining changes nothing either.
    ASSERT_TRUE(scriptsA.used.last()->interrupt());
    // With the step above this adds up to drainMs - 1, the last moment before draining ends. It
    // relies on drainMs being greater than restartDelayMs.
    clock.advance(TrackRunner::drainMs - TrackRunner::restartDelayMs - 1);
    // Delivers events that are already queued, so that a premature onDrained would be counted
    // before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(drained, 0);
    clock.advance(1);
    EXPECT_TRUE(a->isStopped());
    // isStopped() is true as soon as the clock step returns, but onDrained may arrive later, so it
    // is awaited.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return drained == 1; }));
    EXPECT_EQ(scriptsA.used.size(), 1);
    EXPECT_TRUE(scriptsB.used.last()->started());
}

TEST_F(TrackRunnerTest, ARunnerLetGoWhileDrainingIsFreedAtOnce)
{
    startBoth();
    std::weak_ptr<TrackRunner> weak = a;
    a->stop();
    // Drops the fixture's reference. If a pending timer or callback held a strong one, the weak
    // pointer would not expire here.
    a.reset();
    EXPECT_TRUE(weak.expired());
    clock.advance(TrackRunner::drainMs);
    EXPECT_TRUE(scriptsB.used.last()->started());
}

TEST_F(TrackRunnerTest, FailuresReachTheOwner)
{
    auto script = std::make_shared<InputScript>();
    script->devices = {device(QStringLiteral("mic-a"), QStringLiteral("A"))};
    script->startError = AudioEngineError{QStringLiteral("device busy")};
    scriptsA.next = {script};
    engines.failure = QStringLiteral("no model");
    a->start(SpeechOptions{}, ASRModelPaths(models.path()));
    // Capture and engine fail separately and neither hides the other, so both messages are awaited
    // and then sorted, as their order is open.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return errors.size() == 2; }));
    errors.sort();
    EXPECT_EQ(errors, QStringList({"device busy", "识别引擎加载失败：no model"}));
    EXPECT_EQ(a->deviceName(), std::nullopt);
    EXPECT_TRUE(started.isEmpty());
}
