#pragma once

class QWidget;

// Bringing a window forward, the same way wherever the application does it.
namespace WindowRaise {

// Shows `window` and raises it above the others; a minimised window is
// restored first (showing it alone would leave it in the taskbar, out of
// sight). With `activate`, it also takes the keyboard focus. Full screen and
// maximised windows stay so.
void bringForward(QWidget& window, bool activate = true);

// Restores `window` when it is minimised, without raising or activating it.
void restore(QWidget& window);

} // namespace WindowRaise
