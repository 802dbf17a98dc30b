/*
 * Cuts incoming samples into detector windows, keeps a bounded history of them, and turns the
 * speech the detector finds into events. Finished segments leave the detector's queue through
 * emit(), which decodes them; speech still running may be cut early from the history or decoded as
 * a partial. The steps share stream positions: total_ is how far the detector has heard, onset_
 * where the current speech began, and committed_ the end of what was already handed to emit(), so
 * no sample reaches a final twice.
 */
#include "audio/SpeechPipeline.h"

#include "audio/EngineError.h"
#include "audio/SenseVoiceRecognizer.h"
#include "audio/SileroVAD.h"
#include "base/Clock.h"
#include "base/Localized.h"

#include <algorithm>
#include <cfloat>
#include <limits>

namespace {
constexpr int window = SileroVAD::windowSize;
// Speech is reported after 0.25 s of it plus up to two windows of latency.
constexpr int64_t onsetLead = 4000 + 2 * window;
constexpr int64_t shortestSegment = 4800;   // 0.3 s
constexpr float minSpeechSeconds = 0.25f;

// The longest segment plus 4 s, in samples: 15 s gives 19 * 16000 = 304000. A zero, negative or
// NaN product gives 0 instead of an invalid conversion to size_t.
size_t historyCapFor(float maxSegment)
{
    const float cap = (maxSegment + 4.0f) * 16000.0f;
    return cap > 0 ? size_t(cap) : 0;
}
} // namespace

// A null clock selects the system clock; a given one is not owned and must outlive the pipeline.
// Negative infinity as the last partial time lets the first partial pass the interval test.
SpeechPipeline::SpeechPipeline(std::unique_ptr<VoiceDetector> vad, std::unique_ptr<SegmentDecoder> recognizer,
                               const SpeechOptions& options, Clock* clock)
    : recognizer_(std::move(recognizer)),
      vad_(std::move(vad)),
      options_(options),
      clock_(clock ? clock : &Clock::system()),
      cap_(historyCapFor(options.maxSegment)),
      lastPartialTime_(-std::numeric_limits<double>::infinity())
{
    reserveHistory();
}

SpeechPipeline::SpeechPipeline(const ASRModelPaths& paths, const SpeechOptions& options, Clock* clock)
    : options_(options),
      clock_(clock ? clock : &Clock::system()),
      cap_(historyCapFor(options.maxSegment)),
      lastPartialTime_(-std::numeric_limits<double>::infinity())
{
    reserveHistory();
    const QStringList missing = paths.missingFiles();
    if (!missing.isEmpty())
        throw EngineError(Localized::text("模型文件缺失：%1，请重新运行 install.sh", missing.first()));
    // Each constructor words its own failure; a recogniser made before a
    // failing detector is released with this object's members.
    recognizer_ = std::make_unique<SenseVoiceRecognizer>(paths.senseVoiceModel, paths.tokens, options.language,
                                                         options.threads);
    vad_ = std::make_unique<SileroVAD>(paths.vad, options.vadThreshold, options.minSilence, minSpeechSeconds,
                                       options.maxSegment);
}

const QSet<QString>& SpeechPipeline::supported()
{
    static const QSet<QString> languages{QStringLiteral("zh"), QStringLiteral("en"), QStringLiteral("ja"),
                                         QStringLiteral("ko"), QStringLiteral("yue")};
    return languages;
}

double SpeechPipeline::now() const
{
    return clock_->nowSeconds();
}

std::vector<SpeechEvent> SpeechPipeline::feed(const std::vector<float>& samples)
{
    std::vector<SpeechEvent> events;
    pending_.insert(pending_.end(), samples.begin(), samples.end());
    // Rounded down to whole windows; the remainder stays in pending_ and leads the next call's
    // samples.
    const size_t whole = pending_.size() / window * window;
    if (whole == 0)
        return events;

    appendRecent(pending_.data(), whole);
    for (size_t offset = 0; offset < whole; offset += window) {
        vad_->accept(pending_.data() + offset, window);
        total_ += window;
        takeFinishedSegments(events);
        // The onset is fixed once per stretch of speech, set back by onsetLead because the
        // detector reports late. Near the stream's beginning that would be negative, so total_ =
        // 3000 gives 0.
        if (!vad_->isSpeechDetected())
            onset_.reset();
        else if (!onset_)
            onset_ = std::max<int64_t>(0, total_ - onsetLead);
    }
    pending_.erase(pending_.begin(), pending_.begin() + ptrdiff_t(whole));

    // One call adds at most one of the two, after all windows are heard. The split goes first
    // because it shortens the audio a partial would decode.
    if (auto split = softSplit())
        events.push_back(std::move(*split));
    else if (auto partial = maybePartial())
        events.push_back(std::move(*partial));
    return events;
}

// Flushed speech takes the same path as any finished segment. Positions are not reset, so a later
// feed() continues the same count.
std::vector<SpeechEvent> SpeechPipeline::finish()
{
    std::vector<SpeechEvent> events;
    vad_->flush();
    takeFinishedSegments(events);
    onset_.reset();
    return events;
}

void SpeechPipeline::takeFinishedSegments(std::vector<SpeechEvent>& events)
{
    while (!vad_->isEmpty()) {
        VoiceSegment segment = vad_->popFront();
        const int64_t count = int64_t(segment.samples.size());
        // Leading samples that a soft split already delivered. With a segment of 80000 samples
        // from 16000 and committed_ at 64000, d is 48000: the last 32000 go on and committed_
        // becomes 96000. A segment wholly covered still reaches emit() empty, which clears the
        // partial state.
        const int64_t d = committed_ - segment.start;
        if (d >= count)
            segment.samples.clear();
        else if (d > 0)
            segment.samples.erase(segment.samples.begin(), segment.samples.begin() + ptrdiff_t(d));
        committed_ = std::max(committed_, segment.start + count);
        for (SpeechEvent& e : emit(std::move(segment.samples)))
            events.push_back(std::move(e));
    }
}

void SpeechPipeline::reserveHistory()
{
    // Room for the bound plus a few capture buffers, so that the history does
    // not grow past it by doubling.
    // Odd settings with a huge cap grow on demand instead.
    constexpr size_t largestReserve = size_t(16000) * 60 * 10;
    recent_.reserve(std::min(2 * cap_ + 4 * 4096, largestReserve));
}

void SpeechPipeline::appendRecent(const float* samples, size_t count)
{
    recent_.insert(recent_.end(), samples, samples + count);
    // Trimming waits for twice the cap and then cuts back to it, so the costly move of the kept
    // samples is rare. recentStart_ advances by the same amount, or slice() would return the wrong
    // audio.
    if (recent_.size() > 2 * cap_) {
        const size_t drop = recent_.size() - cap_;
        recent_.erase(recent_.begin(), recent_.begin() + ptrdiff_t(drop));
        recentStart_ += int64_t(drop);
    }
}

// Takes the half-open range [a, b) of stream positions, clamped to what the history still holds,
// so the result can be shorter than asked or empty.
std::vector<float> SpeechPipeline::slice(int64_t a, int64_t b) const
{
    a = std::max(a, recentStart_);
    b = std::min(b, recentStart_ + int64_t(recent_.size()));
    if (b <= a)
        return {};
    return std::vector<float>(recent_.begin() + ptrdiff_t(a - recentStart_),
                              recent_.begin() + ptrdiff_t(b - recentStart_));
}

std::optional<SpeechEvent> SpeechPipeline::softSplit()
{
    if (!(options_.softSegment > 0) || !onset_ || !vad_->isSpeechDetected())
        return std::nullopt;
    const int64_t start = std::max({*onset_, committed_, recentStart_});
    const int64_t len = total_ - start;
    if (len < int64_t(options_.softSegment * 16000.0f))
        return std::nullopt;
    // These margins keep the cut away from both ends. At len = 80000 the search covers 44000
    // samples, from 32000 to 76000 after the start.
    const int64_t lo = start + 32000;   // 2 s after the start
    const int64_t hi = total_ - 4000;   // 0.25 s before the newest sample
    if (hi - lo < 4801)
        return std::nullopt;
    const std::vector<float> span = slice(lo, hi);
    // 3200 samples are ten whole frames, the least that gives one full run and a median below.
    if (span.size() < 3200)
        return std::nullopt;

    // Energies of whole 20 ms frames, then the quietest run of ten frames.
    constexpr size_t frame = 320;
    const size_t frames = span.size() / frame;
    std::vector<float> energy(frames);
    for (size_t k = 0; k < frames; ++k) {
        float sum = 0;
        for (size_t i = k * frame; i < (k + 1) * frame; ++i)
            sum += span[i] * span[i];
        energy[k] = sum / float(frame);
    }
    float run = 0;
    float best = FLT_MAX;
    int64_t idx = 0;
    for (size_t k = 0; k < frames; ++k) {
        // A sliding sum over frames k - 9 to k. The cut falls at the start of frame k - 5, 80 ms
        // into the 200 ms run; equal runs keep the earliest.
        run += energy[k];
        if (k >= 10)
            run -= energy[k - 10];
        if (k >= 9 && run < best) {
            best = run;
            idx = int64_t(k) - 5;
        }
    }
    std::vector<float> sorted = energy;
    std::sort(sorted.begin(), sorted.end());
    const float median = sorted[sorted.size() / 2];
    const float threshold = median * 10.0f * 0.35f;
    // A run counts as a pause when its energy is at most 35% of ten median frames. Without one the
    // split waits for a later call, until the speech reaches 1.6 times softSegment: with 5 s, from
    // about 8 s on the quietest run is taken however loud.
    if (best > threshold && len < int64_t(options_.softSegment * 1.6f * 16000.0f))
        return std::nullopt;

    const int64_t cut = lo + idx * int64_t(frame);
    std::vector<float> segment = slice(start, cut);
    // The detector is not told of the cut; its later segment still includes this part, and
    // takeFinishedSegments() drops it by committed_.
    committed_ = cut;
    lastPartialTime_ = now();
    std::vector<SpeechEvent> events = emit(std::move(segment));
    if (events.empty())
        return std::nullopt;
    // The part's speech ended at the cut, and the detector would have ended
    // it once its minimum silence had passed; the rest was heard meanwhile.
    events.front().lateBy = std::max(0.0, double(total_ - cut) / 16000.0 - double(options_.minSilence));
    return std::move(events.front());
}

std::optional<SpeechEvent> SpeechPipeline::maybePartial()
{
    if (!options_.recognizeLocally || !(options_.partialInterval > 0) || !(partialScale > 0) || !onset_)
        return std::nullopt;
    const int64_t start = std::max(*onset_, committed_);
    const int64_t len = total_ - start;
    // Longer speech costs more to decode, so partials get rarer: 8 s of it gives 2 s between them,
    // anything up to 4 s gives 1 s, both before the two factors.
    const double interval =
        std::max(double(len) / 16000.0 * 0.25, 1.0) * options_.partialInterval * partialScale;
    const double at = now();
    // Besides the interval, a partial needs 0.8 s of speech and 0.4 s more than the last one
    // decoded.
    if (at - lastPartialTime_ < interval || len < 12800 || len - lastPartialLen_ < 6400)
        return std::nullopt;
    const std::vector<float> audio = slice(start, total_);
    // Recorded before decoding, so a partial with empty text uses up its turn too.
    lastPartialTime_ = at;
    lastPartialLen_ = int64_t(audio.size());
    DecodedText result = recognizer_->decode(audio);
    if (result.text.isEmpty())
        return std::nullopt;
    return SpeechEvent::partial(std::move(result.lang), std::move(result.text));
}

std::vector<SpeechEvent> SpeechPipeline::emit(std::vector<float> segment)
{
    std::vector<SpeechEvent> events;
    const int64_t n = int64_t(segment.size());
    const double duration = double(n) / 16000.0;
    // Read before the reset: it decides whether a segment that yields no final must withdraw the
    // partial text.
    const bool partialShown = lastPartialLen_ > 0;
    lastPartialLen_ = 0;

    if (n < shortestSegment) {
        if (partialShown)
            events.push_back(SpeechEvent::cancelPartial());
        return events;
    }
    if (!options_.recognizeLocally) {
        events.push_back(SpeechEvent::final(QString(), QString(), duration, 0, std::move(segment)));
        return events;
    }
    const double started = now();
    DecodedText result = recognizer_->decode(segment);
    const double cost = now() - started;
    // Both text and a supported language are required. Otherwise keepUnrecognized delivers the
    // final with a blank language and whatever text there is.
    if (!result.text.isEmpty() && supported().contains(result.lang)) {
        events.push_back(SpeechEvent::final(std::move(result.lang), std::move(result.text), duration, cost,
                                            std::move(segment)));
    } else if (options_.keepUnrecognized) {
        events.push_back(SpeechEvent::final(QString(), std::move(result.text), duration, cost, std::move(segment)));
    } else if (partialShown) {
        events.push_back(SpeechEvent::cancelPartial());
    }
    return events;
}
