/*
 * Brings controls in line with wanted values while disturbing them as little as possible. fill()
 * renames entries in place if it can and otherwise rebuilds the whole box. RowList works by row:
 * `order_` holds the ids as displayed and `rows_` their widgets, and reconcile() updates both
 * together with the layout.
 */
#include "settingsui/SettingsBinding.h"

#include <QBoxLayout>
#include <QSet>

namespace SettingsBinding {

void selectData(QComboBox* combo, const QVariant& value)
{
    // With duplicate data the first match wins.
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i) == value) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    combo->setCurrentIndex(-1);
}

void fill(QComboBox* combo, const QList<Choice>& choices)
{
    bool same = combo->count() == choices.size();
    for (int i = 0; same && i < choices.size(); ++i) {
        // Qt marks a separator item with this text in its accessible description role, which is
        // how it is told from an entry here.
        const bool separator = combo->itemData(i, Qt::AccessibleDescriptionRole).toString() == u"separator";
        same = separator == choices[i].separator && (separator || combo->itemData(i) == choices[i].data);
    }
    if (same) {
        for (int i = 0; i < choices.size(); ++i)
            if (!choices[i].separator && combo->itemText(i) != choices[i].title)
                combo->setItemText(i, choices[i].title);
        return;
    }
    // Clearing loses the selection, and the first item added may become current, so the caller
    // selects the wanted value again afterwards.
    combo->clear();
    for (const Choice& c : choices) {
        if (c.separator)
            combo->insertSeparator(combo->count());
        else
            combo->addItem(c.title, c.data);
    }
}

void setText(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

RowList::RowList(QBoxLayout* layout, int firstIndex)
    : layout_(layout),
      firstIndex_(firstIndex)
{
}

void RowList::reconcile(const QStringList& ids, const std::function<QWidget*(const QString& id)>& make,
                        const std::function<void(QWidget* row, const QString& id)>& update)
{
    // Sets, so a list of thousands of rows is reconciled in linear time.
    const QSet<QString> wanted(ids.cbegin(), ids.cend());
    QSet<QString> placed;
    for (const QString& id : std::as_const(order_)) {
        if (wanted.contains(id))
            continue;
        if (QWidget* gone = rows_.take(id)) {
            layout_->removeWidget(gone);
            gone->hide();
            // Deletion waits for the event loop, so a row can be dropped from within a signal of
            // its own controls.
            gone->deleteLater();
        }
    }
    order_.clear();
    for (const QString& id : ids) {
        if (placed.contains(id))
            continue;   // a repeated id keeps its first row
        placed.insert(id);
        // A row destroyed elsewhere reads as null through its QPointer and is made anew.
        QWidget* row = rows_.value(id);
        if (!row) {
            row = make(id);
            rows_.insert(id, row);
        } else if (update) {
            update(row, id);
        }
        // Moving a widget inside its layout keeps its parent and so its focus.
        // (checked at its place, not searched for: a search per row would
        // make thousands of rows quadratic)
        const int at = firstIndex_ + int(order_.size());
        const QLayoutItem* there = layout_->itemAt(at);
        // With `firstIndex_` 1 and rows a, b reordered to b, a: b is taken out and inserted at 1,
        // which pushes a to 2, where the next pass finds it in place.
        if (!there || there->widget() != row) {
            layout_->removeWidget(row);
            layout_->insertWidget(at, row);
        }
        order_.append(id);
    }
}

QWidget* RowList::row(const QString& id) const
{
    return rows_.value(id);
}

} // namespace SettingsBinding
