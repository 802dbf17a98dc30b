#include "settingsui/GlossaryRows.h"

#include "settingsui/LineLimitedLabel.h"
#include "system/StatusPalette.h"

#include <QIcon>
#include <QLabel>
#include <QToolButton>

namespace GlossaryRows {

QToolButton* iconButton(const char* iconName, const QString& fallback, const QString& tip, QWidget* parent,
                        const QIcon& fallbackIcon)
{
    auto* button = new QToolButton(parent);
    const QIcon icon = QIcon::fromTheme(QLatin1String(iconName), fallbackIcon);
    if (icon.isNull())
        button->setText(fallback);
    else
        button->setIcon(icon);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

QLabel* caption(const QString& text, QWidget* parent, int maxLines)
{
    QLabel* label = maxLines > 0 ? new LineLimitedLabel(text, maxLines, parent) : new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    StatusPalette::show(label, StatusPalette::secondary);
    return label;
}


} // namespace GlossaryRows
