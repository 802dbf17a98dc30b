#include "settingsui/GlossaryTab.h"
#include "settingsui/GlossaryPasteSheet.h"

#include "base/BackgroundWork.h"
#include "base/Localized.h"
#include "packs/PackStore.h"
#include "settings/AppSettings.h"
#include "settingsui/GlossaryFiles.h"
#include "settingsui/GlossaryModel.h"
#include "settingsui/GlossaryRows.h"
#include "settingsui/GlossaryTable.h"
#include "settingsui/SettingsActions.h"
#include "settingsui/SettingsContext.h"
#include "settingsui/TermPacksSection.h"
#include "system/FlowLayout.h"
#include "system/StatusPalette.h"
#include "text/GlossaryCSV.h"
#include "text/GlossaryImport.h"

#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kCSVFilter = QStringLiteral("CSV (*.csv)");

// Rows a table shows before it scrolls.
constexpr int kTermRowsShown = 12;
constexpr int kCorrectionRowsShown = 6;

QLabel* footer(const QString& text, QWidget* parent)
{
    QLabel* label = GlossaryRows::caption(text, parent);
    label->setWordWrap(true);
    return label;
}

QPushButton* plusButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(QIcon::fromTheme(QStringLiteral("list-add")), text, parent);
    return button;
}

} // namespace

GlossaryTab::GlossaryTab(SettingsContext& context)
    : context_(context)
    , terms_(new GlossaryModel(context.settings, GlossaryModel::Kind::terms, this))
    , corrections_(new GlossaryModel(context.settings, GlossaryModel::Kind::corrections, this))
{
    if (const TextLanguage* language = context_.textLanguage)
        presentPaste = [language](GlossaryTab& tab, const QString& text) {
            auto* sheet = new GlossaryPasteSheet(
                text, *language, [&tab](const Glossary& imported) { tab.importGlossary(imported); }, &tab);
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(sheet, &QDialog::finished, &tab, [&tab] { tab.pasteClosed(); });
            sheet->open();
        };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setSpacing(14);

    messageLabel_ = new QLabel(content);
    messageLabel_->setTextFormat(Qt::PlainText);
    messageLabel_->setWordWrap(true);
    StatusPalette::show(messageLabel_, StatusPalette::orange);
    messageLabel_->hide();
    layout->addWidget(messageLabel_);
    progressLabel_ = GlossaryRows::caption(QString(), content);
    progressLabel_->hide();
    layout->addWidget(progressLabel_);

    layout->addWidget(buildTermsSection());
    layout->addWidget(buildCorrectionsSection());
    if (context_.packs) {
        packSection_ = new TermPacksSection(context_.settings, context_.actions, *context_.packs, content);
        layout->addWidget(packSection_);
        connect(packSection_, &TermPacksSection::importRequested, this, &GlossaryTab::importPack);
        connect(packSection_, &TermPacksSection::downloadRequested, this, &GlossaryTab::download);
    }
    layout->addStretch(1);
    scroll->setWidget(content);
}

GlossaryTab::~GlossaryTab() = default;

QWidget* GlossaryTab::buildTermsSection()
{
    auto* box = new QGroupBox(Localized::text("私人术语"));
    auto* layout = new QVBoxLayout(box);
    termTable_ = new GlossaryTable(*terms_, kTermRowsShown, box);
    layout->addWidget(termTable_);

    auto* buttons = new QHBoxLayout;
    auto* add = plusButton(Localized::text("添加术语"), box);
    buttons->addWidget(add, 0, Qt::AlignTop);
    buttons->addStretch(1);
    auto* paste = new QPushButton(Localized::text("粘贴导入…"), box);
    auto* fromFile = new QPushButton(Localized::text("从文件导入…"), box);
    auto* templ = new QPushButton(Localized::text("下载 CSV 模板…"), box);
    templ->setToolTip(Localized::text("按模板在 Excel / LibreOffice Calc 里填好术语，保存为 CSV 后用「从文件导入」"));
    auto* exportButton = new QPushButton(Localized::text("导出 CSV…"), box);
    // The file buttons go onto a second line where one is too narrow for
    // them (longer translations at the smallest window width).
    auto* files = new QWidget(box);
    auto* flow = new FlowLayout(6, files);
    flow->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : {paste, fromFile, templ, exportButton})
        flow->addWidget(b);
    buttons->addWidget(files, 0, Qt::AlignTop);
    layout->addLayout(buttons);
    layout->addWidget(
        footer(Localized::text("中文识别时，读音相同或相近的错字会自动改成术语（例如「到车入库」→「倒车入库」）。"
                               "填了译法的语言，翻译时固定用这个译法；繁体留空时由简体自动转换。"),
               box));

    connect(add, &QPushButton::clicked, this, &GlossaryTab::addTerm);
    connect(paste, &QPushButton::clicked, this, [this] { openPaste(QString()); });
    connect(fromFile, &QPushButton::clicked, this, &GlossaryTab::importCSV);
    connect(templ, &QPushButton::clicked, this, &GlossaryTab::saveTemplate);
    connect(exportButton, &QPushButton::clicked, this, &GlossaryTab::exportCSV);
    return box;
}

QWidget* GlossaryTab::buildCorrectionsSection()
{
    auto* box = new QGroupBox(Localized::text("识别纠错"));
    auto* layout = new QVBoxLayout(box);
    correctionTable_ = new GlossaryTable(*corrections_, kCorrectionRowsShown, box);
    layout->addWidget(correctionTable_);
    auto* buttons = new QHBoxLayout;
    auto* add = plusButton(Localized::text("添加纠错"), box);
    buttons->addWidget(add);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(
        footer(Localized::text("读音自动纠正管不到的错误写在这里，例如英文品牌名被听成中文。纠错先于翻译执行。"), box));
    connect(add, &QPushButton::clicked, this, &GlossaryTab::addCorrection);
    return box;
}

void GlossaryTab::addTerm()
{
    termTable_->editRow(terms_->append());
}

void GlossaryTab::addCorrection()
{
    correctionTable_->editRow(corrections_->append());
}

QPushButton* GlossaryTab::button(const QString& text) const
{
    for (QPushButton* b : findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

void GlossaryTab::setMessage(const std::optional<QString>& text)
{
    message_ = text;
    messageLabel_->setText(text.value_or(QString()));
    messageLabel_->setVisible(text.has_value());
    Q_EMIT messageChanged();
}

void GlossaryTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The catalogue is loaded on the first visit, and again only while it is empty.
    if (context_.packs && packSection_->hasCatalogue() && context_.packs->catalog().isEmpty())
        context_.packs->fetchCatalog();
}

// ---- Files -------------------------------------------------------------------

void GlossaryTab::saveTemplate()
{
    const std::optional<QString> path = panels.save(this, Localized::text("术语表模板.csv"), kCSVFilter);
    if (!path)
        return;
    if (const std::optional<QString> error = GlossaryFiles::write(*path, GlossaryFiles::templateBytes()))
        setMessage(Localized::text("导出失败：%1", *error));
}

void GlossaryTab::exportCSV()
{
    const std::optional<QString> path = panels.save(this, Localized::text("术语表.csv"), kCSVFilter);
    if (!path)
        return;
    const QByteArray bytes = GlossaryFiles::withByteOrderMark(GlossaryCSV::exportText(context_.settings.glossary()));
    if (const std::optional<QString> error = GlossaryFiles::write(*path, bytes))
        setMessage(Localized::text("导出失败：%1", *error));
}

void GlossaryTab::importCSV()
{
    const std::optional<QString> path = panels.openOne(this, Localized::text("术语表 (*.csv *.tsv *.txt)"));
    if (!path)
        return;
    const QString name = QFileInfo(*path).fileName();
    ++reading_;
    showProgress();
    auto* watcher = new QFutureWatcher<GlossaryFiles::Loaded>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, name] {
        watcher->deleteLater();
        --reading_;
        showProgress();
        const GlossaryFiles::Loaded loaded = watcher->result();
        switch (loaded.failure) {
        case GlossaryFiles::Loaded::Failure::unreadable:
            setMessage(Localized::text("无法读取文件「%1」：%2", name, loaded.error));
            return;
        case GlossaryFiles::Loaded::Failure::tooLarge:
            setMessage(Localized::text("文件「%1」太大：术语表文件最大 %2 MiB", name, GlossaryFiles::maxImportMiB));
            return;
        case GlossaryFiles::Loaded::Failure::encoding:
            setMessage(Localized::text("无法读取文件（需要 UTF-8 编码）"));
            return;
        case GlossaryFiles::Loaded::Failure::none: break;
        }
        openPaste(*loaded.text);
    });
    watcher->setFuture(BackgroundWork::run([file = *path] { return GlossaryFiles::load(file); }));
}

void GlossaryTab::openPaste(const QString& text)
{
    pasteText_ = text;
    showPaste_ = true;
    Q_EMIT pasteRequested(pasteText_);
    if (presentPaste)
        presentPaste(*this, pasteText_);
}

void GlossaryTab::pasteClosed()
{
    showPaste_ = false;
    pasteText_.clear();
}

void GlossaryTab::importGlossary(const Glossary& imported)
{
    imports_.append(imported);
    if (imports_.size() == 1)
        mergeNext();
    showProgress();
}

void GlossaryTab::mergeNext()
{
    const Glossary current = context_.settings.glossary();
    const Glossary imported = imports_.first();
    auto* watcher = new QFutureWatcher<GlossaryImport::Merge>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, current] {
        watcher->deleteLater();
        const Glossary now = context_.settings.glossary();
        // Edited while the merge ran: merge into what is stored now.
        if (!now.terms.isSharedWith(current.terms) || !now.corrections.isSharedWith(current.corrections)) {
            mergeNext();
            return;
        }
        const GlossaryImport::Merge merge = watcher->result();
        context_.settings.setGlossary(merge.glossary);
        // The imported glossary is let go on a worker thread.
        BackgroundWork::start([held = imports_.takeFirst()]() mutable { held = Glossary(); });
        setMessage(Localized::text("导入完成：新增 %1 条，更新 %2 条", merge.added, merge.updated));
        if (!imports_.isEmpty())
            mergeNext();
        showProgress();
    });
    watcher->setFuture(BackgroundWork::run([current, imported] { return GlossaryImport::merge(current, imported); }));
}

void GlossaryTab::showProgress()
{
    if (reading_ > 0) {
        progressLabel_->setText(Localized::text("正在读取文件…"));
    } else if (!imports_.isEmpty()) {
        const Glossary& first = imports_.first();
        const qsizetype entries = first.terms.size() + first.corrections.size();
        progressLabel_->setText(Localized::counted("正在导入 %1 条…", entries, entries));
    }
    progressLabel_->setVisible(busy());
}

// ---- Packs -------------------------------------------------------------------

void GlossaryTab::importPack()
{
    if (!context_.packs)
        return;
    const QStringList paths = panels.openMany(this, Localized::text("术语包 (*.ktpack *.json)"));
    if (paths.isEmpty())
        return;
    QStringList names;
    QStringList failures;
    for (const QString& path : paths) {
        const QString fileName = QFileInfo(path).fileName();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > PackStore::maxPackBytes) {
            failures << fileName + QStringLiteral("：")
                    + (file.isOpen() ? Localized::text("文件太大") : file.errorString());
            continue;
        }
        const PackStore::Result result = context_.packs->install(file.readAll());
        if (!result.ok()) {
            failures << fileName + QStringLiteral("：") + result.error;
            continue;
        }
        QStringList enabled = context_.settings.enabledPacks();
        if (!enabled.contains(result.pack->id)) {
            enabled << result.pack->id;
            context_.settings.setEnabledPacks(enabled);
        }
        names << result.pack->name;
    }
    // Every failure of the run stays visible, after the installed names.
    QStringList lines;
    if (!names.isEmpty())
        lines << Localized::text("已安装并启用：%1", names.join(QStringLiteral("、")));
    lines << failures;
    setMessage(lines.join(QLatin1Char('\n')));
}

void GlossaryTab::download(const CatalogEntry& entry)
{
    if (!context_.packs || downloading_.contains(entry.id))
        return;
    downloading_.insert(entry.id);
    packSection_->setDownloading(downloading_);
    QPointer<GlossaryTab> self(this);
    PackStore* packs = context_.packs;
    context_.actions.packAccessToken([self, packs, entry](const std::optional<QString>& token) {
        if (!self)
            return;
        packs->download(entry, token, [self, entry](const PackStore::Result& result) {
            if (!self)
                return;
            self->downloading_.remove(entry.id);
            self->packSection_->setDownloading(self->downloading_);
            if (result.ok()) {
                self->context_.actions.setPack(result.pack->id, true);
                self->setMessage(Localized::text("已安装并启用：%1", result.pack->name));
            } else {
                self->setMessage(result.error);
            }
        });
    });
}
