/*
 * Checks the application-wide operations of AppLifecycle: launch, shutdown, keeping awake,
 * announcements, the interface language and the official account. AppLifecycle does its outside
 * work through callbacks, so each test hands it closures that record or count their calls, runs
 * one operation, and then compares the record, the settings and the hub with what is expected. The
 * settings live in a temporary folder and time is a manual clock, which lets the two-minute retry
 * limit be tested without waiting. Tests that loop over a table build a new Rig for each row, so
 * no row sees what an earlier one stored.
 */
#include "control/AppLifecycle.h"

#include "brand/Brand.h"
#include "control/KeepAwakePort.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "support/LoggedLines.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Logs every call that arrives, so a second hold or a needless release shows up as an extra line.
struct FakeKeepAwake : KeepAwakePort {
    QStringList log;
    void hold(const QString& reason) override { log << "hold:" + reason; }
    void release() override { log << QStringLiteral("release"); }
};

// life is built from the settings, hub, awake and clock above it, so it has to stay below them.
struct Rig {
    QTemporaryDir dir;
    DefaultsStore store{dir.filePath(QStringLiteral("defaults.json"))};
    MemorySecretStore secrets;
    AppSettings settings{&store, &secrets};
    ManualClock clock;
    SubtitleHub hub{clock};
    FakeKeepAwake awake;
    AppLifecycle life{settings, hub, awake, clock};
    QStringList steps;

    // Returns a closure that appends the name to steps. It keeps a copy of the name but points
    // back at this Rig, which therefore has to outlive life's use of it.
    std::function<void()> step(const QString& name)
    {
        return [this, name] { steps << name; };
    }
};

TEST(AppLifecycle, LaunchCallsTheGivenStepsInTheirOrder)
{
    Rig rig;
    // The steps are matched by position, not by name: a field moved within the struct makes a
    // wrong name appear in the recorded order.
    rig.life.setLaunchSteps({rig.step("host"), rig.step("status"), rig.step("server"), rig.step("displays"),
                             rig.step("cloud"), rig.step("account"), rig.step("timer"), rig.step("model")});
    rig.life.launch();
    EXPECT_EQ(rig.steps, (QStringList{"host", "status", "server", "displays", "cloud", "account", "timer", "model"}));
}

TEST(AppLifecycle, ShutdownCallsTheGivenStepsInTheirOrderAndEndsOnlyAnActiveTranscript)
{
    for (const bool transcript : {false, true}) {
        Rig rig;
        // Stays 0 unless the drain step runs, which is how the run without a transcript shows that
        // nothing was drained.
        int drainLimit = 0;
        // The seventh entry is a question, not a step: it tells shutdown whether a transcript is
        // active and leaves no trace in steps. The two entries after it run only when it answers
        // true.
        rig.life.setShutdownSteps({rig.step("tunnel"), rig.step("quitting"), rig.step("capture"),
                                   rig.step("tracks"), rig.step("engine"), rig.step("server"),
                                   [transcript] { return transcript; }, rig.step("end"), [&](int ms) {
                                       drainLimit = ms;
                                       rig.steps << "drain";
                                       return true;
                                   }});
        // Gives shutdown something to release. Without it the log could stay empty, and last()
        // must not be called on an empty list.
        rig.life.setKeepAwake(true);
        rig.life.shutdown();
        QStringList expected{"tunnel", "quitting", "capture", "tracks", "engine", "server"};
        if (transcript)
            expected << "end" << "drain";
        EXPECT_EQ(rig.steps, expected);
        // The drain step has to receive the class's own limit, not merely be called.
        EXPECT_EQ(drainLimit, transcript ? AppLifecycle::transcriptDrainLimitMs : 0);
        EXPECT_EQ(rig.awake.log.last(), QStringLiteral("release"));
        EXPECT_FALSE(rig.life.keepingAwake());
    }
}

TEST(AppLifecycle, KeepAwakeIsHeldOnceWithTheBrandReason)
{
    Rig rig;
    // Of the five calls only the second and the fourth change the state, so the log holds one hold
    // and one release. Releasing before anything was held is ignored as well.
    rig.life.setKeepAwake(false);
    rig.life.setKeepAwake(true);
    rig.life.setKeepAwake(true);
    rig.life.setKeepAwake(false);
    rig.life.setKeepAwake(false);
    ASSERT_EQ(rig.awake.log.size(), 2);
    EXPECT_EQ(rig.awake.log[0], "hold:" + Brand::current().appName + QStringLiteral(" 正在显示字幕"));
    EXPECT_EQ(rig.awake.log[1], QStringLiteral("release"));
}

TEST(AppLifecycle, AnnouncementIsTrimmedAndBlankClearsIt)
{
    // Only the ends are trimmed: the space inside the first text stays. A text of nothing but
    // white space and a null string both end as no announcement.
    const struct {
        QString in;
        std::optional<QString> out;
    } cases[] = {
        {QStringLiteral("  \n 休息 十分钟 \n"), QStringLiteral("休息 十分钟")},
        {QStringLiteral(" \n\t "), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& c : cases) {
        Rig rig;
        // An earlier announcement is set so that clearing it can be told apart from never having
        // had one.
        rig.hub.setAnnouncement(QStringLiteral("old"));
        rig.life.showAnnouncement(c.in);
        EXPECT_EQ(rig.hub.announcement(), c.out) << c.in.toStdString();
    }
}

TEST(AppLifecycle, InterfaceLanguageIsStoredAndOffersARelaunchOnlyWhenItChanges)
{
    // answer is what the operator replies if asked. In the first row it is true, yet no question
    // comes because the language is unchanged; in the second the question comes and the refusal
    // prevents the relaunch. An empty string is a choice of its own, so going from en to empty
    // counts as a change.
    const struct {
        QString stored;
        QString chosen;
        bool answer;
        bool asked;
        bool relaunched;
    } cases[] = {
        {QStringLiteral("en"), QStringLiteral("en"), true, false, false},
        {QString(), QStringLiteral("en"), false, true, false},
        {QStringLiteral("en"), QString(), true, true, true},
        {QStringLiteral("ja"), QStringLiteral("ko"), true, true, true},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.settings.setUiLanguage(c.stored);
        QString message;
        bool asked = false;
        bool relaunched = false;
        rig.life.setLanguageSteps({[&](const QString& m, const QString&) {
                                       asked = true;
                                       message = m;
                                       return c.answer;
                                   },
                                   [&] { relaunched = true; }});
        rig.life.setInterfaceLanguage(c.chosen);
        // The choice is stored in every row, also when the relaunch is declined.
        EXPECT_EQ(rig.settings.uiLanguage(), c.chosen);
        EXPECT_EQ(asked, c.asked) << c.stored.toStdString() << "->" << c.chosen.toStdString();
        EXPECT_EQ(relaunched, c.relaunched);
        if (c.asked) {
            // The question names the language that was chosen, not the one being left.
            EXPECT_TRUE(message.endsWith(AppSettings::interfaceLanguageName(c.chosen))) << message.toStdString();
        }
    }
}

TEST(AppLifecycle, SigningOutInOfficialModeClearsTheRoomsBeforeTheTunnelRestarts)
{
    // The last row shows that outside the official mode a missing sign-in neither clears anything
    // nor restarts the tunnel.
    const struct {
        PublicMode mode;
        bool signedIn;
        bool cleared;
        bool restarted;
    } cases[] = {
        {PublicMode::official, false, true, true},
        {PublicMode::official, true, false, true},
        {PublicMode::quick, false, false, false},
    };
    for (const auto& c : cases) {
        Rig rig;
        rig.settings.setPublicMode(c.mode);
        rig.settings.setOfficialToken(QStringLiteral("tok"));
        rig.settings.setActiveCloudRoomID(QStringLiteral("room-1"));
        bool restarted = false;
        bool clearedFirst = false;
        // The second step answers true in every row, even the quick one, so this check goes by the
        // public mode in the settings and not by that callback.
        rig.life.setAccountSteps({[&] { return c.signedIn; }, [] { return true; }, [&] {
                                      restarted = true;
                                      // Looks at the token from inside the restart. A restart that
                                      // came before the clearing would still find tok here.
                                      clearedFirst = rig.settings.officialToken().isEmpty();
                                  }});
        rig.life.officialAccountCheck();
        EXPECT_EQ(restarted, c.restarted);
        EXPECT_EQ(rig.settings.officialToken().isEmpty(), c.cleared);
        EXPECT_EQ(!rig.settings.activeCloudRoomID().has_value(), c.cleared);
        // Without a restart clearedFirst was never set and says nothing about the order.
        if (c.restarted) {
            EXPECT_EQ(clearedFirst, c.cleared);
        }
    }
}

// Nobody signed in: the line that says the token and the rooms are cleared
// comes only when one of them was there (not at every launch of a fresh
// install); a signed-in operator's check says the rooms are kept.
TEST(AppLifecycle, TheOfficialCheckSaysItClearedOnlyWhenSomethingWasStored)
{
    // Both texts are compared as beginnings, so the logged line may go on after them.
    const QString cleared = QStringLiteral("official mode: nobody is signed in");
    const QString kept = QStringLiteral("official mode: signed in, the cloud rooms are kept");
    CloudRoom room;
    room.id = QStringLiteral("room-1");
    room.name = QStringLiteral("Hall");
    // An empty said means that no line may be logged. The rooms and the active room are set
    // separately, because an active id can be stored while the room list is empty.
    const struct {
        const char* name;
        bool signedIn;
        const char* token;
        bool rooms;
        bool activeRoom;
        QString said;
    } cases[] = {
        {"nothing stored", false, "", false, false, QString()},
        {"a token", false, "tok", false, false, cleared},
        {"cloud rooms", false, "", true, false, cleared},
        {"an active room alone", false, "", false, true, cleared},
        {"everything", false, "tok", true, true, cleared},
        {"signed in", true, "tok", true, true, kept},
        {"signed in, nothing stored", true, "", false, false, kept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.settings.setPublicMode(PublicMode::official);
        rig.settings.setOfficialToken(QString::fromLatin1(c.token));
        if (c.rooms)
            rig.settings.setCloudRooms({room});
        if (c.activeRoom)
            rig.settings.setActiveCloudRoomID(room.id);
        int restarts = 0;
        rig.life.setAccountSteps({[&] { return c.signedIn; }, [] { return true; }, [&] { ++restarts; }});
        QStringList said;
        {
            // The inner block limits the capture to this one call; said is declared outside so
            // that it is still there for the checks.
            LoggedLines lines;
            rig.life.officialAccountCheck();
            said = lines.all().filter(QStringLiteral("official mode"));
        }
        // One line at most, even when the token, the rooms and the active room are all cleared
        // together.
        EXPECT_EQ(said.size(), c.said.isEmpty() ? 0 : 1) << said.join(u'\n').toStdString();
        // The failed count above does not stop the test, so first() is guarded against an empty
        // list.
        if (!c.said.isEmpty() && !said.isEmpty()) {
            EXPECT_TRUE(said.first().startsWith(c.said)) << said.first().toStdString();
        }
        // The tunnel is restarted in every row, also when there was nothing to clear.
        EXPECT_EQ(restarts, 1);
        if (!c.signedIn) {
            EXPECT_TRUE(rig.settings.officialToken().isEmpty());
            EXPECT_TRUE(rig.settings.cloudRooms().isEmpty());
            EXPECT_FALSE(rig.settings.activeCloudRoomID().has_value());
        }
    }
}

TEST(AppLifecycle, InvalidOfficialTokenRetriesAtMostEveryTwoMinutes)
{
    Rig rig;
    int restarts = 0;
    bool official = true;
    // official is captured by reference, so the assignment further down changes what the second
    // step answers.
    rig.life.setAccountSteps({[] { return true; }, [&] { return official; }, [&] { ++restarts; }});
    rig.settings.setOfficialToken(QStringLiteral("tok"));
    rig.life.officialTokenInvalid();
    EXPECT_EQ(restarts, 1);
    // The refused token is gone, so the restarted tunnel cannot be handed it again.
    EXPECT_TRUE(rig.settings.officialToken().isEmpty());
    rig.clock.advance(30'000);
    // Only 30 s after the first refusal, so this one causes no restart.
    rig.life.officialTokenInvalid();
    EXPECT_EQ(restarts, 1);
    rig.clock.advance(120'000);   // 150 s after the first
    rig.life.officialTokenInvalid();
    EXPECT_EQ(restarts, 2);

    official = false;
    // Another 300 s puts the two-minute limit out of play, so the mode alone can be what prevents
    // this restart.
    rig.clock.advance(300'000);
    rig.life.officialTokenInvalid();
    EXPECT_EQ(restarts, 2) << "nothing outside the official mode";
}

} // namespace
