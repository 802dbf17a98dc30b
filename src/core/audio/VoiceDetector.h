#pragma once

#include <cstdint>
#include <vector>

// One finished stretch of speech: its first sample's stream position and its audio.
struct VoiceSegment {
    int64_t start = 0;
    std::vector<float> samples;
};

// The voice-activity detector a pipeline feeds, window by window. The real one
// is SileroVAD; tests script their own.
class VoiceDetector {
public:
    virtual ~VoiceDetector() = default;

    virtual void accept(const float* samples, int count) = 0;
    virtual bool isEmpty() const = 0;            // no finished segment waits
    virtual bool isSpeechDetected() const = 0;   // speech goes on
    virtual VoiceSegment popFront() = 0;         // oldest finished segment, dropped from the queue; {0, {}} when none
    virtual void flush() = 0;                    // ends the speech in progress as a finished segment
    virtual void reset() = 0;
};
