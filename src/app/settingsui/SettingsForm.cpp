/*
 * Builds the common frame of the settings pages: titled groups, small notes and a scrolling page.
 * section() and scrollingPage() hand back an inner layout through a pointer that must not be null,
 * and the caller adds its controls there.
 */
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

QLabel* caption(const QString& text, StatusPalette::Tone tone)
{
    QLabel* label = OutsideText::label(text);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    StatusPalette::show(label, tone);
    return label;
}

QLabel* footnote(const QString& text)
{
    return caption(text, StatusPalette::secondary);
}

QWidget* scrollingPage(QWidget* owner, QVBoxLayout** layout)
{
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    // Lets the content follow the viewport's width, so wrapped captions reflow when the window is
    // resized.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* inner = new QVBoxLayout(content);
    inner->setSpacing(12);
    // The scroll area takes ownership of the content, which already has its layout at this point.
    scroll->setWidget(content);
    outer->addWidget(scroll);
    *layout = inner;
    return content;
}

} // namespace SettingsForm
