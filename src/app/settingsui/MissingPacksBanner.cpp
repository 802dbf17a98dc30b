/*
 * Tells the user how many packs are missing, starts their download on a click and then reports how
 * it went. The click stores the pairs in asked_, and refresh() later checks each of them against
 * the manager's status and errors. Nothing here listens to the manager, so apart from the click
 * the owner has to call refresh() for the banner to follow its progress.
 */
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
    : packs_(packs)
    , title_(OutsideText::label())
    , button_(new QPushButton)
    , outcome_(OutsideText::label())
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
        Localized::text("没下载的方向不会显示译文。语言包有两种：系统的软件包，以及本应用下载并校验的翻译模型。下载一次以后完全离线可用。")));
    outcome_->setObjectName(QStringLiteral("downloadOutcome"));
    outcome_->setWordWrap(true);
    outcome_->hide();
    texts->addWidget(outcome_);
    row->addLayout(texts, 1);
    button_->setDefault(true);
    row->addWidget(button_, 0, Qt::AlignTop);
    connect(button_, &QPushButton::clicked, this, [this] {
        // Stored before the download starts, since missingPairs() shrinks as packs arrive and
        // could no longer tell what was asked for.
        asked_ = packs_.missingPairs();
        packs_.downloadPairs(asked_);
        refresh();
    });
}

bool MissingPacksBanner::wanted() const
{
    // isHidden() is the label's own setting; isVisible() would be false whenever the banner is
    // hidden, and the outcome could then never bring it back.
    return !packs_.missingPairs().isEmpty() || !outcome_->isHidden();
}

void MissingPacksBanner::refresh()
{
    const qsizetype count = packs_.missingPairs().size();
    title_->setText(Localized::counted("还有 %1 个离线翻译语言包没下载", count, count));
    const bool busy = packs_.busy();
    button_->setText(busy ? Localized::text("正在下载…") : Localized::text("全部下载"));
    button_->setEnabled(!busy);
    const bool missing = !packs_.missingPairs().isEmpty();
    title_->setVisible(missing);
    // Stays while downloads run even if nothing is missing any more, to show that work is going
    // on.
    button_->setVisible(missing || busy);

    // Once the packs asked for are settled: each failure with its reason,
    // or that all of them are in.
    QStringList failed;
    // Stays true only if the manager is idle and each pair is either installed or has an error.
    // With one pair installed and one failed the outcome is the one failure; a pair with neither
    // keeps the outcome hidden.
    bool settled = !busy;
    for (const LangPair& pair : std::as_const(asked_)) {
        const std::optional<TranslationAvailability> status = packs_.status(pair);
        // Being installed outweighs an error kept from an earlier attempt.
        if (status == TranslationAvailability::installed)
            continue;
        if (const QString error = packs_.error(pair.id); !error.isEmpty())
            failed << pair.title + QStringLiteral(" — ") + error;
        else
            settled = false;
    }
    // Before the first click there is nothing to report.
    if (asked_.isEmpty() || !settled) {
        outcome_->hide();
    } else if (!failed.isEmpty()) {
        outcome_->setText(failed.join(u'\n'));
        StatusPalette::show(outcome_, StatusPalette::red);
        outcome_->show();
    } else {
        outcome_->setText(QStringLiteral("✔ ") + Localized::text("已下载"));
        StatusPalette::show(outcome_, StatusPalette::green);
        outcome_->show();
    }
}
