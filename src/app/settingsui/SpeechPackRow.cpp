/*
 * Shows one speech pack with the controls that fit its current state. The constructor creates the
 * controls for every state once, and refresh then shows one group of them according to what the
 * store reports for the pack's id. The buttons only send requests to the store and change nothing
 * in the row themselves; the row moves on when the store signals changed states or a changed
 * manifest. Deleting takes a detour through askDelete, where the operator has to confirm.
 */
#include "settingsui/SpeechPackRow.h"

#include "base/Localized.h"
#include "language/TargetLang.h"
#include "packs/SpeechPackStore.h"
#include "settingsui/GlossaryRows.h"
#include "settingsui/TranslationPieces.h"
#include "system/StatusPalette.h"
#include "system/OutsideText.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The most names written out before the text is cut short and the total added.
constexpr int kMaxNames = 8;

QPushButton* flatButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    return button;
}

} // namespace

QString SpeechPackRow::title(const SpeechPackInfo& pack)
{
    return pack.id == u"asia" ? Localized::text("亚洲其他语言") : Localized::text("欧洲语言");
}

QString SpeechPackRow::languageNames(const QStringList& codes)
{
    QStringList names;
    // Codes that match no language are dropped before counting, so they do not enter the total
    // either. With eleven codes of which one is unknown, eight names are listed and the total
    // reads 10.
    for (const QString& code : codes)
        if (const std::optional<TargetLang> lang = TargetLang::matchAny(code))
            names << lang->title();
    const QString first = names.mid(0, kMaxNames).join(QStringLiteral("、"));
    if (names.size() <= kMaxNames)
        return first;
    return Localized::text("%1 等 %2 种", first, names.size());
}

QString SpeechPackRow::sizeText(qint64 bytes)
{
    // The division drops the remainder: 157,286,400 bytes give 150, and 500,000 bytes give 0,
    // which is raised to 1 so that a small pack is not shown as 0 MB.
    return Localized::text("约 %1 MB", std::max<qint64>(1, bytes / 1'048'576));
}

SpeechPackRow::SpeechPackRow(const SpeechPackInfo& pack, SpeechPackStore& store, QWidget* parent)
    : QWidget(parent),
      pack_(pack),
      store_(store)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(12);

    auto* column = new QVBoxLayout;
    column->setSpacing(3);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    QLabel* name = OutsideText::label(title(pack), this);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    heading->addWidget(name);
    size_ = GlossaryRows::caption(QString(), this);
    heading->addWidget(size_);
    heading->addStretch(1);
    column->addLayout(heading);
    languages_ = GlossaryRows::caption(QString(), this, 2);
    languages_->setText(languageNames(pack.languages));
    column->addWidget(languages_);
    layout->addLayout(column, 1);

    // From here on the controls of all four states stand side by side in one layout. Hidden
    // widgets take no room in it, so the visible group closes up at the right of the text column.
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setFixedWidth(120);
    layout->addWidget(progress_);
    percent_ = GlossaryRows::caption(QString(), this);
    percent_->setFont(TranslationPieces::digitsFont(percent_->font()));
    layout->addWidget(percent_);
    cancel_ = flatButton(Localized::text("取消"), this);
    layout->addWidget(cancel_);

    installed_ = new QLabel(this);
    installed_->setText(QStringLiteral("✔ ") + Localized::text("已下载"));
    StatusPalette::show(installed_, StatusPalette::green);
    layout->addWidget(installed_);
    delete_ = flatButton(Localized::text("删除"), this);
    layout->addWidget(delete_);

    failure_ = GlossaryRows::caption(QString(), this, 2);
    StatusPalette::show(failure_, StatusPalette::orange);
    failure_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);   // beside its retry button
    layout->addWidget(failure_, 1);
    retry_ = new QPushButton(Localized::text("重试"), this);
    layout->addWidget(retry_);

    download_ = new QPushButton(Localized::text("下载"), this);
    download_->setDefault(true);   // the prominent button
    layout->addWidget(download_);

    // Download and retry make the same request; the buttons differ only in the state in which they
    // are shown.
    connect(download_, &QPushButton::clicked, this, [this] { store_.download(pack_); });
    connect(retry_, &QPushButton::clicked, this, [this] { store_.download(pack_); });
    connect(cancel_, &QPushButton::clicked, this, [this] { store_.cancel(pack_.id); });
    connect(delete_, &QPushButton::clicked, this, &SpeechPackRow::askDelete);
    connect(&store_, &SpeechPackStore::statesChanged, this, &SpeechPackRow::refresh);
    connect(&store_, &SpeechPackStore::manifestChanged, this, &SpeechPackRow::refresh);
    // The first call has to come after all controls exist, as refresh uses every one of them.
    // Before it, the controls of all states would show at once.
    refresh();
}

void SpeechPackRow::refresh()
{
    using Kind = SpeechPackStore::State::Kind;
    const SpeechPackStore::State state = store_.state(pack_.id);
    // The size is read again each time, because a changed manifest also leads here and may bring
    // another size.
    size_->setText(sizeText(store_.downloadSize(pack_)));
    const Kind kind = state.kind();
    // Each control belongs to exactly one kind, so a change of state hides the old group and shows
    // the new one in the same pass.
    progress_->setVisible(kind == Kind::downloading);
    percent_->setVisible(kind == Kind::downloading);
    cancel_->setVisible(kind == Kind::downloading);
    installed_->setVisible(kind == Kind::installed);
    delete_->setVisible(kind == Kind::installed);
    failure_->setVisible(kind == Kind::failed);
    retry_->setVisible(kind == Kind::failed);
    download_->setVisible(kind == Kind::notInstalled);
    if (kind == Kind::downloading) {
        // Keeps the bar inside its range of 0 to 1000: a fraction of 0.5 gives 500, and anything
        // above 1 stays at 1000.
        const double fraction = std::clamp(state.fraction(), 0.0, 1.0);
        progress_->setValue(int(fraction * 1000));
        percent_->setText(downloadPercent(state.fraction()));
    } else if (kind == Kind::failed) {
        failure_->setText(state.message());
    }
}

void SpeechPackRow::askDelete()
{
    // One confirmation at a time. The box deletes itself on closing, which sets the QPointer back
    // to null, so the next click can ask again.
    if (confirm_)
        return;
    auto* box = new QMessageBox(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(QMessageBox::Warning);
    box->setText(Localized::text("删除「%1」的语音数据？", title(pack_)));
    box->setInformativeText(Localized::text("删除后这些语言不能再在本机识别，需要时可以重新下载。"));
    QPushButton* remove = box->addButton(Localized::text("删除"), QMessageBox::DestructiveRole);
    // The cancel button in the interface language; it stays the default, so
    // Return does not delete.
    box->addButton(QMessageBox::Cancel)->setText(Localized::text("取消"));
    box->setDefaultButton(QMessageBox::Cancel);
    // Only the delete button is connected to the removal; closing the box in any other way leaves
    // the pack in place.
    connect(remove, &QPushButton::clicked, this, [this] { store_.remove(pack_.id); });
    confirm_ = box;
    // open returns at once and the answer arrives later as a signal, which is why the box lives on
    // the heap and not on the stack.
    box->open();
}
