/*
 * Checks how Rooms keeps the access key, the active room, the room lists and the templates
 * consistent when rooms are activated, created, re-keyed, deleted or expire. That state lives in
 * the settings, which the tests write and read directly, while counters record publishing, tunnel
 * restarts and applied templates. Cloud calls are asynchronous: the fake service queues each
 * request with its callback, and the test takes it out and answers it before looking at the
 * result. The last test covers the text of a room's period and needs no rig.
 */
#include "control/Rooms.h"

#include "audience/SubtitleServer.h"
#include "audience/TunnelManager.h"
#include "control/Publishing.h"
#include "control/RoomRules.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"

#include "support/ControlFakes.h"
#include "support/ControlTestSupport.h"
#include "support/FlowTestSupport.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace ControlTest;

namespace {

// Rooms on the real publishing operations, with the account faked.
struct Rig {
    Rig()
    {
        // The starting state the tests share: official mode with a user on the fake account. A
        // test that needs another mode sets it itself, as the one on new access keys does.
        tunnel.candidates.clear();
        s.settings.setPublicMode(PublicMode::official);
        account.user = QStringLiteral("u-1");
    }

    // Order matters: publishing and rooms hold references to the members above them, and the
    // callbacks given to rooms use publishing and the counters.
    ManualClock clock;
    SettingsRig s;
    SubtitleHub hub{clock, FlowTest::anchor()};
    SubtitleServer server;
    TunnelManager tunnel{clock};
    FakeAccountService account;
    FakeRoomService service;
    Publishing publishing{s.settings, hub, server, tunnel, account, &service, clock};
    int publishes = 0;
    int tunnelRestarts = 0;
    QList<QUuid> applied;   // templates applied
    // The first three link callbacks go to the real publishing object, so its view of the active
    // cloud room is the one in use. The tunnel restart and the publish are merely counted, and a
    // template leaves its id instead of being applied.
    Rooms rooms{s.settings,
                server,
                tunnel,
                &service,
                LinkSync{[this] { return publishing.effectivePublicMode(); },
                         [this] { return publishing.activeCloudRoom(); }, [this] { publishing.applyCloudRooms(); },
                         [this] { ++tunnelRestarts; }, [this] { ++publishes; }},
                SetupEffects{{}, {}, [this](const ProTemplate& t) { applied << t.id; }}};

    // Result of the last asynchronous room call; unset until it reports.
    std::optional<std::optional<AccountError>> result;
    Rooms::Done done()
    {
        // Clears the previous answer, so an old success cannot pass for the result of the new
        // call. Ask for a new callback with each request.
        result.reset();
        return [this](const std::optional<AccountError>& e) { result = e; };
    }
};

} // namespace

TEST(Rooms, ActivatingALocalRoomTakesItsKeyAndTemplate)
{
    Rig rig;
    ProTemplate templ;
    templ.name = QStringLiteral("Conference");
    rig.s.settings.setTemplates({templ});
    LiveRoom room = LiveRoom::fresh(QStringLiteral("Hall A"), {}, templ.id);
    LiveRoom stray = LiveRoom::fresh(QStringLiteral("Hall B"), {}, QUuid::createUuid());   // unknown template
    rig.s.settings.setRooms({room, stray});
    // A recognisable key, so the checks can tell "left alone" from "replaced by the room's key".
    rig.s.settings.setAccessKey(QStringLiteral("before"));

    const QUuid unknown = QUuid::createUuid();
    // An id that matches no room is still stored, but there is no key to take over, so the key
    // stays and nothing is published.
    rig.rooms.activateRoom(unknown);
    EXPECT_EQ(rig.s.settings.activeRoomID(), unknown) << "the id is saved";
    EXPECT_EQ(rig.s.settings.accessKey(), "before");
    EXPECT_EQ(rig.publishes, 0);

    rig.rooms.activateRoom(room.id);
    EXPECT_EQ(rig.s.settings.accessKey(), room.key);
    EXPECT_EQ(rig.applied, QList<QUuid>{templ.id});
    EXPECT_EQ(rig.publishes, 1);

    rig.rooms.activateRoom(stray.id);
    EXPECT_EQ(rig.s.settings.accessKey(), stray.key);
    EXPECT_EQ(rig.applied.size(), 1) << "a template nobody saved is ignored";
}

TEST(Rooms, DeletingTheLocalRoomInUseGivesAFreshKey)
{
    Rig rig;
    const LiveRoom used = LiveRoom::fresh(QStringLiteral("Hall A"));
    const LiveRoom other = LiveRoom::fresh(QStringLiteral("Hall B"));
    rig.s.settings.setRooms({used, other});
    rig.rooms.activateRoom(used.id);
    ASSERT_EQ(rig.s.settings.accessKey(), used.key);

    // No method of Rooms is called from here on: the effects follow from the change to the saved
    // list itself.
    rig.s.settings.setRooms({used});   // another room goes: nothing changes
    EXPECT_EQ(rig.s.settings.accessKey(), used.key);
    EXPECT_EQ(rig.s.settings.activeRoomID(), used.id);

    rig.s.settings.setRooms({});
    EXPECT_EQ(rig.s.settings.activeRoomID(), std::nullopt);
    EXPECT_NE(rig.s.settings.accessKey(), used.key) << "the printed codes of the deleted room stop working";
    // The key must be replaced and not just cleared, so an empty one would be wrong as well.
    EXPECT_FALSE(rig.s.settings.accessKey().isEmpty());
}

TEST(Rooms, CreatingMakesTheFirstRoomActiveAndKeepsItAfterwards)
{
    Rig rig;
    const QUuid templ = QUuid::createUuid();
    // Above 65535, the highest port number there is. The request must carry the value cut down to
    // that limit.
    rig.s.settings.setObsPort(70000);
    const QDateTime start = QDateTime::fromString(QStringLiteral("2026-05-01T19:00:00Z"), Qt::ISODate);
    rig.rooms.createCloudRoom(QStringLiteral("Keynote"), QStringLiteral("Hall A"), start, 2, templ, rig.done());
    ASSERT_EQ(rig.service.creates.size(), 1);
    EXPECT_EQ(rig.service.creates[0].port, 65535);
    EXPECT_EQ(rig.service.creates[0].hours, 2);
    // Taking the entry out empties the queue again, so the next request is once more the first
    // one.
    rig.service.creates.takeFirst().done(FakeRoomService::ok(fakeCloudRoom("c1")));
    ASSERT_TRUE(rig.result);
    EXPECT_EQ(*rig.result, std::nullopt);
    EXPECT_EQ(rig.s.settings.cloudRooms(), QList<CloudRoom>{fakeCloudRoom("c1")});
    // No cloud room was active, so the new one becomes active and its key becomes the access key.
    // The chosen template is stored under the room's id.
    EXPECT_EQ(rig.s.settings.activeCloudRoomID(), "c1");
    EXPECT_EQ(rig.s.settings.accessKey(), "key-c1");
    EXPECT_EQ(rig.s.settings.cloudRoomTemplates().value("c1"), templ);
    EXPECT_EQ(rig.tunnelRestarts, 1) << "the tunnel was not connected";

    // With the tunnel connected and c1 already active, the second room is just added to the list:
    // the active room, the key and the restart count stay as they were. It has no template, so no
    // entry is made for it.
    rig.tunnel.setState({TunnelManager::Status::connected, {}});
    rig.rooms.createCloudRoom(QStringLiteral("Panel"), {}, start, 1, std::nullopt, rig.done());
    rig.service.creates.takeFirst().done(FakeRoomService::ok(fakeCloudRoom("c2")));
    EXPECT_EQ(rig.s.settings.cloudRooms().size(), 2);
    EXPECT_EQ(rig.s.settings.activeCloudRoomID(), "c1");
    EXPECT_EQ(rig.s.settings.accessKey(), "key-c1");
    EXPECT_FALSE(rig.s.settings.cloudRoomTemplates().contains("c2"));
    EXPECT_EQ(rig.tunnelRestarts, 1);

    // A refusal is passed on and changes nothing.
    rig.rooms.createCloudRoom(QStringLiteral("Third"), {}, start, 1, templ, rig.done());
    rig.service.creates.takeFirst().done(
        FakeRoomService::failed<CloudRoom>(AccountError::server(QStringLiteral("limit reached"))));
    ASSERT_TRUE(rig.result);
    EXPECT_EQ(*rig.result, AccountError::server(QStringLiteral("limit reached")));
    EXPECT_EQ(rig.s.settings.cloudRooms().size(), 2);
}

TEST(Rooms, ReKeyingAndDeletingTheActiveCloudRoom)
{
    Rig rig;
    rig.s.settings.setCloudRooms({fakeCloudRoom("c1"), fakeCloudRoom("c2")});
    rig.s.settings.setCloudRoomTemplates({{"c1", QUuid::createUuid()}});
    rig.rooms.activateCloudRoom(QStringLiteral("c1"));
    ASSERT_EQ(rig.s.settings.accessKey(), "key-c1");

    CloudRoom rekeyed = fakeCloudRoom("c1");
    rekeyed.key = QStringLiteral("key-c1-new");
    rig.rooms.regenerateCloudRoomKey(QStringLiteral("c1"), rig.done());
    // The answer carries the whole room with its new key. As c1 is active, the key must change in
    // both places, the saved list and the access key; otherwise they would disagree.
    rig.service.rekeys.takeFirst().second(FakeRoomService::ok(rekeyed));
    EXPECT_EQ(rig.s.settings.accessKey(), "key-c1-new");
    EXPECT_EQ(rig.s.settings.cloudRooms().first().key, "key-c1-new");

    // A failed deletion keeps the room.
    rig.rooms.deleteCloudRoom(QStringLiteral("c1"), rig.done());
    // The room may go when the service confirms, not when the request is sent. After this error
    // both the list and the active room must be untouched.
    rig.service.deletes.takeFirst().second(AccountError::network(QStringLiteral("offline")));
    EXPECT_EQ(rig.s.settings.cloudRooms().size(), 2);
    EXPECT_EQ(rig.s.settings.activeCloudRoomID(), "c1");

    rig.rooms.deleteCloudRoom(QStringLiteral("c1"), rig.done());
    rig.service.deletes.takeFirst().second(std::nullopt);
    EXPECT_EQ(rig.s.settings.cloudRooms(), QList<CloudRoom>{fakeCloudRoom("c2")});
    EXPECT_TRUE(rig.s.settings.cloudRoomTemplates().isEmpty());
    EXPECT_EQ(rig.s.settings.activeCloudRoomID(), std::nullopt);
    EXPECT_NE(rig.s.settings.accessKey(), "key-c1-new");
    // The remaining room is not activated in place of the deleted one, so the new key must not be
    // that of c2 either.
    EXPECT_NE(rig.s.settings.accessKey(), "key-c2");
}

TEST(Rooms, ExpiredRoomsGoAtTheTickAndRefreshReplacesTheList)
{
    Rig rig;
    const qint64 now = rig.clock.wallMs();
    // The ISO text has no milliseconds, so the expiry lies between 29 and 30 seconds ahead. The
    // first check at now therefore keeps c1, and the one 60 seconds later is at least 30 seconds
    // past it.
    const QString soon = QDateTime::fromMSecsSinceEpoch(now + 30'000, Qt::UTC).toString(Qt::ISODate);
    rig.s.settings.setCloudRooms({fakeCloudRoom("c1", soon), fakeCloudRoom("c2")});
    rig.rooms.activateCloudRoom(QStringLiteral("c1"));
    rig.rooms.dropExpiredCloudRooms(now);
    EXPECT_EQ(rig.s.settings.cloudRooms().size(), 2);
    EXPECT_EQ(rig.s.settings.accessKey(), "key-c1");

    // Past its expiry the room is gone, with its key.
    rig.clock.advance(60'000);
    rig.rooms.dropExpiredCloudRooms(rig.clock.wallMs());
    EXPECT_EQ(rig.s.settings.cloudRooms(), QList<CloudRoom>{fakeCloudRoom("c2")});
    EXPECT_EQ(rig.s.settings.activeCloudRoomID(), std::nullopt);
    EXPECT_NE(rig.s.settings.accessKey(), "key-c1");

    rig.rooms.refreshCloudRooms(rig.done());
    // A failed refresh must leave the saved list alone, so c2 is still there.
    rig.service.lists.takeFirst()(FakeRoomService::failed<CloudRoomList>(AccountError::network("offline")));
    EXPECT_EQ(rig.s.settings.cloudRooms().size(), 1);
    rig.rooms.refreshCloudRooms(rig.done());
    CloudRoomList list;
    list.rooms = {fakeCloudRoom("c3"), fakeCloudRoom("c4")};
    rig.service.lists.takeFirst()(FakeRoomService::ok(list));
    // The answer replaces the list and is not merged into it: c2, absent from the answer, is gone,
    // and c3 and c4 are left.
    EXPECT_EQ(rig.s.settings.cloudRooms(), list.rooms);
}

TEST(Rooms, NewAccessKeyFollowsTheActiveRoom)
{
    Rig rig;
    // Own domain: a random key that the active local room keeps.
    rig.s.settings.setPublicMode(PublicMode::named);
    const LiveRoom room = LiveRoom::fresh(QStringLiteral("Hall A"));
    rig.s.settings.setRooms({room});
    rig.rooms.activateRoom(room.id);
    rig.rooms.regenerateAccessKey();
    EXPECT_NE(rig.s.settings.accessKey(), room.key);
    // The new key is written back to the room as well. Without that, activating the room again
    // would bring the old key back.
    EXPECT_EQ(rig.s.settings.rooms().first().key, rig.s.settings.accessKey());

    // Official room with an active cloud room: the account makes the key.
    rig.s.settings.setPublicMode(PublicMode::official);
    rig.s.settings.setCloudRooms({fakeCloudRoom("c1")});
    rig.rooms.activateCloudRoom(QStringLiteral("c1"));
    rig.rooms.regenerateAccessKey();
    // The key is not made locally here: one request for c1 goes to the service, and the access key
    // changes when it answers with success.
    ASSERT_EQ(rig.service.rekeys.size(), 1);
    EXPECT_EQ(rig.service.rekeys.first().first, "c1");
    rig.service.rekeys.takeFirst().second(FakeRoomService::failed<CloudRoom>(AccountError::network("offline")));
    EXPECT_EQ(rig.s.settings.accessKey(), "key-c1") << "a failure leaves the key";
}

TEST(RoomRules, PeriodShowsTheEndDayOnlyWhenItDiffers)
{
    const QTimeZone here = QTimeZone::systemTimeZone();
    // The times are built in the system's zone and written with its offset, so the expected hours
    // hold in whatever zone the test runs.
    auto at = [&](int day, int hour) {
        return QDateTime(QDate(2026, 5, day), QTime(hour, 0), here).toString(Qt::ISODateWithMs);
    };
    CloudRoom evening = fakeCloudRoom("e", at(1, 21));
    evening.startsAt = at(1, 19);
    const QString sameDay = RoomRules::roomPeriod(evening, QStringLiteral("en"));
    // From 19:00 to 21:00 on one day: the end is the bare time right after the dash, with no date
    // before it.
    EXPECT_TRUE(sameDay.endsWith(QStringLiteral(" \u2013 21:00"))) << sameDay.toStdString();
    EXPECT_TRUE(sameDay.contains(QStringLiteral("May"))) << sameDay.toStdString();
    EXPECT_TRUE(sameDay.contains(QStringLiteral("19:00"))) << sameDay.toStdString();

    CloudRoom late = fakeCloudRoom("l", at(2, 1));
    late.startsAt = at(1, 23);
    const QString overnight = RoomRules::roomPeriod(late, QStringLiteral("en"));
    const QStringList sides = overnight.split(QStringLiteral(" \u2013 "));
    // Exactly one dash, and both sides must exist before they are indexed. From 23:00 on May 1 to
    // 01:00 on May 2, each side has its own date.
    ASSERT_EQ(sides.size(), 2) << overnight.toStdString();
    EXPECT_TRUE(sides[0].contains(QStringLiteral("May 1"))) << overnight.toStdString();
    EXPECT_TRUE(sides[1].contains(QStringLiteral("May 2"))) << overnight.toStdString();
    EXPECT_TRUE(sides[1].contains(QStringLiteral("01:00"))) << overnight.toStdString();

    // The interface language's own order: month and day in Chinese.
    const QString chinese = RoomRules::roomPeriod(evening, QStringLiteral("zh-Hans"));
    EXPECT_TRUE(chinese.startsWith(QStringLiteral("5月1日"))) << chinese.toStdString();
}
