/*
 * Lists the installed term packs and the online catalogue, and turns clicks into calls or signals.
 * Both lists are built from the pack store and rebuilt when it signals a change, while a change of
 * the enabled packs only updates the switches in the existing rows. Switches, presets and removals
 * go straight to the settings actions and the store; file imports and downloads are only requested
 * by signal. The owner reports its running downloads back through setDownloading, and those rows
 * then show a progress bar in place of the button.
 */
#include "settingsui/TermPacksSection.h"

#include "settingsui/FormParts.h"

#include "base/Localized.h"
#include "packs/PackStore.h"
#include "settings/AppSettings.h"
#include "settingsui/GlossaryRows.h"
#include "settingsui/SettingsActions.h"
#include "system/StatusPalette.h"
#include "system/OutsideText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using GlossaryRows::caption;

TermPacksSection::TermPacksSection(AppSettings& settings, SettingsActions& actions, PackStore& packs, QWidget* parent)
    : QGroupBox(Localized::text("行业术语包"), parent),
      settings_(settings),
      actions_(actions),
      packs_(packs)
{
    auto* layout = new QVBoxLayout(this);
    empty_ = new QLabel(Localized::text("还没有安装插件包"), this);
    empty_->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(empty_);
    packRows_ = new QVBoxLayout;
    layout->addLayout(packRows_);

    auto* buttons = new QHBoxLayout;
    import_ = new QPushButton(Localized::text("从文件导入插件包…"), this);
    buttons->addWidget(import_);
    refresh_ = new QPushButton(Localized::text("刷新在线目录"), this);
    buttons->addWidget(refresh_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // Decided once, when the section is built: without a catalogue address there is nothing to
    // fetch, so the button stays hidden.
    refresh_->setVisible(hasCatalogue());

    catalogError_ = caption(QString(), this);
    StatusPalette::show(catalogError_, StatusPalette::orange);
    catalogError_->setWordWrap(true);
    layout->addWidget(catalogError_);
    catalogRows_ = new QVBoxLayout;
    layout->addLayout(catalogRows_);

    auto* footer = caption(Localized::text("官方术语包按行业和场景整理（商务洽谈、展会接待、合同与贸易、IT、工程等），"
                                           "包含固定译法和识别纠错；私人术语优先于术语包。示例见官网的术语包页面。"),
                           this);
    footer->setWordWrap(true);
    layout->addWidget(footer);

    connect(import_, &QPushButton::clicked, this, &TermPacksSection::importRequested);
    connect(refresh_, &QPushButton::clicked, this, [this] { packs_.fetchCatalog(); });
    connect(&packs_, &PackStore::changed, this, [this] {
        rebuildPacks();
        rebuildCatalog();   // "已安装" follows the installed versions
    });
    connect(&packs_, &PackStore::catalogChanged, this, &TermPacksSection::rebuildCatalog);
    connect(&packs_, &PackStore::busyIDChanged, this, &TermPacksSection::rebuildCatalog);
    connect(&packs_, &PackStore::catalogErrorChanged, this, &TermPacksSection::rebuildCatalog);
    // Only the switches are set here. A rebuild would replace the very check box the user has just
    // clicked.
    connect(&settings_, &AppSettings::enabledPacksChanged, this, &TermPacksSection::updateToggles);
    rebuildPacks();
    rebuildCatalog();
}

// An address made only of spaces counts as none.
bool TermPacksSection::hasCatalogue() const
{
    return !packs_.config().catalogURL.trimmed().isEmpty();
}

// Replaces the whole set, so the caller passes all ids still running, and an id left out gets its
// button back. An equal set returns early and spares a rebuild of the rows.
void TermPacksSection::setDownloading(const QSet<QString>& ids)
{
    if (ids == downloading_)
        return;
    downloading_ = ids;
    rebuildCatalog();
}

// Finds the row by the id that makePackRow stored on it as a property, so the rows need no
// separate index that would have to follow each rebuild.
QWidget* TermPacksSection::packRow(const QString& id) const
{
    for (int i = 0; i < packRows_->count(); ++i)
        if (QWidget* w = packRows_->itemAt(i)->widget(); w && w->property("packID").toString() == id)
            return w;
    return nullptr;
}

QWidget* TermPacksSection::catalogRow(const QString& id) const
{
    for (int i = 0; i < catalogRows_->count(); ++i)
        if (QWidget* w = catalogRows_->itemAt(i)->widget(); w && w->property("entryID").toString() == id)
            return w;
    return nullptr;
}

void TermPacksSection::rebuildPacks()
{
    FormParts::clearLater(packRows_);
    const QList<TermPack> installed = packs_.packs();
    // The "nothing installed" line shows exactly when the list below it has no rows.
    empty_->setVisible(installed.isEmpty());
    for (const TermPack& pack : installed)
        packRows_->addWidget(makePackRow(pack));
}

void TermPacksSection::updateToggles()
{
    const QStringList enabled = settings_.enabledPacks();
    for (int i = 0; i < packRows_->count(); ++i) {
        QWidget* row = packRows_->itemAt(i)->widget();
        if (!row)
            continue;
        if (auto* toggle = row->findChild<QCheckBox*>()) {
            // The toggled signal calls setPack. Without the blocker, showing a changed setting
            // would write it back once more for each switch that moves.
            const QSignalBlocker block(toggle);
            toggle->setChecked(enabled.contains(row->property("packID").toString()));
        }
    }
}

// Builds one installed pack's row: switch, name and details, an optional preset button and the
// remove button. The pack id is stored on the row, where packRow and updateToggles read it.
QWidget* TermPacksSection::makePackRow(const TermPack& pack)
{
    auto* row = new QWidget(this);
    row->setProperty("packID", pack.id);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    auto* toggle = new QCheckBox(row);
    // Set before toggled is connected below, so building a row does not call setPack.
    toggle->setChecked(settings_.enabledPacks().contains(pack.id));
    layout->addWidget(toggle, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    QLabel* name = OutsideText::label(Localized::text("%1  v%2", pack.name, pack.version), row);
    // The check box has no text of its own; as its buddy, the label gives it a name for screen
    // readers.
    name->setBuddy(toggle);
    column->addWidget(name);
    // Parts are joined by dots and the author is left out when empty: industry "IT" with 120
    // terms, 8 corrections and no author gives "IT · 术语 120 · 纠错 8".
    QString details = pack.industry + QStringLiteral(" · ")
                      + Localized::text("术语 %1 · 纠错 %2", qint64(pack.glossary.terms.size()),
                                        qint64(pack.glossary.corrections.size()));
    if (!pack.author.isEmpty())
        details += QStringLiteral(" · ") + pack.author;
    column->addWidget(caption(details, row));
    if (!pack.description.isEmpty())
        column->addWidget(caption(pack.description, row, 2));
    layout->addLayout(column, 1);

    if (pack.preset) {
        auto* preset = new QPushButton(Localized::text("应用预设方案"), row);
        layout->addWidget(preset, 0, Qt::AlignTop);
        // The pack is copied into the handler, because the list it comes from ends with
        // rebuildPacks while the button lives on.
        connect(preset, &QPushButton::clicked, this, [this, pack] { actions_.applyPackPreset(pack); });
    }
    auto* remove = GlossaryRows::iconButton("user-trash", Localized::text("删除"), Localized::text("删除"), row,
                                           row->style()->standardIcon(QStyle::SP_TrashIcon));
    layout->addWidget(remove, 0, Qt::AlignTop);

    const QString id = pack.id;
    connect(toggle, &QCheckBox::toggled, this, [this, id](bool on) { actions_.setPack(id, on); });
    // The pack is switched off before it is removed, so its id does not stay among the enabled
    // packs.
    connect(remove, &QToolButton::clicked, this, [this, id] {
        actions_.setPack(id, false);
        packs_.remove(id);
    });
    return row;
}

// Shows the store's current error, if there is one, and then the entries. An error does not stop
// the entries the store still holds from being listed.
void TermPacksSection::rebuildCatalog()
{
    const std::optional<QString>& error = packs_.catalogError();
    catalogError_->setText(error.value_or(QString()));
    catalogError_->setVisible(error.has_value());
    FormParts::clearLater(catalogRows_);
    for (const CatalogEntry& entry : packs_.catalog())
        catalogRows_->addWidget(makeCatalogRow(entry));
}

QWidget* TermPacksSection::makeCatalogRow(const CatalogEntry& entry)
{
    auto* row = new QWidget(this);
    row->setProperty("entryID", entry.id);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    QLabel* name = OutsideText::label(Localized::text("%1  v%2", entry.name, entry.version), row);
    column->addWidget(name);
    column->addWidget(
        caption(Localized::counted("%1 · %2 条术语 · %3", entry.terms, entry.industry, entry.terms, entry.description),
                row, 2));
    layout->addLayout(column, 1);

    // Two sources count as busy: the downloads the owner reports and the one entry the store
    // names. Returning here leaves the row without a button, so a download cannot be started a
    // second time while it runs.
    if (downloading_.contains(entry.id) || packs_.busyID() == entry.id) {
        auto* busy = new QProgressBar(row);
        busy->setRange(0, 0);
        busy->setMaximumWidth(60);
        busy->setTextVisible(false);
        layout->addWidget(busy);
        return row;
    }
    const std::optional<TermPack> installed = packs_.pack(entry.id);
    // Any difference in version counts as not current, with no test of which is newer. With 1.2
    // installed and 1.3 in the catalogue the button offers the download; with 1.3 on both sides it
    // reads "已安装" and is disabled.
    const bool current = installed && installed->version == entry.version;
    auto* button = new QPushButton(current ? Localized::text("已安装") : Localized::text("下载"), row);
    button->setEnabled(!current);
    layout->addWidget(button);
    // The entry is copied, since the handler outlives the loop in rebuildCatalog. The download
    // itself is left to whoever listens to the signal.
    connect(button, &QPushButton::clicked, this, [this, entry] { Q_EMIT downloadRequested(entry); });
    return row;
}
