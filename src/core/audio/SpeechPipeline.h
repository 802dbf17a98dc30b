#pragma once

#include "settings/ASRModelPaths.h"
#include "audio/SegmentDecoder.h"
#include "audio/SpeechEvent.h"
#include "audio/SpeechOptions.h"
#include "audio/VoiceDetector.h"

#include <QSet>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Clock;

// Turns a stream of 16 kHz mono samples into recognition events: window by
// window through the voice-activity detector, with a bounded history of the
// recent audio, soft splits of long utterances at their quietest moment,
// rationed partial results and a final result per finished segment.
// Stream positions count samples from the pipeline's creation. Not safe for
// concurrent use: its engine calls it on one queue.
class SpeechPipeline {
public:
    static constexpr int sampleRate = 16000;

    // The real models. Throws EngineError when a file is missing or a model
    // cannot be opened.
    SpeechPipeline(const ASRModelPaths& paths, const SpeechOptions& options, Clock* clock = nullptr);

    // Any detector and decoder (tests script them). `clock` defaults to the system clock.
    SpeechPipeline(std::unique_ptr<VoiceDetector> vad, std::unique_ptr<SegmentDecoder> recognizer,
                   const SpeechOptions& options, Clock* clock = nullptr);

    std::vector<SpeechEvent> feed(const std::vector<float>& samples);
    std::vector<SpeechEvent> finish();

    double partialScale = 1.0;

    // The languages whose finals are accepted.
    static const QSet<QString>& supported();

    // Read-outs of the stream state.
    int64_t total() const { return total_; }
    int64_t committed() const { return committed_; }
    std::optional<int64_t> onset() const { return onset_; }
    int64_t recentStart() const { return recentStart_; }
    size_t historySize() const { return recent_.size(); }
    size_t historyCapacityBytes() const { return recent_.capacity() * sizeof(float); }
    size_t historyCap() const { return cap_; }

private:
    void reserveHistory();
    void appendRecent(const float* samples, size_t count);
    std::vector<float> slice(int64_t a, int64_t b) const;
    std::optional<SpeechEvent> softSplit();
    std::optional<SpeechEvent> maybePartial();
    std::vector<SpeechEvent> emit(std::vector<float> segment);
    void takeFinishedSegments(std::vector<SpeechEvent>& events);
    double now() const;

    std::unique_ptr<SegmentDecoder> recognizer_;
    std::unique_ptr<VoiceDetector> vad_;
    SpeechOptions options_;
    Clock* clock_;
    size_t cap_;

    std::vector<float> pending_;
    std::vector<float> recent_;
    int64_t recentStart_ = 0;
    int64_t total_ = 0;
    std::optional<int64_t> onset_;
    int64_t committed_ = 0;
    double lastPartialTime_;
    int64_t lastPartialLen_ = 0;
};
