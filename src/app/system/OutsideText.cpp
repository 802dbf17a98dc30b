#include "system/OutsideText.h"

#include <QLabel>
#include <QTextDocument>

namespace OutsideText {

QLabel* label(const QString& text, QWidget* parent)
{
    auto* made = new QLabel(parent);
    made->setTextFormat(Qt::PlainText);
    made->setText(text);
    return made;
}

void makePlain(QLabel* label)
{
    label->setTextFormat(Qt::PlainText);
}

void makeSelectable(QLabel* label)
{
    makePlain(label);
    // By mouse only: the label takes focus when clicked, never from Tab.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

QString toolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    // Escaped inside a paragraph that keeps the spaces and line breaks.
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace OutsideText
