/*
 * Provides the table of shortcuts and a foldable widget that shows it. shortcuts() supplies the
 * key text and label of each row, the constructor turns them into widgets once, and the toggle
 * button then shows or hides them together.
 */
#include "panel/ShortcutList.h"

#include "base/Localized.h"
#include "panel/KeyHint.h"
#include "system/OutsideText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// These rows are for display and bind no key. RecentSection, for one, gives Ctrl+E to its own
// button, so a key changed there has to be changed here too.
QList<ShortcutList::Row> ShortcutList::shortcuts()
{
    // Made at each call: the labels are in the interface language of the moment.
    auto keys = [](QKeyCombination k) { return KeyHint::keysOf(QKeySequence(k)); };
    return QList<Row>{
            {keys(Qt::Key_Space), Localized::text("开始 / 暂停（不在输入框里时）")},
            {keys(Qt::CTRL | Qt::Key_E), Localized::text("修改最新一句")},
            {keys(Qt::CTRL | Qt::Key_1) + QStringLiteral("…") + keys(Qt::CTRL | Qt::Key_9),
             Localized::text("改字时：替换提示的错字，或在光标处插入常用术语")},
            {keys(Qt::CTRL | Qt::Key_Return), Localized::text("保存修改并重新翻译")},
            {keys(Qt::Key_Escape), Localized::text("取消修改")},
            {keys(Qt::CTRL | Qt::Key_L), Localized::text("清屏")},
            {keys(Qt::CTRL | Qt::Key_F), Localized::text("冻结 / 解冻画面")},
            {keys(Qt::CTRL | Qt::Key_B), Localized::text("黑屏 / 恢复")},
            {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Return), Localized::text("显示通知")},
            {keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Backspace), Localized::text("撤下通知")},
    };
}

ShortcutList::ShortcutList(QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    toggle_ = new QToolButton(this);
    toggle_->setText(Localized::text("全部快捷键"));
    toggle_->setCheckable(true);
    toggle_->setChecked(false);
    toggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle_->setArrowType(Qt::RightArrow);
    toggle_->setAutoRaise(true);
    column->addWidget(toggle_);

    rows_ = new QWidget(this);
    auto* list = new QVBoxLayout(rows_);
    list->setContentsMargins(12, 0, 0, 0);
    // The labels are read once, so an existing widget keeps the language it was made in.
    for (const Row& r : shortcuts()) {
        auto* line = new QHBoxLayout;
        QLabel* label = OutsideText::label(r.label, rows_);
        label->setWordWrap(true);
        line->addWidget(label, 1);
        line->addWidget(new KeyHint(r.keys, rows_));
        list->addLayout(line);
    }
    // The signal toggled comes only on a change, so the folded state is set by hand here to match
    // the unchecked button and its right arrow.
    rows_->hide();
    column->addWidget(rows_);
    connect(toggle_, &QToolButton::toggled, this, [this](bool open) {
        rows_->setVisible(open);
        toggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    });
}
