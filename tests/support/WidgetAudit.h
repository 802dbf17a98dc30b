#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QStringList>

class QWidget;

// Looks at a window as the operator sees it and lists what is wrong with it:
// - a shown widget cut off by its window, by a parent or by the viewport of
//   the scroll area around it (forms scroll only vertically: a scroll area
//   that can scroll sideways is a fault too);
// - a text that does not fit its label, button or combo box, and a tab bar
//   that cannot show all its tabs (a tab outside it, or scroll arrows);
// - a text shortened with "…" without a tool tip that shows it whole;
// - text whose contrast against the surface it is painted on is under 4.5:1
//   (a disabled control's under 3:1), and an unticked check box or radio
//   button whose box stands out from that surface by less than 3:1; the
//   surface is what the parents paint under the widget (the shaded face of a
//   group box, not only the window's colour); a label's text is measured in
//   painted pixels, each against the pixel beneath it; the text of a button
//   or a drop-down and the labels inside a button are measured in painted
//   pixels against the face as the style paints it (lighter or shaded from
//   the colour the palette gives it);
// - an icon inside a button whose marks stand out from what they are drawn
//   on by less than 3:1, and a drawn badge (a key hint) whose keys stand out
//   from its plate by less than 4.5:1;
// - a tool button's menu arrow drawn over its label;
// - the example text of an empty field that the field cuts off, and a
//   button's title shortened although the button has the width it asks for.
// Each finding names the widget class, its text and where it is.
namespace WidgetAudit {

inline constexpr double textContrast = 4.5;
inline constexpr double disabledTextContrast = 3.0;

struct Options {
    // Texts of the application's own that end in "…" (a pending state such
    // as "正在准备…"), which are not shortened texts.
    QStringList ownEllipses;
};

QStringList findings(QWidget* window, const Options& options = {});

// The findings once the window has settled: layouts finish in posted events
// (a scroll bar that appears, a table that sizes its rows), so a busy machine
// may show an unfinished layout for a moment. Looks again until nothing is
// found or `timeoutMs` has passed, and returns what was found last.
QStringList settledFindings(QWidget* window, const Options& options = {}, int timeoutMs = 3000);

// Walks through `area` with the Tab key from `first` (given focus) as the
// operator does, and names each step that goes back against the reading
// order: to a control above the last one, or to its left on the same row.
// Positions are taken on the page a scroll area scrolls, so that a page
// scrolling under the focus does not count. Ends where the focus leaves
// `area` or comes back to where it started; `visited` receives the controls
// reached, in order.
QStringList focusOrderFindings(QWidget* area, QWidget* first, QList<QWidget*>* visited = nullptr, int maxSteps = 300);

// The contrast ratio of two colours (1 to 21) as the accessibility
// guidelines define it.
double contrast(const QColor& a, const QColor& b);

// What the parents of `w` paint most of beneath it (the window's colour, a
// tab pane's or a group box's face): the surface its text lies on.
QColor surfaceBeneath(const QWidget* w);

// For a picture painted over `surface` (a window drawn by hand: its lines of
// text and its icons), the strongest contrast against `surface` in each band
// of rows that holds marks, top to bottom; a translucent pixel is laid over
// `surface` as it shows.
QList<double> bandContrasts(const QImage& picture, const QColor& surface);

} // namespace WidgetAudit
