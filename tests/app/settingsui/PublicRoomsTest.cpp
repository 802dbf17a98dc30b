/*
 * Drives the room list for an own domain and the advanced public access view through their
 * widgets, and checks the stored settings, the recorded controller calls and the secret store. In
 * the room tests a click in the section reaches a real Rooms object through the action fake, and
 * the outcome is read back from the settings and from the section's rows. Some steps need an
 * order: a deletion finishes only after events are processed, and a changed fixed address shows
 * after a redraw. Counts of recorded calls are running totals, so a later expectation includes the
 * calls made earlier in the same test.
 */
#include "audience/SubtitleServer.h"
#include "audience/TunnelManager.h"
#include "base/Localized.h"
#include "control/Rooms.h"
#include "settingsui/PublicAccessAdvancedView.h"
#include "settingsui/RoomsSection.h"
#include "SettingsTestSupport.h"
#include "system/StatusPalette.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using SettingsTest::button;

namespace {

// The own-domain rooms with the controller's room operations behind them.
struct RoomsRig {
    // The context is built from world in the initialiser list, which works because world is
    // declared, and so constructed, before it.
    RoomsRig() : context(world.context())
    {
        // The tunnel and the link callbacks are in place before Rooms and the section are built on
        // them.
        context.tunnel = &tunnel;
        LinkSync link;
        // Named mode with no active cloud room puts Rooms in the own-domain case. The remaining
        // callbacks do nothing but must be callable.
        link.effectiveMode = [] { return PublicMode::named; };
        link.activeCloudRoom = [] { return std::optional<CloudRoom>(); };
        link.applyCloudRooms = [] {};
        link.restartTunnel = [] {};
        link.publishSnapshot = [] {};
        rooms = std::make_unique<Rooms>(*world.settings, server, tunnel, nullptr, link, SetupEffects{});
        world.actions.rooms = rooms.get();
        section = std::make_unique<RoomsSection>(context);
        section->resize(760, 500);
        // EXPECT is used because ASSERT returns from its function with a value expression that a
        // constructor does not allow.
        EXPECT_TRUE(SettingsTest::showActive(section.get()));
    }
    // An index past the end yields the id of a default-made room instead of an out-of-range
    // access.
    QString id(int index) const { return world.settings->rooms().value(index).id.toString(QUuid::WithoutBraces); }
    // The row is looked up by room id on each call, so the result is right even after rows moved.
    // A wrong name or widget type gives null, which the callers dereference unchecked.
    template <typename W>
    W* inRow(int index, const char* name) const
    {
        return section->row(id(index))->findChild<W*>(QString::fromLatin1(name));
    }
    void add() { button<QPushButton>(section.get(), Localized::text("新建房间"))->click(); }
    void removeAt(int index)
    {
        inRow<QPushButton>(index, "delete")->click();
        QCoreApplication::processEvents();   // the removal runs after the click
    }

    // Declaration order matters: members are destroyed in reverse, so the section goes before
    // Rooms, and Rooms before the tunnel, server and settings it was given.
    SettingsWorld world;
    SettingsContext context;
    SubtitleServer server;
    TunnelManager tunnel{world.clock};
    std::unique_ptr<Rooms> rooms;
    std::unique_ptr<RoomsSection> section;
};

} // namespace

TEST(OwnDomainRooms, NewRoomsAreNumberedByCountAndEditsAreStoredAtOnce)
{
    RoomsRig rig;
    rig.add();
    rig.add();
    ASSERT_EQ(rig.world.settings->rooms().size(), 2);
    EXPECT_EQ(rig.world.settings->rooms()[1].name, Localized::text("房间 %1", 2));
    EXPECT_EQ(rig.inRow<QLineEdit>(1, "name")->text(), Localized::text("房间 %1", 2)) << "a new row shows its room";
    EXPECT_FALSE(rig.inRow<QLabel>(1, "current")->isVisible());
    EXPECT_TRUE(rig.inRow<QPushButton>(1, "activate")->isVisible());
    EXPECT_EQ(rig.world.settings->rooms()[0].key.size(), 10);
    EXPECT_FALSE(rig.world.settings->activeRoomID()) << "a new room is not made current";

    // Two rooms minus one leaves "房间 2" at index 0. The next number is the count 1 plus one, so
    // the new room is called "房间 2" as well.
    rig.removeAt(0);
    rig.add();
    EXPECT_EQ(rig.world.settings->rooms()[1].name, Localized::text("房间 %1", 2)) << "count plus one, names repeat";

    QLineEdit* name = rig.inRow<QLineEdit>(0, "name");
    name->setFocus();
    // Selecting the old name makes the typed text replace it rather than extend it.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Hall"));
    EXPECT_EQ(rig.world.settings->rooms()[0].name, QStringLiteral("Hall"));
    // Comparing pointers shows that the store after each key did not rebuild the row, which would
    // have dropped focus and cursor.
    EXPECT_EQ(rig.inRow<QLineEdit>(0, "name"), name) << "the row is kept while typing";
    EXPECT_TRUE(name->hasFocus());
    rig.world.relaunchSettings();
    EXPECT_EQ(rig.world.settings->rooms()[0].name, QStringLiteral("Hall")) << "saved with the keystroke";
}

TEST(OwnDomainRooms, DeletingTheRoomInUseRetiresItsKey)
{
    RoomsRig rig;
    rig.add();
    rig.add();
    // Copied now, because the room and its key are gone from the settings when the comparison is
    // made.
    const QString firstKey = rig.world.settings->rooms()[0].key;
    rig.inRow<QPushButton>(0, "activate")->click();
    ASSERT_EQ(rig.world.settings->accessKey(), firstKey);
    EXPECT_TRUE(rig.inRow<QLabel>(0, "current")->isVisible());
    EXPECT_FALSE(rig.inRow<QPushButton>(0, "activate")->isVisible());
    QPushButton* noRoom = button<QPushButton>(rig.section.get(), Localized::text("不使用房间"));
    EXPECT_TRUE(noRoom->isVisible());

    rig.removeAt(0);
    EXPECT_FALSE(rig.world.settings->activeRoomID());
    EXPECT_EQ(rig.world.settings->rooms().size(), 1);
    EXPECT_NE(rig.world.settings->accessKey(), firstKey) << "codes printed for the deleted room stop working";
    EXPECT_FALSE(rig.world.settings->accessKey().isEmpty());
    EXPECT_FALSE(noRoom->isVisible());

    // Deleting a room that is not in use leaves the audience key alone.
    rig.inRow<QPushButton>(0, "activate")->click();
    // Leaves the remaining room so that none is in use. The key is read after this step, so the
    // comparison covers just the adding and removing that follow.
    noRoom->click();
    const QString key = rig.world.settings->accessKey();
    rig.add();
    rig.removeAt(1);
    EXPECT_EQ(rig.world.settings->accessKey(), key);
}

TEST(OwnDomainRooms, PostersAndTheLinkTestNeedAnAddress)
{
    RoomsRig rig;
    rig.add();
    // The hint has no lookup name here; it is taken as the first label found in the section, so a
    // label placed before it would break this test.
    auto* hint = rig.section->findChildren<QLabel*>().first();
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FALSE(rig.inRow<QLabel>(0, "address")->isVisible());
    EXPECT_FALSE(button<QPushButton>(rig.section.get(), Localized::text("测试公网连接"))->isVisible());
    button<QPushButton>(rig.section->row(rig.id(0)), Localized::text("打印二维码…"))->click();
    EXPECT_EQ(rig.section->error(), QStringLiteral("no fixed address"));

    // A plain field of the fake announces nothing when assigned, so the section has to be told to
    // redraw.
    rig.world.actions.fixedBase = QStringLiteral("https://live.example.org");
    rig.section->redraw();
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(rig.inRow<QLabel>(0, "address")->text(),
              "https://live.example.org/watch?k=" + rig.world.settings->rooms()[0].key);
    button<QPushButton>(rig.section->row(rig.id(0)), Localized::text("保存为图片 / PDF…"))->click();
    EXPECT_FALSE(rig.section->error()) << "a completed save clears the message";

    QPushButton* test = button<QPushButton>(rig.section.get(), Localized::text("测试公网连接"));
    ASSERT_TRUE(test->isVisible());
    // A key that differs from the room's own shows that the link test uses the current access key,
    // not the key of a listed room.
    rig.world.settings->setAccessKey(QStringLiteral("k1"));
    test->click();
    EXPECT_FALSE(test->isEnabled());
    EXPECT_EQ(rig.world.actions.calls.last(), QStringLiteral("checkPublicLink https://live.example.org k1"));
    // The fake holds the callback until the test runs it, which makes the disabled state in
    // between observable.
    rig.world.actions.pendingCheck(true, QStringLiteral("ok"));
    EXPECT_TRUE(test->isEnabled());

    // The template picker stores the choice and applies nothing by itself.
    ProTemplate templ;
    templ.name = QStringLiteral("Panel");
    rig.world.settings->setTemplates({templ});
    auto* picker = rig.inRow<QComboBox>(0, "template");
    ASSERT_EQ(picker->count(), 2);
    picker->setCurrentIndex(1);
    // QComboBox emits activated for a user's pick but not for setCurrentIndex, so the signal is
    // sent by hand. Index 0 is the entry for no template and clears the stored id.
    Q_EMIT picker->activated(1);
    EXPECT_EQ(rig.world.settings->rooms()[0].templateID, templ.id);
    picker->setCurrentIndex(0);
    Q_EMIT picker->activated(0);
    EXPECT_FALSE(rig.world.settings->rooms()[0].templateID);
}

TEST(PublicAccessAdvanced, ModeChangesReconnectTheTokenIsMaskedAndKeptSecret)
{
    SettingsWorld world;
    SettingsContext context = world.context();
    TunnelManager tunnel(world.clock);
    context.tunnel = &tunnel;
    world.settings->setPublicMode(PublicMode::official);
    PublicAccessAdvancedView view(context);
    ASSERT_TRUE(SettingsTest::showActive(&view));
    EXPECT_EQ(world.actions.count("restartTunnel"), 0) << "opening reconnects nothing";

    auto radios = view.findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 2);
    radios[0]->click();   // already chosen
    EXPECT_EQ(world.actions.count("restartTunnel"), 0);
    radios[1]->click();
    radios[0]->click();
    // Two real changes, to named and back to official, give two calls. The third change below
    // brings the total to the 3 expected after typing.
    EXPECT_EQ(world.actions.count("restartTunnel"), 2);
    radios[1]->click();
    EXPECT_EQ(world.settings->publicMode(), PublicMode::named);

    // The token field is recognised by its password echo mode, so finding it also proves that the
    // text is masked.
    QLineEdit* token = nullptr;
    for (QLineEdit* e : view.findChildren<QLineEdit*>())
        if (e->echoMode() == QLineEdit::Password)
            token = e;
    ASSERT_TRUE(token && token->isVisible());
    QTest::keyClicks(token, QStringLiteral("tok-secret"));
    EXPECT_EQ(world.settings->tunnelToken(), QStringLiteral("tok-secret"));
    EXPECT_EQ(world.actions.count("restartTunnel"), 3) << "typing restarts nothing";
    EXPECT_EQ(world.secrets.items().value(QStringLiteral("tunnelToken")), QStringLiteral("tok-secret"));
    EXPECT_FALSE(world.store->value(QStringLiteral("tunnelToken"))) << "the token is not in the defaults file";

    button<QPushButton>(&view, Localized::text("保存并连接"))->click();
    EXPECT_EQ(world.actions.count("restartTunnel"), 4);

    world.settings->setObsPort(18123);
    bool footer = false;
    for (QLabel* l : view.findChildren<QLabel*>())
        footer = footer || (l->isVisible() && l->text().contains(QStringLiteral("18123")));
    EXPECT_TRUE(footer) << "the footer follows the port";

    // The state is set directly on the tunnel, and the view must pick it up without being
    // reopened. Text and colour are checked on the same label.
    tunnel.setState({TunnelManager::Status::failed, QStringLiteral("请填写隧道令牌和公网域名")});
    bool failed = false;
    for (QLabel* l : view.findChildren<QLabel*>())
        failed = failed || (l->text() == tunnel.statusText() &&
                            l->palette().color(QPalette::WindowText) == StatusPalette::color(StatusPalette::secondary));
    EXPECT_TRUE(failed) << "a failure is shown in the secondary colour, not red";
}
