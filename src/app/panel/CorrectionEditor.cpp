/*
 * Edits one sentence and offers chips that fix or insert terms. Edits made by code go through
 * setText(), whose textChanged signal runs rebuildChips() just as typing does, so picks_ and the
 * chips are replaced in the middle of applying a chip. Two flags decide where a term goes:
 * settingText_ marks changes made by code, and selectionKnown_ tells insert() whether to pass on
 * the field's selection. Saving and cancelling are only signalled; the receiver can read text().
 */
#include "panel/CorrectionEditor.h"

#include "base/Localized.h"
#include "flow/SubtitleHub.h"
#include "panel/GrowingTextEdit.h"
#include "panel/HintButton.h"
#include "panel/PanelActions.h"
#include "system/FlowLayout.h"
#include "system/OutsideText.h"

#include <QLabel>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>

CorrectionEditor::CorrectionEditor(PanelContext& context, QWidget* parent)
    : QWidget(parent)
    , c_(context)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    field_ = new GrowingTextEdit(1, 5, this);
    field_->setObjectName(QStringLiteral("edit"));
    field_->setPlaceholderText(Localized::text("修改后的原文"));
    column->addWidget(field_);

    caption_ = OutsideText::label(QString(), this);
    caption_->setWordWrap(true);
    caption_->setForegroundRole(QPalette::PlaceholderText);
    QFont small = caption_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    caption_->setFont(small);
    column->addWidget(caption_);
    chipBox_ = new QWidget(this);
    new FlowLayout(6, chipBox_);
    column->addWidget(chipBox_);
    replaceAll_ = new QPushButton(this);
    replaceAll_->setObjectName(QStringLiteral("replaceAll"));
    column->addWidget(replaceAll_, 0, Qt::AlignLeft);

    auto* buttons = new FlowLayout(6);
    save_ = new HintButton(Localized::text("保存并重新翻译"), QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    save_->setDefault(true);
    cancel_ = new HintButton(Localized::text("取消"), QKeySequence(Qt::Key_Escape), this);
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    column->addLayout(buttons);

    connect(save_, &QPushButton::clicked, this, &CorrectionEditor::saveRequested);
    connect(cancel_, &QPushButton::clicked, this, &CorrectionEditor::cancelRequested);
    connect(replaceAll_, &QPushButton::clicked, this, &CorrectionEditor::replaceAll);
    connect(field_, &QPlainTextEdit::textChanged, this, &CorrectionEditor::rebuildChips);
    // Typing moves the cursor too, so it also makes the position known. Moves caused by setText()
    // are ignored, or a fresh text would pass for one where the operator had chosen a place.
    connect(field_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!settingText_)
            selectionKnown_ = true;
    });
    connect(field_, &QPlainTextEdit::selectionChanged, this, [this] {
        if (!settingText_)
            selectionKnown_ = true;
    });
    // A translation arriving or a sentence settling leaves the picks as they are.
    connect(&c_.hub, &SubtitleHub::entriesChanged, this, [this] {
        // The glossary is compared by pointer, not by content, so a new glossary object rebuilds
        // the chips even if its terms are equal.
        if (sources() != picked_)
            rebuildChips();
    });
    rebuildChips();
}

void CorrectionEditor::begin(const QString& text)
{
    setText(text, std::nullopt);
}

QString CorrectionEditor::text() const
{
    return field_->toPlainText();
}

// Without a caret the cursor goes to the end, but the selection counts as unknown; with one, the
// next insert() continues from that caret. The final assignment must follow the cursor changes, as
// it settles the flag for the new text.
void CorrectionEditor::setText(const QString& text, std::optional<qsizetype> caret)
{
    settingText_ = true;
    field_->setPlainText(text);
    QTextCursor cursor = field_->textCursor();
    cursor.setPosition(int(caret.value_or(text.size())));
    field_->setTextCursor(cursor);
    settingText_ = false;
    selectionKnown_ = caret.has_value();
}

void CorrectionEditor::use(const QuickPicks::QuickItem& item)
{
    if (item.fix)
        setText(TermSuggest::apply(*item.fix, text()), std::nullopt);
    else
        insert(item.term);
    field_->setFocus(Qt::ShortcutFocusReason);
}

void CorrectionEditor::insert(const QString& term)
{
    std::optional<std::pair<qsizetype, qsizetype>> selection;
    if (selectionKnown_) {
        const QTextCursor cursor = field_->textCursor();
        selection = std::pair<qsizetype, qsizetype>(cursor.selectionStart(), cursor.selectionEnd());
    }
    const QuickPicks::Insertion done = QuickPicks::insert(text(), selection, term);
    setText(done.text, done.caret);
}

void CorrectionEditor::replaceAll()
{
    // Works on a copy and sets the field once at the end: setting it inside the loop would rebuild
    // picks_ while its fixes are being walked. Each fix is applied to the result of the one
    // before.
    QString edited = text();
    for (const TermSuggest::Replacement& fix : picks_.fixes)
        edited = TermSuggest::apply(fix, edited);
    setText(edited, std::nullopt);
}

CorrectionEditor::Sources CorrectionEditor::sources() const
{
    Sources out{c_.actions.glossary(), {}};
    const QList<SubtitleEntry>& entries = c_.hub.entries();
    // Starts at 0 when there are fewer entries than recentTexts, where the subtraction would go
    // negative.
    for (qsizetype i = std::max<qsizetype>(0, entries.size() - QuickPicks::recentTexts); i < entries.size(); ++i)
        out.recent.append(entries[i].original);
    return out;
}

void CorrectionEditor::rebuildChips()
{
    picked_ = sources();
    // The glossary pointer is dereferenced, so the panel actions must return a non-null one.
    picks_ = QuickPicks::picks(text(), *picked_.glossary, c_.hub.entries());

    // This can run inside the clicked signal of one of these chips, so deletion waits for the
    // event loop; hiding takes them off the screen at once.
    for (HintButton* chip : chips_) {
        chip->hide();
        chip->deleteLater();
    }
    chips_.clear();
    auto* flow = static_cast<FlowLayout*>(chipBox_->layout());
    // takeAt() hands over the layout item, which must be deleted here; this does not delete the
    // chip widget itself.
    while (QLayoutItem* item = flow->takeAt(0))
        delete item;
    for (int i = 0; i < picks_.items.size(); ++i) {
        const QuickPicks::QuickItem item = picks_.items[i];
        // The digit key codes are consecutive: i = 2 gives Key_3, so the third chip gets Ctrl+3.
        // The sum is a digit key only up to i = 8.
        auto* chip = new HintButton(item.label(), QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)), chipBox_);
        chip->setObjectName(item.id());
        chip->setElidable(true);
        if (item.fix)
            chip->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
        // The item is captured by value because use() leads back here and replaces picks_ while
        // the item is still in use.
        connect(chip, &QPushButton::clicked, this, [this, item] { use(item); });
        flow->addWidget(chip);
        chips_.append(chip);
    }
    const bool any = !picks_.items.isEmpty();
    caption_->setVisible(any);
    chipBox_->setVisible(any);
    caption_->setText(picks_.fixes.isEmpty() ? Localized::text("常用术语：点一下插入到光标处（选中文字时替换选中的部分）")
                                             : Localized::text("可能写错的术语：点一下替换；下面的常用术语点一下插入"));
    replaceAll_->setVisible(picks_.fixes.size() >= 2);
    replaceAll_->setText(Localized::text("全部替换（%1 处）", qsizetype(picks_.fixes.size())));
    chipBox_->updateGeometry();
}
