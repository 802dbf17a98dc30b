#include "settingsui/SettingsForm.h"
#include "system/OutsideText.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>

namespace SettingsForm {

QGroupBox* section(const QString& title, QVBoxLayout** layout)
{
    auto* box = new QGroupBox(title);
    auto* inner = new QVBoxLayout(box);
    inner->setSpacing(6);
    *layout = inner;
    return box;
}

QLabel* caption(const QString& text, const QColor& color)
{
    QLabel* label = OutsideText::label(text);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    setColor(label, color);
    return label;
}

QLabel* footnote(const QString& text)
{
    return caption(text, secondary());
}

void setColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

QColor secondary()
{
    return QApplication::palette().color(QPalette::PlaceholderText);
}

QColor orange() { return QColor(0xE0, 0x7B, 0x00); }
QColor green() { return QColor(0x2E, 0xA0, 0x43); }
QColor red() { return QColor(0xD7, 0x2B, 0x2B); }

QWidget* scrollingPage(QWidget* owner, QVBoxLayout** layout)
{
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* inner = new QVBoxLayout(content);
    inner->setSpacing(12);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    *layout = inner;
    return content;
}

} // namespace SettingsForm
