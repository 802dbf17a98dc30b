#include "flow/SubtitleHub.h"

#include "support/FlowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace FlowTest;

namespace {

const TargetLang zhHans = TargetLang::zhHans;
const TargetLang zhHant = TargetLang::zhHant;
const TargetLang en = TargetLang::en;
const TargetLang ja = TargetLang::ja;

// A hub on a manual clock that records what it hands on.
struct HubRig {
    ManualClock clock;
    SubtitleHub hub{clock, anchor()};
    QStringList handed;   // originals, in hand-off order

    HubRig()
    {
        hub.onEntryComplete = [this](const SubtitleEntry& e) { handed << e.original; };
    }

    SubtitleEntry add(const QString& text, const QStringList& targets, std::optional<QStringList> active = {},
                      const QString& lang = QStringLiteral("zh"))
    {
        std::optional<QSet<TargetLang>> set;
        if (active)
            set = langSet(*active);
        return hub.addFinal(lang, text, 2.0, langs(targets), set);
    }

    SubtitleEntry now(const SubtitleEntry& e) const { return *hub.entry(e.id); }
};

} // namespace

TEST(SubtitleHub, TargetAssignment)
{
    struct Case {
        const char* name;
        QString lang;
        QStringList targets;
        std::optional<QStringList> active;
        QMap<QString, QString> translations;
        QStringList pending;
    };
    const QString text = QStringLiteral("发展头发");
    const QString trad = QStringLiteral("發展頭髮");
    const Case cases[] = {
        {"identity and converted targets are filled although inactive", "zh", {"zh-Hans", "zh-Hant", "en"},
         QStringList{"en"}, {{"zh-Hans", text}, {"zh-Hant", trad}}, {"en"}},
        {"no active set means every configured target", "zh", {"zh-Hans", "en", "ja"}, std::nullopt,
         {{"zh-Hans", text}}, {"en", "ja"}},
        {"an empty active set leaves nothing pending", "zh", {"zh-Hans", "en", "ja"}, QStringList{},
         {{"zh-Hans", text}}, {}},
        {"Cantonese fills both Chinese targets", "yue", {"zh-Hant", "zh-Hans"}, std::nullopt,
         {{"zh-Hant", trad}, {"zh-Hans", text}}, {}},
        {"English speech waits for Chinese", "en", {"zh-Hans", "zh-Hant", "en"}, std::nullopt,
         {{"en", text}}, {"zh-Hans", "zh-Hant"}},
        {"an inactive target is never requested", "en", {"ja", "fr"}, QStringList{"ja"}, {}, {"ja"}},
        {"no targets", "ja", {}, std::nullopt, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HubRig rig;
        const SubtitleEntry e = rig.add(text, c.targets, c.active, c.lang);
        EXPECT_EQ(e.translations, c.translations);
        EXPECT_EQ(pendingOf(e), sorted(c.pending));
        EXPECT_EQ(e.settled, c.pending.isEmpty());
        // Nothing pending: handed on before addFinal returns.
        EXPECT_EQ(rig.handed.size(), c.pending.isEmpty() ? 1 : 0);
        EXPECT_EQ(rig.now(e), e);
    }
}

TEST(SubtitleHub, NewEntryCarriesItsFields)
{
    HubRig rig;
    rig.clock.advance(2500);
    rig.hub.setPartial(QStringLiteral("说到一半"));
    const SubtitleEntry e = rig.hub.addFinal(QStringLiteral("en"), QStringLiteral("Hello."), 3.25, langs({"ja"}),
                                             std::nullopt, QStringLiteral("Anna"));
    EXPECT_FALSE(e.id.isNull());
    EXPECT_EQ(e.time, anchor().addMSecs(2500));
    EXPECT_EQ(e.lang, u"en");
    EXPECT_EQ(e.duration, 3.25);
    EXPECT_EQ(e.speaker, QStringLiteral("Anna"));
    EXPECT_FALSE(e.awaitingCloud);
    EXPECT_FALSE(e.corrected);
    EXPECT_EQ(rig.hub.partial(), std::nullopt) << "the sentence replaces the live line";
    EXPECT_NE(rig.hub.addFinal("en", "x", 1, {}, {}).id, e.id);
}

// One scripted run: settling on time and on the last result, giving up after
// 10 s, a late result dropped, and the hand-off strictly in add order with a
// waiting entry holding back the later ones.
TEST(SubtitleHub, SettlingGiveUpAndOrderedHandOff)
{
    HubRig rig;
    const SubtitleEntry a = rig.add("甲", {"zh-Hans", "en", "ja"});          // t = 0, waits for en and ja
    rig.clock.advance(500);
    const SubtitleEntry b = rig.add("乙", {"zh-Hans", "en"});                // t = 0.5, waits for en
    const SubtitleEntry c = rig.add("丙", {"zh-Hans"});                      // complete at once
    EXPECT_FALSE(rig.now(a).settled);
    EXPECT_TRUE(rig.now(c).settled);
    EXPECT_TRUE(rig.handed.isEmpty()) << "c waits behind a and b";

    // b gets its only translation: settled at once, but not handed on before a.
    rig.hub.setTranslation(b.id, en, QStringLiteral("B"));
    EXPECT_TRUE(rig.now(b).settled);
    EXPECT_EQ(rig.now(b).translations.value("en"), u"B");
    EXPECT_TRUE(rig.handed.isEmpty());

    // a settles 1.5 s after it was added with what it has, still pending.
    rig.clock.advance(999);                                                    // t = 1.499
    EXPECT_FALSE(rig.now(a).settled);
    rig.clock.advance(1);                                                      // t = 1.5
    EXPECT_TRUE(rig.now(a).settled);
    EXPECT_EQ(pendingOf(rig.now(a)), (QStringList{"en", "ja"}));

    rig.hub.setTranslation(a.id, en, QStringLiteral("A"));
    EXPECT_TRUE(rig.handed.isEmpty()) << "a still waits for ja";

    // 10 s after a was added, its wait ends; a, b and c leave in order.
    rig.clock.advance(8499);
    EXPECT_TRUE(rig.handed.isEmpty());
    rig.clock.advance(1);
    EXPECT_EQ(rig.handed, (QStringList{"甲", "乙", "丙"}));
    EXPECT_TRUE(rig.now(a).pending.isEmpty());
    EXPECT_FALSE(rig.now(a).translations.contains("ja"));

    // A Japanese result 11 s after a was added is not stored.
    rig.clock.advance(1000);
    rig.hub.setTranslation(a.id, ja, QStringLiteral("エー"));
    EXPECT_FALSE(rig.now(a).translations.contains("ja"));
    // A target never requested is dropped too, even with text.
    rig.hub.setTranslation(c.id, en, QStringLiteral("C"));
    EXPECT_FALSE(rig.now(c).translations.contains("en"));
    EXPECT_EQ(rig.handed.size(), 3) << "each entry is handed on exactly once";
}

TEST(SubtitleHub, FailedTranslationEndsTheWait)
{
    for (const std::optional<QString>& failure : {std::optional<QString>(), std::optional<QString>(QString())}) {
        HubRig rig;
        const SubtitleEntry e = rig.add("甲", {"en"});
        rig.hub.setTranslation(e.id, en, failure);
        EXPECT_TRUE(rig.now(e).settled);
        EXPECT_TRUE(rig.now(e).translations.isEmpty());
        EXPECT_EQ(rig.handed, QStringList{"甲"});
    }
}

TEST(SubtitleHub, CloudWaitHoldsBackLaterEntries)
{
    HubRig rig;
    const SubtitleEntry a = rig.add("甲", {"zh-Hans", "en"});
    rig.hub.markAwaitingCloud(a.id);
    const SubtitleEntry b = rig.add("乙", {"zh-Hans"});
    rig.hub.setTranslation(a.id, en, QStringLiteral("A"));
    EXPECT_TRUE(rig.handed.isEmpty()) << "a awaits the cloud";

    // The 10-second give-up does not end a cloud wait.
    rig.clock.advance(10'000);
    EXPECT_TRUE(rig.handed.isEmpty());
    EXPECT_TRUE(rig.now(a).awaitingCloud);

    rig.hub.cloudDone(b.id);   // b was never marked: nothing happens
    EXPECT_TRUE(rig.handed.isEmpty());
    rig.hub.cloudDone(a.id);
    EXPECT_EQ(rig.handed, (QStringList{"甲", "乙"}));
    rig.hub.cloudDone(a.id);
    EXPECT_EQ(rig.handed.size(), 2);

    // A complete entry that is not handed on yet can be held back again.
    HubRig second;
    const SubtitleEntry x = second.add("甲", {"en"});
    second.hub.markAwaitingCloud(x.id);
    second.hub.setTranslation(x.id, en, QStringLiteral("X"));
    EXPECT_TRUE(second.handed.isEmpty());
    second.hub.cloudDone(x.id);
    EXPECT_EQ(second.handed, QStringList{"甲"});
}

TEST(SubtitleHub, ListGrowsPastSixtyOnlyWhileTheOldestIsUnwritten)
{
    HubRig rig;
    const SubtitleEntry first = rig.add("0", {"en"});   // waits up to 10 s
    for (int i = 1; i <= 60; ++i)
        rig.add(QString::number(i), {});
    EXPECT_EQ(rig.hub.entries().size(), 61);
    EXPECT_TRUE(rig.handed.isEmpty());

    rig.hub.setTranslation(first.id, en, QStringLiteral("zero"));
    EXPECT_EQ(rig.handed.size(), 61);
    EXPECT_EQ(rig.hub.entries().size(), 61) << "only the next addFinal trims";

    rig.add("61", {});
    ASSERT_EQ(rig.hub.entries().size(), 60);
    EXPECT_EQ(rig.hub.entries().first().original, u"2");
    EXPECT_EQ(rig.hub.entries().last().original, u"61");

    // With nothing waiting the list never exceeds 60.
    for (int i = 62; i < 130; ++i)
        rig.add(QString::number(i), {});
    EXPECT_EQ(rig.hub.entries().size(), 60);
    EXPECT_EQ(rig.handed.size(), 130);
}

TEST(SubtitleHub, Differs)
{
    struct Case {
        const char* a;
        const char* b;
        bool differs;
    };
    const Case cases[] = {
        {"hello world", "Hello world.", false},
        {"你好，世界！", "你好 世界", false},
        {"price $5 + tax", "price 5 tax", false},
        {"line\nbreak", "line break", false},
        {"ÉCOLE", "école", false},
        {"hello world", "hello word", true},
        {"version 2", "version 3", true},
        {"你好世界", "你好世间", true},
        {"abc", "abcd", true},
        {"", "…", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubtitleHub::differs(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.differs) << c.a << " / " << c.b;
}

TEST(SubtitleHub, ApplyCorrection)
{
    {
        SCOPED_TRACE("case and a full stop change nothing");
        HubRig rig;
        const SubtitleEntry e = rig.add("hello world", {}, {}, "en");
        EXPECT_FALSE(rig.hub.applyCorrection(e.id, QStringLiteral("Hello world."), std::nullopt, {}, 10));
        EXPECT_EQ(rig.now(e), e);
    }
    {
        SCOPED_TRACE("a reply older than its maximum age is ignored");
        HubRig rig;
        const SubtitleEntry e = rig.add("hello world", {"ja"}, {}, "en");
        rig.clock.advance(11'000);
        const SubtitleEntry before = rig.now(e);
        EXPECT_FALSE(rig.hub.applyCorrection(e.id, QStringLiteral("goodbye"), QStringLiteral("ja"),
                                             {{ja, QStringLiteral("さようなら")}}, 10));
        EXPECT_EQ(rig.now(e), before);
    }
    {
        SCOPED_TRACE("a new language empties the translations first");
        HubRig rig;
        const SubtitleEntry e = rig.add("こんにちは", {"zh-Hans", "en"}, {}, "zh");
        rig.hub.setTranslation(e.id, en, QStringLiteral("Hi"));
        EXPECT_TRUE(rig.hub.applyCorrection(e.id, std::nullopt, QStringLiteral("ja"),
                                            {{zhHans, QStringLiteral("你好")}}, 10));
        const SubtitleEntry after = rig.now(e);
        EXPECT_EQ(after.lang, u"ja");
        EXPECT_EQ(after.translations, (QMap<QString, QString>{{"zh-Hans", "你好"}}));
        EXPECT_TRUE(after.corrected);
    }
    {
        SCOPED_TRACE("a translation for a pending target ends its wait");
        HubRig rig;
        const SubtitleEntry e = rig.add("甲", {"zh-Hans", "en"});
        EXPECT_TRUE(rig.hub.applyCorrection(e.id, std::nullopt, std::nullopt, {{en, QStringLiteral("A")}}, 10));
        const SubtitleEntry after = rig.now(e);
        EXPECT_EQ(after.translations.value("en"), u"A");
        EXPECT_TRUE(after.pending.isEmpty());
        EXPECT_TRUE(after.corrected);
        EXPECT_TRUE(after.settled);
        EXPECT_EQ(rig.handed, QStringList{"甲"});
    }
    {
        SCOPED_TRACE("translations that match change nothing; an empty one is skipped");
        HubRig rig;
        const SubtitleEntry e = rig.add("hello", {"en", "ja"}, {}, "en");
        EXPECT_FALSE(rig.hub.applyCorrection(e.id, std::nullopt, std::nullopt, {{en, QStringLiteral("Hello!")}}, 10));
        EXPECT_FALSE(rig.hub.applyCorrection(e.id, std::nullopt, std::nullopt, {{ja, QString()}}, 10));
        EXPECT_EQ(pendingOf(rig.now(e)), QStringList{"ja"}) << "an empty text leaves the target pending";
        EXPECT_TRUE(rig.hub.applyCorrection(e.id, std::nullopt, std::nullopt,
                                            {{ja, QStringLiteral("こんにちは")}, {en, QStringLiteral("hello")}}, 10));
        EXPECT_TRUE(rig.now(e).translations.contains("ja"));
        EXPECT_TRUE(rig.now(e).settled);
        EXPECT_EQ(rig.handed, QStringList{"hello"});
    }
    {
        SCOPED_TRACE("a changed text is taken");
        HubRig rig;
        const SubtitleEntry e = rig.add("我们明天见", {});
        EXPECT_TRUE(rig.hub.applyCorrection(e.id, QStringLiteral("我们明天再见"), QString(), {}, 10));
        EXPECT_EQ(rig.now(e).original, u"我们明天再见");
        EXPECT_FALSE(rig.hub.applyCorrection(QUuid::createUuid(), QStringLiteral("x"), std::nullopt, {}, 10));
    }
}

TEST(SubtitleHub, ReplaceOriginal)
{
    HubRig rig;
    const SubtitleEntry e = rig.hub.addFinal("zh", "旧的句子", 1.5, langs({"zh-Hans", "zh-Hant", "en"}), std::nullopt,
                                             QStringLiteral("Anna"), 2.5);
    EXPECT_EQ(e.lateBy, 2.5);
    rig.hub.markAwaitingCloud(e.id);
    rig.clock.advance(3000);
    const auto r = rig.hub.replaceOriginal(e.id, QStringLiteral("新的句子"), langs({"zh-Hans", "zh-Hant", "en", "ja"}),
                                           langSet({"en"}));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->id, e.id);
    EXPECT_EQ(r->time, e.time);
    EXPECT_EQ(r->lang, e.lang);
    EXPECT_EQ(r->duration, e.duration);
    EXPECT_EQ(r->lateBy, e.lateBy);
    EXPECT_EQ(r->speaker, std::nullopt);
    EXPECT_FALSE(r->awaitingCloud);
    EXPECT_TRUE(r->settled);
    EXPECT_EQ(r->translations, (QMap<QString, QString>{{"zh-Hans", "新的句子"}, {"zh-Hant", "新的句子"}}));
    EXPECT_EQ(pendingOf(*r), QStringList{"en"});
    EXPECT_EQ(rig.now(e), *r);
    EXPECT_EQ(rig.hub.entries().size(), 1);
    EXPECT_TRUE(rig.handed.isEmpty()) << "nothing is handed on by the replacement itself";
    EXPECT_FALSE(rig.hub.replaceOriginal(QUuid::createUuid(), "x", {}, {}));
}

// A replaced entry whose new translation never comes gives up 10 s after the
// replacement, instead of holding back every later entry for good.
TEST(SubtitleHub, ReplacedEntryGivesUpItsNewTargets)
{
    HubRig rig;
    const SubtitleEntry a = rig.add("甲", {"en"});
    rig.hub.markAwaitingCloud(a.id);   // a, and b behind it, wait for the cloud
    const SubtitleEntry b = rig.add("乙", {"zh-Hans"});
    ASSERT_TRUE(rig.handed.isEmpty());

    // Edited 12 s later, past every wait of the original sentence.
    rig.clock.advance(12'000);
    rig.hub.replaceOriginal(b.id, QStringLiteral("乙二"), langs({"en"}), std::nullopt);
    rig.clock.advance(4000);
    // Edited again: the first edit's wait must not cut this one short.
    rig.hub.replaceOriginal(b.id, QStringLiteral("乙三"), langs({"en"}), std::nullopt);
    rig.add("丙", {});
    rig.hub.cloudDone(a.id);
    EXPECT_EQ(rig.handed, QStringList{"甲"});

    rig.clock.advance(6000);   // 10 s after the first edit
    EXPECT_EQ(pendingOf(rig.now(b)), QStringList{"en"});
    EXPECT_EQ(rig.handed, QStringList{"甲"});
    rig.clock.advance(3999);
    EXPECT_EQ(rig.handed, QStringList{"甲"});
    rig.clock.advance(1);      // 10 s after the second edit
    EXPECT_EQ(rig.handed, (QStringList{"甲", "乙三", "丙"}));
    EXPECT_TRUE(rig.now(b).pending.isEmpty());
}

TEST(SubtitleHub, AddPendingAndAddTranslation)
{
    HubRig rig;
    const SubtitleEntry e = rig.add("甲", {"zh-Hans"});
    ASSERT_EQ(rig.handed.size(), 1);
    EXPECT_FALSE(rig.hub.addPending(e.id, zhHans)) << "already translated";
    EXPECT_TRUE(rig.hub.addPending(e.id, en));
    EXPECT_FALSE(rig.hub.addPending(e.id, en)) << "already pending";
    EXPECT_FALSE(rig.hub.addPending(QUuid::createUuid(), en));
    EXPECT_TRUE(rig.now(e).settled) << "settled stays as it is";

    rig.hub.addTranslation(e.id, zhHant, QStringLiteral("甲"));
    rig.hub.addTranslation(e.id, zhHant, QStringLiteral("乙"));
    EXPECT_EQ(rig.now(e).translations.value("zh-Hant"), u"甲") << "an existing translation is kept";

    rig.clock.advance(9999);
    EXPECT_EQ(pendingOf(rig.now(e)), QStringList{"en"});
    rig.clock.advance(1);
    EXPECT_TRUE(rig.now(e).pending.isEmpty());
    EXPECT_EQ(rig.handed.size(), 1) << "an entry is handed on once";

    // While an added target of an entry not yet handed on waits, later
    // entries wait behind it.
    HubRig second;
    const SubtitleEntry w = second.add("甲", {"en"});
    second.hub.markAwaitingCloud(w.id);
    second.hub.setTranslation(w.id, en, QStringLiteral("A"));
    const SubtitleEntry x = second.add("乙", {});
    EXPECT_TRUE(second.hub.addPending(x.id, ja));
    second.add("丙", {});
    second.hub.cloudDone(w.id);
    EXPECT_EQ(second.handed, QStringList{"甲"});
    second.clock.advance(10'000);
    EXPECT_EQ(second.handed, (QStringList{"甲", "乙", "丙"}));
}

TEST(SubtitleHub, WaitsLeaveADestroyedHubAlone)
{
    ManualClock clock;
    auto hub = std::make_unique<SubtitleHub>(clock, anchor());
    hub->setClearAfter(5);
    hub->setPartial(QStringLiteral("x"));
    hub->fadePartial(0.7);
    hub->addFinal("zh", "甲", 1, langs({"en"}), std::nullopt);
    EXPECT_GT(clock.pendingTimers(), 0);
    hub.reset();
    clock.advance(20'000);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(SubtitleHub, ChangesAreSignalled)
{
    HubRig rig;
    int entries = 0;
    int all = 0;
    QObject::connect(&rig.hub, &SubtitleHub::entriesChanged, [&] { ++entries; });
    QObject::connect(&rig.hub, &SubtitleHub::changed, [&] { ++all; });
    const SubtitleEntry e = rig.add("甲", {"en"});
    EXPECT_GT(entries, 0);
    const int before = entries;
    rig.clock.advance(1500);   // settling is a change the screens must see
    EXPECT_GT(entries, before);
    rig.hub.setTranslation(QUuid::createUuid(), en, QStringLiteral("x"));
    const int quiet = all;
    rig.hub.cloudDone(e.id);   // not awaiting: no change
    EXPECT_EQ(all, quiet);

    // The recogniser repeats its live text while no new word comes: the
    // screens and the audience page have nothing new to show.
    int partials = 0;
    QObject::connect(&rig.hub, &SubtitleHub::partialChanged, [&] { ++partials; });
    rig.hub.setPartial(QStringLiteral("接下来"));
    const int live = all;
    rig.hub.setPartial(QStringLiteral("接下来"));
    EXPECT_EQ(all, live);
    EXPECT_EQ(partials, 1);
    rig.hub.setPartial(QStringLiteral("接下来我们"));
    rig.hub.setPartial(std::nullopt);
    rig.hub.setPartial(std::nullopt);
    EXPECT_EQ(partials, 3);
    EXPECT_EQ(all, live + 2);
}

// A sentence's end replaces the live line with its entry in one step: no
// listener sees a moment with neither (a screen would show its idle hint).
TEST(SubtitleHub, TheLiveLineGivesWayToItsEntryInOneStep)
{
    HubRig rig;
    rig.hub.setPartial(QStringLiteral("接下来我们"));
    int partialSignals = 0, entrySignals = 0, empty = 0;
    const auto look = [&] {
        if (!rig.hub.partial() && rig.hub.entries().isEmpty())
            ++empty;
    };
    QObject::connect(&rig.hub, &SubtitleHub::partialChanged, [&] {
        ++partialSignals;
        look();
    });
    QObject::connect(&rig.hub, &SubtitleHub::entriesChanged, [&] {
        ++entrySignals;
        look();
    });
    QObject::connect(&rig.hub, &SubtitleHub::changed, look);
    rig.add("接下来我们有请主讲嘉宾。", {"en"});
    EXPECT_EQ(empty, 0);
    EXPECT_GT(partialSignals, 0);
    EXPECT_GT(entrySignals, 0);
    EXPECT_FALSE(rig.hub.partial());
    EXPECT_EQ(rig.hub.entries().size(), 1);

    // With no live line there is none to give way.
    const int partialsBefore = partialSignals;
    rig.add("下面有请。", {"en"});
    EXPECT_EQ(partialSignals, partialsBefore);
    EXPECT_EQ(rig.hub.entries().size(), 2);
}

// Entry times are wall-clock time stamps: they follow a change of the system
// time (which the transcript's cue times are measured against), while the
// hub's waits stay on the continuous clock.
TEST(SubtitleHub, TimesFollowTheSystemWallClock)
{
    ManualClock clock;
    SubtitleHub hub(clock);
    const QDateTime before = hub.now();
    EXPECT_EQ(before.toMSecsSinceEpoch(), clock.wallMs());
    clock.stepWall(-3'600'000);
    EXPECT_EQ(hub.now().toMSecsSinceEpoch(), before.toMSecsSinceEpoch() - 3'600'000);
    clock.advance(1500);
    EXPECT_EQ(hub.now().toMSecsSinceEpoch(), before.toMSecsSinceEpoch() - 3'600'000 + 1500);

    // A hub given a fixed start keeps its own time line, moving with the clock.
    const QDateTime start = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    SubtitleHub pinned(clock, start);
    clock.advance(2000);
    EXPECT_EQ(pinned.now(), start.addMSecs(2000));
}
