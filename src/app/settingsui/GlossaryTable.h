#pragma once

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <optional>

class GlossaryModel;

// Edits the text cells of a GlossaryModel with a frameless line edit whose
// every edit is written at once (each keystroke stores the glossary), and
// paints an empty cell's placeholder, the corrections' arrow and the delete
// button; a click on the delete button (or Space / Return while it is the
// current cell) removes the row without asking.
class GlossaryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GlossaryDelegate(GlossaryModel& model, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // The line edit of the cell being edited and its cell; null when none is open.
    QLineEdit* openEditor() const { return editor_ && editor_->isVisible() ? editor_.data() : nullptr; }
    QModelIndex openIndex() const { return editorIndex_; }

private:
    GlossaryModel& model_;
    mutable QPointer<QLineEdit> editor_;
    mutable QPersistentModelIndex editorIndex_;
};

// The table of a GlossaryModel: a column per field with the fields' names as
// headers, rows of one line; only the rows in view are drawn. It is as tall as
// its rows up to `visibleRows`, then scrolls, and is hidden while it has no
// row. Any key, a click or moving to a cell starts editing it.
class GlossaryTable : public QTableView {
    Q_OBJECT
public:
    GlossaryTable(GlossaryModel& model, int visibleRows, QWidget* parent = nullptr);

    GlossaryModel& glossaryModel() const { return model_; }
    // The line edit of the cell being edited; null when none is open.
    QLineEdit* openEditor() const;
    // Shows the row and starts editing its first cell.
    void editRow(int row);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void doItemsLayout() override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Handles a change of focus without repainting every row in view: only
    // the current cell (its focus frame) looks different.
    template <typename Handle>
    void repaintCurrentOnly(Handle handle);
    void fitColumns();
    void followRows();

    GlossaryModel& model_;
    GlossaryDelegate* delegate_;
    int visibleRows_;
    int rowsHinted_ = -1; // the rows sizeHint() last made room for
    // Since the last layout of the rows: the first row at which rows came or
    // went, when nothing else changed the layout (rows added or deleted move
    // only the rows below them).
    std::optional<int> movedFrom_;
    bool wholeLayout_ = false;
};
