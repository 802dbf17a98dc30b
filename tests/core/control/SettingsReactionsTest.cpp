/*
 * Drives SettingsReactions with a hand-moved clock and checks which callbacks run, how long after
 * a change and how many times. A change enters through a settings setter, a hub setter or a call
 * on the reactions object; the test then advances the clock or runs the event loop and reads what
 * the rig's callbacks recorded. Tests that count the effect of one change first call settle(),
 * since the reactions due after construction would otherwise mix into their numbers. The last test
 * uses the system clock instead.
 */
#include "control/SettingsReactions.h"

#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

// Settings over a throw-away defaults file, a hub on a manual clock and the
// pipelines, each reaction counting its calls.
struct Rig {
    // The member order matters: the store needs the directory, the settings need the store and the
    // secrets, and the hub needs the clock. The reactions come last, so they are destroyed before
    // the settings, hub and clock they were given.
    QTemporaryDir dir;
    DefaultsStore store{dir.filePath(QStringLiteral("defaults.json"))};
    MemorySecretStore secrets;
    AppSettings settings{&store, &secrets};
    ManualClock clock;
    SubtitleHub hub{clock};
    std::map<std::string, int> calls;
    QList<bool> keepAwake;
    std::optional<QString> user;
    QSet<QUuid> openDisplays;
    std::unique_ptr<SettingsReactions> reactions;

    // The override reaches only the reactions; the hub stays on the manual clock.
    explicit Rig(Clock* clockOverride = nullptr)
    {
        auto count = [this](const char* name) { return [this, name] { ++calls[name]; }; };
        SettingsReactions::Reactions r;
        r.publishSnapshot = count("snapshot");
        r.setKeepAwake = [this](bool on) { keepAwake.append(on); };
        r.updateGlossary = count("glossary");
        r.recomputeActive = count("active");
        r.configureCloud = count("cloud");
        r.accountCheck = count("accountCheck");
        r.dropExpiredCloudRooms = count("rooms");
        r.updateExtraSources = count("extraSources");
        r.startExtraTracks = count("startTracks");
        r.refreshAccount = count("refreshAccount");
        r.applyViewerBrand = count("brand");
        SettingsReactions::Current current;
        current.userID = [this] { return user; };
        current.openDisplays = [this] { return openDisplays; };
        reactions = std::make_unique<SettingsReactions>(settings, hub, r, current,
                                                        clockOverride ? *clockOverride : clock);
    }

    int n(const char* name) { return calls[name]; }
    void events() { QCoreApplication::processEvents(); }
    // Lets the first-value reactions run and forgets them.
    void settle()
    {
        // The event loop goes first to deliver the queued keep-awake value; 1000 ms then passes
        // the longest start-up wait, 600 ms. Clearing must come last, or those first calls would
        // count towards the test.
        events();
        clock.advance(1000);
        calls.clear();
        keepAwake.clear();
    }
};

TEST(SettingsReactions, FirstValuesRunOnceShortlyAfterConstruction)
{
    Rig rig;
    // At once: the active languages and the extra sources are computed;
    // nothing else yet.
    EXPECT_EQ(rig.n("active"), 1);
    EXPECT_EQ(rig.n("extraSources"), 1);
    EXPECT_EQ(rig.n("glossary"), 0);
    EXPECT_TRUE(rig.keepAwake.isEmpty());

    // Keep-awake arrives on the next turn of the event loop.
    rig.events();
    EXPECT_EQ(rig.keepAwake, QList<bool>{false});

    struct Step {
        qint64 atMs;
        QList<const char*> names;
        int after;   // calls of each name from then on
    };
    // Must stay in ascending time, as each step advances by the difference from the one before.
    // The active and extraSources counts end at 2 because each already ran once at construction.
    const Step steps[] = {
        {50, {"glossary"}, 1},
        {100, {"active"}, 2},
        {400, {"cloud", "accountCheck"}, 1},
        {600, {"extraSources"}, 2},
    };
    qint64 now = 0;
    for (const Step& s : steps) {
        // Stops 1 ms early to catch a reaction that comes too soon. For the step at 100 after the
        // one at 50 this advances 49, to 99, and the next advance reaches 100.
        rig.clock.advance(s.atMs - 1 - now);
        for (const char* name : s.names)
            EXPECT_EQ(rig.n(name), s.after - 1) << name << " before " << s.atMs;
        rig.clock.advance(1);
        now = s.atMs;
        for (const char* name : s.names)
            EXPECT_EQ(rig.n(name), s.after) << name << " at " << s.atMs;
    }
    // Recognition is paused, so the extra-track restart does not start tracks;
    // the brand and the snapshot wait for a change; nothing runs twice.
    rig.clock.advance(10'000);
    EXPECT_EQ(rig.n("startTracks"), 0);
    EXPECT_EQ(rig.n("brand"), 0);
    EXPECT_EQ(rig.n("snapshot"), 0);
    EXPECT_EQ(rig.n("glossary"), 1);
    EXPECT_EQ(rig.n("cloud"), 1);
    EXPECT_EQ(rig.n("extraSources"), 2);
}

TEST(SettingsReactions, TenQuickAssignmentsGiveOneSnapshotSixtyMsAfterTheLast)
{
    Rig rig;
    rig.settle();
    for (int i = 0; i < 10; ++i) {
        rig.settings.setKeepAwake(i % 2 == 0);
        rig.clock.advance(4);
    }
    // The last assignment was 4 ms ago.
    rig.clock.advance(55);
    // Now 95 ms after the first assignment but 59 ms after the last, so a wait counted from the
    // first would already have ended.
    EXPECT_EQ(rig.n("snapshot"), 0);
    rig.clock.advance(1);
    EXPECT_EQ(rig.n("snapshot"), 1);
    rig.clock.advance(1000);
    EXPECT_EQ(rig.n("snapshot"), 1);
}

TEST(SettingsReactions, EachDebounceFiresOnceForABurst)
{
    struct Case {
        const char* name;
        qint64 delay;
        std::function<void(Rig&, int)> change;
    };
    // Rows that share a name reach the same callback through different triggers, and
    // accountUserChanged appears twice because it leads to both cloud and accountCheck. Where a
    // value is passed, the index makes it differ from the one before.
    const Case cases[] = {
        {"glossary", 50, [](Rig& r, int i) { r.settings.setEnabledPacks({QString::number(i)}); }},
        {"glossary", 50, [](Rig& r, int) { r.reactions->packsChanged(); }},
        {"active", 100, [](Rig& r, int i) { r.settings.setOnDemand(i % 2); }},
        {"active", 100, [](Rig& r, int) { r.reactions->openDisplaysChanged(); }},
        {"cloud", 400, [](Rig& r, int i) { r.settings.setCloudRegionID(QString::number(i)); }},
        {"cloud", 400, [](Rig& r, int i) { r.reactions->accountUserChanged(QString::number(i)); }},
        {"accountCheck", 400, [](Rig& r, int i) { r.reactions->accountUserChanged(QString::number(i)); }},
        {"extraSources", 600, [](Rig& r, int i) { r.settings.setSourceExtended(QString::number(i)); }},
        {"brand", 300, [](Rig& r, int i) { ViewerBrand brand;
             brand.name = QString::number(i);
             r.settings.setViewerBrand(brand); }},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.settle();
        // The changes come half a delay apart, so each arrives before the wait of the previous one
        // ends and restarts it. With 400 ms they fall at 0, 200, 400, 600 and 800; the clock then
        // stands at 1000, and the call is due at 1200.
        for (int i = 0; i < 5; ++i) {
            c.change(rig, i);
            rig.clock.advance(c.delay / 2);
        }
        rig.clock.advance(c.delay / 2 - 1);
        EXPECT_EQ(rig.n(c.name), 0) << c.name;
        rig.clock.advance(1);
        EXPECT_EQ(rig.n(c.name), 1) << c.name;
        rig.clock.advance(5000);
        EXPECT_EQ(rig.n(c.name), 1) << c.name;
    }
}

TEST(SettingsReactions, OnlyTrackChangesThatMatterRestartTheExtraTracks)
{
    Rig rig;
    InputTrack track;
    track.name = QStringLiteral("Anna");
    // Set before settle() so that this list belongs to the start-up state and the later lists
    // count as changes to it.
    rig.settings.setExtraTracks({track});
    rig.settle();
    // Without running recognition the restart would update the sources but start no tracks.
    rig.hub.setRunning(true);

    InputTrack renamed = track;
    renamed.name = QStringLiteral("Bob");
    rig.settings.setExtraTracks({renamed});
    rig.settings.setExtraTracks({renamed});
    rig.clock.advance(1000);
    EXPECT_EQ(rig.n("extraSources"), 0) << "a speaker name or an unchanged list restarts nothing";

    InputTrack other = renamed;
    other.channel = 2;
    rig.settings.setExtraTracks({other});
    rig.clock.advance(599);
    EXPECT_EQ(rig.n("startTracks"), 0);
    rig.clock.advance(1);
    EXPECT_EQ(rig.n("extraSources"), 1);
    EXPECT_EQ(rig.n("startTracks"), 1);

    rig.settings.setSourceMode(SourceMode::en);
    rig.clock.advance(600);
    EXPECT_EQ(rig.n("startTracks"), 2) << "the main speaking language restarts them too";
}

TEST(SettingsReactions, ExtraTrackKeyLeavesOutTheName)
{
    InputTrack a;
    a.id = QUuid::fromString(QStringLiteral("1f0c2b7a-5d3e-4c8b-9a61-2e7f4d0b9c13"));
    a.name = QStringLiteral("Anna");
    a.channel = 3;
    a.language = QStringLiteral("en");
    InputTrack b = a;
    b.id = QUuid::fromString(QStringLiteral("a0b1c2d3-e4f5-4a6b-8c7d-9e0f1a2b3c4d"));
    b.deviceUID = QStringLiteral("usb-1");
    b.enabled = false;
    // Each track gives its id, device, channel, language and enabled flag separated by bars, and
    // the tracks are joined with commas. The first has no device set, which leaves that field
    // empty, hence the two bars in a row.
    EXPECT_EQ(SettingsReactions::extraTrackKey({a, b}),
              QStringLiteral("1f0c2b7a-5d3e-4c8b-9a61-2e7f4d0b9c13||3|en|true,"
                             "a0b1c2d3-e4f5-4a6b-8c7d-9e0f1a2b3c4d|usb-1|3|en|false"));
    EXPECT_EQ(SettingsReactions::extraTrackKey({}), QString());

    const QString key = SettingsReactions::extraTrackKey({b});
    InputTrack renamed = b;
    renamed.name = QStringLiteral("乙");
    EXPECT_EQ(SettingsReactions::extraTrackKey({renamed}), key);
    const QList<std::function<void(InputTrack&)>> changes = {
        [](InputTrack& t) { t.deviceUID.reset(); },
        [](InputTrack& t) { t.channel = 0; },
        [](InputTrack& t) { t.language = QStringLiteral("de"); },
        [](InputTrack& t) { t.enabled = true; },
        [](InputTrack& t) { t.id = QUuid::createUuid(); },
    };
    for (const auto& change : changes) {
        InputTrack changed = b;
        change(changed);
        EXPECT_NE(SettingsReactions::extraTrackKey({changed}), key);
    }
    EXPECT_NE(SettingsReactions::extraTrackKey({b, b}), key);
}

TEST(SettingsReactions, KeepAwakeFollowsSettingRecognitionAndWindows)
{
    // Keep-awake needs the setting together with either running recognition or an open window.
    // Both of those are not enough when the setting is off, nor is the setting alone.
    struct Case {
        bool setting;
        bool running;
        bool window;
        bool expected;
    };
    const Case cases[] = {
        {false, true, true, false},
        {true, true, false, true},
        {true, false, true, true},
        {true, false, false, false},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.settle();
        rig.settings.setKeepAwake(c.setting);
        if (c.window)
            rig.openDisplays.insert(QUuid::createUuid());
        rig.reactions->openDisplaysChanged();
        rig.hub.setRunning(c.running);
        EXPECT_TRUE(rig.keepAwake.isEmpty()) << "delivered on the next turn of the event loop";
        rig.events();
        ASSERT_FALSE(rig.keepAwake.isEmpty());
        EXPECT_EQ(rig.keepAwake.last(), c.expected)
            << c.setting << c.running << c.window;
    }
}

TEST(SettingsReactions, SameUserReconfiguresNothingAndGatewayTypingReconfiguresOnceItStops)
{
    Rig fresh;
    fresh.settle();
    fresh.reactions->accountUserChanged(std::nullopt);   // same as the value at construction
    fresh.clock.advance(1000);
    EXPECT_EQ(fresh.n("cloud"), 0);
    EXPECT_EQ(fresh.n("accountCheck"), 0);

    for (const QString& typed : {QStringLiteral("h"), QStringLiteral("ht"), QStringLiteral("htt")}) {
        fresh.settings.setCloudCustomURL(typed);
        fresh.clock.advance(100);
    }
    EXPECT_EQ(fresh.n("cloud"), 0);
    fresh.clock.advance(300);
    EXPECT_EQ(fresh.n("cloud"), 1);
}

TEST(SettingsReactions, ActivationRefreshesAtMostOncePerFiveSeconds)
{
    Rig rig;
    rig.settle();
    rig.reactions->applicationActivated();
    EXPECT_EQ(rig.n("refreshAccount"), 1) << "the first activation acts at once";
    // Activations at 1000 and 2000 fall within the five seconds that began at 0. They are held and
    // give one refresh at 5000, which the 3000 ms step below reaches.
    rig.clock.advance(1000);
    rig.reactions->applicationActivated();
    rig.clock.advance(1000);
    rig.reactions->applicationActivated();
    EXPECT_EQ(rig.n("refreshAccount"), 1);
    rig.clock.advance(3000);   // the interval ends: one refresh for the activations within it
    EXPECT_EQ(rig.n("refreshAccount"), 2);
    rig.clock.advance(10'000);
    EXPECT_EQ(rig.n("refreshAccount"), 2);
    rig.reactions->applicationActivated();
    EXPECT_EQ(rig.n("refreshAccount"), 3);
}

TEST(SettingsReactions, ServiceChangesRedrawTheHubAndRepublish)
{
    Rig rig;
    rig.settle();
    QSignalSpy hubChanged(&rig.hub, &SubtitleHub::changed);
    rig.reactions->tunnelChanged();
    rig.reactions->cloudChanged();
    rig.reactions->speechLanguagesChanged();
    // The calls only queue the redraw; it comes from the event loop, once per call and not merged.
    EXPECT_EQ(hubChanged.count(), 0);
    rig.events();
    EXPECT_EQ(hubChanged.count(), 3);
    // The manual clock has stood still since the calls, so the 60 ms are counted from here; the
    // three changes share one snapshot.
    rig.clock.advance(59);
    EXPECT_EQ(rig.n("snapshot"), 0);
    rig.clock.advance(1);
    EXPECT_EQ(rig.n("snapshot"), 1);
}

// The audience's counts are not in the snapshot: viewers coming and going
// faster than the wait neither republish it nor hold back the snapshot of a
// change it carries.
TEST(SettingsReactions, AudienceCountsNeitherRepublishNorHoldBackTheSnapshot)
{
    Rig rig;
    rig.settle();
    const TargetLang fr(QStringLiteral("fr"));
    // The values alternate from step to step, and a step lasts 20 ms, well under the 60 ms wait.
    // If these changes restarted the wait, the snapshot would not come until the churn stopped.
    const auto churn = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            rig.hub.setWebClients(1 + i % 2);
            rig.hub.setViewerLangs({{TargetLang::en, 1 + i % 2}});
            rig.hub.setRequests({{fr, 1 + i % 2}});
            rig.hub.setActiveLangs(i % 2 ? QSet<TargetLang>{TargetLang::en} : QSet<TargetLang>{});
            rig.clock.advance(20);
        }
    };
    churn(20);
    EXPECT_EQ(rig.n("snapshot"), 0);
    rig.hub.setAnnouncement(QStringLiteral("Back at ten"));
    churn(3);
    EXPECT_EQ(rig.n("snapshot"), 1);   // 60 ms after the announcement, with the counts still changing
    churn(20);
    EXPECT_EQ(rig.n("snapshot"), 1);
}

TEST(SettingsReactions, CloudRoomsExpireEveryMinute)
{
    Rig rig;
    // Not settled first, because the minute runs from construction and settle() would use up 1000
    // ms of it. The long advance further down covers two more periods, at 120 and 180 seconds, and
    // both must run.
    rig.clock.advance(59'999);
    EXPECT_EQ(rig.n("rooms"), 0);
    rig.clock.advance(1);
    EXPECT_EQ(rig.n("rooms"), 1);
    rig.clock.advance(120'000);
    EXPECT_EQ(rig.n("rooms"), 3);
}

TEST(SettingsReactions, DebounceOnTheRealClock)
{
    Rig rig(&Clock::system());
    // settle() would move only the manual clock, so the test waits for the second extraSources
    // call, the latest of the start-up reactions at 600 ms. The 5000 ms is only an upper limit.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.n("extraSources") == 2; }, 5000));
    for (int i = 0; i < 5; ++i)
        rig.settings.setKeepAwake(true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.n("snapshot") == 1; }, 5000));
    // Gives a second snapshot 300 ms to appear, five times the wait, and expects none.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return rig.n("snapshot") > 1; }, 300) == false);
}

} // namespace
