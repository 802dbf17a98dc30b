/*
 * Drives a DisplayWindowManager through opening, closing, moving, quitting and full-screen
 * switching, comparing the windows on screen with what reaches the settings and the store. The
 * fixture tests advance the clock by hand, so a delay can be checked one millisecond before its
 * end and again at its end; the last test repeats one wait in real time. Callbacks given to
 * setFullScreenRequest play platforms that refuse full screen, take it back or stay silent about
 * it. Launching again is imitated in a fixed order: destroy the manager, relaunch the settings,
 * build a new manager, call reopenSaved().
 */
#include "display/DisplayView.h"
#include "display/DisplayWindowManager.h"

#include "DisplayTestSupport.h"

#include <QGuiApplication>
#include <QJsonObject>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Members initialise in declaration order: the displays are added to the world before the manager
// is built on it. Destruction runs the other way, so the manager goes while the hub, settings and
// clock it was given still exist. Keep the world first and the manager last.
struct ManagerTest : ::testing::Test {
    DisplayWorld world;
    DisplayConfig main = world.addDisplay(QStringLiteral("主屏"), {TargetLang::en});
    DisplayConfig side = world.addDisplay(QStringLiteral("侧屏"), {TargetLang::ja});
    std::unique_ptr<DisplayWindowManager> manager = makeManager();

    // Binds the manager to the settings object that world.settings points to at the time of the
    // call, which is why a relaunch test calls it again after relaunchSettings().
    std::unique_ptr<DisplayWindowManager> makeManager()
    {
        return std::make_unique<DisplayWindowManager>(world.hub, *world.settings, world.clock);
    }
    // Turned into a set because the tests care which displays are stored, not in what order.
    QSet<QUuid> storedOpen() const
    {
        const QList<QUuid> ids = world.settings->openDisplays();
        return QSet<QUuid>(ids.begin(), ids.end());
    }
    // The display must be open: window() gives null for a closed one, and the result is
    // dereferenced here unchecked.
    DisplayView* view(const QUuid& id) const { return manager->window(id)->findChild<DisplayView*>(); }
};

} // namespace

TEST_F(ManagerTest, OpenCreatesOneWindowAndStoresTheOpenSet)
{
    QSignalSpy opened(manager.get(), &DisplayWindowsPort::openIDsChanged);
    manager->open(main.id, true);
    DisplayWindow* window = manager->window(main.id);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("主屏"));
    EXPECT_EQ(window->minimumSize(), QSize(320, 120));
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(manager->openIDs(), QSet<QUuid>{main.id});
    EXPECT_EQ(storedOpen(), QSet<QUuid>{main.id});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0][0].value<QSet<QUuid>>(), QSet<QUuid>{main.id});

    // Opening again: the same window in front, nothing rewritten, the title untouched.
    window->setWindowTitle(QStringLiteral("renamed elsewhere"));
    // This spy starts after the first open, so it must stay at 0, while the older one keeps the
    // single signal it already counted.
    QSignalSpy stored(world.settings.get(), &AppSettings::openDisplaysChanged);
    manager->open(main.id, false);
    EXPECT_EQ(manager->window(main.id), window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("renamed elsewhere"));
    EXPECT_EQ(stored.size(), 0);
    EXPECT_EQ(opened.size(), 1);

    manager->refreshTitles();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("主屏"));
}

TEST_F(ManagerTest, UnknownDisplayOpensNothing)
{
    const QUuid unknown = QUuid::createUuid();
    manager->open(unknown, true);
    manager->fullscreen(unknown, 0);
    EXPECT_TRUE(manager->openIDs().isEmpty());
    EXPECT_EQ(manager->window(unknown), nullptr);
}

TEST_F(ManagerTest, FirstOpenIsCentredAndAMovedFrameComesBack)
{
    EXPECT_FALSE(manager->savedFrame(main.id));
    manager->open(main.id, true);
    DisplayWindow* window = manager->window(main.id);
    EXPECT_EQ(window->size(), QSize(1280, 360));
    // The default size is not cut down to the screen, only centred on it. With an available area
    // of 800 × 600 at the origin, a 1280 × 360 window spans x -240 to 1039 and y 120 to 479, and
    // both rectangles have their centre at (399, 299).
    EXPECT_EQ(window->geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());

    const QRect moved(40, 70, 740, 300);   // inside the 800 × 600 test screen
    window->setGeometry(moved);
    // The clock has not moved since setGeometry(), so the delayed save cannot have run; closing
    // has to store the frame itself.
    window->close();
    EXPECT_EQ(manager->window(main.id), nullptr);
    EXPECT_EQ(manager->savedFrame(main.id), moved);
    // Stored by display id under its upper-case name.
    const auto stored = world.store->value(QStringLiteral("Tavrino.display.")
                                           + main.id.toString(QUuid::WithoutBraces).toUpper());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->toObject().value(QStringLiteral("width")).toInt(), 740);

    manager->open(main.id, true);
    EXPECT_EQ(manager->window(main.id)->geometry(), moved);
}

TEST_F(ManagerTest, MovesAreStoredOnceTheyStop)
{
    manager->open(main.id, true);
    DisplayWindow* window = manager->window(main.id);
    window->move(10, 20);
    window->move(30, 40);
    // Passes whether nothing is stored yet or an earlier frame is: an absent frame becomes an
    // empty QRect, whose corner is (0, 0).
    EXPECT_NE(manager->savedFrame(main.id).value_or(QRect()).topLeft(), QPoint(30, 40));
    world.clock.advance(DisplayWindowManager::kFrameSaveMs);
    EXPECT_EQ(manager->savedFrame(main.id), QRect(QPoint(30, 40), window->size()));
}

TEST_F(ManagerTest, FramesOffEveryScreenAreNotRestored)
{
    // Written before open(), which is when the saved frame is read.
    world.store->setValue(DisplayWindowManager::frameName(main.id),
                          QJsonObject{{"x", 90000}, {"y", 90000}, {"width", 800}, {"height", 200}});
    manager->open(main.id, true);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().intersects(manager->window(main.id)->geometry()));
}

TEST_F(ManagerTest, ASavedFrameThatDoesNotFitTheScreenIsBroughtInside)
{
    // Saved on a larger screen: partly off this one, and wider than it.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // On an 800 × 600 area at the origin, right() is 799 and bottom() 599, so this saves x 499, y
    // 499 and a size of 1000 × 360. To fit, the frame has to move up and left and narrow to 800 at
    // most, while its height, which does fit, stays 360.
    world.store->setValue(DisplayWindowManager::frameName(main.id),
                          QJsonObject{{"x", area.right() - 300}, {"y", area.bottom() - 100},
                                      {"width", area.width() + 200}, {"height", 360}});
    manager->open(main.id, true);
    const QRect frame = manager->window(main.id)->geometry();
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_EQ(frame.height(), 360);
}

TEST_F(ManagerTest, ClosingRemovesTheDisplayFromTheOpenSet)
{
    manager->openAll();
    // openAll() goes by the settings' list, so its first display is expected beside the two the
    // fixture added.
    EXPECT_EQ(manager->openIDs(), (QSet<QUuid>{main.id, side.id, world.settings->displays()[0].id}));
    QPointer<DisplayView> released = view(side.id);
    manager->window(side.id)->close();   // as the window's own close would
    EXPECT_FALSE(manager->openIDs().contains(side.id));
    EXPECT_FALSE(storedOpen().contains(side.id));
    // No event loop runs in this test, so a deletion put off with deleteLater() needs this push
    // before the QPointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(released.isNull());

    manager->closeAll();
    EXPECT_TRUE(manager->openIDs().isEmpty());
    EXPECT_TRUE(storedOpen().isEmpty());
    manager->close(main.id);   // nothing open: harmless
}

// Quit with two windows open, launch again: both come back where they were,
// without activating; a display deleted meanwhile stays closed.
TEST_F(ManagerTest, OpenSetAndFramesSurviveQuitAndLaunch)
{
    manager->open(main.id, true);
    manager->open(side.id, true);
    // The clock is not advanced after these moves, so the frames found after the relaunch must
    // have been stored as the windows closed.
    manager->window(main.id)->setGeometry(100, 100, 700, 250);
    manager->window(side.id)->setGeometry(150, 380, 640, 200);
    // Quit as the program does: Qt closes every window before exec() returns,
    // and nobody told the manager beforehand.
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    // The quit is queued on a timer because it has to arrive once the loop is running; a quit()
    // called before exec() would have no effect.
    QCoreApplication::exec();
    EXPECT_TRUE(manager->quitting());
    EXPECT_TRUE(manager->openIDs().isEmpty()); // the windows did close
    // The open set is empty by now but the stored one is not: closes during a quit must not be
    // written, or the next launch would reopen nothing.
    EXPECT_EQ(storedOpen(), (QSet<QUuid>{main.id, side.id}));
    // The manager was given a reference to the settings, so it goes before they are relaunched.
    manager.reset();

    world.relaunchSettings();
    manager = makeManager();
    manager->reopenSaved();
    EXPECT_EQ(manager->openIDs(), (QSet<QUuid>{main.id, side.id}));
    EXPECT_EQ(manager->window(main.id)->geometry(), QRect(100, 100, 700, 250));
    EXPECT_EQ(manager->window(side.id)->geometry(), QRect(150, 380, 640, 200));
    EXPECT_TRUE(manager->window(side.id)->testAttribute(Qt::WA_ShowWithoutActivating));

    // Quit by tearing the manager down with the windows open.
    manager.reset();
    world.relaunchSettings();
    QList<DisplayConfig> displays = world.settings->displays();
    displays.removeIf([&](const DisplayConfig& d) { return d.id == side.id; });
    // Done while no manager exists, so the new one first meets the missing display in
    // reopenSaved().
    world.settings->setDisplays(displays);
    manager = makeManager();
    manager->reopenSaved();
    EXPECT_EQ(manager->openIDs(), QSet<QUuid>{main.id});
}

// The session manager's save before a logout: windows the desktop closes
// then keep their place. A logout that goes on to its quit leaves the set as
// it was; a cancelled one (no quit within the wait) stores the set as it then
// stands, and later closes count again.
TEST_F(ManagerTest, ClosesAfterALogoutsSaveCountOnlyWhenTheLogoutIsCancelled)
{
    manager->open(main.id, true);
    manager->open(side.id, true);
    const QSet<QUuid> both{main.id, side.id};
    ASSERT_EQ(storedOpen(), both);

    manager->sessionMayEnd();
    manager->window(side.id)->close();
    EXPECT_EQ(storedOpen(), both) << "closed by the ending session";
    world.clock.advance(DisplayWindowManager::kSessionEndMs - 1);
    EXPECT_EQ(storedOpen(), both);
    world.clock.advance(1);   // no quit came: the logout was cancelled
    EXPECT_FALSE(manager->quitting());
    EXPECT_EQ(storedOpen(), QSet<QUuid>{main.id});
    manager->window(main.id)->close();
    EXPECT_TRUE(storedOpen().isEmpty()) << "the operator's own close counts again";

    // A logout that ends in the quit: the wait running out later changes nothing.
    manager->open(main.id, true);
    manager->open(side.id, true);
    manager->sessionMayEnd();
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_TRUE(manager->openIDs().isEmpty());
    // The quit has already closed both windows. If the end of the wait still stored the set as it
    // stands, it would overwrite both ids with an empty set.
    world.clock.advance(DisplayWindowManager::kSessionEndMs);
    EXPECT_TRUE(manager->quitting());
    EXPECT_EQ(storedOpen(), both);
}

TEST_F(ManagerTest, EscapeLeavesFullScreenAndOtherKeysAreSwallowed)
{
    manager->open(main.id, true);
    DisplayWindow* window = manager->window(main.id);
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Space, Qt::Key_F, Qt::Key_Q}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // A new QKeyEvent starts out accepted; without this, the check below would pass even if
        // the window never handled the key.
        press.ignore();
        QCoreApplication::sendEvent(window, &press);
        EXPECT_TRUE(press.isAccepted()) << key;
        EXPECT_FALSE(window->isFullScreen()) << key;
    }
    manager->fullscreen(main.id, 0);
    ASSERT_TRUE(window->isFullScreen());
    QTest::keyClick(window, Qt::Key_A);
    EXPECT_TRUE(window->isFullScreen());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isFullScreen());
    // Leaving full screen is a transition too and settles after the same delay as entering.
    EXPECT_TRUE(manager->transitioning().contains(main.id));
    world.clock.advance(DisplayWindowManager::kSettleMs);
    EXPECT_FALSE(manager->transitioning().contains(main.id));
}

TEST_F(ManagerTest, TransitionEndsShortlyAfterTheStateChanges)
{
    QSignalSpy changes(manager.get(), &DisplayWindowManager::transitioningChanged);
    // The display has not been opened before: fullscreen() opens the window itself.
    manager->fullscreen(main.id, 0);
    DisplayWindow* window = manager->window(main.id);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_TRUE(manager->transitioning().contains(main.id));
    // While the id is in transition the view shows the bare background instead of subtitles.
    EXPECT_EQ(view(main.id)->scene().kind, SubtitlePainter::Scene::Kind::background);
    world.clock.advance(DisplayWindowManager::kSettleMs - 1);
    EXPECT_TRUE(manager->transitioning().contains(main.id));
    world.clock.advance(1);
    EXPECT_FALSE(manager->transitioning().contains(main.id));
    // One change when the id went in and one when it came out. Running past the safety delay next
    // shows that this second timer does not report the end again.
    EXPECT_EQ(changes.size(), 2);
    world.clock.advance(DisplayWindowManager::kSafetyMs);
    EXPECT_EQ(changes.size(), 2);

    // Closing mid-transition drops the id at once.
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(manager->transitioning().contains(main.id));
    window->close();
    EXPECT_TRUE(manager->transitioning().isEmpty());
}

TEST_F(ManagerTest, ScreenIndexOutsideTheListOnlyOpens)
{
    // Valid indexes run from 0 to count - 1, so -1 and count are the nearest ones outside; with
    // one screen they are -1 and 1. The second turn finds the window already open.
    const int count = int(QGuiApplication::screens().size());
    for (int index : {-1, count}) {
        manager->fullscreen(main.id, index);
        ASSERT_NE(manager->window(main.id), nullptr);
        EXPECT_FALSE(manager->window(main.id)->isFullScreen());
        EXPECT_TRUE(manager->transitioning().isEmpty());
    }
}

TEST_F(ManagerTest, FullScreenAgainLeavesThenEntersAfterASecond)
{
    manager->fullscreen(main.id, 0);
    DisplayWindow* window = manager->window(main.id);
    world.clock.advance(DisplayWindowManager::kSettleMs);
    ASSERT_TRUE(window->isFullScreen());

    // Asked for while already full screen, the manager first leaves and enters again only when
    // kRetryMs has passed.
    manager->fullscreen(main.id, 0);
    EXPECT_FALSE(window->isFullScreen());
    world.clock.advance(DisplayWindowManager::kRetryMs - 1);
    EXPECT_FALSE(window->isFullScreen());
    world.clock.advance(1);
    EXPECT_TRUE(window->isFullScreen());
}

// A window manager that refuses full screen: a bounded number of tries, then
// the window stays windowed where it was.
TEST_F(ManagerTest, RefusedFullScreenGivesUpWithTheFrameIntact)
{
    int requests = 0;
    // Stands in for the platform call. The manager also uses it to leave full screen, so the other
    // branch must really restore the window.
    manager->setFullScreenRequest([&](DisplayWindow& window, bool enter) {
        if (enter) {
            ++requests;
            // It moves the window but never makes it full screen.
            window.move(0, 0);
        } else {
            window.showNormal();
        }
    });
    manager->open(main.id, true);
    DisplayWindow* window = manager->window(main.id);
    const QRect frame(50, 60, 800, 240);
    window->setGeometry(frame);

    manager->fullscreen(main.id, 0);
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(manager->transitioning().isEmpty());   // a refusal clears it at once
    // The refusing callback moved the window to (0, 0), so the manager has to put the earlier
    // frame back after each failed try.
    EXPECT_EQ(window->geometry(), frame);
    for (int i = 0; i < 10; ++i)
        world.clock.advance(DisplayWindowManager::kRetryMs);
    // The first request plus the bounded retries. The ten waits above reach further than the
    // retries need as long as the bound is below ten, so one try too many would be counted.
    EXPECT_EQ(requests, 1 + DisplayWindowManager::kFullScreenRetries);
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_EQ(window->geometry(), frame);
    world.clock.advance(DisplayWindowManager::kFrameSaveMs);
    EXPECT_EQ(manager->savedFrame(main.id), frame);
    // Nothing may stay scheduled once the manager has given up: no retry, settle, safety or
    // frame-saving timer.
    EXPECT_EQ(world.clock.pendingTimers(), 0);
}

// The window manager grants full screen and takes it back at once.
TEST_F(ManagerTest, FullScreenTakenBackCountsAsRefused)
{
    int requests = 0;
    manager->setFullScreenRequest([&](DisplayWindow& window, bool enter) {
        if (!enter)
            return window.showNormal();
        ++requests;
        window.showFullScreen();
        window.showNormal();
    });
    manager->open(main.id, true);
    DisplayWindow* window = manager->window(main.id);
    const QRect frame = window->geometry();
    manager->fullscreen(main.id, 0);
    EXPECT_TRUE(manager->transitioning().isEmpty());
    for (int i = 0; i < 10; ++i)
        world.clock.advance(DisplayWindowManager::kRetryMs);
    EXPECT_EQ(requests, 1 + DisplayWindowManager::kFullScreenRetries);
    EXPECT_EQ(window->geometry(), frame);
}

// Without a window manager to move it, the window follows a drag of its background.
TEST_F(ManagerTest, DraggingTheBackgroundMovesTheWindow)
{
    manager->open(main.id, true);
    DisplayWindow* window = manager->window(main.id);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QPoint start = window->pos();
    const QPoint grip(window->width() / 2, window->height() / 2);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, grip);
    // Built by hand so that it reports the left button as held while no button changed, as a real
    // drag does. The global position is worked out before the window moves.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(50, 30)), window->mapToGlobal(QPointF(grip + QPoint(50, 30))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    // This point is relative to the window, which has moved by now, so on screen it lies (100, 60)
    // from where the press was. The window must still end only (50, 30) away: the release itself
    // moves nothing.
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, grip + QPoint(50, 30));
    EXPECT_EQ(window->pos(), start + QPoint(50, 30));
}

// A platform that enters full screen without a word: the id leaves the
// transitioning set 3 s after fullscreen() put it there.
TEST_F(ManagerTest, SilentTransitionEndsAfterTheSafetyDelay)
{
    manager->setFullScreenRequest([](DisplayWindow& window, bool enter) {
        // With its signals blocked the window changes state without the manager hearing of it, so
        // the settle wait is never started and only the safety delay can end the transition.
        const QSignalBlocker quiet(&window);
        enter ? window.showFullScreen() : window.showNormal();
    });
    manager->fullscreen(main.id, 0);
    ASSERT_TRUE(manager->window(main.id)->isFullScreen());
    world.clock.advance(DisplayWindowManager::kSafetyMs - 1);
    EXPECT_TRUE(manager->transitioning().contains(main.id));
    world.clock.advance(1);
    EXPECT_FALSE(manager->transitioning().contains(main.id));
}

// The same settle wait on the real clock.
TEST(DisplayWindowManagerRealClock, TransitionSettles)
{
    DisplayWorld world;
    const DisplayConfig config = world.addDisplay(QStringLiteral("屏"), {TargetLang::en});
    // Without a clock argument the manager runs on real time.
    DisplayWindowManager manager(world.hub, *world.settings);
    manager.fullscreen(config.id, 0);
    ASSERT_TRUE(manager.window(config.id)->isFullScreen());
    EXPECT_TRUE(manager.transitioning().contains(config.id));
    // The limit of 2 s is shorter than the 3 s safety delay, so passing means the settle wait
    // ended the transition, not the fallback.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return manager.transitioning().isEmpty(); }, 2000));
}
