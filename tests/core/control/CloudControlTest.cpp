/*
 * Drives CloudControl through fakes for the corrector, the account and the translation backend,
 * mostly on a clock the tests advance by hand. A finished sentence goes into the hub, the control
 * turns it into a request on the fake corrector, and the test answers that request by its index
 * and reads the entry back from the hub. Sentences the cloud alone can recognise take a second
 * path, where the hub gains an entry once a reply with text arrives. Other tests cover
 * configuration, sign-in, the refresh timer and the thread the encoder answers on. Timing is
 * tested at exact boundaries, so the order of clock advances and replies matters.
 */
#include "control/CloudControl.h"

#include "base/Clock.h"
#include "base/Localized.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "support/ControlFakes.h"
#include "support/ControlTestSupport.h"
#include "support/FakeTranslationBackend.h"
#include "support/FlowTestSupport.h"
#include "support/TestSupport.h"
#include "translation/TranslationManager.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cmath>
#include <memory>

using namespace ControlTest;
using namespace FlowTest;

namespace {

// Builds a sine of amplitude 0.3 that advances 0.05 rad a sample, so one period is about 126
// samples. With the fake encoder just the sample count is compared; the test with the real encoder
// needs an actual signal.
std::vector<float> tone(int n = 16000)
{
    std::vector<float> s(size_t(n), 0.f);
    for (int i = 0; i < n; ++i)
        s[size_t(i)] = 0.3f * float(std::sin(i * 0.05));
    return s;
}

// Marks the correction as changed whatever the text is. Source and asr stay unset unless given,
// which stands for a reply that says nothing about the language it heard.
CloudCorrection reply(const QString& original, const QMap<QString, QString>& translations = {},
                      std::optional<QString> source = std::nullopt, std::optional<QString> asr = std::nullopt)
{
    CloudCorrection r;
    r.original = original;
    r.changed = true;
    r.translations = translations;
    r.source = std::move(source);
    r.asr = std::move(asr);
    return r;
}

// Member order matters: the control works on the objects declared above it, so it comes last and
// is destroyed first. The settings live in the base class and therefore outlast every member.
struct CloudRig : ControlTest::SettingsRig {
    ManualClock clock;
    SubtitleHub hub{clock, anchor()};
    FakeTranslationBackend backend;
    TranslationManager translator{backend, clock};
    FakeCloudCorrector cloud;
    FakeAccountService account;
    // Handed to the control through a supplier function, so a change made here after construction
    // is visible at its next lookup.
    std::shared_ptr<GlossaryState> glossary = std::make_shared<GlossaryState>();

    // The encoder: answered by the test, or at once with `encodeResult`.
    QList<std::vector<float>> encoded;
    // Filled just for calls made while encodeResult is empty, so its indexes can lag behind those
    // of encoded: a call answered at once adds to encoded but not here.
    QList<std::function<void(std::optional<AudioEncoder::Encoded>)>> encodeDone;
    // Two levels with three meanings: outer empty means the test answers through encodeDone, outer
    // set with inner empty means encoding fails at once, and both set means it succeeds at once
    // with that value.
    std::optional<std::optional<AudioEncoder::Encoded>> encodeResult =
        std::optional<AudioEncoder::Encoded>(AudioEncoder::Encoded{QByteArray("AAC!"), QStringLiteral("m4a")});

    // Held by pointer so that a test can destroy the control while the fakes live on.
    std::unique_ptr<CloudControl> control;

    // An empty encoder selects the recording fake below. That fake captures this, so a rig has to
    // stay where it was built.
    explicit CloudRig(CloudControl::Encoder encoder = {})
    {
        settings.setTargets(langs({"en"}));
        hub.setActiveLangs(langSet({"en"}));
        if (!encoder) {
            encoder = [this](std::vector<float> s, std::function<void(std::optional<AudioEncoder::Encoded>)> done) {
                encoded.append(s);
                if (encodeResult)
                    done(*encodeResult);
                else
                    encodeDone.append(std::move(done));
            };
        }
        control = std::make_unique<CloudControl>(
            settings, hub, translator, cloud, account, [this] { return std::shared_ptr<const GlossaryState>(glossary); },
            clock, encoder);
    }

    // The terms live in three places that must agree: the glossary list, the index built from it,
    // and the translator's own copy. Changing one alone would let the request and the local
    // translation work from different glossaries.
    void setTerms(const QList<GlossaryTerm>& terms)
    {
        glossary->terms = terms;
        glossary->termIndex = GlossaryIndex(terms);
        translator.terms = terms;
    }

    // Configured targets go to the settings and active ones to the hub, so a test can configure a
    // language that is not being produced at the moment.
    void targets(const QStringList& configured, const QStringList& active)
    {
        settings.setTargets(langs(configured));
        hub.setActiveLangs(langSet(active));
    }

    // Returns a copy taken when the sentence was added. Later changes show up in the hub alone,
    // which is why the tests look the entry up again by its id.
    SubtitleEntry add(const QString& lang, const QString& text)
    {
        return hub.addFinal(lang, text, 2.0, settings.targets(), hub.activeLangs());
    }
};

QStringList termSources(const QList<CloudCorrectRequest::Term>& terms)
{
    QStringList out;
    for (const auto& t : terms)
        out.append(t.source);
    return out;
}

} // namespace

// The expected lists also fix the order, which follows the configured one: for "en" with zh-Hant,
// zh-Hans, ja the result is zh-Hans, ja. A regional variant counts as the sentence's own language,
// so "pt" does not ask for pt-BR.
TEST(CloudControl, TargetsAskedOfTheCloud)
{
    struct Case {
        QString code;
        QStringList configured;
        QStringList active;
        QList<TargetLang> expected;
    };
    const QList<Case> cases = {
        // zh-Hans is the sentence's own language, zh-Hant is made here.
        {"zh", {"zh-Hans", "zh-Hant", "en"}, {"zh-Hans", "zh-Hant", "en"}, langs({"en"})},
        {"yue", {"zh-Hant", "zh-Hans", "ja"}, {"zh-Hant", "zh-Hans", "ja"}, langs({"ja"})},
        // Traditional becomes Simplified, asked once.
        {"en", {"zh-Hant", "zh-Hans", "ja"}, {"zh-Hant", "zh-Hans", "ja"}, langs({"zh-Hans", "ja"})},
        // Configured but not produced now: not asked.
        {"en", {"ja", "ko", "en"}, {"ko", "en"}, langs({"ko"})},
        {"pt", {"pt-BR", "fr"}, {"pt-BR", "fr"}, langs({"fr"})},
    };
    for (const Case& c : cases) {
        CloudRig rig;
        rig.targets(c.configured, c.active);
        EXPECT_EQ(rig.control->cloudTargets(c.code), c.expected) << c.code.toStdString();
    }
}

TEST(CloudControl, ContextIsTheLastThreeEarlierSentences)
{
    CloudRig rig;
    // The empty text checks that blank sentences take no place among the three. One second between
    // sentences gives them distinct times, which the lookup by time depends on.
    for (const QString text : {"one", "two", "", "three", "four"}) {
        rig.add("en", text);
        rig.clock.advance(1000);
    }
    const SubtitleEntry self = rig.add("en", "five");
    rig.clock.advance(1000);
    rig.add("en", "later");

    // With its id given, the sentence itself is left out, and "later" falls outside because of its
    // time. Of one, two, three, four the last three remain.
    EXPECT_EQ(rig.control->cloudContext(self.time, self.id), (QStringList{"two", "three", "four"}));
    // Without an id the time limit is inclusive, so "five" now counts and pushes "two" out.
    EXPECT_EQ(rig.control->cloudContext(self.time, std::nullopt), (QStringList{"three", "four", "five"}));
    // Asking at the time of "two" finds just two sentences; the list is then shorter, not padded.
    EXPECT_EQ(rig.control->cloudContext(rig.hub.entries()[1].time, std::nullopt), (QStringList{"one", "two"}));
}

TEST(CloudControl, TermsAreTheRelevantOnesOrTheFirstThirty)
{
    CloudRig rig;
    QList<GlossaryTerm> terms;
    for (int i = 0; i < 40; ++i)
        terms.append(GlossaryTerm(QStringLiteral("Term%1").arg(i)));
    GlossaryTerm helm(QStringLiteral("Helm"));
    helm.translations.insert("ja", "ヘルム");
    terms.append(helm);
    rig.setTerms(terms);

    // With no text there is nothing to match against, so the glossary's first thirty of 41 terms
    // are taken in order. Helm, the last one, is cut off.
    const auto all = rig.control->cloudTerms(QString());
    ASSERT_EQ(all.size(), 30);
    EXPECT_EQ(all.first().source, "Term0");
    EXPECT_EQ(all.last().source, "Term29");

    // Matching ignores case, as "helm" finds Helm, and the result keeps glossary order: Term7
    // comes first although helm stands earlier in the text.
    const auto relevant = rig.control->cloudTerms(QStringLiteral("we deploy with helm and Term7"));
    EXPECT_EQ(termSources(relevant), (QStringList{"Term7", "Helm"}));
    EXPECT_EQ(relevant[1].translations.value("ja"), "ヘルム");
}

// Follows one text-only sentence all the way: request contents, the hold in the hub, then the
// reply that lifts the hold and replaces text and translations together.
TEST(CloudControl, ASentenceIsSentWithItsContextAndHeldBackUntilTheReply)
{
    CloudRig rig;
    rig.targets({"ja", "en"}, {"ja", "en"});
    rig.setTerms({GlossaryTerm(QStringLiteral("Kubernetes"))});
    rig.add("zh", "上一句");
    rig.clock.advance(500);
    const SubtitleEntry entry = rig.add("zh", "我们用Kubernetes");

    rig.control->sendToCloud(entry, tone(1600), "zh");
    ASSERT_EQ(rig.cloud.calls.size(), 1);
    const CloudCorrectRequest& r = rig.cloud.calls[0].request;
    EXPECT_EQ(r.source, "zh");
    EXPECT_EQ(r.text, "我们用Kubernetes");
    EXPECT_DOUBLE_EQ(r.duration, 2.0);
    EXPECT_EQ(r.targets, (QStringList{"ja", "en"}));
    EXPECT_EQ(r.context, QStringList{"上一句"});
    EXPECT_EQ(termSources(r.glossary), QStringList{"Kubernetes"});
    // Sending audio was not switched on for this rig, so the request goes out at once and the
    // encoder is not even called.
    EXPECT_FALSE(r.audio);
    EXPECT_TRUE(rig.encoded.isEmpty());
    EXPECT_TRUE(rig.hub.entry(entry.id)->awaitingCloud);

    rig.cloud.reply(0, reply("我们用 Kubernetes 部署", {{"ja", "Kubernetesを使う"}, {"en", "We use Kubernetes"}}));
    const SubtitleEntry after = *rig.hub.entry(entry.id);
    EXPECT_FALSE(after.awaitingCloud);
    EXPECT_EQ(after.original, "我们用 Kubernetes 部署");
    EXPECT_EQ(after.translations.value("ja"), "Kubernetesを使う");
    EXPECT_EQ(after.translations.value("en"), "We use Kubernetes");
}

// The wait is 3 s longer when audio goes along: 5500 ms without it, 8500 ms with it.
TEST(CloudControl, TheSafetyWaitReleasesASentenceWhoseReplyIsLate)
{
    struct Case {
        bool audio;
        qint64 releaseMs;
    };
    for (const Case c : {Case{false, 5500}, Case{true, 8500}}) {
        CloudRig rig;
        rig.cloud.sendAudio = c.audio;
        const SubtitleEntry entry = rig.add("en", "Slow reply.");
        rig.control->sendToCloud(entry, tone(), "en");
        ASSERT_EQ(rig.cloud.calls.size(), 1);
        // Stops one millisecond short of the limit, so the next single step pins the release to
        // the exact moment.
        rig.clock.advance(c.releaseMs - 1);
        EXPECT_TRUE(rig.hub.entry(entry.id)->awaitingCloud) << c.audio;
        rig.clock.advance(1);
        EXPECT_FALSE(rig.hub.entry(entry.id)->awaitingCloud) << c.audio;

        // A reply after the release still corrects the entry while it is young.
        rig.cloud.reply(0, reply("Slow reply, corrected."));
        // Even at 8500 ms the entry is below the 10 s age limit for corrections, so the release
        // ends the hold without closing the entry to the reply.
        EXPECT_EQ(rig.hub.entry(entry.id)->original, "Slow reply, corrected.");
    }

    // A failed request releases the sentence at once.
    CloudRig rig;
    const SubtitleEntry entry = rig.add("en", "Fails.");
    rig.control->sendToCloud(entry, tone(), "en");
    rig.cloud.reply(0, std::nullopt);
    EXPECT_FALSE(rig.hub.entry(entry.id)->awaitingCloud);
    EXPECT_EQ(rig.hub.entry(entry.id)->original, "Fails.");
}

TEST(CloudControl, NothingIsSentOrHeldWhenTheCloudCannotTakeIt)
{
    CloudRig rig;
    rig.cloud.sendable = false;
    const SubtitleEntry entry = rig.add("en", "Offline.");
    // Counted after the sentence was added, so timers the hub may have started for it are part of
    // the baseline and just a new one from sendToCloud would show.
    const int timers = rig.clock.pendingTimers();
    rig.control->sendToCloud(entry, tone(), "en");
    EXPECT_TRUE(rig.cloud.calls.isEmpty());
    EXPECT_TRUE(rig.encoded.isEmpty());
    EXPECT_FALSE(rig.hub.entry(entry.id)->awaitingCloud);
    EXPECT_EQ(rig.clock.pendingTimers(), timers);   // no safety wait either
}

// Audio is optional for a sentence that already has local text: the request waits for the encoder,
// and if that fails it is sent with the text alone.
TEST(CloudControl, AudioGoesAlongWhenAllowedAndIsLeftOutWhenItCannotBeEncoded)
{
    CloudRig rig;
    rig.cloud.sendAudio = true;
    rig.encodeResult.reset();   // the test answers the encoder
    const SubtitleEntry first = rig.add("en", "With audio.");
    rig.control->sendToCloud(first, tone(3200), "en");
    EXPECT_TRUE(rig.cloud.calls.isEmpty());   // waits for the encoding
    ASSERT_EQ(rig.encoded.size(), 1);
    EXPECT_EQ(rig.encoded[0].size(), 3200u);
    rig.encodeDone[0](AudioEncoder::Encoded{QByteArray("\x01\x02\x03", 3), QStringLiteral("wav")});
    ASSERT_EQ(rig.cloud.calls.size(), 1);
    ASSERT_TRUE(rig.cloud.calls[0].request.audio);
    EXPECT_EQ(rig.cloud.calls[0].request.audio->format, "wav");
    // The bytes travel as Base64: 01 02 03 splits into the six-bit values 0, 16, 8, 3, which are
    // the letters A, Q, I, D.
    EXPECT_EQ(rig.cloud.calls[0].request.audio->data, "AQID");
    EXPECT_EQ(rig.cloud.calls[0].request.audio->language, "en");

    const SubtitleEntry second = rig.add("en", "Encoding fails.");
    rig.control->sendToCloud(second, tone(), "en");
    rig.encodeDone[1](std::nullopt);
    ASSERT_EQ(rig.cloud.calls.size(), 2);
    EXPECT_FALSE(rig.cloud.calls[1].request.audio);
    EXPECT_EQ(rig.cloud.calls[1].request.text, "Encoding fails.");
}

// Calls applyCloud directly. Its third argument is the text as it was sent, which is compared with
// the hub's current text to notice an edit made in between.
TEST(CloudControl, RepliesAreAppliedOnlyToTheSentenceAsSent)
{
    // Empty original: the sent text stays, the translations are taken.
    {
        CloudRig rig;
        rig.targets({"en", "ja"}, {"en", "ja"});
        const SubtitleEntry e = rig.add("en", "Keep me.");
        rig.control->applyCloud(e.id, "en", "Keep me.", reply("", {{"ja", "そのまま"}}));
        EXPECT_EQ(rig.hub.entry(e.id)->original, "Keep me.");
        EXPECT_EQ(rig.hub.entry(e.id)->translations.value("ja"), "そのまま");
    }
    // Edited by the operator meanwhile: nothing changes.
    {
        CloudRig rig;
        rig.targets({"ja"}, {"ja"});
        const SubtitleEntry e = rig.add("en", "Edited.");
        rig.control->applyCloud(e.id, "en", "Before the edit.", reply("Cloud text.", {{"ja", "クラウド"}}));
        // Compares the whole entry, since the reply's translation has to be refused along with its
        // text; a translation of the old wording would not fit the edited one.
        EXPECT_EQ(*rig.hub.entry(e.id), e);
    }
    // Older than 10 s: nothing changes.
    {
        CloudRig rig;
        rig.targets({"ja"}, {"ja"});
        const SubtitleEntry e = rig.add("en", "Old.");
        // One millisecond past the limit of 10000, with text that still matches, so age is the
        // sole reason for the refusal.
        rig.clock.advance(10001);
        rig.control->applyCloud(e.id, "en", "Old.", reply("Old, corrected."));
        EXPECT_EQ(rig.hub.entry(e.id)->original, "Old.");
    }
}

// The reply's language is accepted when asr is "ok". The entry then becomes Japanese, and its ja
// line is filled with the new original itself, as the reply carries no ja translation.
TEST(CloudControl, ACloudRecognisedLanguageReplacesTheLocalOne)
{
    CloudRig rig;
    rig.targets({"ja", "en"}, {"ja", "en"});
    const SubtitleEntry e = rig.add("zh", "我知道");
    rig.control->applyCloud(e.id, "zh", "我知道", reply("わかりました", {{"en", "I see"}}, "ja", "ok"));
    const SubtitleEntry after = *rig.hub.entry(e.id);
    EXPECT_EQ(after.lang, "ja");
    EXPECT_EQ(after.original, "わかりました");
    EXPECT_EQ(after.translations.value("ja"), "わかりました");
    EXPECT_EQ(after.translations.value("en"), "I see");

    // Without "ok" the reply's language is not taken.
    const SubtitleEntry other = rig.add("zh", "你好");
    // The corrected text may still be used here; just the language change depends on the asr
    // state.
    rig.control->applyCloud(other.id, "zh", "你好", reply("你好。", {}, "ja", "quota"));
    EXPECT_EQ(rig.hub.entry(other.id)->lang, "zh");
}

TEST(CloudControl, TraditionalChineseIsMadeHereWithTheGlossarySpellings)
{
    struct Case {
        QString lang;
        QString original;
        QMap<QString, QString> translations;
        QString hant;
    };
    // The glossary spelling shows which source was used: 软件 becomes 軟體 when the line is converted
    // from Simplified. In the second case that beats the reply's own 這軟件, even though zh-Hans is
    // not a target. In the third there is no Simplified text, so the reply's line stays as sent,
    // 軟件 included.
    const QList<Case> cases = {
        {"zh", "这个软件", {}, "這個軟體"},                                     // from the sentence itself
        {"en", "This software", {{"zh-Hans", "这个软件"}, {"zh-Hant", "這軟件"}}, "這個軟體"},   // Simplified first
        {"en", "This software", {{"zh-Hant", "這套軟件"}}, "這套軟件"},          // else the reply's Traditional
    };
    for (const Case& c : cases) {
        CloudRig rig;
        rig.setTerms({chineseTerm("软件", "軟體")});
        rig.targets({"zh-Hant", "en"}, {"zh-Hant", "en"});
        const SubtitleEntry e = rig.add(c.lang, c.original);
        rig.control->applyCloud(e.id, c.lang, c.original, reply(c.original, c.translations));
        EXPECT_EQ(rig.hub.entry(e.id)->translations.value("zh-Hant"), c.hant) << c.lang.toStdString();
    }
}

// Without audio a sentence the cloud alone can recognise has nothing to send, so the control shows
// a hint and lets the partial line go. The hint appears once per period of unavailability, not
// once per sentence.
TEST(CloudControl, CloudOnlySentencesWhileTheCloudCannotHear)
{
    CloudRig rig;
    rig.hub.setPartial(QStringLiteral("partial"));
    // Created after the partial was set, so that the count below covers just what
    // cloudOnlySentence causes.
    QSignalSpy hints(&rig.hub, &SubtitleHub::hintChanged);

    rig.control->cloudOnlySentence(tone(), 1.0, "de", std::nullopt);
    EXPECT_EQ(rig.hub.hint(), Localized::text("说话语言「%1」需要在线模式并开启云端识别（设置 › 翻译 › 翻译模式）",
                                              SourceMode(SourceMode::de).title()));
    EXPECT_EQ(rig.hub.hintTab(), std::nullopt);
    rig.clock.advance(700);
    EXPECT_EQ(rig.hub.partial(), std::nullopt);

    // The next ones only fade the line.
    rig.hub.setPartial(QStringLiteral("again"));
    // A different language from the first, yet no second hint: the notice is tied to the period,
    // not to the language.
    rig.control->cloudOnlySentence(tone(), 1.0, "sv", std::nullopt);
    rig.clock.advance(700);
    EXPECT_EQ(rig.hub.partial(), std::nullopt);
    EXPECT_EQ(hints.count(), 1);
    EXPECT_TRUE(rig.cloud.calls.isEmpty());
    EXPECT_TRUE(rig.encoded.isEmpty());

    // One sentence gets through; the next period of unavailability tells again,
    // naming a catalogue language, or the bare code when nothing matches.
    rig.cloud.sendAudio = true;
    rig.control->cloudOnlySentence(tone(), 1.0, "de", std::nullopt);
    EXPECT_EQ(rig.cloud.calls.size(), 1);
    rig.cloud.sendAudio = false;
    rig.control->cloudOnlySentence(tone(), 1.0, "sv", std::nullopt);
    EXPECT_EQ(hints.count(), 2);
    // Guards the dereference in the next line, which would be undefined on an empty optional.
    ASSERT_TRUE(TargetLang::matchAny("sv"));
    EXPECT_TRUE(rig.hub.hint()->contains(TargetLang::matchAny("sv")->title()));

    // A fresh rig, because the first one has already given its hint for the current period.
    CloudRig unknown;
    unknown.control->cloudOnlySentence(tone(), 1.0, "qq", std::nullopt);
    EXPECT_TRUE(unknown.hub.hint()->contains(QStringLiteral("「qq」")));
}

TEST(CloudControl, ACloudOnlySentenceIsEnteredWhenTheReplyArrives)
{
    CloudRig rig;
    rig.cloud.sendAudio = true;
    rig.targets({"ja", "en", "ko"}, {"ja", "en"});
    QList<GlossaryTerm> terms;
    for (int i = 0; i < 35; ++i)
        terms.append(GlossaryTerm(QStringLiteral("Term%1").arg(i)));
    rig.setTerms(terms);
    rig.add("en", "Before.");
    rig.clock.advance(1000);

    // The two numbers are kept apart: 3.5 ends up as the entry's duration and 2.5 as its lateBy.
    rig.control->cloudOnlySentence(tone(800), 3.5, "de", QStringLiteral("Anna"), 2.5);
    EXPECT_EQ(rig.hub.entries().size(), 1);   // nothing shown before the reply
    ASSERT_EQ(rig.cloud.calls.size(), 1);
    const CloudCorrectRequest& r = rig.cloud.calls[0].request;
    EXPECT_EQ(r.source, "de");
    EXPECT_EQ(r.text, "");
    EXPECT_DOUBLE_EQ(r.duration, 3.5);
    // ko is configured but not active, so it is not asked for.
    EXPECT_EQ(r.targets, (QStringList{"ja", "en"}));
    EXPECT_EQ(r.context, QStringList{"Before."});
    // The sentence has no text yet, so no relevant terms can be picked and the first thirty of the
    // 35 are sent.
    EXPECT_EQ(r.glossary.size(), 30);
    ASSERT_TRUE(r.audio);
    EXPECT_EQ(r.audio->format, "m4a");
    EXPECT_EQ(r.audio->data, QString::fromLatin1(QByteArray("AAC!").toBase64()));
    EXPECT_EQ(r.audio->language, "de");
    EXPECT_EQ(rig.encoded[0].size(), 800u);

    // Reply without a source: the sentence takes the asked code; the
    // missing active target (en) is translated here.
    rig.cloud.reply(0, reply("Guten Morgen.", {{"ja", "おはよう"}}));
    ASSERT_EQ(rig.hub.entries().size(), 2);
    const SubtitleEntry e = rig.hub.entries()[1];
    EXPECT_EQ(e.lang, "de");
    EXPECT_EQ(e.original, "Guten Morgen.");
    EXPECT_EQ(e.speaker, "Anna");
    EXPECT_DOUBLE_EQ(e.duration, 3.5);
    EXPECT_DOUBLE_EQ(e.lateBy, 2.5);
    EXPECT_FALSE(e.awaitingCloud);
    EXPECT_EQ(e.translations.value("ja"), "おはよう");
    // A single query shows that local translation fills the gap alone: ja came with the reply, so
    // just en is requested, from the language the entry finally took.
    EXPECT_EQ(rig.backend.availabilityQueries, QStringList{"de>en"});
}

// Here a failed encoding ends the matter, unlike in sendToCloud, because there is no local text to
// fall back on. An empty reply and a failed request likewise leave neither an entry nor a hint.
TEST(CloudControl, ACloudOnlySentenceIsDroppedWithoutAudioOrText)
{
    CloudRig rig;
    rig.cloud.sendAudio = true;
    // Sets the outer optional with an empty inner one, so the fake reports failure at once. The
    // reset() further down empties the outer one instead and hands the answering to the test.
    rig.encodeResult = std::optional<AudioEncoder::Encoded>();   // cannot be encoded
    rig.control->cloudOnlySentence(tone(), 1.0, "de", std::nullopt);
    EXPECT_TRUE(rig.cloud.calls.isEmpty());

    rig.encodeResult.reset();
    rig.control->cloudOnlySentence(tone(), 1.0, "de", std::nullopt);
    // Index 0 belongs to the second sentence, since the first was answered at once and left no
    // callback behind.
    rig.encodeDone[0](AudioEncoder::Encoded{QByteArray("x"), QStringLiteral("wav")});
    rig.cloud.reply(0, reply(""));
    rig.control->cloudOnlySentence(tone(), 1.0, "de", std::nullopt);
    rig.encodeDone[1](AudioEncoder::Encoded{QByteArray("x"), QStringLiteral("wav")});
    rig.cloud.reply(1, std::nullopt);
    EXPECT_TRUE(rig.hub.entries().isEmpty());
    EXPECT_EQ(rig.hub.hint(), std::nullopt);

    // The reply's language wins when given.
    rig.control->cloudOnlySentence(tone(), 1.0, "auto", std::nullopt);
    rig.encodeDone[2](AudioEncoder::Encoded{QByteArray("x"), QStringLiteral("wav")});
    rig.cloud.reply(2, reply("Bom dia.", {}, "pt"));
    ASSERT_EQ(rig.hub.entries().size(), 1);
    EXPECT_EQ(rig.hub.entries()[0].lang, "pt");
}

TEST(CloudControl, ConfigurationFollowsTheSettingsAndTheSignIn)
{
    CloudRig rig;
    rig.settings.setOnlineMode(true);
    rig.settings.setCloudRegionID("eu");
    rig.settings.setCloudCustomURL(" https://gw.example ");
    rig.settings.setCloudASR(true);

    rig.control->configureCloud();   // nobody signed in
    ASSERT_EQ(rig.cloud.configs.size(), 1);
    // The custom address is passed on exactly as stored, with its surrounding spaces.
    EXPECT_EQ(rig.cloud.configs[0], (CloudConfig{true, false, "eu", " https://gw.example ", true}));
    EXPECT_FALSE(rig.cloud.tokenProvider);
    EXPECT_FALSE(rig.cloud.onUnauthorized);

    // A sign-in reaches the corrector through the account's callback.
    rig.account.user = QStringLiteral("u1");
    // Checked before the call because invoking an empty std::function throws.
    ASSERT_TRUE(rig.account.onChange);
    rig.account.onChange();
    ASSERT_EQ(rig.cloud.configs.size(), 2);
    EXPECT_TRUE(rig.cloud.configs[1].signedIn);
    ASSERT_TRUE(rig.cloud.tokenProvider);
    std::optional<QString> token;
    rig.cloud.tokenProvider([&](const std::optional<QString>& t) { token = t; });
    EXPECT_EQ(token, "token-1");
    rig.cloud.onUnauthorized();
    EXPECT_EQ(rig.account.invalidations, 1);

    // Signed out: both cleared again.
    rig.account.user.reset();
    rig.account.onChange();
    EXPECT_FALSE(rig.cloud.tokenProvider);
    EXPECT_FALSE(rig.cloud.onUnauthorized);
    EXPECT_FALSE(rig.cloud.configs.last().signedIn);

    // The corrector outlives the controller: its token source then gives nothing.
    rig.account.user = QStringLiteral("u1");
    rig.control->configureCloud();
    // A copy of the provider, as the corrector might still hold one when the control is gone. It
    // must not touch the destroyed control, yet must still call back so that its caller is not
    // left waiting.
    auto provider = rig.cloud.tokenProvider;
    rig.control.reset();
    // Preset to a value, so that the empty result below proves the callback ran and did not merely
    // leave the variable alone.
    token = QStringLiteral("stale");
    provider([&](const std::optional<QString>& t) { token = t; });
    EXPECT_EQ(token, std::nullopt);
}

TEST(CloudControl, TheCustomGatewayReachesTheAccountServiceAtOnce)
{
    // Built by hand instead of with CloudRig, whose constructor creates the control straight away.
    // The address has to be in the settings first to show that construction passes it on.
    SettingsRig temp;
    AppSettings& settings = temp.settings;
    settings.setCloudCustomURL("https://first.example");
    ManualClock clock;
    SubtitleHub hub{clock, anchor()};
    FakeTranslationBackend backend;
    TranslationManager translator{backend, clock};
    FakeCloudCorrector cloud;
    FakeAccountService account;
    CloudControl control(settings, hub, translator, cloud, account, [] { return nullptr; }, clock,
                         [](auto, auto) {});
    EXPECT_EQ(account.overrides, (QList<std::optional<QString>>{QStringLiteral("https://first.example")}));
    settings.setCloudCustomURL("");
    settings.setCloudCustomURL("https://second.example");
    // Clearing the setting arrives as a present but empty string, not as an absent value.
    EXPECT_EQ(account.overrides, (QList<std::optional<QString>>{QStringLiteral("https://first.example"), QString(),
                                                                 QStringLiteral("https://second.example")}));
    // Typing: every keystroke reaches it, with no wait on the clock.
    account.overrides.clear();
    for (const QString& typed : {QStringLiteral("h"), QStringLiteral("ht"), QStringLiteral("htt")})
        settings.setCloudCustomURL(typed);
    EXPECT_EQ(account.overrides,
              (QList<std::optional<QString>>{QStringLiteral("h"), QStringLiteral("ht"), QStringLiteral("htt")}));
}

// Refreshing has two stages: the account first, then from its callback the corrector. The timer
// skips the first stage and asks the corrector directly.
TEST(CloudControl, AccountRefreshAndTheRepeatingCloudRefresh)
{
    CloudRig rig;
    rig.settings.setOnlineMode(true);

    rig.control->refreshAccount();   // nobody signed in
    EXPECT_TRUE(rig.account.refreshes.isEmpty());

    rig.account.user = QStringLiteral("u1");
    rig.control->refreshAccount();
    ASSERT_EQ(rig.account.refreshes.size(), 1);
    EXPECT_EQ(rig.cloud.accountRefreshes, 0);   // only after the account's refresh
    rig.account.refreshes[0]();
    EXPECT_EQ(rig.cloud.accountRefreshes, 1);

    rig.settings.setOnlineMode(false);
    rig.control->refreshAccount();
    // Offline, the account is still refreshed, but the online check stops the second stage when
    // the callback runs.
    rig.account.refreshes[1]();
    EXPECT_EQ(rig.cloud.accountRefreshes, 1);

    // Every 300 s, the corrector's balance only, and only in online mode.
    rig.control->startCloudTimer();
    // The tick at 300 s falls in offline mode and does nothing, yet the timer keeps its rhythm:
    // the next one comes at 600 s, reached by the 299999 + 1 ms below.
    rig.clock.advance(300000);
    EXPECT_EQ(rig.cloud.accountRefreshes, 1);
    rig.settings.setOnlineMode(true);
    rig.clock.advance(299999);
    EXPECT_EQ(rig.cloud.accountRefreshes, 1);
    rig.clock.advance(1);
    EXPECT_EQ(rig.cloud.accountRefreshes, 2);
    rig.clock.advance(300000);
    EXPECT_EQ(rig.cloud.accountRefreshes, 3);
    // Still the two from the explicit calls above, so no tick went through the account.
    EXPECT_EQ(rig.account.refreshes.size(), 2);
    rig.control->stopCloudTimer();
    rig.clock.advance(900000);
    EXPECT_EQ(rig.cloud.accountRefreshes, 3);
}

// The launch refresh comes while the account is still being restored from the
// keychain: it waits for the restore instead of finding nobody signed in.
TEST(CloudControl, ARefreshAskedWhileTheAccountIsRestoringRunsWhenTheRestoreEnds)
{
    // Both outcomes matter: a restore that finds a user runs the waiting refresh once, and one
    // that finds nobody drops it, so a user set afterwards does not trigger it.
    for (const bool signedIn : {true, false}) {
        CloudRig rig;
        rig.settings.setOnlineMode(true);
        rig.account.restoring = true;
        rig.control->refreshAccount();
        rig.control->refreshAccount();   // a second ask while waiting adds nothing
        EXPECT_TRUE(rig.account.refreshes.isEmpty());
        rig.account.finishRestore(signedIn ? std::optional<QString>(QStringLiteral("u1")) : std::nullopt);
        ASSERT_EQ(rig.account.refreshes.size(), signedIn ? 1 : 0);
        if (signedIn) {
            rig.account.refreshes[0]();
            EXPECT_EQ(rig.cloud.accountRefreshes, 1);
        }
        // Later restores (none happen) or user changes do not repeat it.
        rig.account.setUser(QStringLiteral("u2"));
        EXPECT_EQ(rig.account.refreshes.size(), signedIn ? 1 : 0);
    }
}

TEST(CloudControl, TheRealEncoderHandsItsResultBackOnTheMainThread)
{
    // The thread the result comes back on.
    auto handedBackOn = std::make_shared<std::atomic<QThread*>>(nullptr);
    const CloudControl::Encoder real = CloudControl::backgroundEncoder();
    // Wraps the real encoder to note the thread before passing the result on, so the control
    // itself is used unchanged.
    CloudRig rig([=](std::vector<float> samples, std::function<void(std::optional<AudioEncoder::Encoded>)> done) {
        real(std::move(samples), [=](std::optional<AudioEncoder::Encoded> encoded) {
            handedBackOn->store(QThread::currentThread());
            done(std::move(encoded));
        });
    });
    rig.cloud.sendAudio = true;
    rig.control->cloudOnlySentence(tone(16000), 1.0, "de", std::nullopt);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !rig.cloud.calls.isEmpty(); }, 20000));
    EXPECT_EQ(handedBackOn->load(), QThread::currentThread());
    const CloudCorrectRequest& r = rig.cloud.calls[0].request;
    ASSERT_TRUE(r.audio);
    // Either format is accepted, as which one the encoder produces may depend on the platform.
    EXPECT_TRUE(r.audio->format == "m4a" || r.audio->format == "wav") << r.audio->format.toStdString();
    EXPECT_GT(QByteArray::fromBase64(r.audio->data.toLatin1()).size(), 100);
}

// The same hold on the system clock, with no reply given, so the release can come just from a
// timer that really fires.
TEST(CloudControl, TheSafetyWaitRunsOnTheRealClock)
{
    SettingsRig temp;
    SubtitleHub hub(Clock::system());
    FakeTranslationBackend backend;
    TranslationManager translator(backend);
    FakeCloudCorrector cloud;
    FakeAccountService account;
    // The supplier returns a null glossary, which sendToCloud has to cope with. The encoder drops
    // its callback, so the single request recorded below must have gone out without waiting for
    // audio.
    CloudControl control(temp.settings, hub, translator, cloud, account, [] { return nullptr; }, Clock::system(),
                         [](auto, auto) {});
    const SubtitleEntry entry = hub.addFinal("en", "Never answered.", 1, {}, std::nullopt);
    control.sendToCloud(entry, {}, "en");
    ASSERT_EQ(cloud.calls.size(), 1);
    EXPECT_TRUE(hub.entry(entry.id)->awaitingCloud);
    // The text-only wait is 5.5 s, so 15 s leaves room for a slow machine.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !hub.entry(entry.id)->awaitingCloud; }, 15000));
}
