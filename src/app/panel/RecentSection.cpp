/*
 * Shows the newest subtitles as rows and puts the correction editor in place of the one being
 * edited. A change in the hub, the start, end or saving of an edit, and the release of a row's
 * button all lead to rebuild(), which compares what should be shown with shown_ and rearranges the
 * rows only on a difference. Row widgets are kept in rowOf_ by sentence id and reused, while the
 * single editor_ moves to whichever position is being edited. The message from a save stays in
 * editResult_ until the next edit starts.
 */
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
    // The editor gets a parent but no place in a layout yet; rebuild() puts it among the rows when
    // a sentence is being edited.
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
    // Only the id is kept, because the reference may point into the hub's own list, which changes
    // as sentences arrive.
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
    // Qt passes the focus of a widget being hidden on to the next one in the tab order, so it is
    // dropped before rebuild() hides the editor.
    if (editor_->field()->hasFocus())
        editor_->field()->clearFocus();
    rebuild();
}

void RecentSection::save()
{
    if (!editingID_)
        return;
    // This comes before stopEditing(), which clears the id needed here and whose rebuild() shows
    // the message.
    editResult_ = c_.actions.correctEntry(*editingID_, editor_->text());
    stopEditing();
}

QStringList RecentSection::rowTexts() const
{
    // The layout is read rather than rowOf_, since a hash keeps no order.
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

QToolButton* RecentSection::editButton(const QUuid& id) const
{
    const auto found = rowOf_.constFind(id);
    return found == rowOf_.cend() ? nullptr : found->edit;
}

bool RecentSection::editButtonHeld() const
{
    for (const Row& row : rowOf_)
        if (row.edit->isDown())
            return true;
    return false;
}

RecentSection::Row RecentSection::makeRow(const SubtitleEntry& entry)
{
    Row made;
    made.widget = new QWidget(this);
    auto* layout = new QHBoxLayout(made.widget);
    layout->setContentsMargins(0, 0, 0, 0);
    made.text = OutsideText::label(QString(), made.widget);
    made.text->setWordWrap(true);
    made.text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(made.text, 1, Qt::AlignTop);
    made.edit = new QToolButton(made.widget);
    made.edit->setText(QStringLiteral("✎"));
    made.edit->setAutoRaise(true);
    made.edit->setToolTip(Localized::text("修改这句并重新翻译"));
    // The button holds the id alone and looks the sentence up at the click, so the editor starts
    // from its current text; a sentence that is gone opens nothing.
    connect(made.edit, &QToolButton::clicked, this, [this, id = entry.id] {
        if (const std::optional<SubtitleEntry> e = c_.hub.entry(id))
            startEditing(*e);
    });
    // Changes held back while the button was down are shown once the click
    // it makes has been handled.
    connect(made.edit, &QToolButton::released, this, [this] { QTimer::singleShot(0, this, &RecentSection::rebuild); });
    layout->addWidget(made.edit, 0, Qt::AlignTop);
    return made;
}

void RecentSection::rebuild()
{
    const QList<SubtitleEntry>& all = c_.hub.entries();
    Shown shown;
    // With 8 entries and 5 shown the loop runs from index 3 to 7; with 3 entries the difference is
    // -2 and is raised to 0.
    for (qsizetype i = std::max<qsizetype>(0, all.size() - shownEntries); i < all.size(); ++i)
        shown.entries.append({all[i].id, all[i].lang, all[i].original});
    shown.editing = editingID_;
    shown.lineSpacing = fontMetrics().lineSpacing();
    // The button and the result line follow every change; the rows only a
    // change of what they show.
    editLatest_->setEnabled(!all.isEmpty());
    result_->setVisible(editResult_.has_value());
    result_->setText(editResult_.value_or(QString()));
    // A press on a row's edit button is a click in the making: the rows stay
    // put under the pointer until it is released.
    if (shown_ == shown || editButtonHeld())
        return;
    // Set only past the early return above, so a change held back by a pressed button still counts
    // as a difference at the next call.
    shown_ = std::move(shown);

    // Deleting a layout item leaves its widget alive, so the rows and the editor can be added
    // again below.
    while (QLayoutItem* item = rows_->takeAt(0))
        delete item;
    QHash<QUuid, Row> kept;
    bool editorShown = false;
    for (qsizetype i = std::max<qsizetype>(0, all.size() - shownEntries); i < all.size(); ++i) {
        const SubtitleEntry& entry = all[i];
        // The edited sentence's own row is not taken from rowOf_, so it is removed with the
        // leftovers and made anew when editing ends.
        if (editingID_ == entry.id) {
            rows_->addWidget(editor_);
            editorShown = true;
            continue;
        }
        // Taking the row out of rowOf_ leaves there just the rows that are no longer needed. An
        // unknown id gives a Row with null pointers.
        Row row = rowOf_.take(entry.id);
        if (!row.widget)
            row = makeRow(entry);
        const QString text = QStringLiteral("[") + sourceLabel(entry.lang) + QStringLiteral("] ") + entry.original;
        if (row.text->text() != text)
            row.text->setText(text);
        // At most two lines of text show: a line spacing of 17 gives a limit of 36 pixels.
        row.text->setMaximumHeight(row.text->fontMetrics().lineSpacing() * 2 + 2);
        rows_->addWidget(row.widget);
        row.widget->show();
        kept.insert(entry.id, row);
    }
    // Rows of sentences no longer shown go later: a row's own button may be
    // what asked for the rebuild.
    for (const Row& gone : std::as_const(rowOf_)) {
        gone.widget->hide();
        gone.widget->deleteLater();
    }
    rowOf_ = std::move(kept);
    // An edited sentence pushed out of the list hides the editor and its shortcuts.
    editor_->setVisible(editorShown);
}
