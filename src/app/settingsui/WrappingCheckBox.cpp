/*
 * Measures and paints a check box with word-wrapped text. textBounds() is the common measure:
 * heightForWidth() reserves room from it and paintEvent() places the text, indicator and focus
 * frame by it, so the height a layout grants matches what is drawn.
 */
#include "settingsui/WrappingCheckBox.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

namespace {

// Measuring and painting must break lines alike; paintEvent() repeats these flags with the
// alignment mirrored, so change both together.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;

} // namespace

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappingCheckBox::textIndent() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this)
           + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
}

QRect WrappingCheckBox::textBounds(int width) const
{
    // At least one pixel, for widths below the indent. The height of 1 << 20 leaves the wrapped
    // text practically unbounded, so the result has its full height.
    const int textWidth = std::max(1, width - textIndent());
    return fontMetrics().boundingRect(QRect(textIndent(), 0, textWidth, 1 << 20), kTextFlags, text());
}

int WrappingCheckBox::heightForWidth(int width) const
{
    // The padding a one-line check box has around its text, kept for more lines.
    const int padding = std::max(0, QCheckBox::sizeHint().height() - fontMetrics().height());
    // With a one-line hint of 24 and a font height of 16 the padding is 8, so text 48 high needs
    // 56.
    return std::max(QCheckBox::sizeHint().height(), textBounds(width).height() + padding);
}

QSize WrappingCheckBox::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // Long text asks for 16 average characters at most: at 7 pixels each, 112 plus the indent.
    // Shorter text asks for its own width.
    const int text = std::min(metrics.horizontalAdvance(this->text()), metrics.averageCharWidth() * 16);
    return {textIndent() + text, QCheckBox::sizeHint().height()};
}

bool WrappingCheckBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void WrappingCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const int padding = std::max(0, (QCheckBox::sizeHint().height() - fontMetrics().height()) / 2);
    const QRect text = textBounds(width()).translated(0, padding);

    // The indicator level with the first line of text.
    QStyleOptionButton indicator = option;
    const int w = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
    const int h = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
    // With text top 4, font height 16 and indicator height 12, the indicator starts at y = 6.
    // Coordinates are left-to-right until visualRect() mirrors them for right-to-left layouts.
    indicator.rect = QStyle::visualRect(layoutDirection(), rect(),
                                        QRect(0, text.top() + (fontMetrics().height() - h) / 2, w, h));
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

    const QRect shown = QStyle::visualRect(layoutDirection(), rect(),
                                           QRect(textIndent(), text.top(), width() - textIndent(), text.height()));
    const int flags = int(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft | Qt::AlignTop)) | Qt::TextWordWrap
                      | Qt::TextShowMnemonic;
    style()->drawItemText(&painter, shown, flags, option.palette, isEnabled(), this->text(), QPalette::WindowText);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = QStyle::visualRect(layoutDirection(), rect(), text.adjusted(-2, -1, 2, 1));
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
