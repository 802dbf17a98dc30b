#include "support/SpeechTestSupport.h"
#include "audio/SileroVAD.h"
#include "audio/SpeechPipeline.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace SpeechTest;
using Kind = SpeechEvent::Kind;
using Interval = ScriptedDetector::Interval;

namespace {

// Deterministic loud noise (energy well above silence).
std::vector<float> noise(size_t count, uint32_t seed = 1)
{
    std::vector<float> out(count);
    for (float& x : out) {
        seed = seed * 1664525u + 1013904223u;
        x = float(int32_t(seed >> 8) % 20000) / 40000.0f;   // within ±0.5
    }
    return out;
}

// A tone whose 20 ms frames all carry the same energy.
std::vector<float> steadyTone(size_t count)
{
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i)
        out[i] = 0.3f * float(std::sin(2.0 * M_PI * double(i % 16) / 16.0));
    return out;
}

struct Harness {
    ManualClock clock{0};
    std::shared_ptr<ScriptedDetector::Log> detectorLog = std::make_shared<ScriptedDetector::Log>();
    std::shared_ptr<ScriptedDecoder::Log> decoderLog = std::make_shared<ScriptedDecoder::Log>();
    std::unique_ptr<SpeechPipeline> pipeline;

    Harness(std::vector<Interval> speech, ScriptedDecoder::Answer answer, SpeechOptions options = {},
            qint64 decodeCostMs = 0)
    {
        pipeline = std::make_unique<SpeechPipeline>(
            std::make_unique<ScriptedDetector>(std::move(speech), detectorLog),
            std::make_unique<ScriptedDecoder>(std::move(answer), decoderLog, &clock, decodeCostMs), options, &clock);
    }

    // Feeds `audio` in buffers of `step` samples, moving the clock `msPerFeed`
    // before each; returns each feed's events with the feed's 1-based number.
    std::vector<std::pair<int, SpeechEvent>> play(const std::vector<float>& audio, size_t step, qint64 msPerFeed)
    {
        std::vector<std::pair<int, SpeechEvent>> out;
        int feedNo = 0;
        for (size_t at = 0; at < audio.size(); at += step) {
            ++feedNo;
            clock.advance(msPerFeed);
            const size_t end = std::min(audio.size(), at + step);
            for (SpeechEvent& e : pipeline->feed(std::vector<float>(audio.begin() + ptrdiff_t(at),
                                                                    audio.begin() + ptrdiff_t(end))))
                out.emplace_back(feedNo, std::move(e));
        }
        return out;
    }
};

DecodedText silentDecoder(size_t)
{
    return {};
}

} // namespace

TEST(SpeechPipeline, GivesTheDetectorWholeWindowsOnly)
{
    Harness h({{0, 100000}}, silentDecoder);
    // 300 + 300 samples complete one window; 1000 more complete two and leave 64.
    EXPECT_TRUE(h.pipeline->feed(std::vector<float>(300, 0.1f)).empty());
    EXPECT_TRUE(h.detectorLog->windowSizes.empty());
    EXPECT_EQ(h.pipeline->total(), 0);
    h.pipeline->feed(std::vector<float>(300, 0.1f));
    EXPECT_EQ(h.detectorLog->windowSizes, std::vector<int>({512}));
    h.pipeline->feed(std::vector<float>(1000, 0.1f));
    EXPECT_EQ(h.detectorLog->windowSizes, std::vector<int>({512, 512, 512}));
    EXPECT_EQ(h.pipeline->total(), 1536);
    // The 64 waiting samples go first: 64 + 448 make the next window.
    h.pipeline->feed(std::vector<float>(448, 0.1f));
    EXPECT_EQ(h.pipeline->total(), 2048);
}

TEST(SpeechPipeline, OnsetLiesTheDetectorsDelayBeforeTheFirstSpeechWindow)
{
    struct Case {
        int64_t speechFrom;
        int64_t expectedOnset;
    };
    // The first window ending inside speech ends at the next multiple of 512.
    for (const Case c : {Case{0, 0}, Case{4000, 0}, Case{5000, 5120 - 5024}, Case{20000, 20480 - 5024}}) {
        Harness h({{c.speechFrom, 200000}}, silentDecoder);
        std::optional<int64_t> onset;
        for (int i = 0; i < 80 && !onset; ++i) {
            h.pipeline->feed(std::vector<float>(512, 0.1f));
            onset = h.pipeline->onset();
        }
        ASSERT_TRUE(onset) << c.speechFrom;
        EXPECT_EQ(*onset, c.expectedOnset) << c.speechFrom;
    }
}

TEST(SpeechPipeline, EmitRules)
{
    const size_t finalSize = 20000;
    struct Case {
        const char* name;
        bool partialFirst;          // a partial is shown before the segment ends
        int64_t reportedLength;     // length of the finished segment
        bool recognizeLocally;
        bool keepUnrecognized;
        DecodedText finalAnswer;
        std::vector<Kind> expected; // events after the partial
        QString lang;
        QString text;
    };
    const std::vector<Case> cases = {
        {"short, no partial", false, 4799, true, false, fixed("en", "hi"), {}, {}, {}},
        {"short after partial", true, 4799, true, false, fixed("en", "hi"), {Kind::CancelPartial}, {}, {}},
        {"accepted", false, 20000, true, false, fixed("en", "hi"), {Kind::Final}, "en", "hi"},
        {"accepted after partial", true, 20000, true, false, fixed("zh", "你好"), {Kind::Final}, "zh", "你好"},
        {"unsupported language", false, 20000, true, false, fixed("de", "hallo"), {}, {}, {}},
        {"unsupported after partial", true, 20000, true, false, fixed("de", "hallo"), {Kind::CancelPartial}, {}, {}},
        {"empty text after partial", true, 20000, true, false, fixed("en", ""), {Kind::CancelPartial}, {}, {}},
        {"kept unrecognised", true, 20000, true, true, fixed("de", "hallo"), {Kind::Final}, "", "hallo"},
        {"kept empty", false, 20000, true, true, fixed("", ""), {Kind::Final}, "", ""},
        {"not decoded here", false, 4800, false, false, fixed("en", "unused"), {Kind::Final}, "", ""},
    };
    for (const Case& c : cases) {
        SpeechOptions options;
        options.recognizeLocally = c.recognizeLocally;
        options.keepUnrecognized = c.keepUnrecognized;
        options.softSegment = 0;
        if (!c.partialFirst)
            options.partialInterval = 0;
        // Speech goes on for 20000 samples; the finished segment is the last
        // `reportedLength` of them. Partials decode other lengths.
        Harness h({{0, int64_t(finalSize), {int64_t(finalSize) - c.reportedLength, int64_t(finalSize)}}},
                  [&](size_t count) {
                      return count == size_t(c.reportedLength) ? c.finalAnswer : fixed("en", "partial");
                  },
                  options, 250);
        auto events = h.play(std::vector<float>(finalSize + 512, 0.2f), 512, 10);
        size_t i = 0;
        if (c.partialFirst) {
            ASSERT_FALSE(events.empty()) << c.name;
            EXPECT_EQ(events[0].second.kind, Kind::Partial) << c.name;
            i = 1;
        }
        std::vector<Kind> kinds;
        for (; i < events.size(); ++i)
            kinds.push_back(events[i].second.kind);
        ASSERT_EQ(kinds, c.expected) << c.name;
        if (!kinds.empty() && kinds.back() == Kind::Final) {
            const SpeechEvent& f = events.back().second;
            EXPECT_EQ(f.lang, c.lang) << c.name;
            EXPECT_EQ(f.text, c.text) << c.name;
            EXPECT_EQ(f.samples.size(), size_t(c.reportedLength)) << c.name;
            EXPECT_DOUBLE_EQ(f.duration, double(c.reportedLength) / 16000.0) << c.name;
            EXPECT_DOUBLE_EQ(f.cost, c.recognizeLocally ? 0.25 : 0.0) << c.name;
        }
    }
}

TEST(SpeechPipeline, SoftSplitCutsAtTheQuietestMomentOnceFiveSecondsHaveGathered)
{
    // Continuous speech with a 0.3 s quiet stretch at 3.0 s.
    std::vector<float> audio = noise(16000 * 12);
    std::fill(audio.begin() + 48000, audio.begin() + 52800, 0.0f);
    SpeechOptions options;
    options.partialInterval = 0;
    Harness h({{0, int64_t(audio.size()) + 100000}}, [](size_t) { return fixed("en", "text"); }, options);
    const auto events = h.play(audio, 4096, 256);
    ASSERT_FALSE(events.empty());
    // The first try comes at the first feed with 5 s gathered (20 × 4096 ≥ 80000).
    EXPECT_EQ(events[0].first, 20);
    const SpeechEvent& first = events[0].second;
    ASSERT_EQ(first.kind, Kind::Final);
    // Frames are counted from 2 s; the first ten-frame run inside the quiet
    // stretch ends at frame 59, and the cut lies five frames before its end.
    EXPECT_EQ(first.samples.size(), size_t(32000 + 54 * 320));
    // It comes later than a segment the detector ended at the cut would
    // have: by the audio taken past the cut, less the detector's 0.5 s of silence.
    EXPECT_DOUBLE_EQ(first.lateBy, double(20 * 4096 - (32000 + 54 * 320)) / 16000.0 - 0.5);
    // Without another quiet stretch, the next cut is forced once 8 s have
    // gathered after the first, and lies at least 2 s after it.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].first, int((49280 + 128000 + 4095) / 4096));
    EXPECT_GE(events[1].second.samples.size(), 32000u);
    EXPECT_EQ(h.pipeline->committed(), int64_t(49280 + events[1].second.samples.size()));
    EXPECT_DOUBLE_EQ(events[1].second.lateBy,
                     double(events[1].first * 4096 - h.pipeline->committed()) / 16000.0 - 0.5);
}

TEST(SpeechPipeline, ForcedSplitComesAtEightSecondsWhenNothingIsQuiet)
{
    const std::vector<float> audio = steadyTone(16000 * 20);
    SpeechOptions options;
    options.partialInterval = 0;
    Harness h({{0, int64_t(audio.size()) + 100000}}, [](size_t) { return fixed("en", "text"); }, options);
    const auto events = h.play(audio, 4096, 256);
    ASSERT_GE(events.size(), 2u);
    // 32 × 4096 = 131072 is the first total of at least 8 s.
    EXPECT_EQ(events[0].first, 32);
    for (const auto& [feed, e] : events) {
        EXPECT_EQ(e.kind, Kind::Final);
        // The cut lies between 2 s after the start and 0.25 s before the newest sample.
        EXPECT_GE(e.samples.size(), 32000u);
        EXPECT_LE(e.samples.size(), size_t(feed * 4096) - 4000);
    }
}

TEST(SpeechPipeline, SoftSplitNeedsSpeechInProgressAndAPositiveSetting)
{
    const std::vector<float> audio = steadyTone(16000 * 12);
    for (float softSegment : {0.0f, -1.0f}) {
        SpeechOptions options;
        options.partialInterval = 0;
        options.softSegment = softSegment;
        Harness h({{0, int64_t(audio.size()) + 100000}}, [](size_t) { return fixed("en", "text"); }, options);
        EXPECT_TRUE(h.play(audio, 4096, 256).empty()) << softSegment;
    }
}

TEST(SpeechPipeline, PartialsAreRationedByTheGrowingIntervalAndFreshAudio)
{
    SpeechOptions options;
    options.softSegment = 0;
    // Real-time feeding, 128 ms per 2048 samples: the interval decides.
    {
        Harness h({{0, 16000 * 30}}, [](size_t) { return fixed("en", "words"); }, options);
        const auto events = h.play(std::vector<float>(16000 * 14, 0.2f), 2048, 128);
        std::vector<int> feeds;
        for (const auto& [feed, e] : events) {
            ASSERT_EQ(e.kind, Kind::Partial);
            EXPECT_EQ(e.text, "words");
            feeds.push_back(feed);
        }
        // The first at 0.8 s of speech, then one per second up to 4 s of speech.
        ASSERT_GE(feeds.size(), 6u);
        EXPECT_EQ(std::vector<int>(feeds.begin(), feeds.begin() + 4), std::vector<int>({7, 15, 23, 31}));
        // Beyond 4 s each partial comes at the first feed where the interval
        // (a quarter of the speech so far) has passed.
        for (size_t i = 4; i < feeds.size(); ++i) {
            const double interval = double(feeds[i] * 2048) / 16000.0 * 0.25;
            const double gap = double(feeds[i] - feeds[i - 1]) * 0.128;
            EXPECT_GE(gap + 1e-9, interval) << i;
            EXPECT_LT(gap - 0.128, interval + 1e-9) << i;
        }
        // Each partial decodes the whole utterance so far.
        EXPECT_EQ(h.decoderLog->decodedSizes.front(), size_t(7 * 2048));
    }
    // A clock far ahead of the audio: the 0.4 s of fresh audio decides.
    {
        Harness h({{0, 16000 * 30}}, [](size_t) { return fixed("en", "words"); }, options);
        const auto events = h.play(std::vector<float>(16000 * 2, 0.2f), 1024, 10000);
        std::vector<int> feeds;
        for (const auto& [feed, e] : events)
            feeds.push_back(feed);
        EXPECT_EQ(feeds, std::vector<int>({13, 20, 27}));
    }
}

TEST(SpeechPipeline, NoPartialsWhenSwitchedOff)
{
    struct Case {
        const char* name;
        bool recognizeLocally;
        double interval;
        double scale;
    };
    for (const Case c : {Case{"not decoding here", false, 1.0, 1.0}, Case{"no interval", true, 0.0, 1.0},
                         Case{"scale zero", true, 1.0, 0.0}}) {
        SpeechOptions options;
        options.softSegment = 0;
        options.recognizeLocally = c.recognizeLocally;
        options.partialInterval = c.interval;
        Harness h({{0, 16000 * 30}}, [](size_t) { return fixed("en", "words"); }, options);
        h.pipeline->partialScale = c.scale;
        EXPECT_TRUE(h.play(std::vector<float>(16000 * 5, 0.2f), 2048, 128).empty()) << c.name;
        EXPECT_TRUE(h.decoderLog->decodedSizes.empty()) << c.name;
    }
    // A decode without text shows nothing, and still counts as the last partial.
    SpeechOptions options;
    options.softSegment = 0;
    Harness h({{0, 16000 * 30}}, [](size_t) { return fixed("en", ""); }, options);
    EXPECT_TRUE(h.play(std::vector<float>(16000 * 3, 0.2f), 2048, 128).empty());
    EXPECT_EQ(h.decoderLog->decodedSizes.size(), 3u);
}

TEST(SpeechPipeline, SegmentAlreadyEmittedBySoftSplitGivesNothingOrCancelsAPartial)
{
    // Speech 0..7.5 s, quiet at 3 s; the detector's finished segment covers
    // only what the soft split already emitted.
    std::vector<float> audio = noise(16000 * 8);
    std::fill(audio.begin() + 48000, audio.begin() + 52800, 0.0f);
    for (bool partials : {false, true}) {
        SpeechOptions options;
        options.partialInterval = partials ? 1.0 : 0.0;
        Harness h({{0, 120000, {0, 40000}}}, [](size_t) { return fixed("en", "text"); }, options);
        const auto events = h.play(audio, 4096, 256);
        std::vector<Kind> afterSplit;
        bool split = false;
        for (const auto& [feed, e] : events) {
            if (split)
                afterSplit.push_back(e.kind);
            if (e.kind == Kind::Final)
                split = true;
        }
        ASSERT_TRUE(split) << partials;
        // With partials, some come after the split; the finished segment then withdraws the last.
        if (partials) {
            ASSERT_FALSE(afterSplit.empty());
            EXPECT_EQ(afterSplit.back(), Kind::CancelPartial);
            EXPECT_EQ(std::count(afterSplit.begin(), afterSplit.end(), Kind::CancelPartial), 1);
        } else {
            EXPECT_TRUE(afterSplit.empty());
        }
    }
}

TEST(SpeechPipeline, HistoryStaysWithinTwiceItsCapAndTrimsInBulk)
{
    SpeechOptions options;
    options.maxSegment = 1.0f;   // cap = 5 s of samples
    options.softSegment = 0;
    options.partialInterval = 0;
    Harness h({}, silentDecoder, options);
    ASSERT_EQ(h.pipeline->historyCap(), 80000u);
    size_t trims = 0;
    int64_t lastStart = 0;
    for (int i = 0; i < 100; ++i) {
        h.pipeline->feed(std::vector<float>(4096, 0.1f));
        EXPECT_LE(h.pipeline->historySize(), 160000u);
        EXPECT_EQ(h.pipeline->recentStart() + int64_t(h.pipeline->historySize()), h.pipeline->total());
        if (h.pipeline->recentStart() != lastStart) {
            ++trims;
            EXPECT_EQ(h.pipeline->historySize(), 80000u);
            lastStart = h.pipeline->recentStart();
        }
    }
    // 409600 samples: trimmed only when past 160000, each time back to 80000.
    EXPECT_EQ(trims, 4u);
}

TEST(SpeechPipeline, FinishEndsTheUtteranceAndFeedingGoesOn)
{
    SpeechOptions options;
    options.partialInterval = 0;
    options.softSegment = 0;
    Harness h({{0, 100000}, {120000, 200000}}, [](size_t) { return fixed("ja", "はい"); }, options);
    // Nothing in progress yet: finish gives nothing.
    EXPECT_TRUE(h.pipeline->finish().empty());
    h.pipeline->feed(std::vector<float>(16384, 0.1f));
    ASSERT_TRUE(h.pipeline->onset());
    const auto events = h.pipeline->finish();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Final);
    EXPECT_EQ(events[0].samples.size(), 16384u);
    EXPECT_FALSE(h.pipeline->onset());
    EXPECT_EQ(h.pipeline->committed(), 16384);
    // Feeding continues on the same stream count.
    h.pipeline->feed(std::vector<float>(512, 0.1f));
    EXPECT_EQ(h.pipeline->total(), 16384 + 512);
}

TEST(SpeechPipeline, ShortSegmentAfterAPartialCancelsItOnce)
{
    SpeechOptions options;
    options.softSegment = 0;
    Harness h({{0, 30000, {26000, 30000}}}, [](size_t) { return fixed("en", "words"); }, options);
    const auto events = h.play(std::vector<float>(32768, 0.1f), 2048, 500);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.front().second.kind, Kind::Partial);
    EXPECT_EQ(events.back().second.kind, Kind::CancelPartial);
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const auto& p) { return p.second.kind == Kind::CancelPartial; }),
              1);
}

// The real detector on recordings made with espeak-ng.
class SpeechPipelineRealVad : public ::testing::Test {
protected:
    std::unique_ptr<SpeechPipeline> make(const SpeechOptions& options)
    {
        auto vad = std::make_unique<SileroVAD>(vadModelPath(), options.vadThreshold, options.minSilence, 0.25f,
                                               options.maxSegment);
        return std::make_unique<SpeechPipeline>(std::move(vad),
                                                std::make_unique<ScriptedDecoder>(silentDecoder), options);
    }

    struct FeedState {
        int64_t total;
        bool speaking;   // an utterance still in progress after the feed
    };

    static std::vector<SpeechEvent> run(SpeechPipeline& pipeline, const std::vector<float>& audio,
                                        std::vector<FeedState>* states = nullptr)
    {
        std::vector<SpeechEvent> out;
        for (size_t at = 0; at < audio.size(); at += 4096) {
            const size_t end = std::min(audio.size(), at + 4096);
            for (SpeechEvent& e : pipeline.feed({audio.begin() + ptrdiff_t(at), audio.begin() + ptrdiff_t(end)})) {
                if (states)
                    states->push_back({pipeline.total(), pipeline.onset().has_value()});
                out.push_back(std::move(e));
            }
        }
        for (SpeechEvent& e : pipeline.finish())
            out.push_back(std::move(e));
        return out;
    }
};

TEST_F(SpeechPipelineRealVad, SegmentsSeparateUtterances)
{
    const std::vector<std::vector<float>> sentences = {
        speak(QStringLiteral("Good evening and welcome to the conference")),
        speak(QStringLiteral("Our first speaker is already on stage")),
        speak(QStringLiteral("Please switch off your phones")),
    };
    std::vector<float> audio = silence(1.0);
    for (const auto& s : sentences) {
        ASSERT_FALSE(s.empty());
        audio.insert(audio.end(), s.begin(), s.end());
        const auto gap = silence(1.5);
        audio.insert(audio.end(), gap.begin(), gap.end());
    }
    SpeechOptions options;
    options.recognizeLocally = false;
    auto pipeline = make(options);
    const auto events = run(*pipeline, audio);
    ASSERT_EQ(events.size(), sentences.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, Kind::Final);
        EXPECT_TRUE(events[i].text.isEmpty());
        // Each segment holds its sentence: about its length (the detector
        // keeps a little lead-in and trailing silence).
        const double spoken = double(sentences[i].size()) / 16000.0;
        EXPECT_GT(events[i].duration, spoken * 0.6) << i;
        EXPECT_LT(events[i].duration, spoken + 1.0) << i;
        // Ended by silence: nothing of the speech came after it.
        EXPECT_EQ(events[i].lateBy, 0) << i;
    }
    // An empty or silent stream gives nothing.
    auto quiet = make(options);
    EXPECT_TRUE(run(*quiet, silence(5.0)).empty());
    EXPECT_TRUE(quiet->feed({}).empty());
    EXPECT_TRUE(quiet->finish().empty());
}

TEST_F(SpeechPipelineRealVad, LongSpeechIsSplitSoftlyFromFiveSeconds)
{
    // One long sentence spoken without pauses long enough to end a segment.
    const std::vector<float> speech = speak(
        QStringLiteral("the committee has reviewed every proposal that arrived before the deadline and "
                       "the members agreed that the strongest ideas deserve a second round of discussion "
                       "with the authors present so that the questions raised today can be answered "
                       "in detail before any final decision about the budget is made next month"),
        QStringLiteral("en"), 190);
    ASSERT_GT(speech.size(), size_t(16000 * 14));
    std::vector<float> audio = silence(0.5);
    audio.insert(audio.end(), speech.begin(), speech.end());
    const auto tail = silence(1.0);
    audio.insert(audio.end(), tail.begin(), tail.end());

    SpeechOptions options;
    options.recognizeLocally = false;
    auto pipeline = make(options);
    std::vector<FeedState> states;
    const auto events = run(*pipeline, audio, &states);
    ASSERT_GE(events.size(), 2u);
    // The first piece is cut while the speech goes on, only once 5 s of it have
    // gathered, and at least 2 s into the utterance.
    ASSERT_FALSE(states.empty());
    EXPECT_TRUE(states[0].speaking);
    EXPECT_GE(states[0].total, 8000 + 80000 - 5024);
    EXPECT_GE(events[0].duration, 2.0);
    for (const SpeechEvent& e : events) {
        EXPECT_EQ(e.kind, Kind::Final);
        // No piece runs past the forced split at 8 s (plus one feed of slack).
        EXPECT_LE(e.duration, 8.0 + 4096.0 / 16000.0);
    }
}

TEST(SileroVADRestart, PositionsKeepCountingAcrossRestartsInPauses)
{
    // Three utterances; the detector restarted every 3 s of input (in pauses
    // only) must report the same segments as one that never restarts.
    std::vector<float> audio = silence(1.0);
    for (const char* text : {"first we check the sound", "then we start the talk", "and finally questions"}) {
        const std::vector<float> s = speak(QString::fromUtf8(text));
        ASSERT_FALSE(s.empty());
        audio.insert(audio.end(), s.begin(), s.end());
        const auto gap = silence(4.0);
        audio.insert(audio.end(), gap.begin(), gap.end());
    }
    auto segmentsOf = [&](int64_t restartAfter) {
        SileroVAD vad(vadModelPath(), 0.5f, 0.5f, 0.25f, 15.0f, restartAfter);
        std::vector<std::pair<int64_t, size_t>> out;
        for (size_t at = 0; at + 512 <= audio.size(); at += 512) {
            vad.accept(audio.data() + at, 512);
            while (!vad.isEmpty()) {
                const VoiceSegment s = vad.popFront();
                out.emplace_back(s.start, s.samples.size());
            }
        }
        return out;
    };
    const auto plain = segmentsOf(SileroVAD::defaultRestartAfter);
    const auto restarted = segmentsOf(16000 * 3);
    ASSERT_EQ(plain.size(), 3u);
    ASSERT_EQ(restarted.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_NEAR(double(restarted[i].first), double(plain[i].first), 1024.0) << i;
        EXPECT_NEAR(double(restarted[i].second), double(plain[i].second), 1024.0) << i;
    }
    // The later utterances lie where they were spoken, far past the restart limit.
    EXPECT_GT(restarted[2].first, 16000 * 10);
}
