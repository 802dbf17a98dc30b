#pragma once

#include <QIcon>
#include <QImage>

// The application's own icon: the brand's logo (the caption bubble when the
// brand has none), set as every window's icon at start-up. Icons that a
// button asks of the desktop's theme fall back to a complete theme installed
// with the application's set-up, so no button stays blank where the
// desktop's theme lacks a name.
namespace AppIcon {

// The brand's logo, square, at `side` pixels.
QImage image(int side);
QIcon icon();

// Sets the window icon and the fallback icon theme; called once at start-up.
void install();

// The theme that themed icons fall back to.
inline constexpr const char* fallbackTheme = "Adwaita";

} // namespace AppIcon
