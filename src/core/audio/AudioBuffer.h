#pragma once

#include <cstddef>
#include <vector>

// The format of a float PCM buffer.
struct AudioFormat {
    double sampleRate = 0;
    int channels = 0;
    bool interleaved = true;

    // Interleaving only matters with more than one channel.
    bool operator==(const AudioFormat& other) const
    {
        return sampleRate == other.sampleRate && channels == other.channels
            && (channels <= 1 || interleaved == other.interleaved);
    }
};

// A buffer of 32-bit float samples as an input device delivers it.
// Interleaved: one block of frameLength × channels samples.
// Not interleaved: channel c starts at c × frameLength.
// A buffer whose sample block is shorter than that carries no float data.
struct AudioBuffer {
    AudioFormat format;
    int frameLength = 0;
    std::vector<float> samples;

    bool hasFloatData() const
    {
        return format.channels > 0 && frameLength >= 0
            && samples.size() >= std::size_t(frameLength) * std::size_t(format.channels);
    }

    // Sample `frame` of `channel`; only valid when hasFloatData().
    float sample(int frame, int channel) const
    {
        return format.interleaved ? samples[std::size_t(frame) * format.channels + channel]
                                  : samples[std::size_t(channel) * frameLength + frame];
    }
};
