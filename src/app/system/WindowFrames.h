#pragma once

#include "base/Clock.h"

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class DefaultsStore;
class QWidget;

// Window frames remembered in the settings store under a name of their own,
// as {"x", "y", "width", "height"}.
namespace WindowFrames {

// The frame stored under `key`; none when absent or not a usable frame.
std::optional<QRect> read(const DefaultsStore& store, const QString& key);
void write(DefaultsStore& store, const QString& key, const QRect& frame);

// A window's frame brought inside `area`, with `decoration` (the window
// manager's title bar and borders around it) inside too: made smaller where
// it does not fit (never below `minimum`), then moved in. A frame that fits
// stays as it is.
QRect fitted(const QRect& frame, const QRect& area, const QSize& minimum = {}, const QMargins& decoration = {});

// The available area (without panels and docks) of the screen that holds
// most of `frame`; the primary screen's when none does.
QRect availableArea(const QRect& frame);

// Quiet time after the last move or resize before a window's frame is stored.
inline constexpr qint64 saveDelayMs = 400;

// Calls `save` once moves and resizes of `window` have stopped for
// saveDelayMs, so that a frame outlives a crash, not only a close. The
// watch belongs to `owner` (by default the window) and goes with the window
// too: an owner that goes before a window deleted later takes its timer
// (and the clock it runs on) along.
void saveAfterMoves(QWidget& window, std::function<void()> save, Clock& clock = Clock::system(),
                    QObject* owner = nullptr);

} // namespace WindowFrames
