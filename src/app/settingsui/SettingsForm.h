#pragma once

#include "system/StatusPalette.h"

#include <QString>

class QBoxLayout;
class QGroupBox;
class QLabel;
class QVBoxLayout;
class QWidget;

// The look shared by the settings pages: grouped sections and small
// captions (in the colours of StatusPalette).
namespace SettingsForm {

// A titled group with a vertical layout (returned through `layout`).
QGroupBox* section(const QString& title, QVBoxLayout** layout);
// A wrapped note in the small caption font and the secondary colour.
QLabel* footnote(const QString& text);
// A wrapped text in the small caption font and a status tone.
QLabel* caption(const QString& text, StatusPalette::Tone tone);

// A vertical page that scrolls, holding the sections of a tab; the sections
// go into `layout`.
QWidget* scrollingPage(QWidget* owner, QVBoxLayout** layout);

} // namespace SettingsForm
