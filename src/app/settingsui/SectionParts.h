#pragma once

#include "system/StatusPalette.h"

#include <QFont>
#include <QString>

#include <optional>
#include <utility>

class QLabel;
class QProgressBar;

// The small pieces the account tab, the room sections and their sheets share:
// caption text, the busy indicator and the result lines.
namespace SectionParts {

// The caption size of a font.
QFont caption(QFont font);
// Plain, wrapped text in caption size and the secondary colour.
QLabel* captionLabel(const QString& text = {});
// The green "◉ 当前" mark of the room in use, named "current".
QLabel* currentMark();
// Plain text in a monospaced face, selectable for copying.
QLabel* addressLabel(bool small);
// A small indicator of work under way.
QProgressBar* spinner();
// A plain, wrapped line for a message in the given tone (caption size when `small`).
QLabel* messageLabel(StatusPalette::Tone tone, bool small);
// Shows a public-link test's outcome: green with a check mark when it
// succeeded, orange with a warning sign otherwise; hidden without one.
void showResult(QLabel* label, const std::optional<std::pair<bool, QString>>& result);
// Shows a text, or hides the line without one.
void showText(QLabel* label, const std::optional<QString>& text, const QString& prefix = {});

} // namespace SectionParts
