#pragma once

#include <QString>

class QLabel;
class QWidget;

// Text that comes from outside the application (names of rooms, templates,
// devices and sources, e-mail addresses, terms, messages of servers and of
// the system) is shown as plain text: a name that looks like markup is shown
// as typed and never asks for space or styling of its own.
namespace OutsideText {

// A label that shows its text as plain text.
QLabel* label(const QString& text = {}, QWidget* parent = nullptr);
// Makes an existing label show its text as plain text.
void makePlain(QLabel* label);
// Makes a label's text selectable with the mouse and copied with the
// keyboard's copy keys or the label's context menu, as plain text: for a
// notice that names a path or an address to type elsewhere.
void makeSelectable(QLabel* label);
// A tool tip that shows `text` as typed (tool tips guess rich text otherwise).
QString toolTip(const QString& text);

} // namespace OutsideText
