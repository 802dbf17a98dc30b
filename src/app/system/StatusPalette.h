#pragma once

#include <QColor>
#include <QList>
#include <QPalette>

#include <optional>

class QWidget;

// The few colours the views add to the palette's own: the secondary text of
// captions and notes, and the status tones (orange for a hint that asks to
// act, green for running or done, red for a failure). Each is derived from
// the current palette so that it stays readable against what it is painted
// on (the window's background, a tab pane's face, a group box's face) in the
// light and the dark appearance, and a widget shown in a tone follows a
// change of appearance while it runs.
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

// `top` as it shows laid over the opaque `below`.
QColor over(const QColor& top, const QColor& below);
// `color` made more opaque, up to its own opacity's end, until painted over
// `surface` it reads there as text (a faint text over a known background).
QColor readableOver(QColor color, const QColor& surface, double ratio = textContrast);

// Smoothing paints the thin strokes of small text in a mix of its colour
// and the surface under it: the strongest pixel of a caption's stroke holds
// about this share of the colour.
inline constexpr double strokeShare = 0.9;
// The surfaces text is painted on in a window of `palette`, as the style
// paints them: the window's background, the face of a tab widget's pane on
// it (a shade lighter than the window), and the face of a group box on
// either (a shade darker than what it lies on).
QList<QColor> surfaces(const QPalette& palette);
// `color` made lighter or darker, keeping its hue, until text painted in it
// reaches `ratio` against each of `surfaces`, its thinnest strokes as
// smoothing paints them included (or it can go no further). Lighter when
// the first surface is dark.
QColor readableText(QColor color, const QList<QColor>& surfaces, double ratio = textContrast);
// Whether text painted in `text` reaches `ratio` on `surface`, its thinnest
// strokes included.
bool readsOn(const QColor& text, const QColor& surface, double ratio = textContrast);
// `surface` made darker or lighter, keeping its hue, until text painted in
// `text` reads on it at `ratio` (a plate that must carry text in a given
// colour).
QColor surfaceFor(QColor surface, const QColor& text, double ratio = textContrast);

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

// A tone's colour for text on the surfaces of `palette` (see surfaces()).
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
