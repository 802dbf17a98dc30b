/*
 * Shows a glossary model as a table whose text cells are edited in place, and limits repainting
 * while rows come and go. Each keystroke travels from the delegate's line edit through
 * commitData() and setModelData() into the model. Model signals come back to the table, which
 * notes the first affected row in movedFrom_ or sets wholeLayout_; doItemsLayout() later consumes
 * both to decide how much to repaint. The wrappers around focus, scrolling and geometry changes
 * hold updates back and then restore the earlier setting, so they can nest.
 */
#include "settingsui/GlossaryTable.h"

#include "settingsui/GlossaryModel.h"
#include "settingsui/SettingsBinding.h"

#include <QApplication>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <utility>

namespace {

constexpr int kButtonWidth = 30;

QIcon themeIcon(const char* name)
{
    return QIcon::fromTheme(QLatin1String(name));
}

} // namespace

// ---- GlossaryDelegate --------------------------------------------------------

GlossaryDelegate::GlossaryDelegate(GlossaryModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , model_(model)
{
}

QWidget* GlossaryDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // Null opens no editor, though every edit trigger is on; the delete column acts through
    // editorEvent() instead.
    if (!model_.isTextColumn(index.column()))
        return nullptr;
    // Taken out of spare_, so it is never in use and on offer at once. setText() below emits
    // textChanged but not textEdited, so emptying a reused edit commits nothing.
    QLineEdit* edit = std::exchange(spare_, nullptr);
    if (edit && edit->parentWidget() == parent) {
        // A new text without the undo steps of the cell it last edited.
        edit->setText(QString());
    } else {
        if (edit)
            edit->deleteLater();
        edit = new QLineEdit(parent);
        edit->setFrame(false);
        // Every edit is stored at once, not when the editor closes.
        connect(edit, &QLineEdit::textEdited, this,
                [this, edit] { Q_EMIT const_cast<GlossaryDelegate*>(this)->commitData(edit); });
    }
    editor_ = edit;
    editorIndex_ = index;
    edit->setPlaceholderText(model_.placeholder(index.column()));
    return edit;
}

void GlossaryDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // The view has hidden it; it waits for the next cell.
    auto* edit = qobject_cast<QLineEdit*>(editor);
    // Only the edit opened last is kept. If the next cell's editor opened before this one closed,
    // editor_ already points at the newer edit and this one goes to the base class. A kept edit
    // stays in editor_, which is why openEditor() also checks visibility.
    if (edit && edit == editor_ && !spare_) {
        spare_ = edit;
        return;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GlossaryDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        SettingsBinding::setText(edit, index.data(Qt::EditRole).toString());
}

void GlossaryDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

void GlossaryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const int column = index.column();
    const QColor secondary = opt.palette.color(QPalette::PlaceholderText);
    if (model_.isTextColumn(column)) {
        if (opt.text.isEmpty()) {
            opt.text = model_.placeholder(column);
            opt.palette.setColor(QPalette::Text, secondary);
            opt.palette.setColor(QPalette::HighlightedText, secondary);
        }
    } else if (column == model_.deleteColumn()) {
        const QIcon icon = themeIcon("list-remove");
        if (icon.isNull()) {
            opt.text = QStringLiteral("−");
        } else {
            opt.icon = icon;
            // The style draws the icon only with this feature set, and initStyleOption() sets it
            // only when the model itself supplies a decoration.
            opt.features |= QStyleOptionViewItem::HasDecoration;
        }
        opt.decorationAlignment = Qt::AlignCenter;
        opt.displayAlignment = Qt::AlignCenter;
    } else {
        const QIcon icon = themeIcon("go-next");
        if (icon.isNull()) {
            opt.text = QStringLiteral("→");
        } else {
            opt.icon = icon;
            opt.features |= QStyleOptionViewItem::HasDecoration;
        }
        opt.decorationAlignment = Qt::AlignCenter;
        opt.displayAlignment = Qt::AlignCenter;
        opt.palette.setColor(QPalette::Text, secondary);
    }
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

// The left button removes the row on its release, and only inside the cell, so dragging out before
// letting go cancels. After the removal, index and option may describe a row that is gone, so the
// method returns at once without passing the event on.
bool GlossaryDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    if (index.column() == model_.deleteColumn()) {
        bool remove = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            remove = mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            remove = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
        }
        if (remove) {
            model_.remove(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// ---- GlossaryTable -----------------------------------------------------------

GlossaryTable::GlossaryTable(GlossaryModel& model, int visibleRows, QWidget* parent)
    : QTableView(parent)
    , model_(model)
    , delegate_(new GlossaryDelegate(model, this))
    , visibleRows_(visibleRows)
{
    setModel(&model_);
    setItemDelegate(delegate_);
    // These triggers include CurrentChanged, so making a cell current opens its editor; editRow()
    // counts on this.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setCornerButtonEnabled(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    // The fixed vertical policy ties the height to sizeHint(), so a change of height has to be
    // announced with updateGeometry(), as followRows() does.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 12);
    QHeaderView* columns = horizontalHeader();
    columns->setHighlightSections(false);
    columns->setSectionsClickable(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setTextElideMode(Qt::ElideRight);

    const auto rowsMoved = [this](const QModelIndex&, int first) {
        // Several changes can arrive before one layout, so the smallest row wins: an insertion at
        // row 40 and then a removal at row 12 leave 12, and the rows above that have not moved.
        movedFrom_ = std::min(movedFrom_.value_or(first), first);
        followRows();
    };
    connect(&model_, &QAbstractItemModel::rowsInserted, this, rowsMoved);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, rowsMoved);
    // For resets and layout changes the flag goes up on the signal sent beforehand, ahead of the
    // view's own reaction. It outranks movedFrom_ in doItemsLayout().
    const auto relaidOut = [this] { wholeLayout_ = true; };
    connect(&model_, &QAbstractItemModel::modelAboutToBeReset, this, relaidOut);
    connect(&model_, &QAbstractItemModel::layoutAboutToBeChanged, this, relaidOut);
    connect(&model_, &QAbstractItemModel::columnsInserted, this, relaidOut);
    connect(&model_, &QAbstractItemModel::columnsRemoved, this, relaidOut);
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        fitColumns();
        // No row count equals -1, so followRows() updates the geometry even when the reset left as
        // many rows as before.
        rowsHinted_ = -1;
        followRows();
    });
    fitColumns();
    followRows();
}

void GlossaryTable::fitColumns()
{
    QHeaderView* columns = horizontalHeader();
    // Set before the sections are sized, because the header clamps resizeSection() to its minimum,
    // which the style may make wider than a button.
    columns->setMinimumSectionSize(kButtonWidth);
    for (int c = 0; c < model_.columnCount(); ++c) {
        if (model_.isTextColumn(c)) {
            columns->setSectionResizeMode(c, QHeaderView::Stretch);
        } else {
            columns->setSectionResizeMode(c, QHeaderView::Fixed);
            columns->resizeSection(c, kButtonWidth);
        }
    }
}

// With visibleRows_ at 8, going from 3 rows to 4 asks for a new layout, while going from 20 to 21
// leaves `shown` at 8 and asks for nothing.
void GlossaryTable::followRows()
{
    setVisible(model_.rowCount() > 0);
    // The height follows the rows only up to `visibleRows_`; past that a
    // row added or deleted leaves the window's layout as it is.
    const int shown = std::min(model_.rowCount(), visibleRows_);
    if (shown != rowsHinted_) {
        rowsHinted_ = shown;
        updateGeometry();
    }
}

QSize GlossaryTable::sizeHint() const
{
    const int rows = std::min(model_.rowCount(), visibleRows_);
    // Four rows of 28 pixels under a header of 24 with a frame of 1 need 24 + 112 + 2 = 138
    // pixels, plus the horizontal scroll bar while it is visible.
    const int height = horizontalHeader()->sizeHint().height() + rows * verticalHeader()->defaultSectionSize()
        + 2 * frameWidth() + (horizontalScrollBar()->isVisible() ? horizontalScrollBar()->sizeHint().height() : 0);
    return {QTableView::sizeHint().width(), height};
}

void GlossaryTable::doItemsLayout()
{
    const std::optional<int> from = wholeLayout_ ? std::nullopt : movedFrom_;
    // Both notes are cleared before the base class runs, so a change that arrives during the
    // layout counts for the next one.
    movedFrom_.reset();
    wholeLayout_ = false;
    if (!from) {
        QTableView::doItemsLayout();
        return;
    }
    // Rows came or went: the view lays itself out again and would repaint
    // every row in view, though only those from the first changed one down
    // moved (with tens of thousands of rows, most of the cost of adding one).
    // When the layout moves the view (the last rows went while it showed
    // them), everything in view is new.
    QWidget* port = viewport();
    const QPoint offset(horizontalOffset(), verticalOffset());
    // The attribute is set directly because setUpdatesEnabled(true) would itself schedule a
    // repaint of the whole viewport, the very cost avoided here.
    const bool held = port->testAttribute(Qt::WA_UpdatesDisabled);
    port->setAttribute(Qt::WA_UpdatesDisabled, true);
    QTableView::doItemsLayout();
    port->setAttribute(Qt::WA_UpdatesDisabled, held);
    if (offset != QPoint(horizontalOffset(), verticalOffset())) {
        port->update();
        return;
    }
    // When the last rows went, *from is no longer a row and the end of the remaining ones is used:
    // dropping rows 8 and 9 of ten 28 pixel rows, unscrolled, gives 8 * 28 = 224.
    const int top =
        *from < model_.rowCount() ? rowViewportPosition(*from) : verticalHeader()->length() - verticalOffset();
    // A first changed row above the view gives a negative top, which becomes 0 and repaints the
    // whole viewport; the surplus height below is clipped.
    port->update(QRect(0, std::max(0, top), port->width(), port->height()));
}

// Fills the option by hand, as QScrollBar::initStyleOption() is protected, and asks the style
// where the handle lies. The ends are compared separately, since in a long range one step off the
// start may leave the handle on the same pixel.
GlossaryTable::BarLook GlossaryTable::barLook() const
{
    const QScrollBar* bar = verticalScrollBar();
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    if (option.orientation == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    return {QRect(bar->mapTo(this, QPoint(0, 0)), bar->size()),
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar),
            option.sliderValue == option.minimum, option.sliderValue == option.maximum};
}

template <typename Handle>
void GlossaryTable::repaintBarOnlyIfMoved(Handle handle)
{
    QScrollBar* bar = verticalScrollBar();
    const BarLook before = barLook();
    const bool held = bar->testAttribute(Qt::WA_UpdatesDisabled);
    bar->setAttribute(Qt::WA_UpdatesDisabled, true);
    handle();
    bar->setAttribute(Qt::WA_UpdatesDisabled, held);
    // With updates already held on entry, repainting is left to whoever holds them, such as an
    // outer call of this method, which compares with its own earlier look.
    if (!held && barLook() != before)
        bar->update();
}

void GlossaryTable::updateGeometries()
{
    repaintBarOnlyIfMoved([this] { QTableView::updateGeometries(); });
}

void GlossaryTable::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    repaintBarOnlyIfMoved([&] { QTableView::scrollTo(index, hint); });
}

QSize GlossaryTable::minimumSizeHint() const
{
    return {minimumWidth(), sizeHint().height()};
}

void GlossaryTable::editRow(int row)
{
    if (row < 0 || row >= model_.rowCount())
        return;
    const QModelIndex cell = model_.index(row, GlossaryModel::firstColumn);
    scrollTo(cell);
    setFocus(Qt::OtherFocusReason);
    // Making the current cell current again triggers nothing, so edit() opens it directly;
    // otherwise the change itself opens the editor. Compared after setFocus(), since a view
    // without a current cell may choose one on getting the focus.
    if (currentIndex() == cell)
        edit(cell);
    else
        setCurrentIndex(cell);
}

QLineEdit* GlossaryTable::openEditor() const
{
    return delegate_->openEditor();
}

// A click into a cell places the cursor where it landed instead of leaving
// the whole text selected.
void GlossaryTable::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    QLineEdit* edit = openEditor();
    // A release over another cell, as after a drag, leaves the editor's selection alone.
    if (edit && delegate_->openIndex() == indexAt(event->position().toPoint())) {
        const QPoint at = edit->mapFrom(viewport(), event->position().toPoint());
        edit->deselect();
        edit->setCursorPosition(edit->cursorPositionAt(at));
    }
}

template <typename Handle>
void GlossaryTable::repaintCurrentOnly(Handle handle)
{
    // The item view repaints its whole viewport (and the frame around it)
    // when the focus comes or goes, which the editor of a cell opening or
    // closing also does: with many rows in view that is most of the cost of
    // adding a row. Updates are held back while the view handles the event,
    // then the current cell alone is repainted.
    QWidget* port = viewport();
    const bool viewHeld = testAttribute(Qt::WA_UpdatesDisabled);
    const bool portHeld = port->testAttribute(Qt::WA_UpdatesDisabled);
    setAttribute(Qt::WA_UpdatesDisabled, true);
    port->setAttribute(Qt::WA_UpdatesDisabled, true);
    handle();
    port->setAttribute(Qt::WA_UpdatesDisabled, portHeld);
    setAttribute(Qt::WA_UpdatesDisabled, viewHeld);
    // Read after the handler, which may have made a cell current; with none, nothing is repainted.
    if (currentIndex().isValid())
        port->update(visualRect(currentIndex()));
}

void GlossaryTable::focusInEvent(QFocusEvent* event)
{
    repaintCurrentOnly([&] { QTableView::focusInEvent(event); });
}

void GlossaryTable::focusOutEvent(QFocusEvent* event)
{
    repaintCurrentOnly([&] { QTableView::focusOutEvent(event); });
}
