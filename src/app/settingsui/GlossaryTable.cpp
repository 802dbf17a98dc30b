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
    if (!model_.isTextColumn(index.column()))
        return nullptr;
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    editor_ = edit;
    editorIndex_ = index;
    edit->setPlaceholderText(model_.placeholder(index.column()));
    // Every edit is stored at once, not when the editor closes.
    connect(edit, &QLineEdit::textEdited, this,
            [this, edit] { Q_EMIT const_cast<GlossaryDelegate*>(this)->commitData(edit); });
    return edit;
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

    connect(&model_, &QAbstractItemModel::rowsInserted, this, &GlossaryTable::followRows);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, &GlossaryTable::followRows);
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        fitColumns();
        followRows();
    });
    fitColumns();
    followRows();
}

void GlossaryTable::fitColumns()
{
    QHeaderView* columns = horizontalHeader();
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

void GlossaryTable::followRows()
{
    setVisible(model_.rowCount() > 0);
    updateGeometry();
}

QSize GlossaryTable::sizeHint() const
{
    const int rows = std::min(model_.rowCount(), visibleRows_);
    const int height = horizontalHeader()->sizeHint().height() + rows * verticalHeader()->defaultSectionSize()
        + 2 * frameWidth() + (horizontalScrollBar()->isVisible() ? horizontalScrollBar()->sizeHint().height() : 0);
    return {QTableView::sizeHint().width(), height};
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
    if (edit && delegate_->openIndex() == indexAt(event->position().toPoint())) {
        const QPoint at = edit->mapFrom(viewport(), event->position().toPoint());
        edit->deselect();
        edit->setCursorPosition(edit->cursorPositionAt(at));
    }
}
