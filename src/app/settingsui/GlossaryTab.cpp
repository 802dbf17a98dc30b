#include "settingsui/GlossaryTab.h"
#include "settingsui/GlossaryPasteSheet.h"

#include "base/Localized.h"
#include "panel/FlowLayout.h"
#include "packs/PackStore.h"
#include "settings/AppSettings.h"
#include "settingsui/GlossaryFiles.h"
#include "settingsui/GlossaryRows.h"
#include "settingsui/SettingsActions.h"
#include "settingsui/SettingsContext.h"
#include "settingsui/TermPacksSection.h"
#include "text/GlossaryCSV.h"
#include "system/StatusPalette.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace {

const QString kCSVFilter = QStringLiteral("CSV (*.csv)");

QString rowKey(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces);
}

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

template <typename Entry, typename Key>
QSet<QString> keys(const QList<Entry>& list, Key key)
{
    QSet<QString> set;
    for (const Entry& e : list)
        set.insert(key(e).toLower());
    return set;
}

} // namespace

GlossaryTab::GlossaryTab(SettingsContext& context)
    : context_(context)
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

    AppSettings& settings = context_.settings;
    connect(&settings, &AppSettings::glossaryChanged, this, [this](const Glossary& g) { syncRows(g); });
    connect(&settings, &AppSettings::targetsChanged, this, &GlossaryTab::syncTargets);
    syncRows(settings.glossary());
}

GlossaryTab::~GlossaryTab() = default;

QWidget* GlossaryTab::buildTermsSection()
{
    auto* box = new QGroupBox(Localized::text("私人术语"));
    auto* layout = new QVBoxLayout(box);
    termRows_ = new QVBoxLayout;
    termRows_->setSpacing(4);
    layout->addLayout(termRows_);
    terms_ = std::make_unique<SettingsBinding::RowList>(termRows_);

    auto* buttons = new QHBoxLayout;
    auto* add = plusButton(Localized::text("添加术语"), box);
    buttons->addWidget(add, 0, Qt::AlignTop);
    buttons->addStretch(1);
    auto* paste = new QPushButton(Localized::text("粘贴导入…"), box);
    auto* fromFile = new QPushButton(Localized::text("从文件导入…"), box);
    auto* templ = new QPushButton(Localized::text("下载 CSV 模板…"), box);
    templ->setToolTip(Localized::text("按模板在 Excel / Numbers 里填好术语，保存为 CSV 后用「从文件导入」"));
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
    layout->addWidget(footer(Localized::text("中文识别时，读音相同或相近的错字会自动改成术语（例如「到车入库」→「倒车入库」）。"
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
    correctionRows_ = new QVBoxLayout;
    correctionRows_->setSpacing(4);
    layout->addLayout(correctionRows_);
    corrections_ = std::make_unique<SettingsBinding::RowList>(correctionRows_);
    auto* buttons = new QHBoxLayout;
    auto* add = plusButton(Localized::text("添加纠错"), box);
    buttons->addWidget(add);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(footer(Localized::text("读音自动纠正管不到的错误写在这里，例如英文品牌名被听成中文。纠错先于翻译执行。"), box));
    connect(add, &QPushButton::clicked, this, &GlossaryTab::addCorrection);
    return box;
}

void GlossaryTab::addTerm()
{
    Glossary glossary = context_.settings.glossary();
    glossary.terms.append(GlossaryTerm());
    context_.settings.setGlossary(glossary);
}

void GlossaryTab::addCorrection()
{
    Glossary glossary = context_.settings.glossary();
    glossary.corrections.append(Correction());
    context_.settings.setGlossary(glossary);
}

// Rows follow the stored glossary by id. While the ids stay the same (every
// keystroke) only the rows whose entry changed are shown again; otherwise the
// row lists are reconciled, which keeps every surviving row and its editor.
void GlossaryTab::syncRows(const Glossary& glossary)
{
    const QList<TargetLang> targets = context_.settings.targets();
    const auto sameIds = [](const auto& a, const auto& b) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i].id != b[i].id)
                return false;
        return true;
    };

    if (rowsBuilt_ && sameIds(glossary.terms, shown_.terms)) {
        for (qsizetype i = 0; i < glossary.terms.size(); ++i)
            if (!(glossary.terms[i] == shown_.terms[i]))
                if (TermRow* row = termRow(glossary.terms[i].id))
                    row->showTerm(&glossary.terms[i], targets);
    } else {
        QHash<QString, qsizetype> index;
        QStringList ids;
        ids.reserve(glossary.terms.size());
        for (qsizetype i = 0; i < glossary.terms.size(); ++i) {
            const QString key = rowKey(glossary.terms[i].id);
            ids << key;
            index.insert(key, i);   // a repeated id shows its last entry's text in its first row
        }
        const auto show = [&](QWidget* row, const QString& key) {
            static_cast<TermRow*>(row)->showTerm(&glossary.terms[index.value(key)], targets);
        };
        terms_->reconcile(
            ids,
            [&](const QString& key) {
                auto* row = new TermRow(context_.settings, glossary.terms[index.value(key)].id);
                show(row, key);
                return row;
            },
            show);
    }

    if (rowsBuilt_ && sameIds(glossary.corrections, shown_.corrections)) {
        for (qsizetype i = 0; i < glossary.corrections.size(); ++i)
            if (!(glossary.corrections[i] == shown_.corrections[i]))
                if (CorrectionRow* row = correctionRow(glossary.corrections[i].id))
                    row->showCorrection(&glossary.corrections[i]);
    } else {
        QHash<QString, qsizetype> index;
        QStringList ids;
        for (qsizetype i = 0; i < glossary.corrections.size(); ++i) {
            const QString key = rowKey(glossary.corrections[i].id);
            ids << key;
            index.insert(key, i);
        }
        const auto show = [&](QWidget* row, const QString& key) {
            static_cast<CorrectionRow*>(row)->showCorrection(&glossary.corrections[index.value(key)]);
        };
        corrections_->reconcile(
            ids,
            [&](const QString& key) {
                auto* row = new CorrectionRow(context_.settings, glossary.corrections[index.value(key)].id);
                show(row, key);
                return row;
            },
            show);
    }
    shown_ = glossary;
    rowsBuilt_ = true;
}

void GlossaryTab::syncTargets()
{
    const QList<TargetLang> targets = context_.settings.targets();
    for (const GlossaryTerm& term : std::as_const(shown_.terms))
        if (TermRow* row = termRow(term.id))
            row->showTerm(&term, targets);
}

TermRow* GlossaryTab::termRow(const QUuid& id) const
{
    return static_cast<TermRow*>(terms_->row(rowKey(id)));
}

CorrectionRow* GlossaryTab::correctionRow(const QUuid& id) const
{
    return static_cast<CorrectionRow*>(corrections_->row(rowKey(id)));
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
    const std::optional<QString> path =
        panels.openOne(this, Localized::text("术语表 (*.csv *.tsv *.txt)"));
    if (!path)
        return;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        setMessage(Localized::text("无法读取文件「%1」：%2", QFileInfo(*path).fileName(), file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        setMessage(Localized::text("无法读取文件「%1」：%2", QFileInfo(*path).fileName(), file.errorString()));
        return;
    }
    const std::optional<QString> text = GlossaryFiles::decode(bytes);
    if (!text) {
        setMessage(Localized::text("无法读取文件（需要 UTF-8 编码）"));
        return;
    }
    openPaste(*text);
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
    const Glossary current = context_.settings.glossary();
    const QSet<QString> termKeys = keys(current.terms, [](const GlossaryTerm& t) { return t.source; });
    const QSet<QString> correctionKeys = keys(current.corrections, [](const Correction& c) { return c.wrong; });
    qsizetype added = 0;
    for (const GlossaryTerm& t : imported.terms)
        added += !termKeys.contains(t.source.toLower());
    for (const Correction& c : imported.corrections)
        added += !correctionKeys.contains(c.wrong.toLower());
    const qsizetype updated = imported.terms.size() + imported.corrections.size() - added;
    context_.settings.setGlossary(Glossary::merged({imported, current}));
    setMessage(Localized::text("导入完成：新增 %1 条，更新 %2 条", added, updated));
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
            failures << fileName + QStringLiteral("：") + (file.isOpen() ? Localized::text("文件太大") : file.errorString());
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
