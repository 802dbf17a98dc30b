/*
 * Measures and paints wrapped text with QTextLayout in place of QLabel's own drawing, so that the
 * number of lines can be limited. shownText() lays out the whole text once to count its lines and
 * cuts it if there are too many; the result is laid out again for the height or for painting.
 * Since heightForWidth() and paintEvent() share these two steps, the space asked for matches what
 * is drawn at the same width.
 */
#include "settingsui/LineLimitedLabel.h"
#include "system/OutsideText.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

QString withLineSeparators(QString text)
{
    // QTextLayout breaks lines at this separator but not at a newline. One character replaces one,
    // so positions in the text stay the same.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

} // namespace

LineLimitedLabel::LineLimitedLabel(const QString& text, int maxLines, QWidget* parent)
    : QLabel(text, parent),
      maxLines_(std::max(1, maxLines))
{
    OutsideText::makePlain(this);
    setWordWrap(true);
}

qreal LineLimitedLabel::layOut(QTextLayout& layout, const QString& text, int width) const
{
    layout.setText(text);
    layout.setFont(font());
    QTextOption option;
    // Breaks inside a word when it is wider than the line, so a long path cannot run out of the
    // label.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(layoutDirection());
    // Turns left and right around for a right-to-left layout.
    option.setAlignment(QStyle::visualAlignment(layoutDirection(), alignment() & Qt::AlignHorizontal_Mask));
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

QString LineLimitedLabel::shownText(int width, bool* elided) const
{
    const QString full = withLineSeparators(text());
    QTextLayout layout;
    layOut(layout, full, width);
    const bool more = layout.lineCount() > maxLines_;
    if (elided)
        *elided = more;
    if (!more)
        return full;
    // The lines before the last permitted one stay as they are; with a limit of 3, the text from
    // the start of line index 2 onwards is what has to fit in one line. Its breaks become spaces,
    // or they would start further lines.
    const int lastStart = layout.lineAt(maxLines_ - 1).textStart();
    QString rest = full.mid(lastStart);
    rest.replace(QChar::LineSeparator, QLatin1Char(' '));
    return full.left(lastStart) + fontMetrics().elidedText(rest, Qt::ElideRight, width);
}

bool LineLimitedLabel::isElided() const
{
    bool elided = false;
    shownText(contentsRect().width(), &elided);
    return elided;
}

int LineLimitedLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    QTextLayout layout;
    const qreal height = layOut(layout, shownText(inner), inner);
    // An empty text still gets the height of one line, and a fraction is rounded up so that the
    // last line is not clipped.
    return std::max(int(std::ceil(height)), fontMetrics().height()) + margins.top() + margins.bottom();
}

QSize LineLimitedLabel::sizeHint() const
{
    const int width = QLabel::sizeHint().width();
    // Takes QLabel's preferred width, but the height that the limited text needs at it.
    return {width, heightForWidth(width)};
}

bool LineLimitedLabel::event(QEvent* event)
{
    // A tooltip set by the owner takes precedence and is left to QLabel.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        // The whole text, only while part of it is cut off.
        if (isElided())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void LineLimitedLabel::paintEvent(QPaintEvent*)
{
    const QRect area = contentsRect();
    QTextLayout layout;
    const qreal height = layOut(layout, shownText(area.width()), area.width());
    qreal top = area.top();
    // QRect::bottom() is the last row inside, hence the + 1. For an area 40 high from 0 and a text
    // of 30, the top is 10 at the bottom, 5 when centred and 0 at the top.
    if (alignment() & Qt::AlignBottom)
        top = area.bottom() + 1 - height;
    else if (!(alignment() & Qt::AlignTop))
        top = area.top() + (area.height() - height) / 2;
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, QPointF(area.left(), std::round(top)));
}
