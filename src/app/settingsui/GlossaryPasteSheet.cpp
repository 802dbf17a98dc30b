#include "settingsui/GlossaryPasteSheet.h"

#include "base/BackgroundWork.h"
#include "base/Localized.h"
#include "settingsui/SettingsForm.h"
#include "system/StatusPalette.h"
#include "text/GlossaryImport.h"

#include <QApplication>
#include <QClipboard>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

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

// A term row of the preview: the source, then on the same baseline its
// translation summary in the small secondary font; both plain text.
class PreviewDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString summary = index.data(GlossaryPasteSheet::summaryRole).toString();
        if (summary.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString source = opt.text;
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).adjusted(4, 0, -4, 0);
        const QFontMetrics big(opt.font);
        QFont smallFont = opt.font;
        smallFont.setPointSizeF(smallFont.pointSizeF() * 0.85);
        const QFontMetrics small(smallFont);
        const int baseline = text.top() + (text.height() + big.ascent() - big.descent()) / 2;
        const bool selected = opt.state & QStyle::State_Selected;
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QString shown = big.elidedText(source, Qt::ElideRight, text.width());
        painter->drawText(QPoint(text.left(), baseline), shown);
        const int left = text.left() + big.horizontalAdvance(shown) + 8;
        if (left < text.right()) {
            painter->setFont(smallFont);
            painter->setPen(selected ? opt.palette.color(QPalette::HighlightedText) : StatusPalette::color(StatusPalette::secondary));
            painter->drawText(QPoint(left, baseline), small.elidedText(summary, Qt::ElideRight, text.right() - left));
        }
        painter->restore();
    }
};

// The most text put into the editor in one turn of the event loop.
constexpr qsizetype kFillChars = 16 * 1024;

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
    : QDialog(parent)
    , language_(language)
    , onImport_(std::move(onImport))
    , editor_(new QPlainTextEdit)
    , help_(new QToolButton)
    , helpText_(SettingsForm::footnote(examples().join(QLatin1Char('\n'))))
    , empty_(SettingsForm::caption(Localized::text("没有找到可以导入的术语"), StatusPalette::orange))
    , debounce_(new Debouncer(
          parseDelayMs, [this] { startReading(); }, this))
    , status_(SettingsForm::footnote(Localized::text("正在读取…")))
    , quoteError_(SettingsForm::caption(QString(), StatusPalette::orange))
    , result_(new QWidget)
    , count_(new QLabel)
    , list_(new QListWidget)
    , paste_(new QPushButton(Localized::text("从剪贴板粘贴")))
    , cancel_(new QPushButton(Localized::text("取消")))
    , import_(new QPushButton(Localized::text("导入")))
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

    editor_->setPlaceholderText(Localized::text("倒车入库\n布洛芬, ibuprofen\n司徒澄远"));
    editor_->setMinimumHeight(150);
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

    status_->setTextFormat(Qt::PlainText);
    status_->hide();
    layout->addWidget(status_);
    quoteError_->setTextFormat(Qt::PlainText);
    quoteError_->hide();
    layout->addWidget(quoteError_);
    empty_->hide();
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
    list_->setUniformItemSizes(true);
    list_->setItemDelegate(new PreviewDelegate(list_));
    resultLayout->addWidget(list_, 1);
    layout->addWidget(result_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(paste_);
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(import_);
    import_->setDefault(true);
    layout->addLayout(buttons);

    connect(editor_, &QPlainTextEdit::textChanged, this, &GlossaryPasteSheet::textEdited);
    connect(paste_, &QPushButton::clicked, this, &GlossaryPasteSheet::pasteFromClipboard);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(import_, &QPushButton::clicked, this, [this] {
        if (parsed_.isEmpty() || parsing() || unclosedQuoteLine_)
            return;
        const Glossary result = parsed_;
        if (onImport_)
            onImport_(result);
        accept();
    });
    result_->hide();
    import_->setEnabled(false);
    status_->show();
    if (text.size() <= kFillChars) {
        // The text given is read at once, without waiting for a pause.
        editor_->setPlainText(text);
        debounce_->cancel();
        startReading();
        return;
    }
    // A long text (an imported file) goes into the editor a few hundred
    // lines per turn of the event loop, read-only meanwhile; it is read
    // once it is all there.
    editor_->setReadOnly(true);
    editor_->document()->setUndoRedoEnabled(false);
    auto* fill = new QTimer(this);
    fill->setInterval(0);
    auto offset = std::make_shared<qsizetype>(0);
    connect(fill, &QTimer::timeout, this, [this, fill, text, offset] {
        qsizetype end = std::min(text.size(), *offset + kFillChars);
        if (end < text.size()) {
            const qsizetype lineEnd = text.lastIndexOf(u'\n', end - 1);
            if (lineEnd >= *offset)
                end = lineEnd + 1;
        }
        QTextCursor cursor(editor_->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text.mid(*offset, end - *offset));
        *offset = end;
        if (end < text.size())
            return;
        fill->stop();
        fill->deleteLater();
        editor_->setReadOnly(false);
        editor_->document()->setUndoRedoEnabled(true);
        editor_->moveCursor(QTextCursor::Start);
        debounce_->flush();
    });
    debounce_->trigger();
    fill->start();
}

bool GlossaryPasteSheet::parsing() const
{
    return reading_ || debounce_->pending();
}

void GlossaryPasteSheet::textEdited()
{
    import_->setEnabled(false);
    status_->show();
    debounce_->trigger();
}

// Reads the editor's text on a worker thread; a reading asked for while one
// runs follows it, so only the latest text's reading is shown.
void GlossaryPasteSheet::startReading()
{
    if (reading_) {
        readAgain_ = true;
        return;
    }
    reading_ = true;
    readAgain_ = false;
    const QString text = editor_->toPlainText();
    auto* watcher = new QFutureWatcher<GlossaryImport::Reading>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, text] {
        watcher->deleteLater();
        reading_ = false;
        if (readAgain_ || debounce_->pending()) {
            if (readAgain_)
                startReading();
            return;
        }
        showReading(watcher->result(), text);
    });
    // The reading borrows the sheet's language estimate: the sheet waits for
    // it when it goes, so the reading runs at the usual priority (a starved
    // one would hold up closing the sheet).
    const TextLanguage* language = &language_;
    inFlight_ = BackgroundWork::runAwaited([text, language] { return GlossaryImport::read(text, *language); });
    watcher->setFuture(inFlight_);
}

GlossaryPasteSheet::~GlossaryPasteSheet()
{
    inFlight_.waitForFinished();
}

void GlossaryPasteSheet::pasteFromClipboard()
{
    const QString pasted = QApplication::clipboard()->text();
    if (pasted.isEmpty())
        return;
    const QString current = editor_->toPlainText();
    editor_->setPlainText(current.isEmpty() ? pasted : current + QLatin1Char('\n') + pasted);
}

void GlossaryPasteSheet::showReading(const GlossaryImport::Reading& reading, const QString& text)
{
    parsed_ = reading.glossary;
    unclosedQuoteLine_ = reading.unclosedQuoteLine;
    status_->hide();
    const bool nothing = parsed_.isEmpty();
    empty_->setVisible(nothing && !text.trimmed().isEmpty());
    quoteError_->setVisible(unclosedQuoteLine_.has_value());
    if (unclosedQuoteLine_)
        quoteError_->setText(
            Localized::text("第 %1 行的引号没有闭合，这一行会被读错：补上引号后再导入", *unclosedQuoteLine_));
    result_->setVisible(!nothing);
    import_->setEnabled(!nothing && !unclosedQuoteLine_);
    list_->setUpdatesEnabled(false);
    list_->clear();
    if (!nothing) {
        count_->setText(
            Localized::text("将导入 %1 个术语、%2 条纠错", parsed_.terms.size(), parsed_.corrections.size()));
        const QColor secondary = StatusPalette::color(StatusPalette::secondary);
        for (int i = 0; i < parsed_.terms.size() && i < shownTerms; ++i) {
            const GlossaryTerm& term = parsed_.terms.at(i);
            const QString summary = GlossaryImport::translationSummary(term);
            auto* item = new QListWidgetItem(term.source, list_);
            item->setData(summaryRole, summary);
            item->setData(Qt::UserRole, summary.isEmpty() ? term.source : term.source + QLatin1Char(' ') + summary);
            item->setToolTip(item->data(Qt::UserRole).toString());
        }
        for (int i = 0; i < parsed_.corrections.size() && i < shownCorrections; ++i) {
            const Correction& c = parsed_.corrections[i];
            auto* item = new QListWidgetItem(c.wrong + QStringLiteral(" → ") + c.right, list_);
            item->setForeground(secondary);
            item->setData(Qt::UserRole, item->text());
            item->setToolTip(item->text());
        }
    }
    list_->setUpdatesEnabled(true);
}
