/*
 * Checks how the languages viewers and displays ask for decide what is translated. A report of the
 * audience goes into AudienceDemand, which sets the hub's active languages and counts, back-fills
 * earlier lines for languages that become active, and may switch a requested language on or, after
 * an idle time, off again. Most tests pass such reports in directly; the last three send them over
 * real sockets through SubtitleServer. Time is a manual clock, while answers from the translation
 * backend arrive only when settle() or a wait lets them, so the tests can act between a question
 * and its answer.
 */
#include "control/AudienceDemand.h"

#include "audience/SubtitleServer.h"
#include "base/Clock.h"
#include "base/Localized.h"
#include "control/SettingsReactions.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "translation/TranslationHost.h"
#include "translation/TranslationManager.h"
#include "support/ControlFakes.h"
#include "support/ControlTestSupport.h"
#include "support/FakeTranslationBackend.h"
#include "support/FlowTestSupport.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace ControlTest;
using namespace FlowTest;

namespace {

const TargetLang fr(QStringLiteral("fr"));
const TargetLang de(QStringLiteral("de"));
const TargetLang es(QStringLiteral("es"));

// Builds the key and value pairs a stream's query would carry. The texts are read as UTF-8, which
// the row with the ideographic space relies on.
ViewerInterest interest(std::initializer_list<std::pair<const char*, const char*>> keys)
{
    ViewerInterest out;
    for (const auto& [key, value] : keys)
        out.insert(QString::fromUtf8(key), QString::fromUtf8(value));
    return out;
}

// Counts with the same AudienceLanguages type the server reports, so the tests pass in totals and
// not single streams.
AudienceLanguages audience(const QList<ViewerInterest>& interests)
{
    return AudienceLanguages::of(interests);
}

// Turns the languages into their codes, so that a result can be compared with a map written out in
// the test.
QMap<QString, int> counts(const QMap<TargetLang, int>& map)
{
    QMap<QString, int> out;
    for (auto it = map.begin(); it != map.end(); ++it)
        out.insert(it.key().rawValue(), it.value());
    return out;
}

// The demand with a real hub, translator and settings around it; only the backend and the windows
// are fakes. demand refers to most of the members above it and so comes last.
struct DemandRig : SettingsRig {
    ManualClock clock;
    SubtitleHub hub{clock, anchor()};
    FakeTranslationBackend backend;
    TranslationManager translator{backend, clock};
    TranslationHost host{translator, backend};
    FakeDisplayWindows windows;
    bool transcript = false;
    // The transcript flag is read through the closure each time, so a test sets the member and the
    // next recomputation sees it.
    AudienceDemand demand{settings, hub, translator, windows, [this] { return transcript; }, clock};

    // The starting point of every test: each automatic feature is on, there are no displays,
    // English is spoken, and there are three targets. A test switches off what it wants to rule
    // out.
    DemandRig()
    {
        settings.setOnDemand(true);
        settings.setViewerRequests(true);
        settings.setAutoEnableRequested(true);
        settings.setDisplays({});
        settings.setMainLanguage(QStringLiteral("en"));
        settings.setTargets(langs({"zh-Hans", "en", "ja"}));
        // Nothing in this rig carries a change of the settings over to the translator, so a test
        // that sets the targets directly has to set them here too if it translates.
        translator.setTargets(settings.targets());
    }

    // The active languages have no order of their own, so the tests expect them alphabetically,
    // unlike the targets, which keep the catalogue's order.
    QStringList active() const { return codes(hub.activeLangs()); }

    // A sentence on screen, said while there were no targets.
    SubtitleEntry say(const QString& text, const QString& lang = QStringLiteral("en"))
    {
        return hub.addFinal(lang, text, 1, {}, QSet<TargetLang>());
    }
};

// The audience server on a loopback port, reporting to the demand, and one
// phone's event stream.
struct AudienceServer {
    SubtitleServer server;
    QTcpSocket stream;
    quint16 port = 0;

    explicit AudienceServer(AudienceDemand& demand)
    {
        // Set before the server is started, so that no report is missed. It refers to the demand,
        // so this object must be destroyed before the rig, which declaring it after the rig
        // ensures.
        server.onAudience = [&demand](const AudienceLanguages& audience) { demand.audienceReported(audience); };
    }
    ~AudienceServer()
    {
        // stop() is followed by sync(), as start() is in open(), so that the change is through
        // before the test goes on and the demand goes away.
        server.stop();
        server.sync();
    }
    // Starts the server and sends one event stream request. True means only that the request was
    // written: nothing of the reply is read, so a caller has to wait for an effect in the demand.
    bool open(const QByteArray& query)
    {
        port = TestSupport::freePort();
        server.start(port, false);
        server.sync();
        stream.connectToHost(QHostAddress::LocalHost, port);
        if (!stream.waitForConnected(3000))
            return false;
        // The empty line at the end closes the request head; without it the server would keep
        // waiting for more.
        stream.write("GET /events?" + query + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        return true;
    }
};

} // namespace

TEST(AudienceDemand, LanguagesOfAnInterest)
{
    DemandRig rig;
    // French is in the display but not among the targets, so the display stands for ja and en
    // only.
    const DisplayConfig both = display(QStringLiteral("A"), langs({"ja", "fr", "en"}));
    rig.settings.setDisplays({both});
    const QByteArray id = both.id.toString(QUuid::WithoutBraces).toUtf8();
    const QByteArray upper = id.toUpper();

    // expected tells two cases apart: an empty list for an interest that names something unusable,
    // and no value for one that names nothing. The second makes every target active, the first
    // none.
    struct Case {
        ViewerInterest interest;
        std::optional<QStringList> expected;
    };
    // A display that is named wins over langs and want, even when its id is unknown. In the row
    // with the tab and the ideographic space both are trimmed, xx and the empty pieces go, EN is
    // read as en, and the result is en, fr. A line break is not trimmed, so "en\n" gives nothing.
    // langs and want may name languages that are no targets, as fr and zh-Hant show.
    const Case cases[] = {
        // A display: its languages that are targets, in its order, either case of the id.
        {interest({{"display", id.constData()}, {"langs", "ko"}}), QStringList{"ja", "en"}},
        {interest({{"display", upper.constData()}}), QStringList{"ja", "en"}},
        {interest({{"display", "not-a-uuid"}, {"want", "en"}}), QStringList{}},
        {interest({{"display", "123e4567-e89b-12d3-a456-426614174000"}}), QStringList{}},
        // An empty display falls through to the list, which drops codes
        // outside the catalogue, repeats and empty pieces.
        {interest({{"display", ""}, {"langs", "en, ja"}}), QStringList{"en", "ja"}},
        {interest({{"langs", "\ten\u3000,,xx, EN ,fr,en"}}), QStringList{"en", "fr"}},
        {interest({{"langs", "en\n"}}), QStringList{}},
        {interest({{"langs", ""}, {"want", "ko"}}), QStringList{"ko"}},
        {interest({{"want", "zh-Hant"}}), QStringList{"zh-Hant"}},
        {interest({{"want", "klingon"}}), QStringList{}},
        {interest({{"want", ""}}), QStringList{}},
        // Naming nothing is different from naming nothing known.
        {interest({{"page", "watch"}, {"viewer", "1"}}), std::nullopt},
        {ViewerInterest(), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = rig.demand.langs(c.interest);
        // Has to stop the test when it fails, because the expected value is dereferenced below.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.interest.keys().join(',').toStdString();
        if (got) {
            EXPECT_EQ(codes(*got), *c.expected) << c.interest.values().join('|').toStdString();
        }
    }
}

TEST(AudienceDemand, ActiveTargetsFollowDisplaysAndViewers)
{
    DemandRig rig;
    const DisplayConfig jaScreen = display(QStringLiteral("J"), langs({"ja", "ko"}));
    rig.settings.setDisplays({jaScreen});
    rig.demand.recomputeActive();
    // A display that is only configured, with no window open, asks for nothing.
    EXPECT_TRUE(rig.active().isEmpty());

    // An open display makes its target languages active.
    rig.windows.open(jaScreen.id, false);
    rig.demand.recomputeActive();
    // Korean is in the display too, but only targets can become active.
    EXPECT_EQ(rig.active(), QStringList{"ja"});

    // A watch-page viewer reading en and ja counts for both; a view page does not count.
    rig.demand.audienceReported(audience({interest({{"langs", "en, ja"}, {"page", "watch"}}),
                                 interest({{"langs", "en"}, {"page", "view"}}),
                                 interest({{"want", "en"}, {"viewer", "1"}})}));
    EXPECT_EQ(rig.active(), (QStringList{"en", "ja"}));
    // English is named by three interests but counted twice, because the view page is left out of
    // these counts.
    EXPECT_EQ(counts(rig.hub.viewerLangs()), (QMap<QString, int>{{"en", 2}, {"ja", 1}}));
    // Requests hold only languages that are not targets yet, and en and ja both are.
    EXPECT_TRUE(rig.hub.requests().isEmpty());

    // Nobody left and the window closed: nothing is active.
    rig.windows.closeAll();
    // No recomputeActive() is needed here: a report recomputes the active languages itself.
    rig.demand.audienceReported(audience({}));
    EXPECT_TRUE(rig.active().isEmpty());
    EXPECT_TRUE(rig.hub.viewerLangs().isEmpty());
}

TEST(AudienceDemand, EverythingIsActiveWhenOnDemandIsOffATranscriptIsWrittenOrAViewerNamesNothing)
{
    const QStringList all{"en", "ja", "zh-Hans"};
    {
        DemandRig rig;
        rig.settings.setOnDemand(false);
        rig.demand.recomputeActive();
        EXPECT_EQ(rig.active(), all);
    }
    {
        DemandRig rig;
        rig.transcript = true;
        // The viewer asks for English alone, yet the transcript keeps all three targets active.
        rig.demand.audienceReported(audience({interest({{"want", "en"}})}));
        EXPECT_EQ(rig.active(), all);
    }
    {
        DemandRig rig;
        // One watch page that names nothing is enough to make every target active, whatever the
        // others name.
        rig.demand.audienceReported(audience({interest({{"page", "watch"}}), interest({{"want", "ko"}})}));
        EXPECT_EQ(rig.active(), all);
        // The interest naming nothing is not counted; the other one is.
        EXPECT_EQ(counts(rig.hub.requests()), (QMap<QString, int>{{"ko", 1}}));
    }
    {
        // An interest whose display is unknown contributes nothing at all.
        DemandRig rig;
        rig.demand.audienceReported(audience({interest({{"display", "123e4567-e89b-12d3-a456-426614174000"}})}));
        EXPECT_TRUE(rig.active().isEmpty());
    }
}

TEST(AudienceDemand, ActiveSetIsAssignedOnlyWhenItChanges)
{
    DemandRig rig;
    // Counts how often the active set is assigned. The first report takes it from empty to en; a
    // second reader of English and a plain recomputation leave it as it is; the empty report
    // changes it again, which makes two signals.
    QSignalSpy spy(&rig.hub, &SubtitleHub::activeLangsChanged);
    rig.demand.audienceReported(audience({interest({{"want", "en"}})}));
    rig.demand.audienceReported(audience({interest({{"want", "en"}}), interest({{"langs", "en"}})}));
    rig.demand.recomputeActive();
    EXPECT_EQ(spy.count(), 1);
    rig.demand.audienceReported(audience({}));
    EXPECT_EQ(spy.count(), 2);
}

TEST(AudienceDemand, RequestsCountNonTargetsOnlyWhenViewersMayAsk)
{
    DemandRig rig;
    // Leaves the requests to be counted without anything being switched on, so the counts stay as
    // reported.
    rig.settings.setAutoEnableRequested(false);
    rig.demand.audienceReported(audience({interest({{"langs", "fr,en,fr"}}), interest({{"want", "de"}, {"page", "watch"}})}));
    // A language a stream names twice counts once.
    EXPECT_EQ(counts(rig.hub.requests()), (QMap<QString, int>{{"de", 1}, {"fr", 1}}));
    // French is missing here because its stream names neither a page nor a viewer; it still counts
    // as a request above.
    EXPECT_EQ(counts(rig.hub.viewerLangs()), (QMap<QString, int>{{"de", 1}}));
    EXPECT_EQ(rig.active(), QStringList{"en"});

    // No new report follows: recomputeActive() works from the audience last reported, drops the
    // requests and keeps the viewer counts.
    rig.settings.setViewerRequests(false);
    rig.demand.recomputeActive();
    EXPECT_TRUE(rig.hub.requests().isEmpty());
    EXPECT_EQ(counts(rig.hub.viewerLangs()), (QMap<QString, int>{{"de", 1}}));
    // Gives a wrongly started check time to reach the backend, so the empty query list means
    // something.
    settle();
    EXPECT_TRUE(rig.backend.availabilityQueries.isEmpty());
    EXPECT_EQ(codes(rig.settings.targets()), (QStringList{"zh-Hans", "en", "ja"}));
}

TEST(AudienceDemand, BackfillFillsTheLastThreeScreenEntries)
{
    DemandRig rig;
    rig.settings.setTargets(langs({"zh-Hans", "zh-Hant", "en", "fr"}));
    rig.translator.setTargets(rig.settings.targets());
    rig.translator.terms = {chineseTerm(QStringLiteral("后台"), QStringLiteral("後臺"))};
    // Four lines are said and only the newest three are back-filled, so this one has to stay
    // untouched.
    const SubtitleEntry oldest = rig.say(QStringLiteral("too old"));
    const SubtitleEntry english = rig.say(QStringLiteral("Hello there"));
    const SubtitleEntry chinese = rig.say(QStringLiteral("后台发布了"), QStringLiteral("zh"));
    const SubtitleEntry done = rig.say(QStringLiteral("Already French"));
    // Added by hand before the back-fill, to see whether it survives.
    rig.hub.addTranslation(done.id, fr, QStringLiteral("Déjà"));

    rig.demand.backfill(langSet({"zh-Hans", "zh-Hant", "en", "fr"}));

    // Neither translated nor waiting: the line was passed over, not merely unanswered so far.
    EXPECT_TRUE(rig.hub.entry(oldest.id)->translations.isEmpty());
    EXPECT_TRUE(rig.hub.entry(oldest.id)->pending.isEmpty());

    // The sentence in a target's own language is its own translation; the
    // others wait for the translator.
    const SubtitleEntry e = *rig.hub.entry(english.id);
    EXPECT_EQ(e.translation(TargetLang::en), QStringLiteral("Hello there"));
    EXPECT_EQ(pendingOf(e), (QStringList{"fr", "zh-Hans", "zh-Hant"}));

    // Chinese speech: Simplified is the original, Traditional its conversion,
    // as for a sentence said now.
    const SubtitleEntry c = *rig.hub.entry(chinese.id);
    EXPECT_EQ(c.translation(TargetLang::zhHans), QStringLiteral("后台发布了"));
    // The expected text comes from saying the same sentence live, so the test does not fix the
    // wording of the conversion. This adds a fifth line to the hub, which does no harm because the
    // entries compared here are copies.
    EXPECT_EQ(
        c.translation(TargetLang::zhHant),
        rig.hub.addFinal(QStringLiteral("zh"), QStringLiteral("后台发布了"), 1, {TargetLang::zhHant}, std::nullopt)
            .translation(TargetLang::zhHant));
    EXPECT_EQ(pendingOf(c), (QStringList{"en", "fr"}));

    // A translation already there is kept.
    const SubtitleEntry d = *rig.hub.entry(done.id);
    EXPECT_EQ(d.translation(fr), QStringLiteral("Déjà"));
    // English is absent because it is the sentence's own language, and French because its
    // translation is already there.
    EXPECT_EQ(pendingOf(d), (QStringList{"zh-Hans", "zh-Hant"}));
}

// A target switched on later fills an earlier entry exactly as it fills an
// entry said while the target is on, for every kind of target: one the
// translator makes, the sentence's own language, and Traditional Chinese
// made from Simplified Chinese speech (also with glossary terms that have a
// Traditional spelling of their own).
TEST(AudienceDemand, ABackFilledEntryReadsLikeTheSameEntryMadeLive)
{
    struct Case {
        const char* what;
        const char* lang;
        const char* text;
        TargetLang target;
    };
    // The texts contain the glossary terms 后台 and 软件 where Traditional Chinese is wanted, so the
    // conversion has to apply the terms' own Traditional spellings. Cantonese speech gets the same
    // conversion as Mandarin.
    const Case cases[] = {
        {"translated", "en", "Hello there", fr},
        {"translated from Chinese", "zh", "后台发布了", TargetLang::en},
        {"original", "en", "Hello there", TargetLang::en},
        {"original of Chinese speech", "zh", "后台发布了", TargetLang::zhHans},
        {"Traditional from Simplified", "zh", "后台发布了软件", TargetLang::zhHant},
        {"Traditional from Cantonese", "yue", "后台发布了", TargetLang::zhHant},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DemandRig rig;
        rig.settings.setTargets({c.target});
        rig.translator.setTargets(rig.settings.targets());
        rig.translator.terms = {chineseTerm(QStringLiteral("后台"), QStringLiteral("後臺")),
                                chineseTerm(QStringLiteral("软件"), QStringLiteral("軟體"))};
        const QString lang = QString::fromUtf8(c.lang);
        const QString text = QString::fromUtf8(c.text);
        // Said with no targets, so everything the entry holds later comes from the back-fill.
        const SubtitleEntry earlier = rig.say(text, lang);
        rig.demand.backfill({c.target});
        const SubtitleEntry filled = *rig.hub.entry(earlier.id);
        const SubtitleEntry live = rig.hub.addFinal(lang, text, 1, {c.target}, QSet<TargetLang>{c.target});
        // Pending is compared as well: where the translator has to do the work both entries are
        // still without a text, and only the waiting language shows that they are treated alike.
        EXPECT_EQ(filled.translation(c.target), live.translation(c.target));
        EXPECT_EQ(filled.pending, live.pending);
    }
}

TEST(AudienceDemand, NewlyActiveTargetsAreBackFilledOnRecompute)
{
    DemandRig rig;
    // The translator learns of the pack only through refreshStatus() and its answer, so both have
    // to come before the language becomes active.
    rig.backend.pairs.insert(QStringLiteral("en>ja"), TranslationAvailability::installed);
    rig.translator.refreshStatus();
    settle();
    rig.say(QStringLiteral("one"));
    // Makes English active. The line is English already, so this fills it without the translator.
    rig.demand.audienceReported(audience({interest({{"want", "en"}})}));
    // Clears what came before, so that the count below covers only the second report.
    rig.backend.requests.clear();
    rig.demand.audienceReported(audience({interest({{"want", "en"}}), interest({{"want", "ja"}})}));
    settle();
    const SubtitleEntry e = rig.hub.entries().constLast();
    EXPECT_EQ(e.translation(TargetLang::en), QStringLiteral("one"));
    // One request in all: English was active already and is not filled again, only the newly
    // active Japanese is.
    ASSERT_EQ(rig.backend.requests.size(), 1);
    EXPECT_EQ(rig.backend.requests[0].target, QStringLiteral("ja"));
    EXPECT_EQ(rig.backend.requests[0].text, QStringLiteral("one"));
}

TEST(AudienceDemand, SetTargetKeepsCatalogueOrderRefusesANinthAndExtendsMultiLanguageDisplays)
{
    DemandRig rig;
    const DisplayConfig pair = display(QStringLiteral("pair"), langs({"en", "ja"}));
    const DisplayConfig single = display(QStringLiteral("single"), langs({"en"}));
    const DisplayConfig withFr = display(QStringLiteral("fr"), langs({"fr", "ja"}));
    // Three kinds of display: one with several languages, which gets the new one; one with a
    // single language, which stays single; and one that has French already and must not get it
    // twice.
    rig.settings.setDisplays({pair, single, withFr});

    rig.demand.setTarget(fr, true, true);
    EXPECT_EQ(codes(rig.settings.targets()), (QStringList{"zh-Hans", "en", "ja", "fr"}));
    EXPECT_EQ(codes(rig.settings.displays()[0].langs), (QStringList{"en", "ja", "fr"}));
    EXPECT_EQ(codes(rig.settings.displays()[1].langs), QStringList{"en"});
    EXPECT_EQ(codes(rig.settings.displays()[2].langs), (QStringList{"fr", "ja"}));
    // setTarget() updates the translator itself; no settings pipeline runs in this test.
    EXPECT_TRUE(laneCodes(rig.translator).contains("fr"));

    // Without adding to displays the displays stay as they are.
    rig.demand.setTarget(de, true, false);
    EXPECT_EQ(codes(rig.settings.displays()[0].langs), (QStringList{"en", "ja", "fr"}));
    EXPECT_EQ(codes(rig.settings.targets()), (QStringList{"zh-Hans", "en", "ja", "fr", "de"}));

    // Eight targets: a ninth is refused with a hint, one already there passes.
    rig.settings.setTargets(langs({"zh-Hans", "en", "ja", "ko", "fr", "de", "es", "it"}));
    // A tab from an earlier hint is put there first, to show that the refusal clears it and does
    // not leave its own hint pointing to it.
    rig.hub.setHintTab(SettingsTab::translation);
    rig.demand.setTarget(TargetLang(QStringLiteral("ru")), true, true);
    EXPECT_EQ(rig.settings.targets().size(), 8);
    EXPECT_EQ(rig.hub.hint(), Localized::text("最多同时翻译 %1 种语言，请先关掉不用的语言", 8));
    EXPECT_FALSE(rig.hub.hintTab().has_value());
    // Spanish is one of the eight, so switching it on again is no ninth language and passes
    // without effect.
    rig.demand.setTarget(es, true, false);
    EXPECT_EQ(rig.settings.targets().size(), 8);

    // Switching off needs no room and takes the language from the settings and the translator
    // together.
    rig.demand.setTarget(es, false, true);
    EXPECT_FALSE(rig.settings.targets().contains(es));
    EXPECT_FALSE(laneCodes(rig.translator).contains("es"));
}

TEST(AudienceDemand, RequestedLanguageIsSwitchedOnFromTheFirstSourceWithAnInstalledPack)
{
    DemandRig rig;
    // With the language on auto and no primary languages, the demand has no single source to ask
    // about and goes through several in turn: Chinese, English, then Korean.
    rig.settings.setMainLanguage(QStringLiteral("auto"));
    rig.settings.setPrimaryLangs({});
    rig.settings.setTargets(langs({"zh-Hans", "en"}));
    // Only Korean to Japanese is installed; Japanese itself is never asked.
    rig.backend.pairs.insert(QStringLiteral("zh>ja"), TranslationAvailability::supported);
    rig.backend.pairs.insert(QStringLiteral("ko>ja"), TranslationAvailability::installed);
    rig.demand.audienceReported(audience({interest({{"want", "ja"}, {"page", "watch"}})}));
    settle();
    // Only the first three queries are compared, because more may follow once the language is on.
    // A pack that is merely supported, like zh>ja, does not end the search; the installed ko>ja
    // does.
    EXPECT_EQ(rig.backend.availabilityQueries.mid(0, 3), (QStringList{"zh>ja", "en>ja", "ko>ja"}));
    EXPECT_EQ(codes(rig.settings.targets()), (QStringList{"zh-Hans", "en", "ja"}));
    // Remembered as added automatically, which later allows it to be switched off when idle.
    EXPECT_EQ(codes(rig.demand.autoAdded()), QStringList{"ja"});
    EXPECT_EQ(rig.hub.hint(), Localized::text("观众请求了%1，语言包已下载，已自动开启", QStringLiteral("日本語")));
    EXPECT_FALSE(rig.hub.hintTab().has_value());

    // Traditional Chinese asks for the Simplified pack.
    rig.backend.availabilityQueries.clear();
    rig.demand.audienceReported(audience({interest({{"want", "zh-Hant"}})}));
    settle();
    // Chinese is left out as a source for a Chinese target, so English comes first here.
    EXPECT_EQ(rig.backend.availabilityQueries.first(), QStringLiteral("en>zh"));
}

TEST(AudienceDemand, RequestWithoutAnInstalledPackChangesNothingAndIsNotRetriedWhileStillRequested)
{
    DemandRig rig;
    // Supported means the pack could be had but is not installed, and only an installed one
    // switches a language on.
    rig.backend.pairs.insert(QStringLiteral("en>fr"), TranslationAvailability::supported);
    rig.demand.audienceReported(audience({interest({{"want", "fr"}})}));
    settle();
    EXPECT_EQ(rig.backend.availabilityQueries, QStringList{"en>fr"});
    EXPECT_FALSE(rig.settings.targets().contains(fr));
    // The language is noted as checked even though the answer was no; this is what holds back
    // further questions.
    EXPECT_TRUE(rig.demand.requestChecked().contains(fr));

    rig.backend.pairs.insert(QStringLiteral("en>fr"), TranslationAvailability::installed);
    // Neither the pack that is now installed nor a second viewer asking leads to a new question
    // while the request lasts.
    rig.demand.audienceReported(audience({interest({{"want", "fr"}}), interest({{"want", "fr"}})}));
    settle();
    EXPECT_EQ(rig.backend.availabilityQueries.size(), 1);

    // Once nobody asks, a new request is considered again.
    rig.demand.audienceReported(audience({}));
    EXPECT_TRUE(rig.demand.requestChecked().isEmpty());
    rig.demand.audienceReported(audience({interest({{"want", "fr"}})}));
    settle();
    EXPECT_TRUE(rig.settings.targets().contains(fr));
}

TEST(AudienceDemand, WithSevenTargetsOnlyTheMostRequestedLanguageIsSwitchedOn)
{
    DemandRig rig;
    // Seven targets leave one free place under the limit of eight.
    rig.settings.setTargets(langs({"zh-Hans", "en", "ja", "ko", "es", "it", "ru"}));
    rig.backend.pairs.insert(QStringLiteral("en>fr"), TranslationAvailability::installed);
    rig.backend.pairs.insert(QStringLiteral("en>de"), TranslationAvailability::installed);
    // German has one stream and French two: the stream that writes fr twice counts once, and
    // another one wants it too.
    rig.demand.audienceReported(
        audience({interest({{"want", "de"}}), interest({{"langs", "fr,fr"}}), interest({{"want", "fr"}})}));
    // Both are asked about, the more requested first.
    EXPECT_EQ(rig.backend.availabilityQueries, (QStringList{"en>fr", "en>de"}));
    settle();
    EXPECT_TRUE(rig.settings.targets().contains(fr));
    // Its pack is installed as well, but French took the last place first.
    EXPECT_FALSE(rig.settings.targets().contains(de));
    EXPECT_EQ(rig.settings.targets().size(), 8);
    // German counts as checked although it was refused for lack of room, so it is not asked about
    // again below.
    EXPECT_EQ(codes(rig.demand.requestChecked()), (QStringList{"de", "fr"}));

    // Still requested: not tried again.
    settle(); // the status refresh after switching fr on
    rig.backend.availabilityQueries.clear();
    rig.demand.audienceReported(audience({interest({{"want", "de"}}), interest({{"want", "fr"}})}));
    settle();
    EXPECT_TRUE(rig.backend.availabilityQueries.isEmpty());
}

TEST(AudienceDemand, RequestWithdrawnBeforeTheAnswerIsDropped)
{
    DemandRig rig;
    rig.backend.pairs.insert(QStringLiteral("en>fr"), TranslationAvailability::installed);
    // The question is sent here, but its answer waits for settle(), which leaves a gap for the
    // viewer to go.
    rig.demand.audienceReported(audience({interest({{"want", "fr"}})}));
    rig.demand.audienceReported(audience({})); // before the availability answer
    settle();
    // The answer says installed, so only the withdrawn request can have kept French off.
    EXPECT_FALSE(rig.settings.targets().contains(fr));
    EXPECT_TRUE(rig.demand.autoAdded().isEmpty());
}

TEST(AudienceDemand, AutoAddedLanguageGoesOffAfterTheIdleTimeUnlessWantedAgain)
{
    DemandRig rig;
    rig.backend.pairs.insert(QStringLiteral("en>fr"), TranslationAvailability::installed);
    const DisplayConfig pair = display(QStringLiteral("pair"), langs({"en", "ja"}));
    rig.settings.setDisplays({pair});
    rig.demand.audienceReported(audience({interest({{"want", "fr"}})}));
    settle();
    ASSERT_TRUE(rig.settings.targets().contains(fr));
    rig.demand.recomputeActive();
    EXPECT_TRUE(rig.demand.idleRemovals().isEmpty());

    // The viewer leaves; comes back within the idle time; leaves again.
    rig.demand.audienceReported(audience({}));
    // Part of the idle time goes by; the viewer's return then has to cancel the planned
    // switch-off, not just delay it.
    rig.clock.advance(300'000);
    rig.demand.audienceReported(audience({interest({{"want", "fr"}})}));
    EXPECT_TRUE(rig.demand.idleRemovals().isEmpty());
    rig.clock.advance(100'000);
    rig.demand.audienceReported(audience({}));
    rig.demand.recomputeActive(); // a recomputation does not move the planned time
    // The viewer left for good at 400 s, so the switch-off is due one idle time after that. This
    // step passes the moment the first departure would have set and stops 1 ms short of the right
    // one.
    rig.clock.advance(AudienceDemand::idleRemovalMs - 1);
    EXPECT_TRUE(rig.settings.targets().contains(fr));
    rig.clock.advance(1);
    // Advancing the clock runs the switch-off at once, so no settle() is needed.
    EXPECT_FALSE(rig.settings.targets().contains(fr));
    EXPECT_TRUE(rig.demand.autoAdded().isEmpty());
    EXPECT_FALSE(laneCodes(rig.translator).contains("fr"));
    // Switching off does not touch the displays.
    EXPECT_EQ(codes(rig.settings.displays()[0].langs), (QStringList{"en", "ja"}));
}

TEST(AudienceDemand, OperatorSwitchingOffCancelsTheAutomaticSwitchOff)
{
    DemandRig rig;
    rig.backend.pairs.insert(QStringLiteral("en>fr"), TranslationAvailability::installed);
    rig.demand.audienceReported(audience({interest({{"want", "fr"}})}));
    settle();
    rig.demand.audienceReported(audience({}));
    ASSERT_EQ(rig.demand.idleRemovals().size(), 1);

    // The operator takes it off and on again: it is now the operator's target.
    rig.demand.setTarget(fr, false, false);
    rig.demand.setTarget(fr, true, false);
    rig.clock.advance(AudienceDemand::idleRemovalMs);
    EXPECT_TRUE(rig.settings.targets().contains(fr));
}

// A viewer's phone asks for a language over a real event stream: the
// language is switched on, translated into for the newest screen lines and
// switched off again once the viewer has gone for the idle time.
TEST(AudienceDemand, ViewerOnTheEventStreamSwitchesALanguageOnAndItGoesOffWhenIdle)
{
    DemandRig rig;
    rig.settings.setTargets(langs({"zh-Hans", "en"}));
    rig.translator.setTargets(rig.settings.targets());
    rig.backend.pairs.insert(QStringLiteral("en>fr"), TranslationAvailability::installed);
    // Answers every request with the target in capitals before the text, so "two" in French
    // becomes "FR two".
    rig.backend.autoReply = [](const QString& text, const QString& target) {
        return TranslationOutcome::success(target.toUpper() + u' ' + text);
    };
    // The rig leaves results unconnected; without this the lines would stay pending in the hub.
    rig.translator.onResult = [&](const QUuid& id, const TargetLang& target, const std::optional<QString>& text) {
        rig.hub.setTranslation(id, target, text);
    };
    // Four lines for a back-fill of three: the first has to stay without French and reads "-"
    // below.
    for (const char* text : {"one", "two", "three", "four"})
        rig.say(QString::fromUtf8(text));

    // The controller's change pipelines recompute after a change of the targets.
    SettingsReactions::Reactions reactions;
    reactions.recomputeActive = [&] { rig.demand.recomputeActive(); };
    SettingsReactions pipelines(rig.settings, rig.hub, reactions, {}, rig.clock);
    // Declared after the rig and the pipelines, so the server is stopped before what its reports
    // reach is destroyed.
    AudienceServer audience(rig.demand);
    ASSERT_TRUE(audience.open("vid=phone01&want=fr&page=watch"));
    // The request crosses a real socket, so it takes a wait in real time; the manual clock stands
    // still meanwhile.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.settings.targets().contains(fr); }, 10'000));
    EXPECT_TRUE(laneCodes(rig.translator).contains("fr"));
    EXPECT_EQ(rig.hub.hint(), Localized::text("观众请求了%1，语言包已下载，已自动开启", QStringLiteral("Français")));

    // After the targets change, the pipeline recomputes only once this delay is over. On a manual
    // clock that never happens unless the test advances it, and French would stay inactive.
    rig.clock.advance(SettingsReactions::activeDelayMs);
    EXPECT_TRUE(rig.hub.activeLangs().contains(fr));
    EXPECT_EQ(counts(rig.hub.viewerLangs()), (QMap<QString, int>{{"fr", 1}}));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.hub.entries().constLast().pending.contains("fr"); }));
    QStringList french;
    for (const SubtitleEntry& e : rig.hub.entries())
        french.append(e.translation(fr).value_or(QStringLiteral("-")));
    EXPECT_EQ(french, (QStringList{"-", "FR two", "FR three", "FR four"}));

    // The viewer goes; the language goes off after the idle time.
    audience.stream.disconnectFromHost();
    // The idle time starts when the demand hears of the departure, not at the disconnect. The
    // manual clock does not move during the wait, so the millisecond checks below are exact.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.demand.audience().isEmpty(); }, 10'000));
    rig.clock.advance(AudienceDemand::idleRemovalMs - 1);
    EXPECT_TRUE(rig.settings.targets().contains(fr));
    rig.clock.advance(1);
    EXPECT_FALSE(rig.settings.targets().contains(fr));
    EXPECT_FALSE(laneCodes(rig.translator).contains("fr"));
}

TEST(AudienceDemand, WithAutomaticSwitchingOffAStreamRequestOnlyCounts)
{
    DemandRig rig;
    rig.settings.setAutoEnableRequested(false);
    rig.backend.pairs.insert(QStringLiteral("en>fr"), TranslationAvailability::installed);
    AudienceServer audience(rig.demand);
    ASSERT_TRUE(audience.open("vid=phone02&want=fr"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.hub.requests().isEmpty(); }, 10'000));
    // The request has been counted; this leaves time for a check of the pack to appear, which must
    // not happen.
    settle();
    EXPECT_EQ(counts(rig.hub.requests()), (QMap<QString, int>{{"fr", 1}}));
    EXPECT_EQ(codes(rig.settings.targets()), (QStringList{"zh-Hans", "en", "ja"}));
    EXPECT_TRUE(rig.backend.availabilityQueries.isEmpty());
    // French is not a target, so wanting it makes nothing active.
    EXPECT_TRUE(rig.hub.activeLangs().isEmpty());
}

// Hundreds of phones whose pages each name as many languages as a request
// head holds (every catalogue code over and over, between unknown ones): the
// main thread is handed counts, and its work per report is bounded by the
// languages there are, not by the streams or what they sent.
TEST(AudienceDemand, WorkPerReportIsBoundedByTheLanguagesNotByTheStreams)
{
    DemandRig rig;
    AudienceServer audience(rig.demand);
    int reports = 0;
    int most = 0;
    // Replaces the callback set by the constructor, so it has to pass the report on itself. It is
    // set before open() starts the server, and keeps the largest amount of work a single report
    // caused.
    audience.server.onAudience = [&](const AudienceLanguages& counted) {
        rig.demand.audienceReported(counted);
        ++reports;
        most = std::max(most, rig.demand.languagesCounted());
    };
    // The one ordinary stream; it is the extra 1 in the totals below.
    ASSERT_TRUE(audience.open("vid=phone00&want=fr&page=watch"));

    const QList<TargetLang>& catalogue = TargetLang::allKnown();
    // Writes a request head with about 15,000 bytes of languages, alternating an unknown code such
    // as zz-0 with one from the catalogue. Viewer 0 starts at the first language and viewer 1 at
    // the second, wrapping round at the end.
    const auto longHead = [&](int viewer) {
        // Each page starts the catalogue elsewhere, so that every language is named by someone.
        QByteArray list;
        for (int i = 0; list.size() < 15'000; ++i)
            list += "zz-" + QByteArray::number(i) + ","
                + catalogue[(viewer + i) % catalogue.size()].rawValue().toLatin1() + ",";
        return "GET /events?vid=phone" + QByteArray::number(viewer + 1000) + "&page=watch&langs=" + list
            + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    };
    constexpr int phones = 300;
    std::vector<int> streams;
    // Plain blocking sockets let hundreds of phones connect without an event loop for each. The
    // caller owns the descriptor returned and has to close it. EXPECT is used because ASSERT
    // cannot be used in a lambda that returns a value.
    const auto connectOne = [&](const QByteArray& head) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(audience.port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        // The whole head has to go out in one call. MSG_NOSIGNAL turns a connection closed by the
        // server into an error here instead of a signal that ends the test program.
        EXPECT_EQ(::send(fd, head.constData(), size_t(head.size()), MSG_NOSIGNAL), head.size());
        return fd;
    };
    for (int i = 0; i < phones; ++i)
        streams.push_back(connectOne(longHead(i)));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.demand.audience().streams == phones + 1; }, 30'000));
    // Every language was named, each counted once per stream that names it.
    EXPECT_EQ(rig.demand.audience().langs.size(), catalogue.size());
    int named = 0;
    for (const AudienceLanguages::Readers& readers : rig.demand.audience().langs)
        named += readers.streams;
    // Each phone names more languages than a stream may count, so each adds exactly maxLangs, and
    // the first stream adds its single French.
    EXPECT_EQ(named, 1 + phones * StreamLanguages::maxLangs);

    // Phones keep coming and going: no report makes the main thread go
    // through more than each language once.
    const int before = reports;
    for (int i = 0; i < 20; ++i) {
        const int fd = connectOne(longHead(phones + i));
        // Each arrival is waited for before the phone goes again, so that arrival and departure
        // cannot merge into one report.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.demand.audience().streams == phones + 2; }, 30'000));
        ::close(fd);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.demand.audience().streams == phones + 1; }, 30'000));
    }
    // Twenty arrivals and twenty departures give at least 40 reports.
    EXPECT_GE(reports - before, 40);
    // Shows that the streams together named more languages than one stream may, so the upper bound
    // checked next is really put to the test.
    EXPECT_GT(most, StreamLanguages::maxLangs);
    EXPECT_LE(most, catalogue.size());
    // Nothing else owns these descriptors, so they are closed by hand.
    for (const int fd : streams)
        ::close(fd);
}
