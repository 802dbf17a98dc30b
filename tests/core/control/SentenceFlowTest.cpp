/*
 * Drives SentenceFlow with speech events and checks what comes out: subtitle entries, partial
 * lines and hints in a real SubtitleHub, and audio handed to the cloud. An event enters through
 * process() with a track id and a speaking-language code. The route of that code decides whether
 * the sentence is entered, recognised by an extra recogniser, given whole to the cloud or answered
 * with a download hint. Fakes stand in for speech, cloud and translation, and time moves only when
 * a test advances the ManualClock, so fades, limits and costs can be checked to the millisecond.
 * Routes have to be set before the events that use them.
 */
#include "control/SentenceFlow.h"

#include "base/Clock.h"
#include "base/Localized.h"
#include "control/SentenceRules.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "support/ControlFakes.h"
#include "support/ControlTestSupport.h"
#include "support/FakeSpeechLanguages.h"
#include "support/FakeTranslationBackend.h"
#include "support/FlowTestSupport.h"
#include "support/TestSupport.h"
#include "translation/TranslationHost.h"
#include "translation/TranslationManager.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace ControlTest;
using namespace FlowTest;

namespace {

// Ownership of the partial line and the recognition queues are kept per track, so two distinct ids
// are enough to show both sharing and independence.
const QUuid kMain = QUuid::fromString(QStringLiteral("1f0c2b7a-5d3e-4c8b-9a61-2e7f4d0b9c13"));
const QUuid kSide = QUuid::fromString(QStringLiteral("a0b1c2d3-e4f5-4a6b-8c7d-9e0f1a2b3c4d"));

// Every sample holds the marker, so a test can tell which sentence a piece of audio belongs to by
// comparing it, or just by reading its first value.
std::vector<float> samples(float marker, int n = 1600) { return std::vector<float>(size_t(n), marker); }

// The duration is fixed at 1.5, which tests compare against later. Extended and cloud routes get
// an empty language and text here, because for them only the audio matters.
SpeechEvent finalOf(const QString& lang, const QString& text, double cost = 0.25, float marker = 0.1f)
{
    return SpeechEvent::final(lang, text, 1.5, cost, samples(marker));
}

// Member order matters: C++ builds members as declared and destroys them in reverse. The flow
// comes last because it is given the hub, translator, speech and cloud, and its callbacks reach
// into glossary, sent and cloudOnly, so it must be built after them and go away first.
struct FlowRig : ControlTest::SettingsRig {
    ManualClock clock;
    SubtitleHub hub{clock, anchor()};
    FakeTranslationBackend backend;
    TranslationManager translator{backend, clock};
    FakeSpeechLanguages speech;
    FakeCloudCorrector cloud;
    // Swapped for a new state, not edited in place. The flow asks for it through a callback, so a
    // swap is seen at its next read without rebuilding the flow.
    std::shared_ptr<const GlossaryState> glossary = std::make_shared<GlossaryState>();

    // Records a sentence that was entered in the hub and also offered to the cloud, with the
    // language hint that went along with it.
    struct Sent {
        SubtitleEntry entry;
        std::vector<float> samples;
        QString asrLanguage;
    };
    // Records a sentence the hub never got as an entry. With no SubtitleEntry to carry them, the
    // duration, speaker and lateness travel as separate values.
    struct CloudOnly {
        std::vector<float> samples;
        double duration;
        QString code;
        std::optional<QString> speaker;
        double lateBy;
    };
    QList<Sent> sent;
    QList<CloudOnly> cloudOnly;

    SentenceFlow flow{settings, hub, translator, speech, cloud, [this] { return glossary; }, handOff()};

    // Configured targets and the hub's active languages are separate settings, and a sentence is
    // translated only into targets found in both. A test that changes one usually has to change
    // the other.
    FlowRig()
    {
        settings.setTargets(langs({"en"}));
        hub.setActiveLangs(langSet({"en"}));
        settings.setCleanSpoken(false);   // tests that need the cleanup switch it on
    }

    // The callbacks capture the rig and append copies, so the rig must outlive any flow built with
    // this hand-off. Calling it while the flow is being initialised is fine, since it only stores
    // the lambdas.
    CloudHandOff handOff()
    {
        CloudHandOff h;
        h.sendToCloud = [this](const SubtitleEntry& e, const std::vector<float>& s, const QString& code) {
            sent.append({e, s, code});
        };
        h.cloudOnlySentence = [this](const std::vector<float>& s, double d, const QString& code,
                                     const std::optional<QString>& speaker, double lateBy) {
            cloudOnly.append({s, d, code, speaker, lateBy});
        };
        return h;
    }

    // Builds a complete new state and publishes it with one pointer assignment. Lists left out end
    // up empty, so a call with only corrections also removes earlier terms.
    void setGlossary(const QList<GlossaryTerm>& terms, const QList<Correction>& corrections = {})
    {
        auto state = std::make_shared<GlossaryState>();
        state->terms = terms;
        state->corrections = corrections;
        QStringList forms;
        for (const GlossaryTerm& t : terms)
            forms.append(t.forms());
        // The sound-alike corrector is derived from the spellings of the terms, so it has to be
        // rebuilt whenever they change; setting the terms alone would leave it without them.
        state->phonetic = PhoneticCorrector(forms, {});
        glossary = state;
        // The translator holds its own terms instead of reading the shared state, so both must be
        // updated together.
        translator.terms = terms;
    }

    // Joins language and text, for example "en:Hello there.", in hub order, so that one comparison
    // checks language, wording and sequence.
    QStringList originals() const
    {
        QStringList out;
        for (const SubtitleEntry& e : hub.entries())
            out.append(e.lang + u':' + e.original);
        return out;
    }
};

} // namespace

TEST(SentenceFlow, FinalsFollowTheRouteOfTheSpeakingLanguage)
{
    FlowRig rig;
    // Codes without an entry in this map, such as "en" below, take the built-in route.
    rig.speech.routes.insert("de", Recognition::cloud("de"));
    rig.speech.routes.insert("fr", Recognition::needsDownload(TargetLang("fr")));
    rig.speech.routes.insert("pt-BR", Recognition::needsDownload(TargetLang("pt-BR")));

    // Built in: entered under the recogniser's language.
    rig.flow.process(finalOf("en", "Hello there.", 0.3), kMain, "en", std::nullopt);
    EXPECT_EQ(rig.originals(), QStringList{"en:Hello there."});
    EXPECT_DOUBLE_EQ(rig.hub.lastCost(), 0.3);

    // Cloud only: handed over whole, nothing entered here.
    rig.flow.process(finalOf("", "", 0.4, 0.5f), kSide, "de", QStringLiteral("Anna"));
    ASSERT_EQ(rig.cloudOnly.size(), 1);
    EXPECT_EQ(rig.cloudOnly[0].code, "de");
    EXPECT_EQ(rig.cloudOnly[0].speaker, "Anna");
    EXPECT_DOUBLE_EQ(rig.cloudOnly[0].duration, 1.5);
    EXPECT_EQ(rig.cloudOnly[0].samples, samples(0.5f));
    // The recogniser's cost is reported to the hub even though the sentence itself went to the
    // cloud.
    EXPECT_DOUBLE_EQ(rig.hub.lastCost(), 0.4);

    // Needs a download, but the cloud may hear it: a speaking-language mode
    // goes to the cloud; a code outside the modes does not.
    rig.cloud.sendAudio = true;
    rig.flow.process(finalOf("", ""), kMain, "fr", std::nullopt);
    EXPECT_EQ(rig.cloudOnly.size(), 2);
    // Created only now, so the count covers the "pt-BR" sentence alone.
    QSignalSpy hints(&rig.hub, &SubtitleHub::hintChanged);
    rig.flow.process(finalOf("", ""), kMain, "pt-BR", std::nullopt);
    EXPECT_EQ(rig.cloudOnly.size(), 2);
    EXPECT_EQ(hints.count(), 1);
    EXPECT_EQ(rig.hub.hint(), Localized::text("说话语言「%1」还没有下载语音数据：设置 › 识别 › 说话语言 旁边点「下载」",
                                              TargetLang("pt-BR").title()));
    // Still only the English sentence from the start; neither the cloud hand-offs nor the hint
    // added an entry.
    EXPECT_EQ(rig.originals().size(), 1);
}

TEST(SentenceFlow, TheDownloadHintComesOncePerLanguage)
{
    FlowRig rig;
    rig.speech.routes.insert("fr", Recognition::needsDownload(TargetLang("fr")));
    rig.speech.routes.insert("it", Recognition::needsDownload(TargetLang("it")));
    // This older hint points to a settings tab. The download hint has to replace both text and
    // tab, or a click would lead to the wrong place; hence the check for no tab below.
    rig.hub.showHint(QStringLiteral("old"), SettingsTab::translation);

    QSignalSpy hints(&rig.hub, &SubtitleHub::hintChanged);
    for (int i = 0; i < 3; ++i)
        rig.flow.process(finalOf("", ""), kMain, "fr", std::nullopt);
    EXPECT_EQ(hints.count(), 1);
    EXPECT_TRUE(rig.hub.hint()->contains(TargetLang("fr").title()));
    EXPECT_EQ(rig.hub.hintTab(), std::nullopt);

    // Clearing the hint does not make the flow forget whom it told. The next sentence comes from
    // the other track, which shows that the memory is per language and not per track.
    rig.hub.setHint(std::nullopt);
    rig.flow.process(finalOf("", ""), kSide, "fr", std::nullopt);
    EXPECT_EQ(rig.hub.hint(), std::nullopt);   // that language was already told

    rig.flow.process(finalOf("", ""), kSide, "it", std::nullopt);
    EXPECT_TRUE(rig.hub.hint()->contains(TargetLang("it").title()));
    EXPECT_TRUE(rig.hub.entries().isEmpty());
    EXPECT_TRUE(rig.cloudOnly.isEmpty());
}

TEST(SentenceFlow, PartialsShowOnlyForBuiltInRoutes)
{
    FlowRig rig;
    rig.speech.routes.insert("fr", Recognition::extended(TargetLang("fr")));
    rig.speech.routes.insert("de", Recognition::cloud("de"));

    // The event says "en" but the code passed with it is "fr". The route follows the passed code,
    // so the built-in recogniser's guess at foreign speech is not shown.
    rig.flow.process(SpeechEvent::partial("en", "bonjour"), kMain, "fr", std::nullopt);
    rig.flow.process(SpeechEvent::partial("en", "guten"), kMain, "de", std::nullopt);
    EXPECT_EQ(rig.hub.partial(), std::nullopt);
    EXPECT_EQ(rig.flow.partialOwner(), std::nullopt);

    // Read before the partial so that the later comparison shows this very event raised it.
    const quint64 token = rig.hub.fadeToken();
    rig.flow.process(SpeechEvent::partial("en", "hello"), kMain, "en", std::nullopt);
    EXPECT_EQ(rig.hub.partial(), "hello");
    EXPECT_EQ(rig.flow.partialOwner(), kMain);
    EXPECT_GT(rig.hub.fadeToken(), token);   // a fade scheduled for the old line is void
    EXPECT_TRUE(rig.hub.clearTimerRunning());
}

TEST(SentenceFlow, OneTrackKeepsThePartialLineWhileItIsFresh)
{
    FlowRig rig;
    rig.flow.process(SpeechEvent::partial("en", "first speaker"), kMain, "en", std::nullopt);

    // The other track waits while the first refreshes within 2 s.
    rig.clock.advance(1500);
    // Only 1500 ms have passed since the owner's last partial, less than the 2000 ms it is
    // protected for, so this text is dropped and not queued.
    rig.flow.process(SpeechEvent::partial("en", "second"), kSide, "en", std::nullopt);
    EXPECT_EQ(rig.hub.partial(), "first speaker");
    rig.flow.process(SpeechEvent::partial("en", "first speaker goes on"), kMain, "en", std::nullopt);
    // The refresh at 1500 ms restarted the window. The clock now stands at 3499 ms, just 1999 ms
    // after that refresh, so the line is still taken.
    rig.clock.advance(1999);
    rig.flow.process(SpeechEvent::partial("en", "second again"), kSide, "en", std::nullopt);
    EXPECT_EQ(rig.hub.partial(), "first speaker goes on");

    // Quiet for 2 s: the other track takes the line.
    rig.clock.advance(1);
    // Exactly 2000 ms after the refresh is already enough: the limit itself counts as quiet.
    rig.flow.process(SpeechEvent::partial("en", "second now"), kSide, "en", std::nullopt);
    EXPECT_EQ(rig.hub.partial(), "second now");
    EXPECT_EQ(rig.flow.partialOwner(), kSide);

    // A line that is gone is free at once, however recent.
    rig.hub.setPartial(std::nullopt);
    rig.flow.process(SpeechEvent::partial("en", "main back"), kMain, "en", std::nullopt);
    EXPECT_EQ(rig.hub.partial(), "main back");

    // The owner's sentence frees the line for everybody.
    rig.flow.process(finalOf("en", "Main back."), kMain, "en", std::nullopt);
    EXPECT_EQ(rig.flow.partialOwner(), std::nullopt);
    // The clock has not moved since the final, so only the released ownership lets the side track
    // in.
    rig.flow.process(SpeechEvent::partial("en", "side"), kSide, "en", std::nullopt);
    EXPECT_EQ(rig.hub.partial(), "side");
}

TEST(SentenceFlow, AnEmptyOrCancelledSentenceFadesOnlyItsOwnPartialLine)
{
    struct Case {
        const char* name;
        SpeechEvent event;
        QUuid track;
        bool fades;
    };
    // kMain shows the partial in each case, so the track decides whether the sentence may touch
    // the line. A filler final and a cancel have to behave alike.
    const QList<Case> cases = {
        {"filler final, owner", finalOf("en", "..."), kMain, true},
        {"filler final, other track", finalOf("en", "..."), kSide, false},
        {"cancel, owner", SpeechEvent::cancelPartial(), kMain, true},
        {"cancel, other track", SpeechEvent::cancelPartial(), kSide, false},
    };
    for (const Case& c : cases) {
        FlowRig rig;
        // Needed for the "..." cases: the cleanup is what turns that text into an empty sentence.
        rig.settings.setCleanSpoken(true);
        rig.flow.process(SpeechEvent::partial("en", "So"), kMain, "en", std::nullopt);
        rig.flow.process(c.event, c.track, "en", std::nullopt);
        EXPECT_TRUE(rig.hub.entries().isEmpty()) << c.name;
        // The fade takes 700 ms. At 699 ms the line is there in either case; one more millisecond
        // separates a fading line from one left alone.
        rig.clock.advance(699);
        EXPECT_EQ(rig.hub.partial(), "So") << c.name;
        rig.clock.advance(1);
        EXPECT_EQ(rig.hub.partial().has_value(), !c.fades) << c.name;
    }

    // With the line free, any track's empty sentence fades it.
    FlowRig rig;
    // Set directly in the hub, so the flow knows no owner for this line.
    rig.hub.setPartial(QStringLiteral("left over"));
    rig.flow.process(SpeechEvent::cancelPartial(), kSide, "en", std::nullopt);
    rig.clock.advance(700);
    EXPECT_EQ(rig.hub.partial(), std::nullopt);
}

TEST(SentenceFlow, PolishRunsTheChainInOrder)
{
    FlowRig rig;
    rig.settings.setPrimaryLangs({"zh", "en"});

    // Automatic language: a "ja" text without kana and with enough Han is Chinese.
    EXPECT_EQ(rig.flow.polish("ja", "今天天气很好", "auto").lang, "zh");
    // A fixed speaking language keeps what the recogniser said.
    EXPECT_EQ(rig.flow.polish("ja", "今天天气很好", "ja").lang, "ja");

    // Corrections first, then sound-alikes (Chinese only for "zh"), then cleanup.
    rig.setGlossary({GlossaryTerm(QStringLiteral("特斯拉"))}, {Correction("平果", "苹果")});
    rig.settings.setCleanSpoken(false);
    // With the cleanup off the filler 嗯 and its comma stay, although both other passes have run.
    EXPECT_EQ(rig.flow.polish("zh", "嗯，平果和特斯啦", "zh").text, "嗯，苹果和特斯拉");
    // The written correction applies to "yue" too, but 特斯啦 stays as it is because the sound-alike
    // pass is limited to "zh".
    EXPECT_EQ(rig.flow.polish("yue", "平果和特斯啦", "yue").text, "苹果和特斯啦");
    rig.settings.setCleanSpoken(true);
    EXPECT_EQ(rig.flow.polish("zh", "嗯，平果和特斯啦", "zh").text, "苹果和特斯拉");
    // Nothing but punctuation is cleaned down to an empty text, which process() treats as an empty
    // sentence.
    EXPECT_EQ(rig.flow.polish("en", "...", "en").text, "");

    // The refined language decides the sound-alike pass.
    EXPECT_EQ(rig.flow.polish("ja", "我们买了特斯啦汽车", "auto"), (SentenceFlow::Polished{"zh", "我们买了特斯拉汽车"}));
}

// What a correction writes reaches the subtitle as the glossary spells it,
// through the whole chain with the cleanup on; the cleanup still tidies
// what the recogniser wrote around it.
TEST(SentenceFlow, TheCleanupKeepsWhatTheGlossaryWrote)
{
    struct Case {
        QList<Correction> corrections;
        QStringList terms;
        const char* lang;
        const char* text;
        const char* expected;
    };
    // Wraps a single wrong and right pair, since most rows need exactly one correction.
    const auto fix = [](const char* wrong, const char* right) {
        return QList<Correction>{Correction(QString::fromUtf8(wrong), QString::fromUtf8(right))};
    };
    // Protection depends on the spelling written. "iPhone" has a capital later on and keeps its
    // small start, but "teh" corrected to "the" has none and still becomes "The" at the start.
    // Likewise 对对对对 shrinks to 对对, while the written 波拉波拉 keeps its repeat. In "hmm, so so hello"
    // both happen: the filler and the stutter go, and the result is "So iPhone".
    const Case cases[] = {
        // A spelling with a small first letter and a capital later keeps it
        // at the start of a sentence.
        {fix("hello", "iPhone"), {}, "en", "hello world", "iPhone world"},
        {fix("phone", "iPhone"), {}, "en", "phone is great", "iPhone is great"},
        {fix("pad", "iPad"), {}, "en", "pad and pencil", "iPad and pencil"},
        {fix("ebay", "eBay"), {}, "en", "um, ebay sells it", "eBay sells it"},
        {{}, {"iPhone"}, "en", "iphone is great", "iPhone is great"},
        // A written word that repeats is no stutter, nor a filler.
        {fix("hello", "Bora Bora"), {}, "en", "hello world", "Bora Bora world"},
        {fix("duran", "Duran Duran"), {}, "en", "I like duran", "I like Duran Duran"},
        {fix("uh huh", "Uh-huh"), {}, "en", "uh huh I see", "Uh-huh I see"},
        // What the recogniser wrote is tidied as before.
        {{}, {}, "en", "um, the the cat", "The cat"},
        {fix("cat", "dog"), {}, "en", "the the cat", "The dog"},
        {fix("teh", "the"), {}, "en", "teh cat", "The cat"},
        {fix("hello", "iPhone"), {}, "en", "hmm, so so hello", "So iPhone"},
        {fix("bola", "波拉波拉"), {}, "zh", "去bola度假", "去波拉波拉度假"},
        {fix("bola", "波拉波拉"), {}, "zh", "对对对对，bola", "对对，波拉波拉"},
    };
    for (const Case& c : cases) {
        FlowRig rig;
        rig.settings.setCleanSpoken(true);
        QList<GlossaryTerm> terms;
        for (const QString& t : c.terms)
            terms.append(GlossaryTerm(t));
        rig.setGlossary(terms, c.corrections);
        // The row's language is passed both as the recognised and as the fixed speaking language,
        // so the refinement used for "auto" cannot change it.
        EXPECT_EQ(rig.flow.polish(c.lang, QString::fromUtf8(c.text), c.lang).text.toStdString(), c.expected)
            << c.text;
    }
}

TEST(SentenceFlow, AnEnteredSentenceIsTranslatedIntoActiveTargetsAndSentToTheCloud)
{
    FlowRig rig;
    rig.settings.setTargets(langs({"ja", "en", "ko", "fr"}));
    // Set in the opposite order to the configured targets, so the queries below show which of the
    // two orders is followed.
    rig.hub.setActiveLangs(langSet({"ko", "ja"}));
    rig.settings.setPrimaryLangs({"zh", "en"});

    // Gives the main track the partial line, so the check for no owner further down shows that the
    // final released it.
    rig.flow.process(SpeechEvent::partial("zh", "你好"), kMain, "auto", std::nullopt);
    // Reported as "ja", but without kana under "auto", so it is entered and translated as "zh".
    rig.flow.process(finalOf("ja", "你好大家早上好", 0.2, 0.7f), kMain, "auto", QStringLiteral("输入 1"));

    ASSERT_EQ(rig.hub.entries().size(), 1);
    const SubtitleEntry entry = rig.hub.entries()[0];
    EXPECT_EQ(entry.lang, "zh");
    EXPECT_EQ(entry.speaker, "输入 1");
    EXPECT_EQ(rig.flow.partialOwner(), std::nullopt);
    // Only the active targets, in the configured order.
    EXPECT_EQ(rig.backend.availabilityQueries, (QStringList{"zh>ja", "zh>ko"}));

    ASSERT_EQ(rig.sent.size(), 1);
    // The cloud gets the entry as it stands in the hub; the shared id is what ties a later cloud
    // result to this subtitle.
    EXPECT_EQ(rig.sent[0].entry.id, entry.id);
    EXPECT_EQ(rig.sent[0].samples, samples(0.7f));
    EXPECT_EQ(rig.sent[0].asrLanguage, "");   // "auto" gives no hint

    rig.flow.process(finalOf("en", "Good morning."), kSide, "en", std::nullopt);
    ASSERT_EQ(rig.sent.size(), 2);
    EXPECT_EQ(rig.sent[1].asrLanguage, "en");
    EXPECT_EQ(rig.hub.entries()[1].speaker, std::nullopt);
}

TEST(SentenceFlow, ExtendedSentencesOfOneTrackAreEnteredInTheOrderSpoken)
{
    FlowRig rig;
    rig.speech.routes.insert("fr", Recognition::extended(TargetLang("fr")));
    rig.speech.routes.insert("pt-BR", Recognition::extended(TargetLang("pt-BR")));
    auto french = std::make_shared<FakeExtraRecognizer>();
    auto portuguese = std::make_shared<FakeExtraRecognizer>();

    // The markers 1 to 4 number the sentences, so the recogniser's calls can be matched to them
    // below.
    rig.flow.process(finalOf("", "", 0, 1), kMain, "fr", std::nullopt);
    rig.flow.process(finalOf("", "", 0, 2), kMain, "fr", std::nullopt);
    rig.flow.process(finalOf("", "", 0, 3), kMain, "fr", std::nullopt);
    rig.flow.process(finalOf("", "", 0, 4), kSide, "pt-BR", QStringLiteral("Rui"));
    // One recogniser request per track at a time.
    ASSERT_EQ(rig.speech.recognizerRequests.size(), 2);
    EXPECT_EQ(rig.speech.recognizerRequests[0].lang, TargetLang("fr"));
    EXPECT_EQ(rig.speech.recognizerRequests[1].lang, TargetLang("pt-BR"));

    rig.speech.answerRecognizer(0, french);
    rig.clock.advance(800);
    // The cost is the 800 ms that passed on the clock before the answer, given in seconds, and not
    // the 0 carried by the event.
    french->answer(0, "Premier.");
    EXPECT_DOUBLE_EQ(rig.hub.lastCost(), 0.8);
    // The other track runs on its own.
    rig.speech.answerRecognizer(1, portuguese);
    portuguese->answer(0, "Olá.");

    // The second sentence is slow, the third quick: the third waits anyway.
    ASSERT_EQ(rig.speech.recognizerRequests.size(), 3);
    rig.speech.answerRecognizer(2, french);
    ASSERT_EQ(french->calls.size(), 2);
    EXPECT_EQ(french->calls[1].samples, samples(2));
    EXPECT_EQ(rig.speech.recognizerRequests.size(), 3);
    french->answer(1, "Deuxième.");
    rig.speech.answerRecognizer(3, french);
    french->answer(2, "Troisième.");

    // "Olá." stands between the French sentences because order is kept within a track, not across
    // tracks. The route "pt-BR" is entered under the short code "pt".
    EXPECT_EQ(rig.originals(), (QStringList{"fr:Premier.", "pt:Olá.", "fr:Deuxième.", "fr:Troisième."}));
    EXPECT_EQ(rig.hub.entries()[1].speaker, "Rui");
    // The short code is also the cloud hint.
    ASSERT_EQ(rig.sent.size(), 4);
    EXPECT_EQ(rig.sent[1].asrLanguage, "pt");
}

// A part of a long utterance, cut while the speech went on, comes late; by how
// much stays with it on every path to the hub, also while the glossary loads,
// so that its subtitle times can go back to where its speech ended.
TEST(SentenceFlow, APartThatCameLateKeepsByHowMuchOnEveryPath)
{
    struct Row {
        const char* language;
        bool glossaryLoading;
    };
    for (const Row& row : {Row{"en", false}, Row{"en", true}, Row{"fr", false}, Row{"fr", true}, Row{"de", false},
                           Row{"de", true}}) {
        SCOPED_TRACE(std::string(row.language) + (row.glossaryLoading ? " while the glossary loads" : ""));
        for (double lateBy : {0.0, 2.5}) {
            FlowRig rig;
            rig.speech.routes.insert("fr", Recognition::extended(TargetLang("fr")));
            rig.speech.routes.insert("de", Recognition::cloud("de"));
            auto french = std::make_shared<FakeExtraRecognizer>();
            // Supplies the recogniser for each request, so the rows need no answerRecognizer()
            // calls.
            rig.speech.autoRecognizer = [&](const TargetLang&) { return french; };
            rig.flow.setGlossaryLoading(row.glossaryLoading);

            SpeechEvent part = finalOf("en", "Good evening");
            part.lateBy = lateBy;
            rig.flow.process(part, kMain, row.language, std::nullopt);
            rig.flow.setGlossaryLoading(false);
            // The cloud path leaves no entry in the hub, so the lateness is checked on the
            // hand-off and the rest of the loop body is skipped.
            if (QString::fromLatin1(row.language) == u"de") {
                ASSERT_EQ(rig.cloudOnly.size(), 1);
                EXPECT_DOUBLE_EQ(rig.cloudOnly[0].lateBy, lateBy);
                continue;
            }
            if (QString::fromLatin1(row.language) == u"fr") {
                ASSERT_TRUE(TestSupport::waitUntil([&] { return !french->calls.empty(); }));
                french->answer(0, "Bonsoir");
            }
            ASSERT_EQ(rig.hub.entries().size(), 1);
            EXPECT_DOUBLE_EQ(rig.hub.entries()[0].lateBy, lateBy);
            // Lateness is kept beside the duration and not added to it: 1.5 stays 1.5 even when
            // the part came 2.5 late.
            EXPECT_DOUBLE_EQ(rig.hub.entries()[0].duration, 1.5);
        }
    }
}

// A recognition that takes longer than the time limit is given up so that the
// track goes on; its answer, when it comes after all, enters nothing, and the
// entries keep the order spoken.
TEST(SentenceFlow, AGivenUpRecognitionNeverEntersLate)
{
    FlowRig rig;
    rig.speech.routes.insert("fr", Recognition::extended(TargetLang("fr")));
    auto french = std::make_shared<FakeExtraRecognizer>();
    // Taken from the defaults the flow runs with, so the steps below stay right if the limit is
    // changed.
    const qint64 limit = SerialRecognizer::Limits{}.jobTimeLimitMs;

    rig.flow.process(finalOf("", "", 0, 1), kMain, "fr", std::nullopt);
    rig.flow.process(finalOf("", "", 0, 2), kMain, "fr", std::nullopt);
    rig.flow.process(finalOf("", "", 0, 3), kMain, "fr", std::nullopt);
    rig.speech.answerRecognizer(0, french);
    ASSERT_EQ(french->calls.size(), 1);

    rig.clock.advance(limit - 1);
    EXPECT_EQ(rig.speech.recognizerRequests.size(), 1) << "still waiting for the first";
    rig.clock.advance(1); // the first is given up; the second starts
    ASSERT_EQ(rig.speech.recognizerRequests.size(), 2);
    rig.speech.answerRecognizer(1, french);
    ASSERT_EQ(french->calls.size(), 2);
    // Answering the second sentence enters it and starts the third, so the late answer that
    // follows arrives while another job is running and must not be taken for its result.
    french->answer(1, "Deux.");
    french->answer(0, "Un."); // late
    EXPECT_EQ(rig.originals(), QStringList{"fr:Deux."});

    // The third is given up while it waits for its recogniser, which then comes.
    ASSERT_EQ(rig.speech.recognizerRequests.size(), 3);
    // The limit counts from the request, not from the start of recognition, so a recogniser that
    // is slow to load cannot block the track either.
    rig.clock.advance(limit);
    rig.speech.answerRecognizer(2, french);
    EXPECT_EQ(french->calls.size(), 2) << "nothing is recognised for a given-up sentence";

    rig.flow.process(finalOf("", "", 0, 4), kMain, "fr", std::nullopt);
    // A new request at once shows that giving up the third sentence left the track free.
    ASSERT_EQ(rig.speech.recognizerRequests.size(), 4);
    rig.speech.answerRecognizer(3, french);
    ASSERT_EQ(french->calls.size(), 3);
    french->answer(2, "Quatre.");

    EXPECT_EQ(rig.originals(), (QStringList{"fr:Deux.", "fr:Quatre."}));
    // Sentences given up are not sent to the cloud either; only the two entered ones are.
    EXPECT_EQ(rig.sent.size(), 2);
}

TEST(SentenceFlow, WhileTheGlossaryLoadsSentencesOfEveryPathWaitInOrder)
{
    FlowRig rig;
    rig.speech.routes.insert("fr", Recognition::extended(TargetLang("fr")));
    rig.speech.routes.insert("de", Recognition::cloud("de"));
    auto french = std::make_shared<FakeExtraRecognizer>();
    rig.flow.setGlossaryLoading(true);

    rig.flow.process(finalOf("en", "we run kubernetis"), kMain, "en", std::nullopt);
    rig.flow.process(finalOf("", "", 0, 2), kSide, "fr", std::nullopt);
    // Recognition goes on while the glossary loads; it is the finished text that waits, as it
    // still has to be corrected.
    rig.speech.answerRecognizer(0, french);
    french->answer(0, "sur kubernetis");
    rig.flow.process(finalOf("", "", 0, 3), kSide, "de", std::nullopt);
    rig.flow.process(finalOf("en", "kubernetis again"), kMain, "en", std::nullopt);
    // A partial is still shown as it comes.
    rig.flow.process(SpeechEvent::partial("en", "and then"), kMain, "en", std::nullopt);
    EXPECT_EQ(rig.hub.partial(), "and then");

    EXPECT_TRUE(rig.hub.entries().isEmpty());
    EXPECT_TRUE(rig.cloudOnly.isEmpty());
    EXPECT_TRUE(rig.flow.holding());
    EXPECT_EQ(rig.hub.hint(), SentenceFlow::glossaryLoadingHint());

    // The whole glossary arrives: each waiting sentence is corrected with it, in the order they came.
    rig.setGlossary({}, {Correction("kubernetis", "Kubernetes")});
    rig.flow.setGlossaryLoading(false);
    // Waiting sentences form one queue across both tracks. The third of the four was for the cloud
    // and so is missing here. The small first letters stay because the rig has the cleanup off.
    EXPECT_EQ(rig.originals(), (QStringList{"en:we run Kubernetes", "fr:sur Kubernetes", "en:Kubernetes again"}));
    ASSERT_EQ(rig.cloudOnly.size(), 1);
    EXPECT_EQ(rig.cloudOnly[0].samples, samples(3));
    EXPECT_FALSE(rig.flow.holding());
    EXPECT_EQ(rig.hub.hint(), std::nullopt);

    // Loaded: a sentence goes straight through; another hint is left alone at a later release.
    rig.flow.process(finalOf("en", "now kubernetis"), kMain, "en", std::nullopt);
    EXPECT_EQ(rig.originals().last(), "en:now Kubernetes");
    rig.flow.setGlossaryLoading(true);
    rig.flow.process(finalOf("en", "last"), kMain, "en", std::nullopt);
    // Replaces the loading hint while a sentence is held. The release may remove only its own
    // hint, otherwise it would wipe a message the user has not read.
    rig.hub.setHint(QStringLiteral("something else"));
    rig.flow.setGlossaryLoading(false);
    EXPECT_EQ(rig.originals().last(), "en:last");
    EXPECT_EQ(rig.hub.hint(), "something else");
}

// Two tracks share one pack recogniser that is slower than speech: each
// track's waiting sentences stay bounded (the oldest waiting ones are
// skipped, the newest are shown), and the operator is told once.
TEST(SentenceFlow, TwoTracksOnASlowSharedRecogniserKeepBoundedQueuesWithOneHint)
{
    FlowRig rig;
    rig.speech.routes.insert("fr", Recognition::extended(TargetLang("fr")));
    auto shared = std::make_shared<FakeExtraRecognizer>();
    rig.speech.autoRecognizer = [&](const TargetLang&) { return shared; };
    QSignalSpy hints(&rig.hub, &SubtitleHub::hintChanged);

    const int spoken = 30;
    for (int i = 0; i < spoken; ++i) {
        rig.flow.process(finalOf("", "", 0, float(i)), kMain, "fr", std::nullopt);
        // Main uses markers 0 to 29 and side 100 to 129, so each phrase shows both its track and
        // its place.
        rig.flow.process(finalOf("", "", 0, float(100 + i)), kSide, "fr", QStringLiteral("Rui"));
    }
    // Both tracks skip sentences, many times over, yet the hint is raised only once for the whole
    // flow.
    EXPECT_EQ(hints.count(), 1);
    EXPECT_EQ(rig.hub.hint(), Localized::text("语音识别跟不上说话的速度，已跳过部分较早的句子"));

    // The recogniser answers one sentence at a time, as slowly as it likes.
    int answered = 0;
    // The wait ends the loop: when no new call turns up within 500 ms, both queues are empty.
    while (TestSupport::waitUntil([&] { return answered < shared->calls.size(); }, 500)) {
        const int marker = int(shared->calls[answered].samples.front());
        shared->answer(answered++, QStringLiteral("Phrase %1.").arg(marker));
    }
    const int bound = SerialRecognizer::Limits{}.maxWaiting;
    // The first sentence of each track was already being recognised when the queues filled, so it
    // is not among the waiting ones that can be skipped.
    QStringList expected{QStringLiteral("fr:Phrase 0."), QStringLiteral("fr:Phrase 100.")};
    // With a bound of b, phrases 30 - b to 29 survive on each track. They alternate because a
    // track puts its next sentence to the shared recogniser only after its last one is done.
    for (int i = spoken - bound; i < spoken; ++i)
        expected << QStringLiteral("fr:Phrase %1.").arg(i) << QStringLiteral("fr:Phrase %1.").arg(100 + i);
    EXPECT_EQ(rig.originals(), expected);
    EXPECT_EQ(hints.count(), 1);
}

TEST(SentenceFlow, ExtendedSentencesWithoutRecogniserOrTextEnterNothing)
{
    FlowRig rig;
    rig.speech.routes.insert("fr", Recognition::extended(TargetLang("fr")));
    // The partial belongs to the same track as the sentences below, so ownership would allow a
    // fade. Empty extended results still leave the line alone, unlike an empty built-in final.
    rig.flow.process(SpeechEvent::partial("en", "hello"), kMain, "en", std::nullopt);

    rig.flow.process(finalOf("", ""), kMain, "fr", std::nullopt);
    rig.speech.answerRecognizer(0, nullptr);   // could not be loaded
    rig.flow.process(finalOf("", ""), kMain, "fr", std::nullopt);
    ASSERT_EQ(rig.speech.recognizerRequests.size(), 2);   // the queue moved on
    auto french = std::make_shared<FakeExtraRecognizer>();
    rig.speech.answerRecognizer(1, french);
    french->answer(0, "");

    EXPECT_TRUE(rig.hub.entries().isEmpty());
    EXPECT_TRUE(rig.sent.isEmpty());
    // The partial line is left alone, also later.
    rig.clock.advance(5000);
    EXPECT_EQ(rig.hub.partial(), "hello");
    EXPECT_EQ(rig.flow.partialOwner(), kMain);
}

TEST(SentenceFlow, AResultArrivingAfterTheFlowIsGoneIsDropped)
{
    FlowRig rig;
    auto speech = std::make_unique<FakeSpeechLanguages>();
    speech->routes.insert("fr", Recognition::extended(TargetLang("fr")));
    auto french = std::make_shared<FakeExtraRecognizer>();
    {
        // A second flow on the rig's hub, in its own scope, so it can be destroyed while the
        // recogniser still holds its unanswered request.
        SentenceFlow flow(rig.settings, rig.hub, rig.translator, *speech, rig.cloud, [&] { return rig.glossary; },
                          rig.handOff());
        flow.process(finalOf("", ""), kMain, "fr", std::nullopt);
        speech->answerRecognizer(0, french);
    }
    // The recogniser outlives the flow and now calls back. The callback has to notice that the
    // flow is gone before using it; touching it would be undefined behaviour.
    french->answer(0, "Trop tard.");
    EXPECT_TRUE(rig.hub.entries().isEmpty());
}

TEST(SentenceFlow, SimplifiedResultsFillTheChineseTargetsThatAreConfigured)
{
    struct Case {
        QStringList targets;
        std::optional<QString> text;
        std::optional<QString> hans;   // what the entry holds afterwards
        std::optional<QString> hant;
    };
    // The translation comes in as Simplified and Traditional is made from it. In the first row
    // only Traditional is configured, so the Simplified text is used for the conversion but not
    // stored.
    const QList<Case> cases = {
        {{"zh-Hant", "en"}, QStringLiteral("这个软件"), std::nullopt, QStringLiteral("這個軟體")},
        {{"zh-Hans", "zh-Hant"}, QStringLiteral("这个软件"), QStringLiteral("这个软件"), QStringLiteral("這個軟體")},
        {{"zh-Hans", "en"}, QStringLiteral("这个软件"), QStringLiteral("这个软件"), std::nullopt},
    };
    for (const Case& c : cases) {
        FlowRig rig;
        rig.setGlossary({chineseTerm("软件", "軟體")});
        rig.settings.setTargets(langs(c.targets));
        rig.hub.setActiveLangs(langSet(c.targets));
        // Adds the entry directly with its pending targets, so no translation is started and
        // applyTranslation() is tested alone.
        const SubtitleEntry e = rig.hub.addFinal("en", "This software", 1, langs(c.targets), std::nullopt);
        rig.flow.applyTranslation(e.id, TargetLang::zhHans, c.text);
        const SubtitleEntry after = *rig.hub.entry(e.id);
        // Returns nullopt for a missing translation, which keeps "not stored" apart from a stored
        // empty text.
        const auto value = [&](const char* code) -> std::optional<QString> {
            const auto it = after.translations.constFind(QString::fromLatin1(code));
            return it == after.translations.constEnd() ? std::nullopt : std::optional<QString>(*it);
        };
        EXPECT_EQ(value("zh-Hans"), c.hans) << c.targets.join(',').toStdString();
        EXPECT_EQ(value("zh-Hant"), c.hant) << c.targets.join(',').toStdString();
        EXPECT_FALSE(after.pending.contains("zh-Hant"));
    }

    // A failed result ends the wait of both Chinese targets without a text.
    FlowRig rig;
    rig.settings.setTargets(langs({"zh-Hans", "zh-Hant", "en"}));
    const SubtitleEntry e = rig.hub.addFinal("en", "Hi", 1, rig.settings.targets(), std::nullopt);
    rig.flow.applyTranslation(e.id, TargetLang::zhHans, std::nullopt);
    rig.flow.applyTranslation(e.id, TargetLang::en, QStringLiteral("ignored for identity"));
    const SubtitleEntry after = *rig.hub.entry(e.id);
    EXPECT_TRUE(after.pending.isEmpty());
    EXPECT_FALSE(after.translations.contains("zh-Hans"));
    EXPECT_FALSE(after.translations.contains("zh-Hant"));
}

TEST(SentenceFlow, TraditionalSpellingsOfTheGlossaryWinOverTheConversion)
{
    const QList<GlossaryTerm> terms = {
        chineseTerm("软件", "軟體"),
        chineseTerm("信息", "資訊"),
        GlossaryTerm(QStringLiteral("网络")),   // no Traditional spelling: converted as usual
    };
    // 软件 and 信息 take the spellings of their terms, 軟體 and 資訊, while 网络 and the rest go through the
    // plain conversion. Without terms the next check gets 軟件 instead.
    EXPECT_EQ(SentenceRules::traditionalWithTerms("这个软件的信息网络", terms), "這個軟體的資訊網絡");
    EXPECT_EQ(SentenceRules::traditionalWithTerms("这个软件", {}), "這個軟件");
    EXPECT_EQ(SentenceRules::traditionalWithTerms("", terms), "");
}

TEST(SentenceFlow, TranslationResultsReachTheEntryThroughTheTranslator)
{
    FlowRig rig;
    rig.setGlossary({chineseTerm("软件", "軟體")});
    rig.settings.setTargets(langs({"zh-Hant", "ja"}));
    rig.hub.setActiveLangs(langSet({"zh-Hant", "ja"}));
    TranslationHost host{rig.translator, rig.backend};
    rig.translator.setTargets(rig.settings.targets());
    // The pair is "en>zh" although the target is zh-Hant: the backend is asked for Chinese as
    // such, and the flow makes the Traditional text.
    rig.backend.pairs.insert("en>zh", TranslationAvailability::installed);
    rig.backend.pairs.insert("en>ja", TranslationAvailability::installed);
    rig.backend.autoReply = [](const QString&, const QString& target) {
        return TranslationOutcome::success(target.startsWith("zh") ? QStringLiteral("这个软件")
                                                                   : QStringLiteral("このソフト"));
    };
    // Joins the two halves: the translator reports a result, the flow puts it into the entry. It
    // has to be set before the sentence is processed, or the results would have nowhere to go.
    rig.translator.onResult = [&](const QUuid& id, const TargetLang& t, const std::optional<QString>& text) {
        rig.flow.applyTranslation(id, t, text);
    };

    rig.flow.process(finalOf("en", "This software"), kMain, "en", std::nullopt);
    ASSERT_EQ(rig.hub.entries().size(), 1);
    const QUuid id = rig.hub.entries()[0].id;
    // Replies arrive through the event loop, so the test waits until no target is pending before
    // it reads the entry.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rig.hub.entry(id)->pending.isEmpty(); }));
    const SubtitleEntry e = *rig.hub.entry(id);
    EXPECT_EQ(e.translations.value("zh-Hant"), "這個軟體");
    EXPECT_EQ(e.translations.value("ja"), "このソフト");
    EXPECT_FALSE(e.translations.contains("zh-Hans"));
}

TEST(SentenceRules, CodesForTheCloud)
{
    // Script and region are cut off, so "zh-Hant" gives "zh" and "pt-BR" gives "pt". An empty
    // result means no hint, which is what "auto" and "yue" get.
    const QList<QPair<QString, QString>> cases = {
        {"auto", ""}, {"yue", ""}, {"zh-Hant", "zh"}, {"pt-BR", "pt"}, {"fr", "fr"}, {"", ""},
    };
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(SentenceRules::cloudASRCode(code), expected) << code.toStdString();
}
