#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

class QLabel;
class QToolButton;
class QWidget;

// Small pieces shared by the rows of the glossary tab and other settings rows.
namespace GlossaryRows {
// A row's icon-only button with a freedesktop icon and a tooltip; without the
// theme's icon it shows `fallbackIcon`, else the glyph `fallback`.
QToolButton* iconButton(const char* iconName, const QString& fallback, const QString& tip, QWidget* parent = nullptr,
                        const QIcon& fallbackIcon = QIcon());
// A label in the caption size and secondary colour, plain text; with
// `maxLines` it wraps and shows at most that many lines, eliding the rest
// with the whole text as its tooltip (a LineLimitedLabel).
QLabel* caption(const QString& text, QWidget* parent, int maxLines = 0);
} // namespace GlossaryRows
