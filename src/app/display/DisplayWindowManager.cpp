/*
 * Maps each open display to its window and carries windows through opening, full screen and
 * closing. open() enters a window in windows_ and order_, and its closing signal takes it out
 * again, whoever closed it. fullscreen() runs as a series of attempts: each moves the window to
 * the target screen and toggles it, and the window's signals then settle the attempt or schedule
 * another. Frames are not stored while a change is under way, and the open set is not stored on
 * closes while quitting_ is set.
 */
#include "display/DisplayWindowManager.h"

#include "display/DisplayView.h"
#include "settings/AppSettings.h"
#include "system/WindowFrames.h"
#include "system/WindowRaise.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QJsonObject>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <cmath>
#include <utility>

DisplayWindowManager::DisplayWindowManager(SubtitleHub& hub, AppSettings& settings, Clock& clock, QObject* parent)
    : DisplayWindowsPort(parent), hub_(hub), settings_(settings), clock_(clock)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

bool DisplayWindowManager::eventFilter(QObject* watched, QEvent* event)
{
    // Every normal quit (QCoreApplication::quit(), the session manager's end of
    // the session) reaches the application as this event before its windows close.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance())
        quitting_ = quitSeen_ = true;
    // The filter only observes; returning true would keep the event from its receiver.
    return false;
}

void DisplayWindowManager::setQuitting(bool quitting)
{
    quitting_ = quitting;
    // A pending session timer would otherwise set quitting_ back to false later and overrule the
    // value given here.
    clock_.cancel(std::exchange(sessionEnd_, 0));
}

void DisplayWindowManager::sessionMayEnd()
{
    if (quitSeen_)
        return;
    quitting_ = true;
    // A repeated request restarts the wait: with requests at 0 and 40 seconds, it runs out at 100
    // seconds.
    clock_.cancel(sessionEnd_);
    sessionEnd_ = clock_.schedule(this, kSessionEndMs, [this] {
        sessionEnd_ = 0;
        if (quitSeen_)
            return;
        quitting_ = false;
        persist();
    });
}

DisplayWindowManager::~DisplayWindowManager()
{
    // This looks windows up in windows_, so it has to come before the map is cleared.
    saveFrames();
    const auto windows = windows_;
    windows_.clear();
    for (DisplayWindow* window : windows) {
        // The windows are cut off before deletion, so that nothing they emit while going away
        // reaches a manager that is being destroyed.
        window->disconnect(this);
        delete window;
    }
}

QSet<QUuid> DisplayWindowManager::openIDs() const
{
    return QSet<QUuid>(order_.begin(), order_.end());
}

// Reading and writing both use this spelling, so changing it would leave the frames already stored
// unfound.
QString DisplayWindowManager::frameName(const QUuid& id)
{
    return QStringLiteral("Tavrino.display.") + id.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QRect> DisplayWindowManager::savedFrame(const QUuid& id) const
{
    return WindowFrames::read(*settings_.store(), frameName(id));
}

QRect DisplayWindowManager::initialFrame(const QUuid& id) const
{
    if (const std::optional<QRect> saved = savedFrame(id)) {
        // A frame on a screen that is gone would put the window out of reach;
        // one larger than its screen's free area (a smaller screen now) is
        // brought inside it.
        for (const QScreen* screen : QGuiApplication::screens())
            if (screen->geometry().intersects(*saved))
                return WindowFrames::fitted(*saved, WindowFrames::availableArea(*saved), kMinimumSize);
    }
    // The corner (160, 160) counts only without a primary screen. With a free area of 1920 by 1040
    // at the origin, the frame is centred at (320, 340).
    QRect frame(QPoint(160, 160), kInitialSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        frame.moveCenter(screen->availableGeometry().center());
    return frame;
}

void DisplayWindowManager::open(const QUuid& id, bool activate)
{
    // A display has at most one window, so opening it again only brings that one forward.
    if (DisplayWindow* window = windows_.value(id)) {
        WindowRaise::bringForward(*window, activate);
        return;
    }
    const std::optional<DisplayConfig> config = settings_.display(id);
    if (!config)
        return;

    auto* window = new DisplayWindow(request_);
    window->setWindowTitle(config->name);
    window->setMinimumSize(kMinimumSize);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new DisplayView(id, hub_, settings_, *this, window));
    window->setGeometry(initialFrame(id));

    // The handlers look the id up at each signal, so a window already taken out of windows_
    // changes nothing.
    connect(window, &DisplayWindow::closing, this, [this, window] { windowWillClose(window); });
    connect(window, &DisplayWindow::fullScreenWillChange, this, [this, window](bool entering) {
        if (const auto found = displayID(window))
            willChange(*found, entering);
    });
    connect(window, &DisplayWindow::fullScreenChanged, this, [this, window](bool fullScreen) {
        if (const auto found = displayID(window))
            didChange(*found, fullScreen);
    });
    connect(window, &DisplayWindow::fullScreenFailed, this, [this, window] {
        if (const auto found = displayID(window))
            failedToEnter(*found);
    });
    // The manager's: a closed window is deleted later, maybe after the manager and its clock.
    WindowFrames::saveAfterMoves(*window, [this, id] { saveFrame(id); }, clock_, this);

    // Registered before the announcement, so that a receiver of openIDsChanged already finds the
    // window.
    windows_.insert(id, window);
    order_.append(id);
    Q_EMIT openIDsChanged(openIDs());
    persist();

    // Has to be set before show(), which reads it. reopenSaved() passes false so that restored
    // windows do not take the focus.
    window->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    window->show();
    window->raise();
    if (activate)
        window->activateWindow();
}

// The bookkeeping happens in windowWillClose(), reached through the window's closing signal.
void DisplayWindowManager::close(const QUuid& id)
{
    if (DisplayWindow* window = windows_.value(id))
        window->close();
}

void DisplayWindowManager::closeAll()
{
    // Loops over a copy, because each close removes its id from order_ before the next turn.
    for (const QUuid& id : QList<QUuid>(order_))
        close(id);
}

void DisplayWindowManager::openAll()
{
    for (const DisplayConfig& config : settings_.displays())
        open(config.id, true);
}

void DisplayWindowManager::reopenSaved()
{
    for (const QUuid& id : settings_.openDisplays())
        if (settings_.display(id))
            open(id, false);
}

void DisplayWindowManager::refreshTitles()
{
    for (auto it = windows_.cbegin(); it != windows_.cend(); ++it)
        if (const std::optional<DisplayConfig> config = settings_.display(it.key()))
            it.value()->setWindowTitle(config->name);
}

void DisplayWindowManager::fullscreen(const QUuid& id, int screenIndex)
{
    attempt(id, screenIndex, kFullScreenRetries);
}

void DisplayWindowManager::attempt(const QUuid& id, int screenIndex, int retriesLeft)
{
    open(id, true);
    // Still null when the display has no configuration, as open() then creates nothing.
    DisplayWindow* window = windows_.value(id);
    if (!window)
        return;
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screenIndex < 0 || screenIndex >= screens.size())
        return;
    if (window->isFullScreen()) {
        // Leave first, then enter again on the chosen screen.
        if (retriesLeft <= 0)
            return;
        // Leaving uses up one retry too, which bounds the attempts when the window manager refuses
        // to leave.
        window->toggleFullScreen();
        retryLater(id, screenIndex, retriesLeft - 1);
        return;
    }

    // Marks this attempt, so that its safety timer does not remove the entry of a later one for
    // the same display. Tokens start at 1, so the 0 of a missing entry does not match.
    const quint64 token = ++nextToken_;
    // Recorded before the window is moved: geometry() is still the frame to go back to, and from
    // here on saveFrame() skips this display.
    attempts_.insert(id, Attempt{screenIndex, retriesLeft, window->geometry(), false, token});
    insertTransition(id);
    QScreen* screen = screens.at(screenIndex);
    if (QWindow* handle = window->windowHandle())
        handle->setScreen(screen);
    // Full screen is entered on the screen the window is on, so it is placed there first. A free
    // area of 1920 by 1040 at the origin gives 1760 by 880 at (80, 80).
    window->setGeometry(screen->availableGeometry().adjusted(kScreenInset, kScreenInset, -kScreenInset, -kScreenInset));
    // Safety net for a transition whose state change never arrives.
    clock_.schedule(this, kSafetyMs, [this, id, token] {
        removeTransition(id);
        if (attempts_.value(id).token == token)
            attempts_.remove(id);
    });
    window->toggleFullScreen();
}

void DisplayWindowManager::retryLater(const QUuid& id, int screenIndex, int retriesLeft)
{
    clock_.schedule(this, kRetryMs, [this, id, screenIndex, retriesLeft] { attempt(id, screenIndex, retriesLeft); });
}

void DisplayWindowManager::willChange(const QUuid& id, bool entering)
{
    if (!entering)
        attempts_.remove(id);   // leaving on purpose ends what fullscreen() started
    insertTransition(id);
}

void DisplayWindowManager::didChange(const QUuid& id, bool fullScreen)
{
    // An entered attempt stays listed until its safety timer at the latest, so full screen lost
    // meanwhile counts as a failure. Leaving through toggleFullScreen() is not mistaken for one,
    // because willChange() has already dropped the attempt.
    const auto it = attempts_.find(id);
    if (it != attempts_.end()) {
        if (fullScreen) {
            it->entered = true;
        } else if (it->entered) {
            // The window manager took full screen back while we were entering it.
            failedToEnter(id);
            return;
        }
    }
    clock_.schedule(this, kSettleMs, [this, id] { removeTransition(id); });
}

// Without a listed attempt, as when the window was toggled directly, only the transition ends and
// nothing is retried.
void DisplayWindowManager::failedToEnter(const QUuid& id)
{
    removeTransition(id);
    const auto it = attempts_.find(id);
    if (it == attempts_.end())
        return;
    // Copied because erasing invalidates the iterator, while the frame and the retry count are
    // needed below.
    const Attempt failed = *it;
    attempts_.erase(it);
    // The window keeps the frame it had before we moved it for full screen.
    if (DisplayWindow* window = windows_.value(id); window && !window->isFullScreen())
        window->setGeometry(failed.previousFrame);
    // The first attempt carries 3 and its successors 2, 1 and 0, so a window that is refused each
    // time is tried four times.
    if (failed.retriesLeft > 0)
        retryLater(id, failed.screenIndex, failed.retriesLeft - 1);
}

void DisplayWindowManager::insertTransition(const QUuid& id)
{
    // attempt() and the window's own signal both report the same start; the second call finds the
    // id present and emits nothing.
    if (!windows_.contains(id) || transitioning_.contains(id))
        return;
    transitioning_.insert(id);
    Q_EMIT transitioningChanged(transitioning_);
}

void DisplayWindowManager::removeTransition(const QUuid& id)
{
    // The settle timer, the safety timer, a failure and a close can each end a transition; only
    // the first to come announces it.
    if (transitioning_.remove(id))
        Q_EMIT transitioningChanged(transitioning_);
}

std::optional<QUuid> DisplayWindowManager::displayID(const QObject* window) const
{
    for (auto it = windows_.cbegin(); it != windows_.cend(); ++it)
        if (it.value() == window)
            return it.key();
    return std::nullopt;
}

void DisplayWindowManager::windowWillClose(DisplayWindow* window)
{
    const std::optional<QUuid> id = displayID(window);
    if (!id)
        return;
    // Needs the window still in windows_, and its entries in attempts_ and transitioning_ to tell
    // whether the frame may be stored.
    saveFrame(*id);
    windows_.remove(*id);
    order_.removeAll(*id);
    attempts_.remove(*id);
    removeTransition(*id);
    // The window lives on until the event loop deletes it, and its signals must not reach the
    // manager in that time.
    window->disconnect(this);
    // Releases the view with the window once the close has finished.
    window->deleteLater();
    Q_EMIT openIDsChanged(openIDs());
    if (!quitting_)
        persist();
}

void DisplayWindowManager::persist()
{
    settings_.setOpenDisplays(order_);
}

void DisplayWindowManager::saveFrame(const QUuid& id)
{
    DisplayWindow* window = windows_.value(id);
    // Frames during a full-screen change are the platform's, not the operator's.
    if (!window || transitioning_.contains(id) || attempts_.contains(id))
        return;
    // In full screen, geometry() would be the whole screen; normalGeometry() is the frame the
    // window returns to.
    const QRect frame = window->isFullScreen() ? window->normalGeometry() : window->geometry();
    if (!frame.isValid() || savedFrame(id) == frame)
        return;
    WindowFrames::write(*settings_.store(), frameName(id), frame);
}

void DisplayWindowManager::saveFrames()
{
    for (const QUuid& id : order_)
        saveFrame(id);
}
