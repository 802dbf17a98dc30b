// Keep-awake and sleep against the desktop's services on a private bus: a
// fake session screen saver and the fake logind.

#include "FakeLogind.h"

#include "brand/Brand.h"
#include "support/TestSupport.h"
#include "system/KeepAwakeLocks.h"
#include "system/LogindInhibitor.h"
#include "system/ScreenSaverInhibitor.h"
#include "system/SleepWatcher.h"

#include <QDBusConnection>
#include <QSignalSpy>

#include <gtest/gtest.h>

// The session's org.freedesktop.ScreenSaver: hands out cookies and keeps the
// set of inhibitions not yet handed back.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    explicit FakeScreenSaver(QDBusConnection bus)
        : bus_(bus)
    {
        // Counts as registered only when both the service name and the object path were obtained.
        registered_ = bus_.registerService(QStringLiteral("org.freedesktop.ScreenSaver"))
            && bus_.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this,
                                   QDBusConnection::ExportAllSlots);
    }
    bool registered() const { return registered_; }

    QList<QStringList> inhibits; // (application, reason) of every Inhibit call
    QHash<quint32, QString> active; // cookie → reason
    QList<quint32> unknownCookies; // UnInhibit calls for nothing held

public Q_SLOTS:
    quint32 Inhibit(const QString& application, const QString& reason)
    {
        inhibits << QStringList{application, reason};
        // Cookies count up from 41 and are not reused, so a test can tell one inhibition from the
        // next.
        active.insert(++last_, reason);
        return last_;
    }
    void UnInhibit(quint32 cookie)
    {
        // remove() is false for a cookie that is not held, so handing one back twice shows up in
        // `unknownCookies`.
        if (!active.remove(cookie))
            unknownCookies << cookie;
    }

private:
    QDBusConnection bus_;
    bool registered_ = false;
    quint32 last_ = 40;
};

namespace {

// The bus is declared first and so destroyed last, after the two services and the client
// connection that use it.
struct DesktopRig {
    PrivateBus bus;
    std::unique_ptr<FakeLogind> logind;
    std::unique_ptr<FakeScreenSaver> screenSaver;
    // A placeholder, as QDBusConnection has no default constructor; start() assigns the real
    // connection.
    QDBusConnection client{QString()};

    bool start()
    {
        if (!bus.ok())
            return false;
        // Each service and the client has its own named connection, so calls and signals travel
        // over the bus as they would between separate programs.
        logind = std::make_unique<FakeLogind>(bus.connect(QStringLiteral("fake-logind")));
        screenSaver = std::make_unique<FakeScreenSaver>(bus.connect(QStringLiteral("fake-screensaver")));
        client = bus.connect(QStringLiteral("client"));
        return logind->registered() && screenSaver->registered() && client.isConnected();
    }
};

TEST(KeepAwake, TheScreenSaverAndLogindAreHeldAndReleasedTogether)
{
    DesktopRig rig;
    ASSERT_TRUE(rig.start());
    // The raw pointers stay usable after ownership moves into `keepAwake`, and only as long as
    // that object lives.
    auto* screenSaver = new ScreenSaverInhibitor(rig.client);
    auto* logind = new LogindInhibitor(rig.client);
    QSignalSpy screenAnswered(screenSaver, &ScreenSaverInhibitor::answered);
    QSignalSpy logindAnswered(logind, &LogindInhibitor::answered);
    std::vector<std::unique_ptr<KeepAwakePort>> locks;
    locks.emplace_back(screenSaver);
    locks.emplace_back(logind);
    KeepAwakeLocks keepAwake(std::move(locks));

    const QString reason = Brand::current().appName + QStringLiteral(" 正在显示字幕");
    keepAwake.hold(reason);
    // hold() returns before the desktop has answered, so the test waits for one answer from each
    // lock before it looks at what is held.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screenAnswered.count() == 1 && logindAnswered.count() == 1; }));
    EXPECT_TRUE(screenAnswered.first().first().toBool());
    EXPECT_EQ(rig.screenSaver->inhibits, (QList<QStringList>{{Brand::current().appName, reason}}));
    EXPECT_EQ(rig.screenSaver->active.size(), 1);
    EXPECT_TRUE(screenSaver->holding());
    ASSERT_EQ(rig.logind->calls.size(), 1u);
    // The arguments are kept in the order of the call: what, who, why and mode.
    EXPECT_EQ(rig.logind->calls[0].args, (QStringList{"idle:sleep", Brand::current().appName, reason, "block"}));
    EXPECT_FALSE(rig.logind->lockReleased(0));

    keepAwake.release();
    EXPECT_FALSE(screenSaver->holding());
    // Releasing this lock means closing a descriptor, which the pipe shows at once. The screen
    // saver has to receive an UnInhibit message, so that check waits.
    EXPECT_TRUE(rig.logind->lockReleased(0));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.screenSaver->active.isEmpty(); }));
    keepAwake.release(); // nothing held: harmless
    // A call made after it reaches the desktop after anything it sent.
    keepAwake.hold(reason);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.screenSaver->active.isEmpty(); }));
    // A second UnInhibit from the extra release would have arrived before the new hold and been
    // recorded here.
    EXPECT_TRUE(rig.screenSaver->unknownCookies.isEmpty());
    keepAwake.release();
}

TEST(KeepAwake, AReleaseBeforeTheDesktopAnswersHandsTheCookieBack)
{
    DesktopRig rig;
    ASSERT_TRUE(rig.start());
    ScreenSaverInhibitor inhibitor(rig.client);
    // No events run between the two calls, so the cookie is still unknown at the release. It can
    // be handed back only when the answer comes in.
    inhibitor.hold(QStringLiteral("r"));
    inhibitor.release();
    // Waiting for the Inhibit call first matters: `active` is empty at the beginning, so the next
    // wait alone would pass before anything had happened.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.screenSaver->inhibits.size() == 1; }));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return rig.screenSaver->active.isEmpty(); }));
    EXPECT_FALSE(inhibitor.holding());

    // Held twice in a row: one inhibition is left, the first handed back.
    inhibitor.hold(QStringLiteral("a"));
    inhibitor.hold(QStringLiteral("b"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return inhibitor.holding(); }));
    // Another wait, because the inhibitor can already be holding while the message that hands back
    // the first cookie is still on its way.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return rig.screenSaver->active.values() == QStringList{"b"}; }))
        << rig.screenSaver->active.values().join(u',').toStdString();
}

TEST(KeepAwake, WithoutAScreenSaverServiceNothingIsHeld)
{
    DesktopRig rig;
    ASSERT_TRUE(rig.start());
    // Nobody owns this name on the private bus, so the call fails. The failure still has to be
    // reported through answered(false) and not leave the caller waiting.
    ScreenSaverInhibitor absent(rig.client, QStringLiteral("org.example.nobody"));
    QSignalSpy answered(&absent, &ScreenSaverInhibitor::answered);
    absent.hold(QStringLiteral("r"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answered.count() == 1; }));
    EXPECT_FALSE(answered.first().first().toBool());
    EXPECT_FALSE(absent.holding());
}

TEST(SleepWatcher, ADelayLockHoldsSleepBackUntilThePauseHasRun)
{
    DesktopRig rig;
    ASSERT_TRUE(rig.start());
    bool running = true;
    QStringList log;
    bool lockHeldDuringPause = false;
    // The pause callback needs the watcher, which does not exist yet while its callbacks are being
    // built. The pointer is filled in right after construction, before any signal is sent.
    SleepWatcher* watcherPtr = nullptr;
    SleepWatcher watcher({[&] { return running; },
                          [&] {
                              log << "start";
                              running = true;
                          },
                          [&] {
                              log << "pause";
                              running = false;
                              // Looks at the lock from both sides while the pause runs: the pipe
                              // seen by logind and the watcher's own state.
                              lockHeldDuringPause = !rig.logind->lockReleased(0) && watcherPtr->delaying();
                          }},
                         rig.client);
    watcherPtr = &watcher;
    ASSERT_TRUE(watcher.listening());
    // The first lock is requested without any sleep being announced, and its answer arrives
    // through the event loop.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return watcher.delaying(); }));
    ASSERT_EQ(rig.logind->calls.size(), 1u);
    EXPECT_EQ(rig.logind->calls[0].args,
              (QStringList{"sleep", Brand::current().appName, SleepWatcher::delayReason(), "delay"}));
    EXPECT_TRUE(SleepWatcher::delayReason().startsWith(Brand::current().appName));

    rig.logind->sendPrepareForSleep(true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return log.size() == 1; }));
    EXPECT_TRUE(lockHeldDuringPause) << "the lock was gone before the pause ran";
    // No further wait: the lock has to be dropped right after the pause callback, as the system
    // stays awake until it is.
    EXPECT_TRUE(rig.logind->lockReleased(0)) << "the system may sleep once the pause has run";
    EXPECT_FALSE(watcher.delaying());

    // After the wake: recognition starts again and the next sleep is held back again.
    rig.logind->sendPrepareForSleep(false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return watcher.delaying(); }));
    EXPECT_EQ(log, (QStringList{"pause", "start"}));
    // The lock for the next sleep is a new Inhibit call, so it is found at index 1, while the
    // released one stays at index 0.
    ASSERT_EQ(rig.logind->calls.size(), 2u);
    EXPECT_EQ(rig.logind->calls[1].args.at(3), "delay");
    EXPECT_FALSE(rig.logind->lockReleased(1));
}

} // namespace

#include "KeepAwakeTest.moc"
