#pragma once

#include <QRect>
#include <QString>

#include <optional>

class DefaultsStore;

// Window frames remembered in the settings store under a name of their own,
// as {"x", "y", "width", "height"}.
namespace WindowFrames {

// The frame stored under `key`; none when absent or not a usable frame.
std::optional<QRect> read(const DefaultsStore& store, const QString& key);
void write(DefaultsStore& store, const QString& key, const QRect& frame);

} // namespace WindowFrames
