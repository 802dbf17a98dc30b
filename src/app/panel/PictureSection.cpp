#include "panel/PictureSection.h"

#include "base/Localized.h"
#include "flow/SubtitleHub.h"
#include "panel/FlowLayout.h"
#include "panel/HintButton.h"
#include "system/OutsideText.h"

#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

void tint(QWidget* button, std::optional<QColor> color)
{
    QPalette p = button->parentWidget()->palette();
    if (color) {
        p.setColor(QPalette::Button, *color);
        p.setColor(QPalette::ButtonText, Qt::white);
        p.setColor(QPalette::WindowText, Qt::white);
    }
    button->setPalette(p);
}

} // namespace

PictureSection::PictureSection(PanelContext& context, QWidget* parent)
    : QGroupBox(Localized::text("画面"), parent)
    , c_(context)
{
    auto* column = new QVBoxLayout(this);
    auto* row = new FlowLayout(6);
    clear_ = new HintButton(Localized::text("清屏"), QKeySequence(Qt::CTRL | Qt::Key_L), this);
    freeze_ = new HintButton(Localized::text("冻结"), QKeySequence(Qt::CTRL | Qt::Key_F), this);
    blackout_ = new HintButton(Localized::text("黑屏"), QKeySequence(Qt::CTRL | Qt::Key_B), this);
    clear_->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    for (HintButton* b : {clear_, freeze_, blackout_})
        row->addWidget(b);
    column->addLayout(row);
    caption_ = OutsideText::label(QString(), this);
    QPalette orange = caption_->palette();
    orange.setColor(QPalette::WindowText, QColor(0xC8, 0x6E, 0x00));
    caption_->setPalette(orange);
    column->addWidget(caption_);

    SubtitleHub& hub = c_.hub;
    connect(clear_, &QPushButton::clicked, this, [&hub] { hub.clearScreens(); });
    connect(freeze_, &QPushButton::clicked, this, [&hub] { hub.toggleFreeze(); });
    connect(blackout_, &QPushButton::clicked, this, [&hub] { hub.setBlackout(!hub.blackout()); });
    connect(&hub, &SubtitleHub::frozenAtChanged, this, &PictureSection::refresh);
    connect(&hub, &SubtitleHub::blackoutChanged, this, &PictureSection::refresh);
    refresh();
}

void PictureSection::refresh()
{
    const bool frozen = c_.hub.frozen();
    const bool dark = c_.hub.blackout();
    freeze_->setTitle(frozen ? Localized::text("解冻") : Localized::text("冻结"));
    freeze_->setIcon(style()->standardIcon(frozen ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause));
    blackout_->setTitle(dark ? Localized::text("恢复") : Localized::text("黑屏"));
    tint(freeze_, frozen ? std::optional(QColor(0xF0, 0x8A, 0x00)) : std::nullopt);
    tint(blackout_, dark ? std::optional(QColor(0xD7, 0x3A, 0x31)) : std::nullopt);
    caption_->setVisible(frozen || dark);
    caption_->setText(dark ? Localized::text("所有输出正在黑屏")
                           : frozen ? Localized::text("画面已冻结，识别和记录照常进行") : QString());
}
