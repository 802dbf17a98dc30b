#pragma once

#include <vector>

// Cleans the speech of one input before recognition: noise suppression,
// automatic gain control and a high-pass filter, on the 16 kHz mono samples
// a capture hands to its speech engine. The work is done in frames of 10 ms;
// samples short of a whole frame wait for the next call. One processor per
// capture, used on the audio input thread only.
class VoiceProcessor {
public:
    static constexpr int sampleRate = 16000;
    static constexpr int frameSamples = sampleRate / 100;

    virtual ~VoiceProcessor() = default;

    // The processed samples of every whole frame now available (the held-back
    // rest of the previous call first); an empty list when none is complete.
    virtual std::vector<float> process(const std::vector<float>& samples) = 0;
};
