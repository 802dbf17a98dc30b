/*
 * Drives a SubtitleHub through sentences, partial text, clears, freezes and blackouts, and checks
 * what the screens would show. A sentence first counts towards the live line, read with
 * screenPartial(), and moves to the lines of screenEntries() once it is settled. The timed tests,
 * except the last, run on a manual clock, so settling, countdowns and fades fall due at an exact
 * millisecond when advance() reaches it. The last one uses the system clock and needs the event
 * loop to run. No state passes from one test to another.
 */
#include "flow/SubtitleHub.h"

#include "base/Localized.h"
#include "support/FlowTestSupport.h"
#include "support/TestSupport.h"

#include <QThread>

#include <gtest/gtest.h>

using namespace FlowTest;

namespace {

// A hub on a manual clock. The clock is declared first because the hub is built with it, and so it
// also outlives the hub.
struct ScreenRig {
    ManualClock clock;
    SubtitleHub hub{clock, anchor()};

    // A sentence with its English translation in at once (settled).
    SubtitleEntry settled(const QString& text)
    {
        // The empty set as last argument leaves nothing to wait for, although en is a target;
        // nullopt, as in waiting(), leaves en pending.
        return hub.addFinal("zh", text, 1, langs({"zh-Hans", "en"}), langSet({}));
    }
    // A sentence still waiting for English (unsettled for 1.5 s).
    SubtitleEntry waiting(const QString& text) { return hub.addFinal("zh", text, 1, langs({"en"}), std::nullopt); }

    // Gives the lines after clear, freeze and blackout have been applied, whereas entries() also
    // holds the hidden ones.
    QStringList shown() const
    {
        QStringList out;
        for (const SubtitleEntry& e : hub.screenEntries())
            out << e.original;
        return out;
    }
};

QStringList originals(const QList<SubtitleEntry>& list)
{
    QStringList out;
    for (const SubtitleEntry& e : list)
        out << e.original;
    return out;
}

} // namespace

TEST(SubtitleHubScreen, InitialState)
{
    ScreenRig rig;
    EXPECT_EQ(rig.hub.status(), Localized::text("已暂停"));
    EXPECT_FALSE(rig.hub.running());
    EXPECT_FALSE(rig.hub.blackout());
    EXPECT_FALSE(rig.hub.frozen());
    EXPECT_EQ(rig.hub.clearAfter(), 15);
    // The limit starts far in the past, so nothing is hidden before the first clear.
    EXPECT_LT(rig.hub.visibleSince(), QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(rig.hub.screenPartial(), std::nullopt);
    EXPECT_TRUE(rig.hub.screenEntries().isEmpty());
}

TEST(SubtitleHubScreen, PartialLineJoinsWaitingSentencesAndTheLiveText)
{
    ScreenRig rig;
    // Already settled, so it must show up among the lines and not in the live line.
    rig.settled("已定");
    rig.waiting("A");
    rig.waiting("B");
    rig.hub.setPartial(QStringLiteral("C"));
    EXPECT_EQ(rig.hub.screenPartial(), QStringLiteral("A B C"));
    EXPECT_EQ(rig.shown(), QStringList{"已定"});
    rig.hub.setPartial(std::nullopt);
    EXPECT_EQ(rig.hub.screenPartial(), QStringLiteral("A B"));
    rig.hub.setPartial(QString());
    EXPECT_EQ(rig.hub.screenPartial(), QStringLiteral("A B")) << "an empty partial adds nothing";

    // Once settled, they move from the live line into the lines.
    rig.clock.advance(1500);
    EXPECT_EQ(rig.hub.screenPartial(), std::nullopt);
    EXPECT_EQ(rig.shown(), (QStringList{"已定", "A", "B"}));
}

TEST(SubtitleHubScreen, ClearHidesEverythingSaidBefore)
{
    ScreenRig rig;
    rig.settled("旧");
    rig.waiting("等待中");
    rig.hub.setPartial(QStringLiteral("说到"));
    // Without this step the sentences would carry the same time as the clear, and a sentence at
    // that very moment counts as said after it.
    rig.clock.advance(100);
    rig.hub.clearScreens();
    EXPECT_EQ(rig.hub.visibleSince(), anchor().addMSecs(100));
    EXPECT_EQ(rig.hub.partial(), std::nullopt);
    EXPECT_EQ(rig.hub.screenPartial(), std::nullopt) << "a waiting sentence from before the clear stays hidden";
    EXPECT_TRUE(rig.shown().isEmpty());
    EXPECT_EQ(rig.hub.entries().size(), 2) << "the entries themselves stay";
    // The waiting sentence settles at 1500 ms, but it was added at 0, before the clear at 100. The
    // time of arrival decides, not the time of settling.
    rig.clock.advance(1500);
    EXPECT_TRUE(rig.shown().isEmpty()) << "settling later does not bring it back";
    rig.settled("新");
    EXPECT_EQ(rig.shown(), QStringList{"新"});
}

TEST(SubtitleHubScreen, BlackoutHidesAndRestores)
{
    ScreenRig rig;
    rig.settled("一");
    rig.waiting("二");
    rig.hub.setPartial(QStringLiteral("三"));
    rig.hub.setBlackout(true);
    EXPECT_TRUE(rig.hub.screenEntries().isEmpty());
    EXPECT_EQ(rig.hub.screenPartial(), std::nullopt);
    EXPECT_EQ(rig.hub.partial(), QStringLiteral("三"));
    rig.settled("四");   // entries keep arriving underneath
    EXPECT_EQ(rig.hub.entries().size(), 3);
    rig.hub.setBlackout(false);
    // The second sentence is still missing here because no time has passed for it to settle.
    EXPECT_EQ(rig.shown(), (QStringList{"一", "四"}));
    // Only the waiting sentence is left: the arrival of the fourth sentence dropped the partial
    // text, blackout or not.
    EXPECT_EQ(rig.hub.screenPartial(), QStringLiteral("二"));
}

TEST(SubtitleHubScreen, FreezeKeepsTheMomentAndStopsTheAutoClear)
{
    ScreenRig rig;
    rig.hub.setClearAfter(5);
    rig.settled("之前");
    rig.clock.advance(1000);
    const SubtitleEntry late = rig.waiting("冻结前一秒");   // added 1 s before the freeze, settles after it
    rig.clock.advance(1000);
    rig.hub.toggleFreeze();
    EXPECT_EQ(rig.hub.frozenAt(), anchor().addMSecs(2000));
    // The clock now stands at 5000 ms. The waiting sentence settled at 2500, during the freeze,
    // and shows all the same because it arrived at 1000, before the freeze at 2000.
    rig.clock.advance(3000);
    rig.settled("冻结后");
    rig.hub.setPartial(QStringLiteral("说话中"));
    EXPECT_EQ(rig.hub.screenPartial(), std::nullopt);
    EXPECT_EQ(rig.shown(), (QStringList{"之前", "冻结前一秒"}));
    EXPECT_TRUE(rig.hub.entry(late.id)->settled);

    // The countdown restarted by the last sentence fires without effect.
    rig.clock.advance(5000);
    EXPECT_FALSE(rig.hub.clearTimerRunning());
    EXPECT_EQ(rig.shown(), (QStringList{"之前", "冻结前一秒"}));
    EXPECT_EQ(rig.hub.partial(), QStringLiteral("说话中"));

    // The thaw brings in what arrived meanwhile, both the settled line and the live text.
    rig.hub.toggleFreeze();
    EXPECT_FALSE(rig.hub.frozen());
    EXPECT_EQ(rig.shown(), (QStringList{"之前", "冻结前一秒", "冻结后"}));
    EXPECT_EQ(rig.hub.screenPartial(), QStringLiteral("说话中"));
}

TEST(SubtitleHubScreen, AutoClearAfterQuiet)
{
    ScreenRig rig;
    rig.hub.setClearAfter(4);
    rig.settled("一");
    rig.clock.advance(3000);
    rig.hub.setPartial(QStringLiteral("二"));
    rig.hub.bumpClearTimer();   // the partial step restarts the countdown
    // The countdown was restarted at 3000 ms and ends at 7000, so at 6999 the line still shows.
    // Without the restart it would have gone at 4000.
    rig.clock.advance(3999);
    EXPECT_EQ(rig.shown(), QStringList{"一"});
    rig.clock.advance(1);
    EXPECT_TRUE(rig.shown().isEmpty());
    EXPECT_EQ(rig.hub.partial(), std::nullopt);
    // The limit is the moment the countdown ended, not the moment of the last speech.
    EXPECT_EQ(rig.hub.visibleSince(), anchor().addMSecs(7000));

    // A new value takes effect at the next restart; zero or less never clears.
    for (double off : {0.0, -1.0, std::nan("")}) {
        // A fresh rig for each value. NaN compares false with everything, so a check for zero or
        // less would not catch it by itself.
        ScreenRig quiet;
        quiet.hub.setClearAfter(off);
        quiet.settled("一");
        EXPECT_FALSE(quiet.hub.clearTimerRunning());
        // One hour, far beyond any countdown that could have been started by mistake.
        quiet.clock.advance(3'600'000);
        EXPECT_EQ(quiet.shown(), QStringList{"一"});
    }
}

TEST(SubtitleHubScreen, FadeOfThePartialLine)
{
    ScreenRig rig;
    const quint64 token = rig.hub.fadeToken();
    rig.hub.fadePartial(0.7);   // nothing to fade: no change, no token
    EXPECT_EQ(rig.hub.fadeToken(), token);

    rig.hub.setPartial(QStringLiteral("一"));
    rig.hub.fadePartial(0.7);
    // The duration is given in seconds, so 0.7 falls due after exactly 700 ms.
    rig.clock.advance(700);
    EXPECT_EQ(rig.hub.partial(), std::nullopt);

    // A new partial 0.3 s into the fade cancels it.
    rig.hub.setPartial(QStringLiteral("二"));
    rig.hub.fadePartial(0.7);
    rig.clock.advance(300);
    rig.hub.cancelFade();
    rig.hub.setPartial(QStringLiteral("三"));
    // The cancelled fade would have ended 700 ms after its start, which this step passes, so a
    // fade still alive would have removed the new text.
    rig.clock.advance(1000);
    EXPECT_EQ(rig.hub.partial(), QStringLiteral("三"));

    // So does a new sentence, and a later fade replaces an earlier one.
    rig.hub.fadePartial(0.7);
    rig.hub.fadePartial(1.5);
    // The first fade would end now and the second 800 ms later. The text is still there, so the
    // second call replaced the first and did not run beside it.
    rig.clock.advance(700);
    EXPECT_EQ(rig.hub.partial(), QStringLiteral("三"));
    rig.clock.advance(800);
    EXPECT_EQ(rig.hub.partial(), std::nullopt);

    rig.hub.setPartial(QStringLiteral("四"));
    rig.hub.fadePartial(0.7);
    rig.settled("句子");
    rig.hub.setPartial(QStringLiteral("五"));
    // Passes the 700 ms of the fade started before the sentence, which must not touch the text
    // that came after it.
    rig.clock.advance(1000);
    EXPECT_EQ(rig.hub.partial(), QStringLiteral("五"));
}

TEST(SubtitleHubScreen, VisibleEntriesPerDisplay)
{
    ScreenRig rig;
    const QList<TargetLang> all = langs({"zh-Hans", "en", "ja"});
    const SubtitleEntry onlyJa = rig.hub.addFinal("zh", "日语", 1, all, std::nullopt);
    rig.hub.setTranslation(onlyJa.id, TargetLang::ja, QStringLiteral("日本語"));
    // Passing nullopt ends the wait without a text, so this sentence settles with Japanese only
    // and has nothing to show on an English screen.
    rig.hub.setTranslation(onlyJa.id, TargetLang::en, std::nullopt);
    for (int i = 1; i <= 5; ++i) {
        const SubtitleEntry e = rig.hub.addFinal("zh", QString::number(i), 1, all, std::nullopt);
        rig.hub.setTranslation(e.id, TargetLang::en, QStringLiteral("E%1").arg(i));
        rig.hub.setTranslation(e.id, TargetLang::ja, std::nullopt);
    }
    const QList<TargetLang> english = langs({"en"});
    // With false, sentences without a text in the languages of the display are left out; with true
    // they are kept, which brings in the one that has only Japanese.
    EXPECT_EQ(originals(rig.hub.visibleEntries(english, false, 10)), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(originals(rig.hub.visibleEntries(english, true, 10)), (QStringList{"日语", "1", "2", "3", "4", "5"}));
    // The limit keeps the newest sentences but still lists them oldest first.
    EXPECT_EQ(originals(rig.hub.visibleEntries(english, false, 2)), (QStringList{"4", "5"}));
    EXPECT_TRUE(rig.hub.visibleEntries(english, true, 0).isEmpty());
    // No sentence has a French text, so a screen with French alone stays empty.
    EXPECT_TRUE(rig.hub.visibleEntries(langs({"fr"}), false, 10).isEmpty());
}

TEST(SubtitleHubScreen, HintsAndTabs)
{
    ScreenRig rig;
    QList<std::optional<SettingsTab>> seen;
    // Records the tab at each signal, so the passing empty state between two hints can be seen as
    // well.
    QObject::connect(&rig.hub, &SubtitleHub::hintTabChanged, [&] { seen << rig.hub.hintTab(); });
    rig.hub.showHint(QStringLiteral("提示"), SettingsTab::translation);
    rig.hub.showHint(QStringLiteral("提示"), SettingsTab::translation);
    // The tab is reset before it is set, which gives two signals per call. The second, identical
    // hint is therefore noticed as a change too.
    EXPECT_EQ(seen, (QList<std::optional<SettingsTab>>{std::nullopt, SettingsTab::translation, std::nullopt,
                                                         SettingsTab::translation}));
    rig.hub.setHint(QStringLiteral("另一个"));
    EXPECT_EQ(rig.hub.hint(), QStringLiteral("另一个"));
    // A hint set without a tab must not keep the tab of the hint before it.
    EXPECT_EQ(rig.hub.hintTab(), std::nullopt);

    rig.hub.setOpenTab(SettingsTab::glossary);
    EXPECT_EQ(rig.hub.openTab(), SettingsTab::glossary);
    EXPECT_EQ(rig.hub.hintTab(), std::nullopt);
}

TEST(SubtitleEntry, Sample)
{
    const QDateTime at = anchor();
    const QList<SubtitleEntry> sample = SubtitleEntry::sample(langs({"en", "fr"}), at);
    ASSERT_EQ(sample.size(), 1);
    const SubtitleEntry& e = sample.first();
    EXPECT_EQ(e.lang, u"ja");
    EXPECT_EQ(e.original, QStringLiteral("本日の発表会へようこそ。まもなく始まります。"));
    EXPECT_EQ(e.duration, 3);
    EXPECT_EQ(e.time, at);
    // There is no French sample text, so that language is left out and does not count as pending
    // either.
    EXPECT_EQ(e.translations,
              (QMap<QString, QString>{{"en", "Welcome to today's launch event. We'll begin shortly."}}));
    EXPECT_TRUE(e.pending.isEmpty());
    EXPECT_FALSE(e.settled);
    EXPECT_EQ(e.speaker, std::nullopt);

    const SubtitleEntry all = SubtitleEntry::sample(langs({"zh-Hant", "ko", "zh-Hans", "ja"})).first();
    // QMap sorts its keys, so the order asked for does not matter. Japanese is included when asked
    // for, although the sentence itself is Japanese.
    EXPECT_EQ(all.translations.keys(), (QStringList{"ja", "ko", "zh-Hans", "zh-Hant"}));
    EXPECT_EQ(all.translations.value("zh-Hant"), QStringLiteral("歡迎來到今天的發佈會，我們馬上開始。"));
}

// The system time stepping back (a time sync after boot) or forward changes
// the times written on entries, never what the screens show: clear, freeze and
// the auto clear go by the continuous clock.
TEST(SubtitleHubScreen, AStepOfTheSystemTimeChangesNothingOnTheScreens)
{
    // Both directions are needed. With -1 h the new sentence gets a system time before the clear;
    // with +1 h the step back below gives the sentence after the freeze a time before it. Going by
    // system time would hide the first and show the second too early.
    for (const qint64 step : {qint64(-3'600'000), qint64(3'600'000)}) {
        SCOPED_TRACE(step);
        ScreenRig rig;
        rig.hub.setClearAfter(10);
        rig.settled("旧");
        rig.clock.advance(100);
        rig.hub.clearScreens();
        rig.clock.advance(100);
        rig.clock.stepWall(step);
        const SubtitleEntry after = rig.settled("新");
        EXPECT_EQ(after.time, anchor().addMSecs(200 + step)) << "entry times follow the system time";
        EXPECT_EQ(rig.shown(), QStringList{"新"});
        rig.waiting("等待");
        rig.hub.setPartial(QStringLiteral("说到"));
        EXPECT_EQ(rig.hub.screenPartial(), QStringLiteral("等待 说到"));

        // Frozen: what came before stays, what comes after waits for the thaw.
        rig.clock.advance(1500);
        rig.hub.toggleFreeze();
        rig.clock.advance(100);
        rig.clock.stepWall(-step);
        rig.settled("冻结后");
        EXPECT_EQ(rig.shown(), (QStringList{"新", "等待"}));
        rig.hub.toggleFreeze();
        EXPECT_EQ(rig.shown(), (QStringList{"新", "等待", "冻结后"}));

        // The auto clear still hides everything said before it, and only that.
        rig.clock.advance(10'000);
        EXPECT_TRUE(rig.shown().isEmpty());
        rig.settled("之后");
        EXPECT_EQ(rig.shown(), QStringList{"之后"});
    }
}

// On the real clock: a sentence that arrives in the same round of the event
// loop as the end of the countdown (its clear is due but not dispatched yet)
// stays on the screens, and the countdown restarted for it still runs and
// clears the screens in the end.
TEST(SubtitleHubScreen, ASentenceAtTheEndOfTheCountdownRestartsIt)
{
    SubtitleHub hub(Clock::system());
    hub.setClearAfter(0.1);
    const auto shown = [&hub] {
        QStringList out;
        for (const SubtitleEntry& e : hub.screenEntries())
            out << e.original;
        return out;
    };
    QObject owner;
    bool second = false;
    // Scheduled before the first sentence starts its countdown of the same 100 ms, so that the
    // second sentence is due just ahead of the clear.
    Clock::system().schedule(&owner, 100, [&] {
        hub.addFinal("zh", QStringLiteral("二"), 1, langs({"zh-Hans"}), std::nullopt);
        second = true;
    });
    hub.addFinal("zh", QStringLiteral("一"), 1, langs({"zh-Hans"}), std::nullopt);
    // Sleeping blocks this thread and its event loop, so neither timer can be dispatched before
    // both are overdue.
    QThread::msleep(200);   // both are due before the event loop runs again
    ASSERT_TRUE(TestSupport::waitUntil([&] { return second; }, 5000));
    bool later = false;
    // Gives the overdue clear another round of the event loop in which it could be dispatched.
    // Checking right after the second sentence would be too early to notice it.
    Clock::system().schedule(&owner, 20, [&] { later = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return later; }, 5000));
    EXPECT_TRUE(shown().contains(QStringLiteral("二"))) << "the new sentence must not be cleared at once";
    EXPECT_TRUE(hub.clearTimerRunning());

    // The new countdown takes 0.1 s; the 5000 ms are only the upper limit for the wait.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shown().isEmpty(); }, 5000))
        << "the restarted countdown clears the screens";
    EXPECT_FALSE(hub.clearTimerRunning());
}
