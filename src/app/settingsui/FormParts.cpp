/*
 * Builds the plain widgets that settings forms are put together from, and handles a few actions on
 * them: emptying a layout, chaining the Tab order, copying a text and opening an address. The
 * functions keep no state of their own, and most widgets are returned without a parent, so the
 * caller places them in a layout that takes them over. The segmented picker does hold state: its
 * list of buttons with their values, where the checked button is the current value.
 */
#include "settingsui/FormParts.h"
#include "system/OutsideText.h"

#include "system/StatusPalette.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QUrl>
#include <QVBoxLayout>

namespace FormParts {

QGroupBox* section(const QString& title, QVBoxLayout** layout)
{
    auto* box = new QGroupBox(title);
    // Constructing the layout with the box as parent installs it, so the box owns it and the
    // caller must not delete it.
    auto* inner = new QVBoxLayout(box);
    inner->setSpacing(8);
    *layout = inner;
    return box;
}

void makeSecondary(QWidget* widget)
{
    StatusPalette::show(widget, StatusPalette::secondary);
}

QLabel* note(const QString& text, bool caption)
{
    QLabel* label = OutsideText::label(text);
    label->setWordWrap(true);
    makeSecondary(label);
    if (caption) {
        QFont f = label->font();
        // Caption size is 85% of the label's own size: 12 pt becomes 10.2 pt.
        f.setPointSizeF(f.pointSizeF() * 0.85);
        label->setFont(f);
    }
    return label;
}

QLabel* selectable(const QString& text, bool caption)
{
    QLabel* label = OutsideText::label(text);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (caption)
        f.setPointSizeF(f.pointSizeF() * 0.85);
    label->setFont(f);
    return label;
}

QWidget* scrolling(QWidget* content)
{
    auto* area = new QScrollArea;
    // The scroll area takes ownership of the content.
    area->setWidget(content);
    // The content follows the width of the viewport, so wrapped texts break there. Without this,
    // content wider than the window would be cut off, as the horizontal bar is off.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

void clearLater(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Deletion waits for the event loop, so the widget would stay visible over whatever is
            // put in its place until then.
            w->hide();
            w->deleteLater();
        }
        // takeAt() hands the item to the caller. Deleting a widget's item leaves the widget itself
        // alive for deleteLater().
        delete item;
    }
}

namespace {

// Declared ahead because the layout and widget overloads call each other.
void collectFocusable(QWidget* widget, QList<QWidget*>& out);

void collectFocusable(QLayout* layout, QList<QWidget*>& out)
{
    // Items that are neither a widget nor a layout, such as stretches, are passed over.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget())
            collectFocusable(w, out);
        else if (QLayout* inner = item->layout())
            collectFocusable(inner, out);
    }
}

void collectFocusable(QWidget* widget, QList<QWidget*>& out)
{
    // Tests the Tab bit alone, so a widget that takes focus by click only is left out while one
    // with strong focus is kept.
    if (widget->focusPolicy() & Qt::TabFocus)
        out.append(widget);
    // A scroll area holds its page as its widget and not in a layout, so the walk has to step into
    // it here.
    if (auto* area = qobject_cast<QScrollArea*>(widget)) {
        if (area->widget())
            collectFocusable(area->widget(), out);
    } else if (QLayout* layout = widget->layout()) {
        collectFocusable(layout, out);
    }
}

} // namespace

void focusInLayoutOrder(QWidget* root)
{
    // The list becomes a chain of neighbouring pairs: a, b, c gives (a, b) and then (b, c). With
    // fewer than two controls there is no pair and nothing changes.
    QList<QWidget*> order;
    collectFocusable(root, order);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void copyText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void openAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    // A bare word can parse as a valid relative URL, so the scheme is tested as well.
    if (url.isValid() && !url.scheme().isEmpty())
        QDesktopServices::openUrl(url);
}

Segmented::Segmented(const QList<QPair<QString, QString>>& titledValues, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const auto& [title, value] : titledValues) {
        auto* b = new QPushButton(title);
        b->setCheckable(true);
        // In a dialog, an auto-default button could be pressed by Return.
        b->setAutoDefault(false);
        row->addWidget(b);
        buttons_.append({b, value});
        // A click toggles a checkable button, so setValue() runs first: it switches the others off
        // and keeps a part that was already on from going off. Listeners of chosen() then read the
        // new value(). Clicking the current part emits again.
        connect(b, &QPushButton::clicked, this, [this, value] {
            setValue(value);
            Q_EMIT chosen(value);
        });
    }
    row->addStretch();
}

void Segmented::setValue(const QString& value)
{
    for (const auto& [b, v] : std::as_const(buttons_)) {
        // Keeps the button's own toggled signals quiet. Setting a value from code therefore emits
        // nothing, and chosen() stays the mark of a click.
        const QSignalBlocker block(b);
        b->setChecked(v == value);
        // The chosen part also reads bold: the pressed look alone is faint in the dark appearance.
        QFont font = b->font();
        font.setBold(v == value);
        b->setFont(font);
    }
}

QString Segmented::value() const
{
    for (const auto& [b, v] : buttons_)
        if (b->isChecked())
            return v;
    return {};
}

QAbstractButton* Segmented::button(const QString& value) const
{
    for (const auto& [b, v] : buttons_)
        if (v == value)
            return b;
    return nullptr;
}

void labelStepper(QSpinBox* box, const QString& format)
{
    // "Keep %1 days" finds the marker at 5: the prefix is "Keep " and the suffix starts at 7, "
    // days". A text without the marker becomes the prefix as a whole.
    const qsizetype at = format.indexOf(QStringLiteral("%1"));
    box->setPrefix(at < 0 ? format : format.left(at));
    box->setSuffix(at < 0 ? QString() : format.mid(at + 2));
}

} // namespace FormParts
