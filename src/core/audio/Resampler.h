#pragma once

#include "audio/AudioBuffer.h"

#include <optional>
#include <vector>

struct soxr;

// Streaming conversion of input buffers to 16 kHz mono 32-bit float. Several
// channels are mixed to one (their mean); the converter keeps its filter state
// from buffer to buffer and is made again only when the input format changes.
// Used from one thread at a time (the audio input thread).
class Resampler {
public:
    static constexpr double outputRate = 16000;

    Resampler();
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    // 32-bit float, 16 000 Hz, 1 channel, not interleaved.
    static AudioFormat outFormat() { return AudioFormat{outputRate, 1, false}; }

    // Output room for one input buffer: frames × 16000 / rate, plus 64.
    static int outputCapacity(int frames, double sampleRate);

    // The buffer as 16 kHz mono samples; empty when nothing comes out (no
    // frames, no float data, no converter, or a conversion error).
    std::vector<float> convert(const AudioBuffer& buffer);

    // The input format the current converter was made for.
    const std::optional<AudioFormat>& inFormat() const { return inFormat_; }

private:
    void reset();

    soxr* converter_ = nullptr;
    std::optional<AudioFormat> inFormat_;
    std::vector<float> mixed_;
};
