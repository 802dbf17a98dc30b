// The SRT cues of spoken sentences, from the recording to the files: speech
// made with espeak-ng goes through the real voice-activity detector and the
// speech pipeline, in step with the clock, then through the sentence flow, the
// subtitle hub and the transcript into its SRT files.

#include "audio/SileroVAD.h"
#include "audio/SpeechPipeline.h"
#include "control/SentenceFlow.h"
#include "control/TranscriptControl.h"
#include "flow/SubtitleHub.h"
#include "flow/TranscriptWriter.h"
#include "translation/TranslationHost.h"
#include "translation/TranslationManager.h"

#include "support/ControlFakes.h"
#include "support/ControlTestSupport.h"
#include "support/FakeSpeechLanguages.h"
#include "support/FakeTranslationBackend.h"
#include "support/FlowTestSupport.h"
#include "support/SpeechTestSupport.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

using FlowTest::langs;
using FlowTest::langSet;
using Cue = FlowTest::SrtCue;

namespace {

const QUuid kMain = QUuid::fromString(QStringLiteral("1f0c2b7a-5d3e-4c8b-9a61-2e7f4d0b9c13"));

// Seconds a cue stays after the end of its speech.
constexpr double kLinger = 1.2;

// English speech on the main input, translated into Spanish, with a transcript
// and its SRT files open from the clock's start.
struct SpokenRig : ControlTest::SettingsRig {
    ManualClock clock;
    // Entry times and the transcript's start on the same wall clock.
    SubtitleHub hub{clock};
    FakeTranslationBackend backend;
    TranslationManager translator{backend, clock};
    TranslationHost host{translator, backend};
    FakeSpeechLanguages speech;
    FakeCloudCorrector cloud;
    SentenceFlow flow{settings, hub, translator, speech, cloud,
                      [] { return std::make_shared<const GlossaryState>(); }, CloudHandOff{}};
    TranscriptWriter writer{[this] { return QDateTime::fromMSecsSinceEpoch(clock.wallMs()); }};
    TranscriptControl control{settings, hub, writer, clock,
                              [](const std::optional<QString>&) { return QStringLiteral("Desk Mic"); },
                              [](const QString&) {}};
    int parts = 0;
    qint64 begunMs = 0;

    SpokenRig()
    {
        settings.setMainLanguage(QStringLiteral("en"));
        settings.setTargets(langs({"en", "es"}));
        hub.setActiveLangs(langSet({"en", "es"}));
        translator.setTargets(settings.targets());
        backend.pairs.insert(QStringLiteral("en>es"), TranslationAvailability::installed);
        backend.autoReply = [](const QString& text, const QString&) {
            return TranslationOutcome::success(QStringLiteral("ES ") + text);
        };
        translator.onResult = [this](const QUuid& id, const TargetLang& t, const std::optional<QString>& text) {
            flow.applyTranslation(id, t, text);
        };
        hub.onEntryComplete = [this](const SubtitleEntry& e) { control.writeTranscript(e); };
        settings.setTranscriptFolder(dir.filePath(QStringLiteral("transcripts")));
        settings.setTranscriptSRT(true);
        settings.setTranscriptEnabled(true);
        control.beginTranscript();
        begunMs = clock.nowMs();
    }

    // The real detector and pipeline with the default settings (partial
    // results play no part in the times); the recogniser names each sentence.
    std::unique_ptr<SpeechPipeline> pipeline()
    {
        SpeechOptions options;
        options.partialInterval = 0;
        auto vad = std::make_unique<SileroVAD>(SpeechTest::vadModelPath(), options.vadThreshold, options.minSilence,
                                               0.25f, options.maxSegment);
        auto decoder = std::make_unique<SpeechTest::ScriptedDecoder>([this](size_t) {
            return SpeechTest::fixed(QStringLiteral("en"), QStringLiteral("Sentence %1").arg(++parts));
        });
        return std::make_unique<SpeechPipeline>(std::move(vad), std::move(decoder), options, &clock);
    }

    // Plays `audio` in real-time steps of 256 ms as a capture delivers it:
    // the clock stands at the end of each buffer when it is fed. Gives the
    // seconds since the transcript began at each final.
    std::vector<double> play(const std::vector<float>& audio)
    {
        std::unique_ptr<SpeechPipeline> p = pipeline();
        std::vector<double> finals;
        const auto deliver = [&](const std::vector<SpeechEvent>& events) {
            for (const SpeechEvent& e : events) {
                if (e.kind == SpeechEvent::Kind::Final)
                    finals.push_back(double(clock.nowMs() - begunMs) / 1000.0);
                flow.process(e, kMain, QStringLiteral("en"), std::nullopt);
            }
        };
        constexpr size_t step = 4096;
        for (size_t at = 0; at < audio.size(); at += step) {
            const size_t end = std::min(audio.size(), at + step);
            clock.advance(qint64(end - at) * 1000 / 16000);
            deliver(p->feed({audio.begin() + ptrdiff_t(at), audio.begin() + ptrdiff_t(end)}));
        }
        deliver(p->finish());
        return finals;
    }

    // The cues of each SRT file ("原文", "en", "es") once every sentence is written.
    QMap<QString, std::vector<Cue>> cues()
    {
        EXPECT_TRUE(TestSupport::waitUntil([&] { return hub.waitingEntries().isEmpty(); }));
        writer.drain();
        QMap<QString, std::vector<Cue>> out;
        const QString base = hub.transcriptFile().value_or(QString()).chopped(3);
        for (const QString key : {QStringLiteral("原文"), QStringLiteral("en"), QStringLiteral("es")}) {
            const QString file = base + u'.' + key + QStringLiteral(".srt");
            out.insert(key, FlowTest::srtCues(QString::fromUtf8(TestSupport::readFile(file))));
        }
        return out;
    }
};

// A recording: `lead` seconds of silence, then the phrases with the given
// pauses between them (the silence espeak-ng leaves after a phrase taken
// off), then 1.5 s of silence. Gives where each phrase begins and ends, in
// seconds.
struct Recording {
    std::vector<float> audio;
    std::vector<std::pair<double, double>> phrases;
};

Recording record(const QStringList& phrases, const std::vector<double>& pauses, double lead = 1.0)
{
    Recording r;
    const auto add = [&](const std::vector<float>& v) { r.audio.insert(r.audio.end(), v.begin(), v.end()); };
    add(SpeechTest::silence(lead));
    for (qsizetype i = 0; i < phrases.size(); ++i) {
        if (i > 0)
            add(SpeechTest::silence(pauses[size_t(i - 1)]));
        const std::vector<float> spoken = SpeechTest::withoutTrailingSilence(SpeechTest::speak(phrases[i]));
        const double begins = double(r.audio.size()) / 16000.0;
        add(spoken);
        r.phrases.push_back({begins, double(r.audio.size()) / 16000.0});
    }
    add(SpeechTest::silence(1.5));
    return r;
}

const QString kLong = QStringLiteral(
    "the committee has reviewed every proposal that arrived before the deadline and agreed on the budget");

} // namespace

// A short sentence, a breath, then a long one: the detector hears one
// utterance, which is cut at a quiet moment while it goes on. Wherever the
// cut falls, each SRT file's cues follow the speech in order, a cue overlaps
// the next by no more than its linger, and a part cut at the breath is shown
// with its own words, not seconds later.
TEST(SpokenCueTimes, PartsOfASplitSentenceFollowTheirSpeech)
{
    struct Row {
        const char* name;
        QString first;
        double breath;
        bool cutAtTheBreath;   // the breath lies where a cut is looked for (2 s into the utterance or later)
        QString before;        // a sentence of its own before, 0.7 s earlier
    };
    const QString greeting = QStringLiteral("Good evening ladies and gentlemen and dear guests");
    const std::vector<Row> rows = {
        {"breath 2.8 s in", greeting, 0.3, true, {}},
        {"breath 3.4 s in", QStringLiteral("Good evening ladies and gentlemen and dear guests from abroad"), 0.25, true,
         {}},
        {"breath 4 s in", QStringLiteral("Good evening ladies and gentlemen and dear guests from near and far"), 0.3,
         true, {}},
        {"breath too early to cut at", QStringLiteral("Hello"), 0.3, false, {}},
        {"no breath", QStringLiteral("Good evening ladies and gentlemen"), 0.0, false, {}},
        {"after a sentence and a short pause", greeting, 0.3, true, QStringLiteral("Welcome")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SpokenRig rig;
        const bool before = !row.before.isEmpty();
        const Recording r = before ? record({row.before, row.first, kLong}, {0.7, row.breath})
                                   : record({row.first, kLong}, {row.breath});
        ASSERT_FALSE(r.audio.empty());
        const std::vector<double> finals = rig.play(r.audio);
        // The split sentence's parts come after the sentence before it.
        const size_t split = before ? 1 : 0;
        ASSERT_GE(finals.size(), split + 2) << "the utterance was not split";
        const auto [firstBegins, firstEnds] = r.phrases[split];
        const double secondBegins = r.phrases[split + 1].first;

        const QMap<QString, std::vector<Cue>> files = rig.cues();
        for (auto file = files.begin(); file != files.end(); ++file) {
            SCOPED_TRACE(file.key().toStdString());
            const std::vector<Cue>& cues = file.value();
            ASSERT_EQ(cues.size(), finals.size());
            for (size_t i = 0; i < cues.size(); ++i)
                EXPECT_TRUE(cues[i].text.endsWith(QStringLiteral("Sentence %1").arg(i + 1)))
                    << cues[i].text.toStdString();
            for (size_t i = 0; i + 1 < cues.size(); ++i) {
                SCOPED_TRACE(i + 1);
                EXPECT_LT(cues[i].start, cues[i + 1].start);
                EXPECT_LT(cues[i].end, cues[i + 1].end);
                EXPECT_LE(cues[i].end - cues[i + 1].start, kLinger + 0.0005);
            }
            // The first part is shown from about when its speech began.
            const Cue& part = cues[split];
            EXPECT_LT(std::abs(part.start - firstBegins), 0.5) << part.start << " s, spoken from " << firstBegins;
            if (row.cutAtTheBreath) {
                // Its words are all heard while it is shown, and it goes
                // within the linger of the breath.
                EXPECT_GE(part.end, firstEnds);
                EXPECT_LE(part.end, secondBegins + kLinger);
            }
            // The last part, ended by silence, is timed from when it was complete.
            EXPECT_NEAR(cues.back().end, finals.back() + 0.6, 0.001);
        }
    }
}

// Sentences the detector ends in silence are not split, and are timed from
// when they were complete: the cue runs from 0.6 s plus the speech's
// duration before that to 0.6 s after it, in every file.
TEST(SpokenCueTimes, SentencesEndedBySilenceAreTimedFromTheirCompletion)
{
    SpokenRig rig;
    const Recording r = record({QStringLiteral("Good evening ladies and gentlemen"),
                                QStringLiteral("please take your seats the talk begins shortly")},
                               {1.2});
    ASSERT_FALSE(r.audio.empty());
    const std::vector<double> finals = rig.play(r.audio);
    ASSERT_EQ(finals.size(), 2u);
    const QList<SubtitleEntry> entries = rig.hub.entries();
    ASSERT_EQ(entries.size(), 2);

    const QMap<QString, std::vector<Cue>> files = rig.cues();
    for (auto file = files.begin(); file != files.end(); ++file) {
        SCOPED_TRACE(file.key().toStdString());
        ASSERT_EQ(file.value().size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const Cue& cue = file.value()[i];
            const double e = finals[i] - 0.6;
            const double lead = std::max(entries[qsizetype(i)].duration, 0.8);
            EXPECT_EQ(TranscriptWriter::ts(cue.start), TranscriptWriter::ts(e - lead)) << i;
            EXPECT_EQ(TranscriptWriter::ts(cue.end), TranscriptWriter::ts(e + kLinger)) << i;
            // Both lie about their speech.
            EXPECT_LT(std::abs(cue.start - r.phrases[i].first), 0.5) << i;
            EXPECT_GE(cue.end, r.phrases[i].second) << i;
        }
        EXPECT_LE(file.value()[0].end - file.value()[1].start, kLinger);
    }
}

// The writer's own example, through the sentence flow: a sentence complete
// 21.4 s after the transcript began, 3.2 s long. Unsplit it is timed from
// then; a part that came 2.5 s late is timed from 2.5 s earlier.
TEST(SpokenCueTimes, ASentenceIsTimedFromWhereItsSpeechEnded)
{
    struct Row {
        double lateBy;
        const char* cue;
    };
    for (const Row& row : {Row{0, "00:00:17,600 --> 00:00:22,000"}, Row{2.5, "00:00:15,100 --> 00:00:19,500"}}) {
        SCOPED_TRACE(row.lateBy);
        SpokenRig rig;
        const qint64 begun = rig.clock.wallMs();
        rig.clock.advance(21'400);
        SpeechEvent event = SpeechEvent::final(QStringLiteral("en"), QStringLiteral("Good evening"), 3.2, 0.1,
                                               std::vector<float>(51200, 0.1f));
        event.lateBy = row.lateBy;
        rig.flow.process(event, kMain, QStringLiteral("en"), std::nullopt);
        const QMap<QString, std::vector<Cue>> files = rig.cues();
        for (auto file = files.begin(); file != files.end(); ++file) {
            SCOPED_TRACE(file.key().toStdString());
            ASSERT_EQ(file.value().size(), 1u);
            const Cue& cue = file.value()[0];
            EXPECT_EQ(TranscriptWriter::ts(cue.start) + QStringLiteral(" --> ") + TranscriptWriter::ts(cue.end),
                      QString::fromLatin1(row.cue));
        }
        // The Markdown line keeps the time the sentence was entered.
        ASSERT_EQ(rig.hub.entries().size(), 1);
        EXPECT_EQ(rig.hub.entries()[0].time.toMSecsSinceEpoch(), begun + 21'400);
    }
}
