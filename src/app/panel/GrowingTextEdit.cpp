#include "panel/GrowingTextEdit.h"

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

QSize GrowingTextEdit::sizeHint() const
{
    // Visual lines, wrapped ones included.
    int lines = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        lines += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    return {QPlainTextEdit::sizeHint().width(), heightFor(std::clamp(lines, minLines_, maxLines_))};
}
