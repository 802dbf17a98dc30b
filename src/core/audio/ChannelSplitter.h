#pragma once

#include "audio/AudioBuffer.h"

#include <optional>

// Channel picking and the smoothed peak level of input buffers.
namespace ChannelSplitter {

// One channel (0-based) of a multi-channel float buffer as a new mono buffer
// at the source's rate; nothing for a buffer of one channel or fewer, an index
// outside the channels, or a buffer without float data.
std::optional<AudioBuffer> mono(const AudioBuffer& buffer, int channel);

// The next smoothed level: previous × 0.5 + 0.5 × the largest absolute value
// among every 8th sample of the first channel; previous × 0.5 for an empty
// buffer or one without float data.
float peak(const AudioBuffer& buffer, float previous);

// The largest absolute value among every 8th sample of the first channel;
// nothing for an empty buffer or one without float data.
std::optional<float> sparsePeak(const AudioBuffer& buffer);

} // namespace ChannelSplitter
