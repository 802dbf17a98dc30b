/*
 * Stands in for a title bar on a frameless, translucent window: it moves, resizes and closes it
 * and reports its full-screen changes. A left press is offered to the windowing system first, and
 * when that declines, the mouse handlers move the window themselves. Full-screen requests go out
 * through the function given at construction, and the outcome comes back as a window state change
 * that is passed on as a signal.
 */
#include "display/DisplayWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace {
constexpr int kResizeBorder = 8;   // pixels from the edge that resize instead of move
} // namespace

DisplayWindow::FullScreenRequest DisplayWindow::platformRequest()
{
    return [](DisplayWindow& window, bool enter) {
        if (enter)
            window.showFullScreen();
        else
            window.showNormal();
    };
}

DisplayWindow::DisplayWindow(FullScreenRequest request, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), request_(std::move(request))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, moves arrive only while a button is held, and the resize cursors would not
    // show on hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void DisplayWindow::toggleFullScreen()
{
    const bool enter = !isFullScreen();
    Q_EMIT fullScreenWillChange(enter);
    request_(*this, enter);
    // A request refused at once leaves the state as it was and sends no change.
    if (enter && !isFullScreen())
        Q_EMIT fullScreenFailed();
}

void DisplayWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && isFullScreen())
        toggleFullScreen();
    event->accept();
}

void DisplayWindow::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
}

// With a width of 320, x from 0 to 7 is the left edge and from 312 the right; a corner yields two
// edges.
Qt::Edges DisplayWindow::edgesAt(const QPoint& pos) const
{
    if (isFullScreen())
        return {};
    Qt::Edges edges;
    if (pos.x() < kResizeBorder)
        edges |= Qt::LeftEdge;
    if (pos.x() >= width() - kResizeBorder)
        edges |= Qt::RightEdge;
    if (pos.y() < kResizeBorder)
        edges |= Qt::TopEdge;
    if (pos.y() >= height() - kResizeBorder)
        edges |= Qt::BottomEdge;
    return edges;
}

void DisplayWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || isFullScreen()) {
        event->ignore();
        return;
    }
    event->accept();
    QWindow* handle = windowHandle();
    // Once the system takes over, dragging_ stays false, so mouseMoveEvent() does not move the
    // window as well. A declined resize falls through to a move.
    if (const Qt::Edges edges = edgesAt(event->position().toPoint()); edges && handle
        && handle->startSystemResize(edges))
        return;
    if (handle && handle->startSystemMove())
        return;
    // No window manager help (or none at all): move the window ourselves.
    dragging_ = true;
    // Pressing at (500, 300) with the frame at (400, 250) keeps (100, 50); a cursor at (520, 310)
    // then moves it to (420, 260).
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void DisplayWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_ && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - dragOffset_);
        event->accept();
        return;
    }
    const Qt::Edges edges = edgesAt(event->position().toPoint());
    if ((edges & (Qt::LeftEdge | Qt::RightEdge)) && (edges & (Qt::TopEdge | Qt::BottomEdge)))
        setCursor(((edges & Qt::LeftEdge) != 0) == ((edges & Qt::TopEdge) != 0) ? Qt::SizeFDiagCursor
                                                                                : Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
    event->ignore();
}

void DisplayWindow::mouseReleaseEvent(QMouseEvent* event)
{
    dragging_ = false;
    event->ignore();
}

void DisplayWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // Minimizing and maximizing arrive here too, so only a difference in the full-screen bit is
    // announced.
    const bool was = change->oldState() & Qt::WindowFullScreen;
    const bool now = isFullScreen();
    if (was != now)
        Q_EMIT fullScreenChanged(now);
}

void DisplayWindow::closeEvent(QCloseEvent* event)
{
    // Sent while the window is still intact, so a receiver can read its geometry.
    Q_EMIT closing();
    event->accept();
}
