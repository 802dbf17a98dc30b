#include "panel/HintButton.h"

#include "panel/KeyHint.h"

#include <QHBoxLayout>
#include <QLabel>

HintButton::HintButton(const QString& title, const QKeySequence& shortcut, QWidget* parent, const QString& keys)
    : QPushButton(parent)
    , sequence_(shortcut)
    , icon_(new QLabel(this))
    , title_(new QLabel(title, this))
    , hint_(new KeyHint(keys.isEmpty() ? KeyHint::keysOf(shortcut) : keys, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 3, 10, 3);
    row->setSpacing(6);
    row->addWidget(icon_);
    row->addWidget(title_);
    row->addWidget(hint_);
    icon_->hide();
    for (QLabel* label : {icon_, title_})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setShortcut(shortcut);
    // The text is drawn by the label; the accessible name still says what the button does.
    setAccessibleName(title);
}

void HintButton::setTitle(const QString& title)
{
    title_->setText(title);
    setAccessibleName(title);
    updateGeometry();
}

QString HintButton::title() const
{
    return title_->text();
}

void HintButton::setIcon(const QIcon& icon)
{
    icon_->setVisible(!icon.isNull());
    icon_->setPixmap(icon.pixmap(16, 16));
}

void HintButton::setShortcutActive(bool active)
{
    setShortcut(active ? sequence_ : QKeySequence());
}

QSize HintButton::sizeHint() const
{
    const QSize inner = layout()->sizeHint();
    const QSize plain = QPushButton::sizeHint();
    return {std::max(inner.width(), plain.width()), std::max(inner.height(), plain.height())};
}
