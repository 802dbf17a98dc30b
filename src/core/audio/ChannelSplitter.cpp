/*
 * Copies one channel out of a multi-channel buffer and measures levels on a sparse set of samples.
 * MicCapture picks the channel first and measures the result; when mono returns nothing, it goes
 * on with the source buffer.
 */
#include "audio/ChannelSplitter.h"

#include <cmath>

namespace ChannelSplitter {

std::optional<AudioBuffer> mono(const AudioBuffer& buffer, int channel)
{
    const int channels = buffer.format.channels;
    if (channels <= 1 || channel < 0 || channel >= channels || !buffer.hasFloatData())
        return std::nullopt;
    AudioBuffer out;
    out.format = AudioFormat{buffer.format.sampleRate, 1, false};
    out.frameLength = buffer.frameLength;
    out.samples.resize(std::size_t(buffer.frameLength));
    for (int i = 0; i < buffer.frameLength; ++i)
        out.samples[std::size_t(i)] = buffer.sample(i, channel);
    return out;
}

std::optional<float> sparsePeak(const AudioBuffer& buffer)
{
    if (buffer.frameLength <= 0 || !buffer.hasFloatData())
        return std::nullopt;
    float m = 0;
    // A buffer of 512 frames costs 64 reads, at frames 0, 8 and so on up to 504.
    for (int i = 0; i < buffer.frameLength; i += 8)
        m = std::max(m, std::fabs(buffer.sample(i, 0)));
    return m;
}

float peak(const AudioBuffer& buffer, float previous)
{
    const auto m = sparsePeak(buffer);
    // Without a peak the level still decays, as 0.8, 0.4, 0.2, whereas AudioLevel::update holds
    // its value.
    return m ? previous * 0.5f + 0.5f * *m : previous * 0.5f;
}

} // namespace ChannelSplitter
