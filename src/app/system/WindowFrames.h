#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class DefaultsStore;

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

} // namespace WindowFrames
