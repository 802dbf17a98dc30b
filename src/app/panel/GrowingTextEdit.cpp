/*
 * A plain text field whose height follows its content between a minimum and a maximum number of
 * lines. Text and width changes call updateGeometry(), the parent layout asks sizeHint() again,
 * and the fixed vertical policy makes that hint the height.
 */
#include "panel/GrowingTextEdit.h"

#include <QResizeEvent>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

GrowingTextEdit::GrowingTextEdit(int minLines, int maxLines, QWidget* parent)
    : QPlainTextEdit(parent)
    , minLines_(minLines)
    , maxLines_(maxLines)
{
    QFont f = font();
    f.setPointSizeF(18);
    setFont(f);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(document(), &QTextDocument::contentsChanged, this, [this] { updateGeometry(); });
}

int GrowingTextEdit::heightFor(int lines) const
{
    const QMargins m = contentsMargins();
    return lines * fontMetrics().lineSpacing() + int(std::ceil(2 * document()->documentMargin())) + m.top()
        + m.bottom() + 2 * frameWidth() + 2;
}

int GrowingTextEdit::placeholderLines() const
{
    if (placeholderText().isEmpty() || !document()->isEmpty())
        return 0;
    // The text area is the viewport less the document margin on both sides; before the first
    // layout it may be empty, and one line is assumed.
    const int width = viewport()->width() - int(std::ceil(2 * document()->documentMargin()));
    if (width <= 0)
        return 1;
    const QRect needed =
        fontMetrics().boundingRect(QRect(0, 0, width, 1 << 16), Qt::AlignTop | Qt::TextWordWrap, placeholderText());
    // Rounds up to whole lines: 45 pixels at a spacing of 20 give (45 + 19) / 20 = 3.
    return std::max(1, (needed.height() + fontMetrics().lineSpacing() - 1) / fontMetrics().lineSpacing());
}

void GrowingTextEdit::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    // A new width may wrap the placeholder into another number of lines.
    if (sizeHint().height() != height())
        updateGeometry();
}

QSize GrowingTextEdit::sizeHint() const
{
    // Visual lines, wrapped ones included.
    int lines = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    lines = std::max(lines, placeholderLines());
    return {QPlainTextEdit::sizeHint().width(), heightFor(std::clamp(lines, minLines_, maxLines_))};
}
