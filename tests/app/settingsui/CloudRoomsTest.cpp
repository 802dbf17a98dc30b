/*
 * Drives the cloud rooms section and its editor with clicks and keys against a fake account
 * service, then compares what the widgets, the settings and the service hold. A rig supplies a
 * signed-in world and a visible section; a test may script a reply, acts on the editor or a row,
 * and waits for the answer, which arrives later through the event loop. The section follows the
 * rooms in the settings, so some tests put rooms there directly and pass the service by. The first
 * two tests need no rig: they check texts, durations and the rules for saving on their own.
 */
#include "base/Localized.h"
#include "AccountTestSupport.h"
#include "settingsui/CloudRoomEditor.h"
#include "settingsui/CloudRoomsSection.h"
#include "system/StatusPalette.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

using SettingsTest::button;
using TestSupport::waitUntil;

namespace {

// A trailing "Z" makes the result UTC; text that is not ISO 8601 gives an invalid QDateTime.
QDateTime at(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// The host name, key and address are left unset, so a test that needs them fills them in
// afterwards. The times stay text, as the room itself stores them.
CloudRoom roomFrom(const char* starts, const char* expires)
{
    CloudRoom r;
    r.id = QStringLiteral("r");
    r.name = QStringLiteral("Board");
    r.startsAt = QString::fromLatin1(starts);
    r.expiresAt = QString::fromLatin1(expires);
    return r;
}

// Builds an error answer with a JSON body of the form {"error": code, "message": message}. A delay
// above 0 keeps the request pending long enough for a test to look at the state in between.
FakeHttpReply failure(int status, const char* code, const QString& message, int delayMs = 0)
{
    FakeHttpReply reply = FakeHttpReply::json(
        QJsonDocument(QJsonObject{{"error", code}, {"message", message}}).toJson(QJsonDocument::Compact), status);
    reply.delayMs = delayMs;
    return reply;
}

// The order of the members matters: the context is made from the world and the section from the
// context, and they are destroyed in reverse.
struct SectionRig {
    SectionRig() : context(world.context()), section(context)
    {
        section.resize(760, 600);
        // EXPECT and not ASSERT, because a fatal assertion returns from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(SettingsTest::showActive(&section));
        EXPECT_TRUE(world.signIn());
    }
    // `text` is the Chinese source text and is localized here, so the lookup works in whatever
    // language the test runs. Null if the room has no row.
    QPushButton* rowButton(const QString& roomID, const char* text)
    {
        QWidget* row = section.row(roomID);
        return row ? button<QPushButton>(row, Localized::text(text)) : nullptr;
    }
    // Null if the room has no row or its menu lacks the item. The row's first tool button has to
    // carry a menu.
    QAction* rowMenuItem(const QString& roomID, const char* text)
    {
        QWidget* row = section.row(roomID);
        if (!row)
            return nullptr;
        for (QAction* a : row->findChild<QToolButton*>()->menu()->actions())
            if (a->text() == Localized::text(text))
                return a;
        return nullptr;
    }
    // The editor is there as soon as click() returns, so no wait is needed. Callers still check
    // for null before using it.
    CloudRoomEditor* openNew()
    {
        button<QPushButton>(&section, Localized::text("新建直播间…"))->click();
        return section.editor();
    }
    // Relies on the name being the first line edit of the editor; value(0) gives null, not a
    // failed assertion, if there is none.
    static QLineEdit* nameField(CloudRoomEditor* editor) { return editor->findChildren<QLineEdit*>().value(0); }
    // The button is labelled differently for a new room and an existing one, so both texts are
    // tried.
    static QPushButton* saveButton(CloudRoomEditor* editor)
    {
        QPushButton* b = button<QPushButton>(editor, Localized::text("创建"));
        return b ? b : button<QPushButton>(editor, Localized::text("保存"));
    }

    AccountWorld world;
    SettingsContext context;
    CloudRoomsSection section;
};

} // namespace

TEST(CloudRooms, SpanAndRemainingTexts)
{
    // The pairs sit at the limits between units. Parts of a unit are dropped: 3599 seconds are 59
    // minutes, and 47 h 59 min are 47 hours. Days begin at 48 hours, and 30 seconds still count as
    // 1 minute, not 0.
    struct Span {
        double seconds;
        QString text;
    } spans[] = {
        {30, Localized::text("%1 分钟", 1)},          {59 * 60 + 59, Localized::text("%1 分钟", 59)},
        {3600, Localized::text("%1 小时", 1)},        {47 * 3600 + 59 * 60, Localized::text("%1 小时", 47)},
        {48 * 3600, Localized::text("%1 天", 2)},     {30 * 86400, Localized::text("%1 天", 30)},
    };
    for (const Span& s : spans)
        EXPECT_EQ(CloudRoomsSection::span(s.seconds), s.text) << s.seconds;

    const QDateTime now = at("2026-03-01T10:00:00Z");
    // Before the start the text counts towards the start, not the end: 11:30 is 90 minutes after
    // 10:00, which is cut to 1 hour.
    EXPECT_EQ(CloudRoomsSection::remaining(roomFrom("2026-03-01T11:30:00Z", "2026-03-01T15:30:00Z"), now),
              Localized::text("%1 后开始", Localized::text("%1 小时", 1)));
    EXPECT_EQ(CloudRoomsSection::remaining(roomFrom("2026-03-01T08:00:00Z", "2026-03-01T09:00:00Z"), now),
              Localized::text("已到期"));
    // 59 seconds are left, shown as 1 minute, so a room still running does not read as having 0
    // minutes.
    EXPECT_EQ(CloudRoomsSection::remaining(roomFrom("2026-03-01T08:00:00Z", "2026-03-01T10:00:59Z"), now),
              Localized::text("还剩 %1", Localized::text("%1 分钟", 1)));
}

TEST(CloudRooms, EditorDurationsAndTheDraftOfAnExistingRoom)
{
    // The hours run from the start at 08:00 to the expiry: 1 h 30 min becomes 2, 20 minutes become
    // 1 and not 0, and 30 days become 720.
    struct Draft {
        const char* expires;
        int hours;
    } drafts[] = {{"2026-03-01T09:30:00Z", 2}, {"2026-03-01T08:20:00Z", 1}, {"2026-03-31T08:00:00Z", 720}};
    for (const Draft& d : drafts) {
        const CloudRoomDraft draft =
            CloudRoomsSection::draftFor(roomFrom("2026-03-01T08:00:00Z", d.expires), std::nullopt);
        EXPECT_EQ(draft.hours, d.hours) << d.expires;
        EXPECT_EQ(draft.roomID, QStringLiteral("r"));
    }

    // Whole days are written as days from some point above 24 hours: 24 stays in hours, 96 becomes
    // 4 days. 30 is no whole number of days and stays in hours too.
    EXPECT_EQ(CloudRoomEditor::hoursText(24), Localized::text("%1 小时", 24));
    EXPECT_EQ(CloudRoomEditor::hoursText(30), Localized::text("%1 小时", 30));
    EXPECT_EQ(CloudRoomEditor::hoursText(96), Localized::text("%1 天", 4));
    EXPECT_EQ(CloudRoomEditor::hoursText(720), Localized::text("%1 天", 30));

    CloudRoomDraft draft;
    draft.name = QStringLiteral("x");
    draft.startsAt = QDateTime::currentDateTimeUtc();
    draft.hours = 36;
    // The save function does nothing, which is enough here because the test never presses the
    // button.
    CloudRoomEditor editor(draft, {}, [](const CloudRoomDraft&, CloudRoomEditor::SaveDone) {});
    // The draft's 36 hours stand in their sorted place between 24 and 48.
    EXPECT_EQ(editor.options(), (QList<int>{2, 4, 8, 12, 24, 36, 48, 72, 168, 720}));
    auto* stepper = editor.findChild<QSpinBox*>();
    // Values outside the range are pulled to its ends: 0 becomes 1 and 9999 becomes 720.
    stepper->setValue(0);
    EXPECT_EQ(editor.draft().hours, 1) << "the stepper stops at 1";
    stepper->setValue(9999);
    EXPECT_EQ(editor.draft().hours, 720);
    // 5 is not in the list checked above, so it can be found afterwards only because stepping to
    // it added it.
    stepper->setValue(5);
    EXPECT_TRUE(editor.options().contains(5)) << "a stepped value is offered by the picker";
    EXPECT_NE(editor.findChild<QComboBox*>()->findData(5), -1);

    // Blank names and ends in the past cannot be saved; the end is red then.
    auto* save = button<QPushButton>(&editor, Localized::text("创建"));
    QLineEdit* name = editor.findChildren<QLineEdit*>().value(0);
    // The draft's name "x" has to go first, or the field would not be blank.
    name->clear();
    QTest::keyClicks(name, QStringLiteral(" \t "));
    EXPECT_FALSE(save->isEnabled());
    QTest::keyClicks(name, QStringLiteral("a"));
    EXPECT_TRUE(save->isEnabled());
    // Puts the editor's clock six hours ahead. The room starts at about the real present, so a
    // length of 6 hours ends at that moment and no longer lies in the future.
    editor.now = [] { return QDateTime::currentDateTimeUtc().addSecs(6 * 3600); };
    // A change from 5 to 6, so the stepper reports a new value and the editor judges the end again
    // with the new clock.
    stepper->setValue(6);
    EXPECT_FALSE(save->isEnabled()) << "an end that is now cannot be saved";
}

TEST(CloudRooms, CreateEditRekeyAndDeleteThroughTheAccountService)
{
    SectionRig rig;
    EXPECT_TRUE(button<QPushButton>(&rig.section, Localized::text("新建直播间…"))->isVisible());
    // Without a room there is nothing to stop using and no link to test, so both buttons are
    // hidden.
    EXPECT_FALSE(button<QPushButton>(&rig.section, Localized::text("不使用直播间"))->isVisible());
    EXPECT_FALSE(button<QPushButton>(&rig.section, Localized::text("测试公网连接"))->isVisible());

    CloudRoomEditor* editor = rig.openNew();
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_EQ(editor->draft().hours, 4);
    // A draft without a room id stands for a new room; the edit further down finds the id set.
    EXPECT_FALSE(editor->draft().roomID);
    QTest::keyClicks(SectionRig::nameField(editor), QStringLiteral("Board meeting"));
    SectionRig::saveButton(editor)->click();
    // The editor goes away on success and stays open on failure, so its absence shows that the
    // save went through.
    ASSERT_TRUE(waitUntil([&] { return !rig.section.editor(); }));
    ASSERT_EQ(rig.world.settings->cloudRooms().size(), 1);
    // A copy, since the list in the settings is replaced by the edit while the id and address are
    // still compared later.
    const CloudRoom created = rig.world.settings->cloudRooms().first();
    EXPECT_EQ(created.name, QStringLiteral("Board meeting"));
    EXPECT_EQ(rig.world.fake.rooms.size(), 1);
    EXPECT_EQ(rig.world.settings->activeCloudRoomID(), created.id) << "the first room becomes current";
    EXPECT_TRUE(button<QPushButton>(&rig.section, Localized::text("测试公网连接"))->isVisible());
    ASSERT_TRUE(rig.section.row(created.id));

    // Edit: a new name and a template link; the service's answer replaces the room.
    ProTemplate templ;
    templ.name = QStringLiteral("Panel");
    // Done before the editor opens, so that the template is there to choose.
    rig.world.settings->setTemplates({templ});
    rig.rowButton(created.id, "编辑 / 延长…")->click();
    editor = rig.section.editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->draft().roomID, created.id);
    // The keys are added after the existing name, which gives "Board meeting 2".
    QTest::keyClicks(SectionRig::nameField(editor), QStringLiteral(" 2"));
    // The editor has more than one combo box; the template choice is the last of them.
    auto* templates = editor->findChildren<QComboBox*>().last();
    templates->setCurrentIndex(1);
    // QComboBox emits activated for a choice by the user, not for setCurrentIndex, so the test has
    // to emit it itself.
    Q_EMIT templates->activated(1);
    SectionRig::saveButton(editor)->click();
    ASSERT_TRUE(waitUntil([&] { return !rig.section.editor(); }));
    EXPECT_EQ(rig.world.fake.count("PATCH /v1/rooms/"), 1);
    EXPECT_EQ(rig.world.settings->cloudRooms().first().name, QStringLiteral("Board meeting 2"));
    // The link to the template is kept in the settings, under the id of the room.
    EXPECT_EQ(rig.world.settings->cloudRoomTemplates().value(created.id), templ.id);
    EXPECT_EQ(rig.world.actions.count("applyCloudRooms"), 1);

    // Copy, a poster saved as a file, new key, delete with confirmation.
    rig.rowButton(created.id, "复制地址")->click();
    // The address is still the one given at creation: renaming the room has not changed it.
    EXPECT_EQ(QApplication::clipboard()->text(), created.url);
    const QString full = Localized::text("导出失败：%1", QStringLiteral("No space left on device"));
    // The fake action reports this text as the outcome of saving the poster, until it is reset
    // below.
    rig.world.actions.posterSaveFailure = full;
    rig.rowButton(created.id, "保存为图片 / PDF…")->click();
    EXPECT_EQ(rig.section.error(), full);
    // The visible labels are searched as well, since error() alone would not prove that the text
    // is on screen. It may be part of a longer label.
    const QList<QLabel*> labels = rig.section.findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [&](QLabel* l) { return l->isVisible() && l->text().contains(full); }))
        << "the operator sees why the poster was not saved";
    rig.world.actions.posterSaveFailure.reset();
    rig.rowButton(created.id, "保存为图片 / PDF…")->click();
    EXPECT_FALSE(rig.section.error()) << "a poster saved clears the message";
    // Both attempts reached the action, the failed one included.
    EXPECT_EQ(rig.world.actions.count("saveCloudRoom " + created.id), 2);
    rig.rowMenuItem(created.id, "重新生成口令")->trigger();
    // Busy at once after the trigger, so the wait that follows cannot end before the request has
    // begun.
    EXPECT_TRUE(rig.section.busy());
    ASSERT_TRUE(waitUntil([&] { return !rig.section.busy(); }));
    EXPECT_FALSE(rig.section.error());
    EXPECT_EQ(rig.world.actions.count("regenerateCloudRoomKey " + created.id), 1);

    rig.rowMenuItem(created.id, "删除直播间")->trigger();
    // Choosing the item just opens the question; the room is deleted after the second click, on
    // the button of the message box.
    QMessageBox* confirm = rig.section.deleteConfirmation();
    ASSERT_TRUE(confirm && confirm->isVisible());
    EXPECT_EQ(confirm->text(), Localized::text("删除直播间「%1」？", QStringLiteral("Board meeting 2")));
    button<QPushButton>(confirm, Localized::text("删除"))->click();
    // Waits for both, as the room leaving the settings and the end of the operation are separate
    // conditions.
    ASSERT_TRUE(waitUntil([&] { return rig.world.settings->cloudRooms().isEmpty() && !rig.section.busy(); }));
    EXPECT_TRUE(rig.world.fake.rooms.isEmpty());
    EXPECT_FALSE(rig.section.row(created.id));
}

TEST(CloudRooms, FailedSaveKeepsTheEditorOpenAndItCannotBeClosedWhileSaving)
{
    SectionRig rig;
    // Answers one request, after 300 ms: long enough for the checks below to run while the save is
    // pending. Later requests get the fake service's own answers.
    rig.world.fake.script("POST /v1/rooms", failure(409, "room_quota", QStringLiteral("直播间数量已达上限"), 300),
                          1);
    CloudRoomEditor* editor = rig.openNew();
    ASSERT_TRUE(editor);
    QTest::keyClicks(SectionRig::nameField(editor), QStringLiteral("Gala"));
    SectionRig::saveButton(editor)->click();
    EXPECT_TRUE(editor->saving());
    EXPECT_FALSE(SectionRig::saveButton(editor)->isEnabled());
    // Escape, "取消" and closing the window wait for the answer.
    QTest::keyClick(editor, Qt::Key_Escape);
    button<QPushButton>(editor, Localized::text("取消"))->click();
    // All three ways out are tried in a row, and the editor has to be visible after the last.
    editor->close();
    EXPECT_TRUE(editor->isVisible());

    ASSERT_TRUE(waitUntil([&] { return !editor->saving(); }));
    ASSERT_TRUE(rig.section.editor());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->error(), QStringLiteral("直播间数量已达上限"));
    // Looks for a visible label with the service's message, so the reason is shown to the operator
    // and not just stored.
    bool shown = false;
    for (QLabel* l : editor->findChildren<QLabel*>())
        shown = shown || (l->isVisible() && l->text() == QStringLiteral("直播间数量已达上限"));
    EXPECT_TRUE(shown);
    // The typed name survives the failure, so the operator can try again without entering it anew.
    EXPECT_EQ(SectionRig::nameField(editor)->text(), QStringLiteral("Gala"));
    EXPECT_TRUE(rig.world.settings->cloudRooms().isEmpty());

    // Cancelled now: nothing is created afterwards.
    button<QPushButton>(editor, Localized::text("取消"))->click();
    ASSERT_TRUE(waitUntil([&] { return !rig.section.editor(); }));
    // The one request counted is the one that failed; cancelling sent no other.
    EXPECT_EQ(rig.world.fake.count("POST /v1/rooms"), 1);
    EXPECT_TRUE(rig.world.fake.rooms.isEmpty());

    // Pressing again after a failure clears the text at once and succeeds.
    editor = rig.openNew();
    QTest::keyClicks(SectionRig::nameField(editor), QStringLiteral("Gala"));
    // No scripted failure is left, so this request creates the room.
    SectionRig::saveButton(editor)->click();
    EXPECT_FALSE(editor->error());
    ASSERT_TRUE(waitUntil([&] { return !rig.section.editor(); }));
    EXPECT_EQ(rig.world.settings->cloudRooms().size(), 1);
}

TEST(CloudRooms, FailedRefreshShowsItsTextUntilTheNextOperationAndTheTestUsesTheCurrentRoom)
{
    SectionRig rig;
    // Fails one refresh; the second one below gets the service's normal answer.
    rig.world.fake.script("GET /v1/rooms", failure(503, "down", QStringLiteral("服务维护中")), 1);
    QPushButton* refresh = button<QPushButton>(&rig.section, Localized::text("刷新"));
    refresh->click();
    ASSERT_TRUE(waitUntil([&] { return !rig.section.busy(); }));
    EXPECT_EQ(rig.section.error(), QStringLiteral("服务维护中"));
    refresh->click();
    // Checked before any waiting, so the text is removed by the press itself and not by the good
    // answer.
    EXPECT_FALSE(rig.section.error()) << "cleared at once";
    ASSERT_TRUE(waitUntil([&] { return !rig.section.busy(); }));
    EXPECT_FALSE(rig.section.error());

    // An expired current room keeps its marker but offers no test.
    CloudRoom expired = roomFrom("2020-01-01T00:00:00Z", "2020-01-02T00:00:00Z");
    expired.id = QStringLiteral("old");
    expired.hostname = QStringLiteral("old.rooms.example");
    // Put into the settings directly, without the service; a refresh after this point would bring
    // in the service's own list.
    rig.world.settings->setCloudRooms({expired});
    rig.world.settings->setActiveCloudRoomID(expired.id);
    QPushButton* test = button<QPushButton>(&rig.section, Localized::text("测试公网连接"));
    EXPECT_FALSE(test->isVisible());
    QPushButton* activate = rig.rowButton(expired.id, "设为当前");
    // Either form is accepted: the current room's row may lack the button or hide it.
    EXPECT_TRUE(!activate || !activate->isVisible());
    auto* validity = rig.section.row(expired.id)->findChild<QLabel*>(QStringLiteral("validity"));
    EXPECT_TRUE(validity->text().contains(Localized::text("已到期")));
    // The expiry is marked by colour as well as by text.
    EXPECT_EQ(validity->palette().color(QPalette::WindowText), StatusPalette::color(StatusPalette::orange));

    CloudRoom live = roomFrom("2020-01-01T00:00:00Z", "2099-01-01T00:00:00Z");
    live.id = QStringLiteral("live");
    live.hostname = QStringLiteral("live.rooms.example");
    live.key = QStringLiteral("k-live");
    rig.world.settings->setCloudRooms({expired, live});
    rig.world.settings->setActiveCloudRoomID(live.id);
    // Two separate rules: a current room that has not expired makes the button visible, and a
    // connected tunnel makes it usable.
    EXPECT_TRUE(test->isVisible());
    EXPECT_FALSE(test->isEnabled()) << "the link is not connected";
    rig.world.tunnel.setState({TunnelManager::Status::connected, {}});
    ASSERT_TRUE(test->isEnabled());
    test->click();
    // Disabled while a check is pending, so a second one cannot be started with the button.
    EXPECT_FALSE(test->isEnabled());
    EXPECT_EQ(rig.world.actions.calls.last(), QStringLiteral("checkPublicLink https://live.rooms.example k-live"));
    // Delivers the result that the fake action has held back, here a failure with its reason.
    rig.world.actions.pendingCheck(false, QStringLiteral("连不上"));
    EXPECT_TRUE(test->isEnabled());
    bool shown = false;
    // The label may put words before the reason, so just its end is compared.
    for (QLabel* l : rig.section.findChildren<QLabel*>())
        shown = shown || (l->isVisible() && l->text().endsWith(QStringLiteral("连不上")));
    EXPECT_TRUE(shown);
}

// A name of nothing but spaces, also ideographic, no-break or em spaces typed
// through an input method, does not enable "创建".
TEST(CloudRooms, ANameOfOnlyUnicodeSpacesCannotBeCreated)
{
    SectionRig rig;
    for (const QString& space :
         {QStringLiteral("  "), QStringLiteral("\u3000"), QStringLiteral("\u00A0"), QStringLiteral("\u2003\u2003")}) {
        CloudRoomEditor* editor = rig.openNew();
        ASSERT_TRUE(editor);
        QLineEdit* name = SectionRig::nameField(editor);
        name->setFocus();
        SettingsTest::type(name, space);
        // Makes sure the spaces arrived unchanged; otherwise a disabled button might merely mean
        // an empty field.
        EXPECT_EQ(name->text(), space);
        // The message gives the code of the character, such as 12288 for U+3000, because the space
        // itself could not be seen.
        EXPECT_FALSE(SectionRig::saveButton(editor)->isEnabled()) << int(space.at(0).unicode());
        SettingsTest::type(name, QStringLiteral("Gala"));
        EXPECT_TRUE(SectionRig::saveButton(editor)->isEnabled());
        button<QPushButton>(editor, Localized::text("取消"))->click();
        // Completes the deferred deletion of the closed editor, so that the next round opens a new
        // one.
        SettingsTest::flushDeletes();
        ASSERT_TRUE(waitUntil([&] { return !rig.section.editor(); }));
    }
}

// The rows stay the same widgets through the minute tick, a tunnel change
// and a change of the rooms themselves: the focus and an open "更多" menu
// survive, and the texts follow.
TEST(CloudRooms, RowsAreUpdatedInPlace)
{
    SectionRig rig;
    // The room began an hour ago and lasts four hours from its start, so about three are left and
    // it counts as running. Calling it again with the same id gives a changed version of the same
    // room.
    auto make = [](const char* id, const QString& name) {
        const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-3600);
        CloudRoom r;
        r.id = QString::fromLatin1(id);
        r.name = name;
        r.hostname = r.id + QStringLiteral(".rooms.example");
        r.key = QStringLiteral("key");
        r.url = QStringLiteral("https://") + r.hostname + QStringLiteral("/watch?k=key");
        r.startsAt = start.toString(Qt::ISODate);
        r.expiresAt = start.addSecs(4 * 3600).toString(Qt::ISODate);
        return r;
    };
    rig.world.settings->setCloudRooms({make("r1", QStringLiteral("Board")), make("r2", QStringLiteral("Gala"))});
    // A QPointer turns null when its object is destroyed, so the ones taken here show later
    // whether a widget was replaced.
    QPointer<QWidget> row = rig.section.row(QStringLiteral("r1"));
    ASSERT_TRUE(row);
    QPointer<QPushButton> copy = rig.rowButton(QStringLiteral("r1"), "复制地址");
    copy->setFocus();
    ASSERT_TRUE(copy->hasFocus());
    QPointer<QMenu> more = row->findChild<QToolButton*>()->menu();
    // popup() returns at once, unlike exec(), so the menu can stay open while the test changes
    // things beneath it.
    more->popup(row->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(more));

    // The minute timer is recognised by its interval of 60 000 ms. Its timeout is called by name
    // because the signal is private to QTimer and cannot be emitted from here.
    for (QTimer* t : rig.section.findChildren<QTimer*>())
        if (t->interval() == 60'000)
            QMetaObject::invokeMethod(t, "timeout");
    Q_EMIT rig.world.tunnel.stateChanged();
    // Renames r1 and keeps both ids, so the existing rows have to take on the new data.
    rig.world.settings->setCloudRooms({make("r1", QStringLiteral("Board 2")), make("r2", QStringLiteral("Gala"))});
    rig.world.settings->setActiveCloudRoomID(QStringLiteral("r2"));
    QCoreApplication::processEvents();
    // Widgets given up with deleteLater are destroyed here; without this, a replaced row could
    // still look alive to the checks below.
    SettingsTest::flushDeletes();

    ASSERT_TRUE(row);
    // The section must also hand out the same widget, not a new one beside the old.
    EXPECT_EQ(rig.section.row(QStringLiteral("r1")), row.data());
    ASSERT_TRUE(more);
    EXPECT_TRUE(more->isVisible());
    more->hide();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->hasFocus());
    bool renamed = false;
    for (QLabel* l : row->findChildren<QLabel*>())
        renamed = renamed || (l->isVisible() && l->text() == QStringLiteral("Board 2"));
    EXPECT_TRUE(renamed);

    // A room gone takes its row with it; the others keep theirs.
    QPointer<QWidget> gala = rig.section.row(QStringLiteral("r2"));
    // r1 is left out of the new list while r2 keeps its id, so one row has to go and the other has
    // to stay the same widget.
    rig.world.settings->setCloudRooms({make("r2", QStringLiteral("Gala"))});
    SettingsTest::flushDeletes();
    EXPECT_FALSE(rig.section.row(QStringLiteral("r1")));
    EXPECT_EQ(rig.section.row(QStringLiteral("r2")), gala.data());
}
