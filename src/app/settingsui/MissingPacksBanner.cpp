#include "settingsui/MissingPacksBanner.h"

#include "base/Localized.h"
#include "settingsui/LanguagePackManager.h"
#include "settingsui/SettingsForm.h"
#include "system/StatusPalette.h"
#include "system/OutsideText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MissingPacksBanner::MissingPacksBanner(LanguagePackManager& packs)
    : packs_(packs),
      title_(OutsideText::label()),
      button_(new QPushButton)
{
    setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(12);
    auto* icon = new QLabel(QStringLiteral("⬇"));
    QFont big = icon->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    icon->setFont(big);
    StatusPalette::show(icon, StatusPalette::orange);
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    texts->addWidget(title_);
    texts->addWidget(SettingsForm::footnote(
        Localized::text("没下载的方向不会显示译文。语言包由系统的软件包提供，下载一次以后完全离线可用。")));
    row->addLayout(texts, 1);
    button_->setDefault(true);
    row->addWidget(button_);
    connect(button_, &QPushButton::clicked, this, [this] { packs_.downloadPairs(packs_.missingPairs()); });
}

void MissingPacksBanner::refresh()
{
    title_->setText(Localized::text("还有 %1 个离线翻译语言包没下载", packs_.missingPairs().size()));
    const bool busy = packs_.busy();
    button_->setText(busy ? Localized::text("正在下载…") : Localized::text("全部下载"));
    button_->setEnabled(!busy);
}
