#pragma once

#include "base/Clock.h"
#include "control/DisplayWindowsPort.h"
#include "display/DisplayWindow.h"
#include "system/WindowFrames.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QUuid>

#include <optional>

class AppSettings;
class SubtitleHub;

// Owner of the subtitle display windows: opens, closes and full-screens
// them, keeps the set of open displays in the settings (so that it comes
// back at the next launch) and each window's frame in the defaults store
// under "Tavrino.display.<UUID>", and publishes which windows are open and
// which are in a full-screen transition (their views then draw only the
// background). Main thread only; every delay runs on the given Clock.
//
// Qt closes every window when the application quits, before aboutToQuit:
// the manager watches the application's quit request itself and counts as
// quitting from then on, so those closes leave the saved open set as it was.
class DisplayWindowManager : public DisplayWindowsPort {
    Q_OBJECT
public:
    static constexpr QSize kInitialSize{1280, 360};
    static constexpr QSize kMinimumSize{320, 120};
    static constexpr int kScreenInset = 80;          // around the full-screen target frame
    static constexpr qint64 kRetryMs = 1000;         // before trying full screen again
    static constexpr qint64 kSettleMs = 150;         // after a finished transition
    static constexpr qint64 kSafetyMs = 3000;        // latest end of a transition we started
    static constexpr qint64 kFrameSaveMs = WindowFrames::saveDelayMs; // quiet time before a moved frame is stored
    static constexpr qint64 kSessionEndMs = 60'000;  // longest wait for the quit after a logout's save
    // How often full screen is tried again when the window manager refuses to
    // enter or to leave it; then the window stays as it is.
    static constexpr int kFullScreenRetries = 3;

    DisplayWindowManager(SubtitleHub& hub, AppSettings& settings, Clock& clock = Clock::system(),
                         QObject* parent = nullptr);
    ~DisplayWindowManager() override;

    QSet<QUuid> openIDs() const override;
    const QSet<QUuid>& transitioning() const { return transitioning_; }
    bool quitting() const { return quitting_; }
    DisplayWindow* window(const QUuid& id) const { return windows_.value(id); }

    void open(const QUuid& id, bool activate) override;
    void close(const QUuid& id) override;
    void closeAll() override;
    void openAll() override;
    void reopenSaved() override;
    void setQuitting(bool quitting) override;
    // The session manager asked the application to save its data, as it does
    // before ending the session (and at a mere checkpoint). Windows the desktop
    // closes from now on keep their place in the saved open set. When no quit
    // follows within kSessionEndMs (the logout was cancelled, or it was only a
    // checkpoint), the set is saved as it then stands and closes count again.
    void sessionMayEnd();
    // Sets every open window's title to its configuration's current name.
    void refreshTitles();
    // Opens the display's window and puts it into full screen on the screen
    // with that index in QGuiApplication::screens(); an index outside the list
    // leaves the window open and in front.
    void fullscreen(const QUuid& id, int screenIndex);

    // The frame store's name of a display's window.
    static QString frameName(const QUuid& id);
    std::optional<QRect> savedFrame(const QUuid& id) const;

    // Whether the desktop shows the application's status-area icon (the idle
    // windows name the way to start that exists).
    void setStatusArea(bool present) { statusArea_ = present; }
    bool statusArea() const { return statusArea_; }

    // How windows opened from now on ask for full screen (tests refuse it).
    void setFullScreenRequest(DisplayWindow::FullScreenRequest request) { request_ = std::move(request); }

Q_SIGNALS:
    void transitioningChanged(const QSet<QUuid>& ids);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A full-screen change that fullscreen() started and has not seen through yet.
    struct Attempt {
        int screenIndex = 0;
        int retriesLeft = 0;
        QRect previousFrame;
        bool entered = false;
        quint64 token = 0;
    };

    void attempt(const QUuid& id, int screenIndex, int retriesLeft);
    void retryLater(const QUuid& id, int screenIndex, int retriesLeft);
    void persist();
    std::optional<QUuid> displayID(const QObject* window) const;
    void windowWillClose(DisplayWindow* window);
    void willChange(const QUuid& id, bool entering);
    void didChange(const QUuid& id, bool fullScreen);
    void failedToEnter(const QUuid& id);
    void insertTransition(const QUuid& id);
    void removeTransition(const QUuid& id);
    void saveFrame(const QUuid& id);
    void saveFrames();
    QRect initialFrame(const QUuid& id) const;

    SubtitleHub& hub_;
    AppSettings& settings_;
    Clock& clock_;
    QHash<QUuid, DisplayWindow*> windows_;
    QList<QUuid> order_;                 // open ids in opening order, as stored
    QSet<QUuid> transitioning_;
    QHash<QUuid, Attempt> attempts_;
    quint64 nextToken_ = 0;
    bool quitting_ = false;
    bool quitSeen_ = false;              // the application's quit request arrived
    bool statusArea_ = true;
    Clock::TimerId sessionEnd_ = 0;
    DisplayWindow::FullScreenRequest request_ = DisplayWindow::platformRequest();
};
