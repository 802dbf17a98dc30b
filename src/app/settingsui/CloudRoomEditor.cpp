/*
 * A dialog that edits a draft of a room and hands it to a save callback. Each field writes its
 * change into the draft, and those that affect the end time or the right to save then call redraw,
 * which sets the dependent widgets from the draft. Saving locks the dialog against closing until
 * the callback answers: an error keeps it open with the message, success accepts it. The duration
 * has two widgets, a list and a number box, which both show the draft's hours.
 */
#include "settingsui/CloudRoomEditor.h"

#include "base/Localized.h"
#include "base/TextSpace.h"
#include "base/Text.h"
#include "settingsui/SectionParts.h"
#include "system/StatusPalette.h"
#include "system/OutsideText.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

const QList<int>& CloudRoomEditor::presets()
{
    static const QList<int> hours{2, 4, 8, 12, 24, 48, 72, 168, 720};
    return hours;
}

QString CloudRoomEditor::hoursText(int hours)
{
    // Whole days are used from 48 hours on: 48 gives 2 days and 168 gives 7, while 24 and 50 stay
    // in hours.
    if (hours >= 48 && hours % 24 == 0)
        return Localized::counted("%1 天", hours / 24, hours / 24);
    return Localized::text("%1 小时", hours);
}

CloudRoomEditor::CloudRoomEditor(CloudRoomDraft draft, QList<ProTemplate> templates, Save onSave, QWidget* parent)
    : QDialog(parent),
      draft_(std::move(draft)),
      templates_(std::move(templates)),
      onSave_(std::move(onSave))
{
    setFixedSize(540, 560);
    setWindowTitle(draft_.roomID ? Localized::text("编辑 / 延长…") : Localized::text("新建直播间…"));
    auto* outer = new QVBoxLayout(this);

    auto* first = new QGroupBox;
    auto* f1 = new QFormLayout(first);
    name_ = new QLineEdit(draft_.name);
    name_->setPlaceholderText(Localized::text("例如：10/30 董事会 · 3F 大会议室"));
    f1->addRow(Localized::text("名称"), name_);
    note_ = new QLineEdit(draft_.note);
    f1->addRow(Localized::text("备注（印在海报上，例如日期、地点）"), note_);
    outer->addWidget(first);

    auto* second = new QGroupBox;
    auto* f2 = new QFormLayout(second);
    starts_ = new QDateTimeEdit(draft_.startsAt.toLocalTime());
    starts_->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat) + QStringLiteral(" HH:mm"));
    starts_->setCalendarPopup(true);
    f2->addRow(Localized::text("开始时间"), starts_);
    hours_ = new QComboBox;
    f2->addRow(Localized::text("有效时长"), hours_);
    stepper_ = new QSpinBox;
    stepper_->setRange(1, 720);
    // One string-table entry around the number: its text before and after it.
    const QString custom = Localized::text("自定义：%1 小时", QStringLiteral("\x1f"));
    // The marker character splits the translated sentence, so the number box shows the words
    // before the number as prefix and those after it as suffix, whatever order a translation uses.
    stepper_->setPrefix(custom.section(QChar(0x1f), 0, 0));
    stepper_->setSuffix(custom.section(QChar(0x1f), 1));
    stepper_->setValue(draft_.hours);
    f2->addRow(QString(), stepper_);
    ends_ = OutsideText::label();
    f2->addRow(Localized::text("结束时间"), ends_);
    QLabel* footer = SectionParts::captionLabel(Localized::text(
        "到了结束时间，这个直播间的地址会自动删除，印出去的二维码随之失效；结束前可以随时回来延长。提前打印海报时，"
        "把开始时间设成活动当天、时长留出余量即可（开始前也能扫码测试）。"));
    f2->addRow(footer);
    outer->addWidget(second);

    auto* third = new QGroupBox;
    auto* f3 = new QFormLayout(third);
    template_ = new QComboBox;
    template_->setMaximumWidth(280);
    template_->addItem(Localized::text("不切换"), QVariant());
    for (const ProTemplate& t : templates_)
        template_->addItem(t.name, t.id);
    if (draft_.templateID) {
        // A template that is not in the list gives -1, which leaves the box without a selection
        // while the draft keeps its ID until another entry is chosen.
        const int index = template_->findData(*draft_.templateID);
        template_->setCurrentIndex(index);
    }
    f3->addRow(Localized::text("切换时应用模板"), template_);
    outer->addWidget(third);
    outer->addStretch(1);

    errorLabel_ = SectionParts::messageLabel(StatusPalette::red, false);
    errorLabel_->setContentsMargins(16, 0, 16, 0);
    outer->addWidget(errorLabel_);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 12, 12, 12);
    buttons->addStretch(1);
    progress_ = SectionParts::spinner();
    buttons->addWidget(progress_);
    cancel_ = new QPushButton(Localized::text("取消"));
    ok_ = new QPushButton(draft_.roomID ? Localized::text("保存") : Localized::text("创建"));
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    cancel_->setAutoDefault(false);
    buttons->addWidget(cancel_);
    buttons->addWidget(ok_);
    outer->addLayout(buttons);

    connect(name_, &QLineEdit::textEdited, this, [this](const QString& t) {
        draft_.name = t;
        redraw();
    });
    // Needs no redraw: the note affects neither the end time nor whether the draft can be saved.
    connect(note_, &QLineEdit::textEdited, this, [this](const QString& t) { draft_.note = t; });
    connect(starts_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& t) {
        draft_.startsAt = t;
        redraw();
    });
    connect(hours_, &QComboBox::activated, this, [this](int index) {
        draft_.hours = hours_->itemData(index).toInt();
        redraw();
    });
    // valueChanged also fires for values set by code, which is why redraw blocks the box's
    // signals.
    connect(stepper_, &QSpinBox::valueChanged, this, [this](int h) {
        draft_.hours = h;
        redraw();
    });
    connect(template_, &QComboBox::activated, this, [this](int index) {
        const QVariant data = template_->itemData(index);
        draft_.templateID = data.isValid() ? std::optional<QUuid>(data.toUuid()) : std::nullopt;
    });
    connect(cancel_, &QPushButton::clicked, this, &CloudRoomEditor::reject);
    connect(ok_, &QPushButton::clicked, this, &CloudRoomEditor::save);
    // The duration list has no entries until this first redraw fills it.
    redraw();
}

// Adds the draft's own duration when it is not a preset, so the list can show it: 6 hours gives 2,
// 4, 6, 8 and so on. It works on a copy, leaving the shared presets as they are.
QList<int> CloudRoomEditor::options() const
{
    QList<int> all = presets();
    if (!all.contains(draft_.hours))
        all.append(draft_.hours);
    std::sort(all.begin(), all.end());
    return all;
}

// The end must lie in the future, but the start may have passed: a room begun an hour ago for 2
// hours can still be saved.
bool CloudRoomEditor::canSave() const
{
    return !saving_ && !TextSpace::trimHorizontal(draft_.name).isEmpty() && draft_.endsAt() > now();
}

void CloudRoomEditor::redraw()
{
    const QList<int> offered = options();
    {
        // Clearing and refilling moves the current index, which should not be announced as a
        // change.
        const QSignalBlocker block(hours_);
        hours_->clear();
        for (int h : offered)
            hours_->addItem(hoursText(h), h);
        hours_->setCurrentIndex(hours_->findData(draft_.hours));
    }
    {
        const QSignalBlocker block(stepper_);
        stepper_->setValue(draft_.hours);
    }
    const QDateTime end = draft_.endsAt();
    ends_->setText(QLocale().toString(end.toLocalTime(), QLocale::ShortFormat));
    // Red appears under the same condition that makes canSave refuse the end time, so the disabled
    // button has a visible cause.
    StatusPalette::show(ends_, end <= now() ? StatusPalette::red : StatusPalette::normal);
    SectionParts::showText(errorLabel_, error_);
    progress_->setVisible(saving_);
    cancel_->setEnabled(!saving_);
    ok_->setEnabled(canSave());
}

void CloudRoomEditor::save()
{
    // Checked again because time passes: an end that was still ahead at the last redraw may be
    // over by now.
    if (!canSave())
        return;
    // Set before the callback is called, so that an answer given at once finds the saving state
    // already in place and can clear it.
    saving_ = true;
    error_.reset();
    redraw();
    // The answer may come after the dialog is destroyed; the guarded pointer is then null and the
    // answer is dropped.
    QPointer<CloudRoomEditor> self(this);
    onSave_(draft_, [self](const std::optional<QString>& error) {
        if (!self)
            return;
        // Cleared on failure too, so the buttons work again and the operator can correct the draft
        // and retry.
        self->saving_ = false;
        self->error_ = error;
        self->redraw();
        if (!error)
            self->accept();
    });
}

void CloudRoomEditor::reject()
{
    // Escape and "取消" wait for a running save to answer.
    if (saving_)
        return;
    QDialog::reject();
}

void CloudRoomEditor::closeEvent(QCloseEvent* event)
{
    // Closing the window arrives here as an event, which must be ignored to keep the dialog open
    // during a save.
    if (saving_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
