#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>

// A subtitle window: frameless and translucent, dragged by its background
// (resized from its edges), shown on a projector or capture output. The only
// key it acts on is Escape, which leaves full screen; every other key press is
// swallowed. Qt reports no full-screen transitions, so the window announces
// them itself: `fullScreenWillChange` before it asks for a change,
// `fullScreenChanged` whenever its state has changed (also when the window
// manager changed it), `fullScreenFailed` when a request to enter was refused
// at once.
class DisplayWindow : public QWidget {
    Q_OBJECT
public:
    // How a window asks the windowing system for full screen (true) or the
    // normal state (false). Tests pass one that refuses.
    using FullScreenRequest = std::function<void(DisplayWindow&, bool)>;
    static FullScreenRequest platformRequest();

    explicit DisplayWindow(FullScreenRequest request = platformRequest(), QWidget* parent = nullptr);

    // Enters full screen on the screen the window is on, or leaves it.
    void toggleFullScreen();

Q_SIGNALS:
    void fullScreenWillChange(bool entering);
    void fullScreenChanged(bool fullScreen);
    void fullScreenFailed();
    void closing();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Qt::Edges edgesAt(const QPoint& pos) const;

    FullScreenRequest request_;
    bool dragging_ = false;
    QPoint dragOffset_;
};
