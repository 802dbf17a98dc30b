#include "settingsui/GlossaryPasteSheet.h"

#include "base/Localized.h"
#include "settingsui/SettingsForm.h"
#include "text/GlossaryImport.h"
#include "system/StatusPalette.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const kExamples[] = {
    LOCALIZED_KEY("倒车入库　　　　　　一行一个术语"),
    LOCALIZED_KEY("倒车入库、侧方停车　一行多个，用顿号或逗号隔开"),
    LOCALIZED_KEY("布洛芬, ibuprofen, イブプロフェン　后面跟译法，语言自动判断"),
    LOCALIZED_KEY("布洛芬 = ibuprofen　也可以用 = 或 Tab（从表格复制）"),
    LOCALIZED_KEY("Mervane　　　　　　品牌名：所有语言都保留原样"),
    LOCALIZED_KEY("柘岚, Zhelan　　　中文名加上拼音写法：说英文、日语时也能认出来"),
    LOCALIZED_KEY("!到车入库, 倒车入库　「!」开头是识别纠错：错误写法, 正确写法"),
};

} // namespace

const QStringList& GlossaryPasteSheet::examples()
{
    static const QStringList lines = [] {
        QStringList out;
        for (const char* line : kExamples)
            out << Localized::text(line);
        return out;
    }();
    return lines;
}

GlossaryPasteSheet::GlossaryPasteSheet(const QString& text, const TextLanguage& language,
                                       std::function<void(const Glossary&)> onImport, QWidget* parent)
    : QDialog(parent),
      language_(language),
      onImport_(std::move(onImport)),
      editor_(new QPlainTextEdit),
      help_(new QToolButton),
      helpText_(SettingsForm::footnote(examples().join(QLatin1Char('\n')))),
      empty_(SettingsForm::caption(Localized::text("没有找到可以导入的术语"), StatusPalette::orange)),
      result_(new QWidget),
      count_(new QLabel),
      list_(new QListWidget),
      paste_(new QPushButton(Localized::text("从剪贴板粘贴"))),
      cancel_(new QPushButton(Localized::text("取消"))),
      import_(new QPushButton(Localized::text("导入")))
{
    setWindowTitle(Localized::text("粘贴术语"));
    setFixedSize(540, 560);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(Localized::text("粘贴术语"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(SettingsForm::footnote(Localized::text(
        "一行一个术语就可以。识别时读音相同或相近的错字会自动改成你的术语（中文）；术语后面写上译法，翻译时就固定用这个译法。")));

    editor_->setPlaceholderText(QStringLiteral("倒车入库\n布洛芬, ibuprofen\n司徒澄远"));
    editor_->setMinimumHeight(150);
    editor_->setPlainText(text);
    layout->addWidget(editor_, 1);

    help_->setText(Localized::text("支持的写法"));
    help_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    help_->setArrowType(Qt::RightArrow);
    help_->setCheckable(true);
    help_->setAutoRaise(true);
    layout->addWidget(help_);
    helpText_->setWordWrap(false);
    helpText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    helpText_->hide();
    layout->addWidget(helpText_);
    connect(help_, &QToolButton::toggled, this, [this](bool open) {
        help_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        helpText_->setVisible(open);
    });

    layout->addWidget(empty_);
    auto* resultLayout = new QVBoxLayout(result_);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    QFont medium = count_->font();
    medium.setWeight(QFont::Medium);
    count_->setFont(medium);
    resultLayout->addWidget(count_);
    resultLayout->addWidget(SettingsForm::footnote(Localized::text(
        "同一行里同一种语言的几个词会分成几个术语；后面跟的其他语言写法当作译法（灰色小字）。导入前看一眼有没有分错。")));
    list_->setMinimumHeight(120);
    resultLayout->addWidget(list_, 1);
    layout->addWidget(result_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(paste_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(import_);
    import_->setDefault(true);
    layout->addLayout(buttons);

    connect(editor_, &QPlainTextEdit::textChanged, this, &GlossaryPasteSheet::reparse);
    connect(paste_, &QPushButton::clicked, this, &GlossaryPasteSheet::pasteFromClipboard);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(import_, &QPushButton::clicked, this, [this] {
        if (parsed_.isEmpty())
            return;
        const Glossary result = parsed_;
        if (onImport_)
            onImport_(result);
        accept();
    });
    reparse();
}

void GlossaryPasteSheet::pasteFromClipboard()
{
    const QString pasted = QApplication::clipboard()->text();
    if (pasted.isEmpty())
        return;
    const QString current = editor_->toPlainText();
    editor_->setPlainText(current.isEmpty() ? pasted : current + QLatin1Char('\n') + pasted);
}

void GlossaryPasteSheet::reparse()
{
    const QString text = editor_->toPlainText();
    parsed_ = GlossaryImport::parse(text, language_);
    const bool nothing = parsed_.isEmpty();
    empty_->setVisible(nothing && !text.trimmed().isEmpty());
    result_->setVisible(!nothing);
    import_->setEnabled(!nothing);
    list_->clear();
    if (nothing)
        return;
    count_->setText(Localized::text("将导入 %1 个术语、%2 条纠错", parsed_.terms.size(), parsed_.corrections.size()));
    const QColor secondary = StatusPalette::color(StatusPalette::secondary);
    for (int i = 0; i < parsed_.terms.size() && i < shownTerms; ++i) {
        const GlossaryTerm& term = parsed_.terms[i];
        const QString summary = GlossaryImport::translationSummary(term);
        auto* item = new QListWidgetItem(list_);
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(4, 1, 4, 1);
        line->addWidget(new QLabel(term.source), 0, Qt::AlignBaseline);
        if (!summary.isEmpty()) {
            QLabel* small = SettingsForm::footnote(summary);
            small->setWordWrap(false);
            line->addWidget(small, 0, Qt::AlignBaseline);
        }
        line->addStretch();
        item->setData(Qt::UserRole, summary.isEmpty() ? term.source : term.source + QLatin1Char(' ') + summary);
        item->setSizeHint(row->sizeHint());
        list_->setItemWidget(item, row);
    }
    for (int i = 0; i < parsed_.corrections.size() && i < shownCorrections; ++i) {
        const Correction& c = parsed_.corrections[i];
        auto* item = new QListWidgetItem(c.wrong + QStringLiteral(" → ") + c.right, list_);
        item->setForeground(secondary);
        item->setData(Qt::UserRole, item->text());
    }
}
