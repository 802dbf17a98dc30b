/*
 * Lists the live-caption rooms, each with its name, note, template and poster buttons, and tests
 * the public link. The settings hold the rooms; a row knows just its room's id and looks the room
 * up when it acts. Edits are written to the settings, whose change signals lead to redraw, which
 * matches the rows to the stored ids and fills them again. Activating, printing and testing go
 * through the controller. Removal waits for the event loop, since it can delete the row whose
 * button was clicked.
 */
#include "settingsui/RoomsSection.h"

#include "audience/TunnelManager.h"
#include "base/Localized.h"
#include "settings/AppSettings.h"
#include "settingsui/PublicLinkCheck.h"
#include "settingsui/SettingsActions.h"
#include "settingsui/SectionParts.h"
#include "settingsui/SettingsContext.h"
#include "system/StatusPalette.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Returns a copy, so the caller keeps a whole room even if the stored list changes while it is in
// use.
std::optional<LiveRoom> findRoom(const AppSettings& settings, const QUuid& id)
{
    for (const LiveRoom& r : settings.rooms())
        if (r.id == id)
            return r;
    return std::nullopt;
}

// Changes the room with this id in place and stores the list; nothing when it is gone.
template <typename Change>
void editRoom(AppSettings& settings, const QUuid& id, Change change)
{
    // The change is made on a copy of the list, which setRooms then stores whole; the other rooms
    // go back as they were read.
    QList<LiveRoom> rooms = settings.rooms();
    for (LiveRoom& r : rooms) {
        if (r.id == id) {
            change(r);
            settings.setRooms(rooms);
            return;
        }
    }
}

} // namespace

RoomsSection::RoomsSection(SettingsContext& context, QWidget* parent)
    : QGroupBox(Localized::text("字幕直播房间（提前打印二维码）"), parent),
      context_(context)
{
    auto* outer = new QVBoxLayout(this);
    hint_ = new QLabel(QStringLiteral("ⓘ ") +
                       Localized::text("要提前打印固定二维码，先在「高级设置」里填好自己的域名和隧道令牌。"));
    hint_->setWordWrap(true);
    hint_->setFont(SectionParts::caption(hint_->font()));
    StatusPalette::show(hint_, StatusPalette::orange);
    outer->addWidget(hint_);
    rows_ = new QVBoxLayout;
    outer->addLayout(rows_);
    // The rows have a layout of their own, so that adding and removing them leaves the hint above
    // and the buttons below in place.
    rowList_ = std::make_unique<SettingsBinding::RowList>(rows_);

    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QIcon::fromTheme(QStringLiteral("list-add")), Localized::text("新建房间"));
    noRoom_ = new QPushButton(Localized::text("不使用房间"));
    buttons->addWidget(add);
    buttons->addWidget(noRoom_);
    // Made after the two room buttons are in the row, because it appends its stretch, spinner and
    // test button at the end.
    link_ = std::make_unique<PublicLinkCheck>(this, outer, buttons, [this] { test(); });
    outer->addWidget(SectionParts::captionLabel(Localized::text(
        "开场前：① 选好当前房间 ② 点「测试公网连接」③ 用手机关掉 Wi-Fi、用 4G/5G 扫海报上的码确认能打开。"
        "网络中断时会自动重连，二维码地址不变。")));

    connect(add, &QPushButton::clicked, this, &RoomsSection::addRoom);
    connect(noRoom_, &QPushButton::clicked, this, [this] { context_.actions.activateRoom(std::nullopt); });

    AppSettings& settings = context_.settings;
    // A braced list takes one pointer type, so signals listed together must have the same
    // signature.
    for (auto signal : {&AppSettings::publicHostnameChanged, &AppSettings::accessKeyChanged})
        connect(&settings, signal, this, &RoomsSection::redraw);
    connect(&settings, &AppSettings::roomsChanged, this, &RoomsSection::redraw);
    connect(&settings, &AppSettings::activeRoomIDChanged, this, &RoomsSection::redraw);
    connect(&settings, &AppSettings::templatesChanged, this, &RoomsSection::redraw);
    connect(&settings, &AppSettings::publicModeChanged, this, &RoomsSection::redraw);
    // The context may come without a tunnel; the section then works from the settings and the
    // fixed address alone.
    if (context_.tunnel) {
        connect(context_.tunnel, &TunnelManager::stateChanged, this, &RoomsSection::redraw);
        connect(context_.tunnel, &TunnelManager::publicBaseChanged, this, &RoomsSection::redraw);
    }
    redraw();
}

// A fixed address comes before the tunnel's present one. With neither there is nothing to test,
// and redraw hides the test button.
std::optional<QString> RoomsSection::testBase() const
{
    if (std::optional<QString> base = context_.actions.fixedPublicBase())
        return base;
    if (context_.tunnel)
        return context_.tunnel->publicBase();
    return std::nullopt;
}

void RoomsSection::addRoom()
{
    AppSettings& settings = context_.settings;
    QList<LiveRoom> rooms = settings.rooms();
    LiveRoom room;
    room.id = QUuid::createUuid();
    // The number is the list's size plus one: with two rooms the new one is number 3. Names may
    // repeat after a removal, which is harmless to lookups because they go by id.
    room.name = Localized::text("房间 %1", qint64(rooms.size()) + 1);
    // Each new room gets its own key, which goes into its address, so one room's printed code
    // differs from another's.
    room.key = AppSettings::randomKey();
    rooms.append(room);
    settings.setRooms(rooms);
}

void RoomsSection::removeRoom(const QUuid& id)
{
    // After the current view update: the row that asked is not deleted under its own click.
    QPointer<RoomsSection> self(this);
    QTimer::singleShot(0, this, [self, id] {
        if (!self)
            return;
        // The list is read when the timer fires, not when the button was clicked, so changes made
        // in between are kept.
        AppSettings& settings = self->context_.settings;
        QList<LiveRoom> rooms = settings.rooms();
        rooms.removeIf([&id](const LiveRoom& r) { return r.id == id; });
        // The controller sees the room in use go, clears the choice and gives
        // the audience a fresh key, so the codes printed for it stop working.
        settings.setRooms(rooms);
        // Covers the case where the choice still points to the removed room after setRooms has
        // returned.
        if (settings.activeRoomID() == id)
            settings.setActiveRoomID(std::nullopt);
    });
}

void RoomsSection::test()
{
    // The address is looked up again at the click; if it has gone since the last redraw, nothing
    // is started.
    if (const std::optional<QString> base = testBase())
        link_->run(context_.actions, *base, context_.settings.accessKey(), [this] { redraw(); });
}

QWidget* RoomsSection::makeRow(const QString& idText)
{
    // The handlers below capture the id by value. A pointer or index into the list would not
    // survive the list being replaced.
    const QUuid id(idText);
    // Parented at once: showing or hiding its parts never makes a window of them.
    auto* w = new QWidget(this);
    w->setObjectName(QStringLiteral("roomRow"));
    auto* column = new QVBoxLayout(w);
    column->setSpacing(6);
    column->setContentsMargins(0, 4, 0, 4);

    auto* first = new QHBoxLayout;
    auto* name = new QLineEdit;
    name->setObjectName(QStringLiteral("name"));
    name->setAccessibleName(Localized::text("房间名称"));
    name->setPlaceholderText(Localized::text("例如：10/30 董事会 · 3F 大会议室"));
    QFont semibold = name->font();
    semibold.setWeight(QFont::DemiBold);
    name->setFont(semibold);
    first->addWidget(name, 1);
    QLabel* current = SectionParts::currentMark();
    first->addWidget(current);
    auto* activate = new QPushButton(Localized::text("设为当前"));
    activate->setObjectName(QStringLiteral("activate"));
    activate->setToolTip(Localized::text("观众口令换成这个房间的；其他房间印出去的二维码暂时连不进来"));
    first->addWidget(activate);
    column->addLayout(first);

    auto* note = new QLineEdit;
    note->setObjectName(QStringLiteral("note"));
    note->setPlaceholderText(Localized::text("备注（印在海报上，例如日期、地点）"));
    note->setAccessibleName(note->placeholderText());
    column->addWidget(note);

    auto* third = new QHBoxLayout;
    third->addWidget(new QLabel(Localized::text("切换时应用模板")));
    auto* templates = new QComboBox;
    templates->setObjectName(QStringLiteral("template"));
    templates->setMaximumWidth(280);
    third->addWidget(templates);
    third->addStretch(1);
    auto* print = new QPushButton(Localized::text("打印二维码…"));
    auto* save = new QPushButton(Localized::text("保存为图片 / PDF…"));
    auto* trash = new QPushButton(QIcon::fromTheme(QStringLiteral("user-trash")), QString());
    trash->setObjectName(QStringLiteral("delete"));
    trash->setFlat(true);
    trash->setToolTip(Localized::text("删除这个房间（它的二维码以后不能再用）"));
    // An icon theme may lack the trash icon; the button has no text, so it would then be blank
    // without the style's own icon.
    if (trash->icon().isNull())
        trash->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    third->addWidget(print);
    third->addWidget(save);
    third->addWidget(trash);
    column->addLayout(third);

    QLabel* address = SectionParts::addressLabel(true);
    address->setObjectName(QStringLiteral("address"));
    address->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(address);

    AppSettings& settings = context_.settings;
    // textEdited comes from typing and not from setText, so filling the line in updateRow does not
    // write the name back. Storing a typed letter does lead to redraw while the operator is still
    // in the line.
    connect(name, &QLineEdit::textEdited, this,
            [&settings, id](const QString& t) { editRoom(settings, id, [&t](LiveRoom& r) { r.name = t; }); });
    connect(note, &QLineEdit::textEdited, this,
            [&settings, id](const QString& t) { editRoom(settings, id, [&t](LiveRoom& r) { r.note = t; }); });
    // activated comes from the operator's choice, not from the refilling of the list in updateRow.
    connect(templates, &QComboBox::activated, this, [&settings, id, templates](int index) {
        const QVariant data = templates->itemData(index);
        editRoom(settings, id, [&data](LiveRoom& r) {
            // The first entry, "不切换", carries an invalid QVariant and so clears the room's
            // template.
            r.templateID = data.isValid() ? std::optional<QUuid>(data.toUuid()) : std::nullopt;
        });
    });
    connect(activate, &QPushButton::clicked, this, [this, id] { context_.actions.activateRoom(id); });
    auto poster = [this, id](bool saveOnly) {
        // Looked up at the click, so the poster carries the name, note and key as they are now.
        // For a room that has gone, nothing is printed.
        if (const std::optional<LiveRoom> room = findRoom(context_.settings, id)) {
            // The result replaces the earlier error, and redraw passes it on to the line under the
            // test button.
            error_ = context_.actions.printRoom(*room, saveOnly);
            redraw();
        }
    };
    connect(print, &QPushButton::clicked, this, [poster] { poster(false); });
    connect(save, &QPushButton::clicked, this, [poster] { poster(true); });
    connect(trash, &QPushButton::clicked, this, [this, id] { removeRoom(id); });
    return w;
}

void RoomsSection::updateRow(QWidget* row, const QString& idText)
{
    // The room may have gone from the settings while its row still exists; the row is then left as
    // it is.
    const std::optional<LiveRoom> room = findRoom(context_.settings, QUuid(idText));
    if (!room)
        return;
    SettingsBinding::setText(row->findChild<QLineEdit*>(QStringLiteral("name")), room->name);
    SettingsBinding::setText(row->findChild<QLineEdit*>(QStringLiteral("note")), room->note);
    const bool current = context_.settings.activeRoomID() == room->id;
    // makeRow does not name this label itself: the mark from SectionParts::currentMark has to
    // carry the object name "current". The lookups here are used without a null test, so names
    // must match on both sides.
    row->findChild<QLabel*>(QStringLiteral("current"))->setVisible(current);
    row->findChild<QPushButton*>(QStringLiteral("activate"))->setVisible(!current);
    auto* templates = row->findChild<QComboBox*>(QStringLiteral("template"));
    {
        // The list is rebuilt because templates can be added, renamed or removed. The block keeps
        // the clearing and refilling from being announced as changes of the current entry.
        const QSignalBlocker block(templates);
        templates->clear();
        templates->addItem(Localized::text("不切换"), QVariant());
        for (const ProTemplate& t : context_.settings.templates())
            templates->addItem(t.name, t.id);
        if (room->templateID)
            SettingsBinding::selectData(templates, *room->templateID);
        else
            templates->setCurrentIndex(0);
    }
    auto* address = row->findChild<QLabel*>(QStringLiteral("address"));
    const std::optional<QString> base = context_.actions.fixedPublicBase();
    address->setVisible(base.has_value());
    // The key is the room's own, not the access key in use, so the address of a room that is not
    // current can be shown and printed ahead. For a key "abc" it ends in "/watch?k=abc".
    address->setText(base ? *base + QStringLiteral("/watch?k=") + room->key : QString());
}

void RoomsSection::redraw()
{
    const std::optional<QString> base = context_.actions.fixedPublicBase();
    // The advice to set up a domain is needed just as long as there is no fixed address; the rows'
    // addresses appear under the opposite condition.
    hint_->setVisible(!base);
    QStringList ids;
    for (const LiveRoom& r : context_.settings.rooms())
        ids << r.id.toString(QUuid::WithoutBraces);
    // Rows are matched by id, written without braces; QUuid reads that form back in makeRow and
    // updateRow. The first callback builds a row for a new id, the second refreshes one that is
    // already there.
    rowList_->reconcile(
        ids,
        [this](const QString& id) {
            QWidget* row = makeRow(id);
            // makeRow leaves the fields empty, so a new row is filled before it is shown.
            updateRow(row, id);
            if (isVisible())
                row->show();
            return row;
        },
        [this](QWidget* row, const QString& id) {
            updateRow(row, id);
            if (isVisible())
                row->show();   // at once, not after the next event loop pass
        });
    noRoom_->setVisible(context_.settings.activeRoomID().has_value());
    const bool testable = testBase().has_value();
    link_->button()->setVisible(testable);
    // During a check the button stays in place but is disabled, and the spinner appears beside it.
    link_->button()->setEnabled(!link_->checking());
    link_->progress()->setVisible(testable && link_->checking());
    link_->show(error_);
}
