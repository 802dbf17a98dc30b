/*
 * Makes and updates the small labels and the busy bar that several settings pages share. The
 * factories return widgets without a parent, so the caller has to place them in a layout.
 * showResult() and showText() then update such a label in place, hiding it when there is nothing
 * to say.
 */
#include "settingsui/SectionParts.h"

#include "base/Localized.h"
#include "system/OutsideText.h"

#include <QLabel>
#include <QProgressBar>

namespace SectionParts {

QFont caption(QFont font)
{
    // Relative to the font passed in: 10 pt gives 8.5 pt, and a second pass would shrink it again
    // to 7.225 pt.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    return font;
}

QLabel* captionLabel(const QString& text)
{
    QLabel* label = OutsideText::label(text);
    label->setWordWrap(true);
    label->setFont(caption(label->font()));
    StatusPalette::show(label, StatusPalette::secondary);
    return label;
}

QLabel* currentMark()
{
    auto* mark = new QLabel(QStringLiteral("◉ ") + Localized::text("当前"));
    mark->setObjectName(QStringLiteral("current"));
    mark->setFont(caption(mark->font()));
    StatusPalette::show(mark, StatusPalette::green);
    return mark;
}

QLabel* addressLabel(bool small)
{
    QLabel* label = OutsideText::label();
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    // The size is read from the label's own font before setFont() replaces it, so the address
    // matches the text around it.
    mono.setPointSizeF(small ? caption(label->font()).pointSizeF() : label->font().pointSizeF());
    label->setFont(mono);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QProgressBar* spinner()
{
    auto* bar = new QProgressBar;
    // An equal minimum and maximum puts a QProgressBar into its busy state, without a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setMaximumSize(60, 10);
    return bar;
}

QLabel* messageLabel(StatusPalette::Tone tone, bool small)
{
    QLabel* label = OutsideText::label();
    label->setWordWrap(true);
    if (small)
        label->setFont(caption(label->font()));
    if (tone != StatusPalette::normal)
        StatusPalette::show(label, tone);
    return label;
}

void showResult(QLabel* label, const std::optional<std::pair<bool, QString>>& result)
{
    label->setVisible(result.has_value());
    if (!result)
        return;
    label->setText((result->first ? QStringLiteral("✔ ") : QStringLiteral("⚠ ")) + result->second);
    // The tone is set on every call because the same label may go from a failed test to a
    // successful one.
    StatusPalette::show(label, result->first ? StatusPalette::green : StatusPalette::orange);
}

void showText(QLabel* label, const std::optional<QString>& text, const QString& prefix)
{
    label->setVisible(text.has_value());
    label->setText(text ? prefix + *text : QString());
}

} // namespace SectionParts
