/*
 * Clears only the minimised flag, keeping the other window states, then shows, raises and, if
 * asked, activates the window.
 */
#include "system/WindowRaise.h"

#include <QWidget>

namespace WindowRaise {

void restore(QWidget& window)
{
    if (window.windowState() & Qt::WindowMinimized)
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
}

void bringForward(QWidget& window, bool activate)
{
    restore(window);
    window.show();
    window.raise();
    if (activate)
        window.activateWindow();
}

} // namespace WindowRaise
