#pragma once

#include <QColor>
#include <QList>
#include <QPalette>

#include <optional>

class QWidget;

// The few colours the views add to the palette's own: the secondary text of
// captions and notes, and the status tones (orange for a hint that asks to
// act, green for running or done, red for a failure). Each is derived from
// the current palette so that it stays readable against the window's
// background in the light and the dark appearance, and a widget shown in a
// tone follows a change of appearance while it runs.
namespace StatusPalette {

enum Tone {
    normal,      // the palette's own text colour
    secondary,   // captions and notes
    orange,
    yellow,   // on the way (connecting)
    green,
    red,
};

// Text contrast the tones reach against the window background (as the
// common accessibility guidance asks of body text).
inline constexpr double textContrast = 4.5;
// Contrast the outline of a control (a check box, a level bar's trough)
// reaches against the background.
inline constexpr double controlContrast = 3.0;

// The contrast ratio of two colours, 1…21.
double contrast(const QColor& a, const QColor& b);
// `color` made lighter or darker, keeping its hue, until it reaches `ratio`
// against `background` (or can go no further).
QColor readable(QColor color, const QColor& background, double ratio);

// The shades the application's style paints a button's face in when the
// button's colour is `button`: the style lightens and shades the colour it is
// given, so text on a face is measured against these, not the colour set.
QList<QColor> faceShades(const QColor& button, bool enabled = true);
// `text` made lighter or darker, keeping its hue, until it reaches `ratio`
// against every shade of a face painted in `button`.
QColor readableOnFace(QColor text, const QColor& button, double ratio, bool enabled = true);
// A button colour of `hue`, made darker or lighter until `text` reaches
// `ratio` against every shade of the face painted in it.
QColor fillFor(const QColor& hue, const QColor& text, double ratio);

// A tone's colour for text on the window background of `palette`.
QColor color(Tone tone, const QPalette& palette);
// The same under the application's current palette.
QColor color(Tone tone);
// An outline that stands out from the window background of `palette`.
QColor outline(const QPalette& palette);

// Shows a widget's text in `tone`, now and after every later change of the
// application's palette.
void show(QWidget* widget, Tone tone);
// Fills a button with a tone (white text on it), or gives it back the
// palette's own colours; follows later palette changes too.
void fill(QWidget* button, std::optional<Tone> tone);

} // namespace StatusPalette
