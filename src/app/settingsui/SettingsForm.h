#pragma once

#include <QColor>
#include <QString>

class QBoxLayout;
class QGroupBox;
class QLabel;
class QVBoxLayout;
class QWidget;

// The look shared by the settings pages: grouped sections, small secondary
// captions and the few status colours.
namespace SettingsForm {

// A titled group with a vertical layout (returned through `layout`).
QGroupBox* section(const QString& title, QVBoxLayout** layout);
// A wrapped note in the small caption font and the secondary colour.
QLabel* footnote(const QString& text);
// A wrapped text in the small caption font and a colour of its own.
QLabel* caption(const QString& text, const QColor& color);
// Sets a label's text colour.
void setColor(QWidget* widget, const QColor& color);
// The secondary text colour of the current palette.
QColor secondary();

QColor orange();
QColor green();
QColor red();

// A vertical page that scrolls, holding the sections of a tab; the sections
// go into `layout`.
QWidget* scrollingPage(QWidget* owner, QVBoxLayout** layout);

} // namespace SettingsForm
