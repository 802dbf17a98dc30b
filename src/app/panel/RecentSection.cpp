#include "panel/RecentSection.h"

#include "base/Localized.h"
#include "flow/SubtitleHub.h"
#include "language/TargetLang.h"
#include "panel/CorrectionEditor.h"
#include "panel/GrowingTextEdit.h"
#include "panel/HintButton.h"
#include "panel/PanelActions.h"
#include "system/OutsideText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

RecentSection::RecentSection(PanelContext& context, QWidget* parent)
    : QGroupBox(parent)
    , c_(context)
{
    auto* column = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(Localized::text("最近字幕（识别错了可以直接改）"), this);
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    header->addWidget(title, 1);
    editLatest_ = new HintButton(Localized::text("改最新一句"), QKeySequence(Qt::CTRL | Qt::Key_E), this);
    editLatest_->setFlat(true);
    header->addWidget(editLatest_);
    column->addLayout(header);

    rows_ = new QVBoxLayout;
    column->addLayout(rows_);
    editor_ = new CorrectionEditor(c_, this);
    editor_->hide();
    result_ = OutsideText::label(QString(), this);
    result_->setWordWrap(true);
    result_->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(result_);

    connect(editLatest_, &QPushButton::clicked, this, [this] {
        if (!c_.hub.entries().isEmpty())
            startEditing(c_.hub.entries().last());
    });
    connect(editor_, &CorrectionEditor::saveRequested, this, &RecentSection::save);
    connect(editor_, &CorrectionEditor::cancelRequested, this, &RecentSection::stopEditing);
    connect(&c_.hub, &SubtitleHub::entriesChanged, this, &RecentSection::rebuild);
    rebuild();
}

void RecentSection::startEditing(const SubtitleEntry& entry)
{
    editingID_ = entry.id;
    editResult_.reset();
    editor_->begin(entry.original);
    rebuild();
    // Focus moves into the field once the editor is in place.
    QTimer::singleShot(0, editor_, [editor = editor_] {
        if (editor->isVisible())
            editor->field()->setFocus(Qt::OtherFocusReason);
    });
}

void RecentSection::stopEditing()
{
    editingID_.reset();
    if (editor_->field()->hasFocus())
        editor_->field()->clearFocus();
    rebuild();
}

void RecentSection::save()
{
    if (!editingID_)
        return;
    editResult_ = c_.actions.correctEntry(*editingID_, editor_->text());
    stopEditing();
}

QStringList RecentSection::rowTexts() const
{
    QStringList out;
    for (int i = 0; i < rows_->count(); ++i) {
        QWidget* row = rows_->itemAt(i)->widget();
        if (row == editor_)
            out.append(QString());
        else if (auto* label = row->findChild<QLabel*>())
            out.append(label->text());
    }
    return out;
}

void RecentSection::rebuild()
{
    const QList<SubtitleEntry>& all = c_.hub.entries();
    Shown shown;
    for (qsizetype i = std::max<qsizetype>(0, all.size() - shownEntries); i < all.size(); ++i)
        shown.entries.append({all[i].id, all[i].lang, all[i].original});
    shown.editing = editingID_;
    shown.lineSpacing = fontMetrics().lineSpacing();
    // The button and the result line follow every change; the rows only a
    // change of what they show.
    editLatest_->setEnabled(!all.isEmpty());
    result_->setVisible(editResult_.has_value());
    result_->setText(editResult_.value_or(QString()));
    if (shown_ == shown)
        return;
    shown_ = std::move(shown);
    // Rows go later: a row's own button may be what asked for the rebuild.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (item->widget() != editor_) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    bool editorShown = false;
    for (qsizetype i = std::max<qsizetype>(0, all.size() - shownEntries); i < all.size(); ++i) {
        const SubtitleEntry& entry = all[i];
        if (editingID_ == entry.id) {
            rows_->addWidget(editor_);
            editorShown = true;
            continue;
        }
        auto* row = new QWidget(this);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        QLabel* text = OutsideText::label(
            QStringLiteral("[") + sourceLabel(entry.lang) + QStringLiteral("] ") + entry.original, row);
        text->setWordWrap(true);
        text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2 + 2);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(text, 1, Qt::AlignTop);
        auto* edit = new QToolButton(row);
        edit->setText(QStringLiteral("✎"));
        edit->setAutoRaise(true);
        edit->setToolTip(Localized::text("修改这句并重新翻译"));
        connect(edit, &QToolButton::clicked, this, [this, id = entry.id] {
            if (const std::optional<SubtitleEntry> e = c_.hub.entry(id))
                startEditing(*e);
        });
        layout->addWidget(edit, 0, Qt::AlignTop);
        rows_->addWidget(row);
    }
    // An edited sentence pushed out of the list hides the editor and its shortcuts.
    editor_->setVisible(editorShown);
}
