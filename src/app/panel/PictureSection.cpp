/*
 * Builds the three buttons that clear, freeze and black out the screens, with a caption that warns
 * while a freeze or blackout is on. The hub holds both states and this class keeps no copy. A
 * click only calls the hub, whose signals then run refresh() to restyle the buttons, so a change
 * made elsewhere shows in the same way.
 */
#include "panel/PictureSection.h"

#include "base/Localized.h"
#include "flow/SubtitleHub.h"
#include "panel/HintButton.h"
#include "system/FlowLayout.h"
#include "system/OutsideText.h"
#include "system/StatusPalette.h"

#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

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
    StatusPalette::show(caption_, StatusPalette::orange);
    column->addWidget(caption_);

    SubtitleHub& hub = c_.hub;
    connect(clear_, &QPushButton::clicked, this, [&hub] { hub.clearScreens(); });
    connect(freeze_, &QPushButton::clicked, this, [&hub] { hub.toggleFreeze(); });
    // The new value is the opposite of what the hub holds at the click, not of what the button
    // last showed.
    connect(blackout_, &QPushButton::clicked, this, [&hub] { hub.setBlackout(!hub.blackout()); });
    connect(&hub, &SubtitleHub::frozenAtChanged, this, &PictureSection::refresh);
    connect(&hub, &SubtitleHub::blackoutChanged, this, &PictureSection::refresh);
    refresh();
}

void PictureSection::refresh()
{
    const bool frozen = c_.hub.frozen();
    const bool dark = c_.hub.blackout();
    // Title and icon tell what the next click does, not the present state. setTitle() changes the
    // inner label rather than the QPushButton text, which would overwrite the shortcut.
    freeze_->setTitle(frozen ? Localized::text("解冻") : Localized::text("冻结"));
    freeze_->setIcon(style()->standardIcon(frozen ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause));
    blackout_->setTitle(dark ? Localized::text("恢复") : Localized::text("黑屏"));
    StatusPalette::fill(freeze_, frozen ? std::optional(StatusPalette::orange) : std::nullopt);
    StatusPalette::fill(blackout_, dark ? std::optional(StatusPalette::red) : std::nullopt);
    caption_->setVisible(frozen || dark);
    // With both on, blackout wins the caption, while both buttons stay filled.
    caption_->setText(dark ? Localized::text("所有输出正在黑屏")
                           : frozen ? Localized::text("画面已冻结，识别和记录照常进行") : QString());
}
