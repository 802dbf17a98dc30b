/*
 * Lists the cloud rooms held in the settings, one row per room, and passes the user's actions on.
 * Settings signals, tunnel state changes and a minute timer all lead to redraw(), which matches
 * the rows to the room list and refills them. Refreshing, deleting and renewing a key pass through
 * run(), which keeps the busy count and error text that redraw() shows; creating and editing go
 * through the editor sheet and saveDraft() instead. Row handlers keep a room's id and look the
 * room up when used, and late callbacks that touch the section first check that it still exists.
 */
#include "settingsui/CloudRoomsSection.h"

#include "audience/TunnelManager.h"
#include "base/Localized.h"
#include "cloud/AccountService.h"
#include "control/RoomRules.h"
#include "settings/AppSettings.h"
#include "settingsui/PublicLinkCheck.h"
#include "settingsui/SectionParts.h"
#include "settingsui/SettingsActions.h"
#include "settingsui/SettingsBinding.h"
#include "settingsui/SettingsContext.h"
#include "system/FlowLayout.h"
#include "system/OutsideText.h"
#include "system/StatusPalette.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

// The widgets stack in the order they are added to `outer`. redraw() has to come last, since it
// uses rowList_, link_, empty_ and stopUsing_ without checking them. The context is kept by
// reference and must outlive the section.
CloudRoomsSection::CloudRoomsSection(SettingsContext& context, QWidget* parent)
    : QGroupBox(Localized::text("官方字幕直播间"), parent),
      context_(context)
{
    auto* outer = new QVBoxLayout(this);
    empty_ = SectionParts::captionLabel(Localized::text("还没有直播间。新建一个直播间就会得到固定的观众地址，二维码可以提前打印。"));
    // The section's own font replaces the one captionLabel() picked, so the empty-list text
    // matches the group's normal text.
    empty_->setFont(font());
    outer->addWidget(empty_);
    rows_ = new QVBoxLayout;
    rows_->setSpacing(0);
    outer->addLayout(rows_);
    rowList_ = std::make_unique<SettingsBinding::RowList>(rows_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    auto* add = new QPushButton(QIcon::fromTheme(QStringLiteral("list-add")), Localized::text("新建直播间…"));
    stopUsing_ = new QPushButton(Localized::text("不使用直播间"));
    auto* refresh = new QPushButton(Localized::text("刷新"));
    refresh->setToolTip(Localized::text("同步在其他电脑上新建或修改的直播间"));
    buttons->addWidget(add);
    buttons->addWidget(stopUsing_);
    buttons->addWidget(refresh);
    // The check receives both layouts here, so whatever it adds lands after the refresh button and
    // before the caption that follows.
    link_ = std::make_unique<PublicLinkCheck>(this, outer, buttons, [this] { test(); });
    outer->addWidget(SectionParts::captionLabel(Localized::text(
        "每个直播间有固定的地址和口令，二维码可以提前几天打印。到了结束时间地址自动删除，印出去的二维码随之失效，"
        "可以随时延长。同一时间只有「当前」直播间能看到字幕。开场前：① 设为当前 ② 点「测试公网连接」③ 用手机关掉 "
        "Wi-Fi、用 4G/5G 扫码确认能打开。")));

    // The draft carries no roomID, which is what makes saveDraft() create a room. Its hours stay
    // at the default of 4, so a sheet opened at 09:00 proposes an end at 13:00.
    connect(add, &QPushButton::clicked, this, [this] {
        CloudRoomDraft draft;
        draft.startsAt = now();
        openEditor(draft);
    });
    connect(stopUsing_, &QPushButton::clicked, this, [this] { context_.actions.activateCloudRoom(std::nullopt); });
    // Going through run() is what shows the progress bar during the sync and puts a failure text
    // in the section.
    connect(refresh, &QPushButton::clicked, this,
            [this] { run([this](auto done) { context_.actions.refreshCloudRooms(std::move(done)); }); });

    AppSettings& settings = context_.settings;
    connect(&settings, &AppSettings::cloudRoomsChanged, this, &CloudRoomsSection::redraw);
    connect(&settings, &AppSettings::activeCloudRoomIDChanged, this, &CloudRoomsSection::redraw);
    connect(&settings, &AppSettings::cloudRoomTemplatesChanged, this, &CloudRoomsSection::redraw);
    // The context may have no tunnel. redraw() makes the same check and then leaves the link test
    // disabled.
    if (context_.tunnel)
        connect(context_.tunnel, &TunnelManager::stateChanged, this, &CloudRoomsSection::redraw);
    // The validity lines move on by themselves once a minute.
    minute_ = new QTimer(this);
    minute_->setInterval(60'000);
    connect(minute_, &QTimer::timeout, this, &CloudRoomsSection::redraw);
    minute_->start();
    redraw();
}

// Defined here because the header only forward-declares RowList, and destroying a unique_ptr needs
// the complete type.
CloudRoomsSection::~CloudRoomsSection() = default;

// Seconds are cut to whole minutes, then shown in the largest fitting unit, always rounded down.
// 30 s gives 0 minutes but is shown as 1, so a running room is never said to have 0 minutes left;
// 5400 s is 90 minutes and shows 1 hour.
QString CloudRoomsSection::span(double seconds)
{
    const qint64 minutes = qint64(std::trunc(seconds / 60));
    const qint64 shown = minutes < 2 ? 1 : minutes;
    if (minutes <= 59)
        return Localized::text("%1 分钟", shown);
    // Hours run up to 2879 minutes, which shows 47 hours; days start at 2880 minutes with 2 days,
    // so "1 day" does not occur.
    if (minutes <= 2879)
        return Localized::text("%1 小时", shown / 60);
    return Localized::counted("%1 天", shown / 1440, shown / 1440);
}

// The start is tested before the end, so an upcoming room counts down to its start and only a
// started one to its expiry. A room that started an hour ago and expires in 7200 s shows 2 hours
// left; one expiring exactly at `now` is already expired.
QString CloudRoomsSection::remaining(const CloudRoom& room, const QDateTime& now)
{
    const QDateTime starts = room.starts();
    if (starts > now)
        return Localized::text("%1 后开始", span(double(now.msecsTo(starts)) / 1000.0));
    const double left = double(now.msecsTo(room.expires())) / 1000.0;
    if (left <= 0)
        return Localized::text("已到期");
    return Localized::text("还剩 %1", span(left));
}

// The draft stores a length in whole hours, not an end time, so the room's period is rounded: 90
// minutes is 1.5 and becomes 2 hours, while 20 minutes rounds to 0 and is raised to 1. For such
// rooms the end time the sheet proposes differs from the stored expiry.
CloudRoomDraft CloudRoomsSection::draftFor(const CloudRoom& room, const std::optional<QUuid>& templateID)
{
    CloudRoomDraft draft;
    draft.roomID = room.id;
    draft.name = room.name;
    draft.note = room.note;
    draft.startsAt = room.starts();
    const double hours = double(room.starts().msecsTo(room.expires())) / 3'600'000.0;
    draft.hours = std::max(1, int(std::round(hours)));   // halves away from zero
    draft.templateID = templateID;
    return draft;
}

QWidget* CloudRoomsSection::row(const QString& id) const
{
    return rowList_->row(id);
}

// Only one sheet is open at a time; a second request is ignored, not queued. The sheet deletes
// itself on closing, which clears the guarded pointer editing_ and allows the next one. open()
// returns at once, so the result comes back only through the save callback.
void CloudRoomsSection::openEditor(const CloudRoomDraft& draft)
{
    if (editing_)
        return;
    QPointer<CloudRoomsSection> self(this);
    auto* editor = new CloudRoomEditor(draft, context_.settings.templates(),
                                       [self](const CloudRoomDraft& d, CloudRoomEditor::SaveDone done) {
                                           if (self)
                                               self->saveDraft(d, std::move(done));
                                           else
                                               done(AccountError::server().description());
                                       },
                                       this);
    // The sheet takes a copy of the section's clock, so both judge times by the same source even
    // when `now` has been replaced.
    editor->now = now;
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editing_ = editor;
    editor->open();
}

// Creates a room when the draft has no roomID, otherwise updates that room on the account and then
// mirrors the answer in the settings. Each path calls `done` with an error text or none; the sheet
// cannot be closed until that happens, so a new early return must call it too.
void CloudRoomsSection::saveDraft(const CloudRoomDraft& draft, CloudRoomEditor::SaveDone done)
{
    auto failure = [](const std::optional<AccountError>& error) -> std::optional<QString> {
        if (error)
            return error->description();
        return std::nullopt;
    };
    if (!draft.roomID) {
        context_.actions.createCloudRoom(draft.name, draft.note, draft.startsAt, draft.hours, draft.templateID,
                                         [done, failure](const std::optional<AccountError>& e) { done(failure(e)); });
        return;
    }
    AccountService* account = context_.account;
    if (!account) {
        done(AccountError::notConfigured().description());
        return;
    }
    QPointer<CloudRoomsSection> self(this);
    // Copied out because the answer may arrive after the caller's draft is gone.
    const QString roomID = *draft.roomID;
    const std::optional<QUuid> templateID = draft.templateID;
    account->updateRoom(roomID, draft.name, draft.note, draft.startsAt, draft.hours,
                        [self, roomID, templateID, done](const AccountResult<CloudRoom>& result) {
                            // An answer with neither an error nor a room also counts as a failure
                            // and is reported as a server error.
                            if (result.error || !result.value) {
                                done(result.error.value_or(AccountError::server()).description());
                                return;
                            }
                            // The account has accepted the change by now, so the sheet is told of
                            // success even though there is no section left to update the settings
                            // through.
                            if (!self) {
                                done(std::nullopt);
                                return;
                            }
                            AppSettings& settings = self->context_.settings;
                            QList<CloudRoom> rooms = settings.cloudRooms();
                            // The room returned by the account replaces the local one in place,
                            // keeping the list order. If the room left the list while the request
                            // ran, nothing matches and it is not added back.
                            for (CloudRoom& r : rooms) {
                                if (r.id == roomID) {
                                    r = *result.value;
                                    settings.setCloudRooms(rooms);
                                    break;
                                }
                            }
                            // The template link is kept in the settings by room id, apart from the
                            // room itself. A draft without a template removes the link, so
                            // clearing the choice in the sheet takes effect.
                            QMap<QString, QUuid> links = settings.cloudRoomTemplates();
                            if (templateID)
                                links.insert(roomID, *templateID);
                            else
                                links.remove(roomID);
                            settings.setCloudRoomTemplates(links);
                            // Applied only after the rooms and links are stored, and before
                            // `done`, which closes the sheet.
                            self->context_.actions.applyCloudRooms();
                            done(std::nullopt);
                        });
}

// Clears the last error, counts the operation as under way and redraws, then does the reverse when
// it reports back. The operation must call its callback exactly once, or the progress bar stays
// on. With two overlapping operations busy_ goes 0, 1, 2, and the first to finish leaves it at 1,
// so the bar remains until the second ends.
void CloudRoomsSection::run(Operation operation)
{
    ++busy_;
    error_.reset();
    redraw();
    QPointer<CloudRoomsSection> self(this);
    operation([self](const std::optional<AccountError>& error) {
        if (!self)
            return;
        // Success leaves error_ alone, so a failure from an overlapping operation is not wiped.
        if (error)
            self->error_ = error->description();
        self->busy_ = std::max(0, self->busy_ - 1);
        self->redraw();
    });
}

// Asks first and deletes only from the destructive button; cancelling or closing the box does
// nothing. As with the editor, a guarded pointer to a self-deleting box allows one question at a
// time.
void CloudRoomsSection::confirmDelete(const CloudRoom& room)
{
    if (deleting_)
        return;
    auto* box = new QMessageBox(QMessageBox::Warning, Localized::text("删除直播间「%1」？", room.name),
                                Localized::text("删除直播间「%1」？", room.name), QMessageBox::Cancel, this);
    box->setInformativeText(Localized::text("地址会立即失效，印出去的二维码不能再用。"));
    QPushButton* remove = box->addButton(Localized::text("删除"), QMessageBox::DestructiveRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The handler runs after this method has returned, so it keeps the id rather than the
    // reference to the room.
    const QString id = room.id;
    connect(remove, &QPushButton::clicked, this,
            [this, id] { run([this, id](auto done) { context_.actions.deleteCloudRoom(id, std::move(done)); }); });
    deleting_ = box;
    box->open();
}

// Tests the active room's host and key; without an active room it does nothing. redraw() is passed
// along so that the button, progress bar and message can follow the check.
void CloudRoomsSection::test()
{
    if (const std::optional<CloudRoom> room = context_.actions.activeCloudRoom())
        link_->run(context_.actions, QStringLiteral("https://") + room->hostname, room->key, [this] { redraw(); });
}

std::optional<CloudRoom> CloudRoomsSection::room(const QString& id) const
{
    for (const CloudRoom& r : context_.settings.cloudRooms())
        if (r.id == id)
            return r;
    return std::nullopt;
}

// Builds the widgets and connections of a row but fills in no room data; updateRow() does that,
// finding the labels by the object names given here. Those names must stay the same in both
// methods. Handlers capture the id by value, since the row outlives this call and the room may
// change meanwhile.
QWidget* CloudRoomsSection::makeRow(const QString& id)
{
    auto* w = new QWidget(this);
    w->setObjectName(QStringLiteral("cloudRoomRow"));
    w->setProperty("roomID", id);
    auto* column = new QVBoxLayout(w);
    column->setSpacing(6);
    column->setContentsMargins(0, 4, 0, 4);

    auto* title = new QHBoxLayout;
    QLabel* name = OutsideText::label();
    name->setObjectName(QStringLiteral("name"));
    name->setWordWrap(true);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    title->addWidget(name, 1);
    // No object name is set here, yet updateRow() looks this label up as "current", so
    // currentMark() has to supply that name.
    QLabel* marker = SectionParts::currentMark();
    title->addWidget(marker);
    QLabel* notStarted = SectionParts::captionLabel(Localized::text("未开始"));
    notStarted->setObjectName(QStringLiteral("notStarted"));
    notStarted->setWordWrap(false);
    title->addWidget(notStarted);
    auto* activate = new QPushButton(Localized::text("设为当前"));
    activate->setObjectName(QStringLiteral("activate"));
    activate->setToolTip(Localized::text("观众口令换成这个直播间的；其他直播间的二维码暂时看不到字幕"));
    connect(activate, &QPushButton::clicked, this, [this, id] { context_.actions.activateCloudRoom(id); });
    title->addWidget(activate);
    column->addLayout(title);

    QLabel* note = SectionParts::captionLabel();
    note->setObjectName(QStringLiteral("note"));
    column->addWidget(note);

    QLabel* validity = OutsideText::label();
    validity->setObjectName(QStringLiteral("validity"));
    validity->setWordWrap(true);
    validity->setFont(SectionParts::caption(validity->font()));
    column->addWidget(validity);

    QLabel* url = SectionParts::addressLabel(true);
    url->setObjectName(QStringLiteral("address"));
    url->setWordWrap(true);
    url->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(url);

    auto* controls = new FlowLayout(6);
    auto* print = new QPushButton(Localized::text("打印二维码…"));
    auto* save = new QPushButton(Localized::text("保存为图片 / PDF…"));
    auto* copy = new QPushButton(Localized::text("复制地址"));
    auto* edit = new QPushButton(Localized::text("编辑 / 延长…"));
    auto* more = new QToolButton;
    more->setText(Localized::text("更多"));
    more->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(more);
    QAction* rekey = menu->addAction(Localized::text("重新生成口令"));
    rekey->setToolTip(Localized::text("以前印的二维码作废，需要重新打印"));
    // A QMenu does not show its actions' tooltips by default; without this the warning on the
    // new-key action would stay unseen.
    menu->setToolTipsVisible(true);
    QAction* remove = menu->addAction(Localized::text("删除直播间"));
    more->setMenu(menu);
    // The casts give the braced list one element type, as the buttons are of two different
    // classes.
    for (QWidget* b : {static_cast<QWidget*>(print), static_cast<QWidget*>(save), static_cast<QWidget*>(copy),
                       static_cast<QWidget*>(edit), static_cast<QWidget*>(more)})
        controls->addWidget(b);
    column->addLayout(controls);

    // Each action reads the room as it is when clicked.
    auto poster = [this, id](bool saveOnly) {
        // The result is assigned whether or not it holds an error, so a successful print or export
        // also clears an older message.
        if (const std::optional<CloudRoom> r = room(id)) {
            error_ = context_.actions.printCloudRoom(*r, saveOnly);
            redraw();
        }
    };
    connect(print, &QPushButton::clicked, this, [poster] { poster(false); });
    connect(save, &QPushButton::clicked, this, [poster] { poster(true); });
    connect(copy, &QPushButton::clicked, this, [this, id] {
        if (const std::optional<CloudRoom> r = room(id)) {
            QClipboard* clipboard = QApplication::clipboard();
            clipboard->clear();
            clipboard->setText(r->url);
        }
    });
    connect(edit, &QPushButton::clicked, this, [this, id] {
        const std::optional<CloudRoom> r = room(id);
        if (!r)
            return;
        // The link is looked up at click time too, so the sheet opens with the template currently
        // tied to the room, or with none.
        const QMap<QString, QUuid> links = context_.settings.cloudRoomTemplates();
        const auto link = links.constFind(id);
        openEditor(draftFor(*r, link != links.constEnd() ? std::optional<QUuid>(*link) : std::nullopt));
    });
    connect(rekey, &QAction::triggered, this,
            [this, id] { run([this, id](auto done) { context_.actions.regenerateCloudRoomKey(id, std::move(done)); }); });
    connect(remove, &QAction::triggered, this, [this, id] {
        if (const std::optional<CloudRoom> r = room(id))
            confirmDelete(*r);
    });
    return w;
}

// Refills an existing row from the current settings. A room that has left the list changes nothing
// here; removing its row is up to reconcile().
void CloudRoomsSection::updateRow(QWidget* row, const QString& id)
{
    const std::optional<CloudRoom> r = room(id);
    if (!r)
        return;
    // One reading of the clock serves the badge, the remaining time and the colour, so they cannot
    // disagree within a row.
    const QDateTime moment = now();
    const bool current = context_.settings.activeCloudRoomID() == id;
    // Sets a label only when its text differs and returns it, so the caller can go on to set its
    // visibility or colour.
    auto set = [row](const char* name, const QString& text) {
        auto* label = row->findChild<QLabel*>(QLatin1String(name));
        if (label->text() != text)
            label->setText(text);
        return label;
    };
    set("name", r->name);
    row->findChild<QLabel*>(QStringLiteral("current"))->setVisible(current);
    // A current room that has not started shows only the current mark; its validity line still
    // tells when it starts.
    row->findChild<QLabel*>(QStringLiteral("notStarted"))->setVisible(!current && r->starts() > moment);
    row->findChild<QPushButton*>(QStringLiteral("activate"))->setVisible(!current);
    set("note", r->note)->setVisible(!r->note.isEmpty());
    QLabel* validity = set(
        "validity",
        Localized::text("有效期：%1（%2）", RoomRules::roomPeriod(*r, Localized::language()), remaining(*r, moment)));
    // Under 3600 s to expiry turns the line orange: 59 minutes does, exactly 60 does not. An
    // expired room has a negative value and is orange as well.
    const bool endingSoon = double(moment.msecsTo(r->expires())) / 1000.0 < 3600;
    StatusPalette::show(validity, endingSoon ? StatusPalette::orange : StatusPalette::secondary);
    set("address", r->url);
}

void CloudRoomsSection::redraw()
{
    const QList<CloudRoom> rooms = context_.settings.cloudRooms();
    QStringList ids;
    for (const CloudRoom& r : rooms)
        ids << r.id;
    // Rows are kept by room and updated in place: the focus, an open menu
    // and a pressed button survive the minute tick and every change.
    rowList_->reconcile(
        ids,
        [this](const QString& id) {
            QWidget* row = makeRow(id);
            updateRow(row, id);
            if (isVisible())
                row->show(); // at once, not after the next event loop pass
            return row;
        },
        [this](QWidget* row, const QString& id) { updateRow(row, id); });
    empty_->setVisible(rooms.isEmpty());
    stopUsing_->setVisible(context_.settings.activeCloudRoomID().has_value());
    // The bar serves both run() and the link test, so it hides only when neither is active.
    link_->progress()->setVisible(busy_ > 0 || link_->checking());
    // The test button appears only with an active room, and can be pressed only while the tunnel
    // is connected and no check is running.
    link_->button()->setVisible(context_.actions.activeCloudRoom().has_value());
    const bool connected =
        context_.tunnel && context_.tunnel->state().status == TunnelManager::Status::connected;
    link_->button()->setEnabled(!link_->checking() && connected);
    // Errors from run() and from printing appear through the link check's message area; an empty
    // error_ is passed on as well.
    link_->show(error_);
}
