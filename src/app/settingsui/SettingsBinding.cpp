#include "settingsui/SettingsBinding.h"

#include <QBoxLayout>

namespace SettingsBinding {

void selectData(QComboBox* combo, const QVariant& value)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i) == value) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    combo->setCurrentIndex(-1);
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
    for (const QString& id : std::as_const(order_)) {
        if (ids.contains(id))
            continue;
        if (QWidget* gone = rows_.take(id)) {
            layout_->removeWidget(gone);
            gone->hide();
            gone->deleteLater();
        }
    }
    order_.clear();
    for (const QString& id : ids) {
        if (order_.contains(id))
            continue;   // a repeated id keeps its first row
        QWidget* row = rows_.value(id);
        if (!row) {
            row = make(id);
            rows_.insert(id, row);
        } else if (update) {
            update(row, id);
        }
        // Moving a widget inside its layout keeps its parent and so its focus.
        const int at = firstIndex_ + int(order_.size());
        if (layout_->indexOf(row) != at) {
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
