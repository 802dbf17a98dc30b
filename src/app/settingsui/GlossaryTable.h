#pragma once

#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

#include <optional>

class GlossaryModel;

// Edits the text cells of a GlossaryModel with a frameless line edit whose
// every edit is written at once (each keystroke stores the glossary), one
// line edit serving cell after cell, and paints an empty cell's placeholder,
// the corrections' arrow and the delete button; a click on the delete button
// (or Space / Return while it is the current cell) removes the row without
// asking.
class GlossaryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GlossaryDelegate(GlossaryModel& model, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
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
    // The line edit of the last cell closed, hidden and kept for the next
    // cell opened: making one (and styling and showing it the first time)
    // costs more than everything else of opening a cell.
    mutable QPointer<QLineEdit> spare_;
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
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void updateGeometries() override;

private:
    // Handles a change of focus without repainting every row in view: only
    // the current cell (its focus frame) looks different.
    template <typename Handle>
    void repaintCurrentOnly(Handle handle);
    // What the vertical scroll bar is drawn from that a change of its range
    // or value can move: its place, its handle and whether it is at an end.
    struct BarLook {
        QRect place;
        QRect handle;
        bool atStart = false;
        bool atEnd = false;
        friend bool operator==(const BarLook&, const BarLook&) = default;
    };
    BarLook barLook() const;
    // Handles a change of the rows' extent or of the scrolling with the
    // vertical scroll bar repainted only when it looks different: with tens
    // of thousands of rows a row more or less rarely moves its handle by a
    // pixel, and the bar's picture includes the frame and box behind it.
    template <typename Handle>
    void repaintBarOnlyIfMoved(Handle handle);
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
