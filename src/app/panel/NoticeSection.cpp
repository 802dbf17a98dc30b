/*
 * Builds the group box that puts a typed notice on the screens and takes it down again. Clicks go
 * out through the context's actions and change no widget here; the hub's announcementChanged
 * signal brings the result back. That signal and each edit of the field both lead to refresh(),
 * which works out the state of the buttons and the caption afresh from the field and the hub.
 */
#include "panel/NoticeSection.h"

#include "base/Localized.h"
#include "base/TextSpace.h"
#include "flow/SubtitleHub.h"
#include "panel/GrowingTextEdit.h"
#include "panel/HintButton.h"
#include "panel/PanelActions.h"
#include "system/FlowLayout.h"
#include "system/OutsideText.h"

#include <QLabel>
#include <QVBoxLayout>

NoticeSection::NoticeSection(PanelContext& context, QWidget* parent)
    : QGroupBox(Localized::text("插入通知"), parent)
    , c_(context)
{
    auto* column = new QVBoxLayout(this);
    field_ = new GrowingTextEdit(1, 3, this);
    field_->setObjectName(QStringLiteral("notice"));
    field_->setPlaceholderText(Localized::text("例如：会议将在 5 分钟后继续"));
    column->addWidget(field_);

    // The buttons wrap rather than widen the panel (long shortcut badges, longer languages).
    auto* row = new FlowLayout(6);
    show_ = new HintButton(Localized::text("显示到所有屏幕"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return), this);
    remove_ = new HintButton(Localized::text("撤下"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backspace), this);
    row->addWidget(show_);
    row->addWidget(remove_);
    column->addLayout(row);
    showing_ = OutsideText::label(QString(), this);
    showing_->setForegroundRole(QPalette::PlaceholderText);
    showing_->setWordWrap(true);
    column->addWidget(showing_);

    connect(show_, &QPushButton::clicked, this, [this] { c_.actions.showAnnouncement(field_->toPlainText()); });
    // Taking down is the showing action with an empty text. The field keeps what was typed, so the
    // same notice can be shown again.
    connect(remove_, &QPushButton::clicked, this, [this] { c_.actions.showAnnouncement(QString()); });
    connect(field_, &QPlainTextEdit::textChanged, this, &NoticeSection::refresh);
    connect(&c_.hub, &SubtitleHub::announcementChanged, this, &NoticeSection::refresh);
    // Signals report only later changes, so an announcement already up is picked up here.
    refresh();
}

void NoticeSection::refresh()
{
    // Only horizontal space (any Unicode space, tab) makes a text empty here;
    // a line break alone still enables showing (which then clears the
    // announcement).
    show_->setEnabled(!TextSpace::trimHorizontal(field_->toPlainText()).isEmpty());
    const std::optional<QString>& shown = c_.hub.announcement();
    remove_->setEnabled(shown.has_value());
    showing_->setVisible(shown.has_value());
    showing_->setText(shown ? Localized::text("正在显示：") + *shown : QString());
}
