/*
 * Averages each new sparse peak equally with the old level: from 0, two peaks of 0.8 give 0.4,
 * then 0.6.
 */
#include "audio/AudioLevel.h"

#include "audio/ChannelSplitter.h"

namespace AudioLevel {

std::atomic<float> value{0.0f};

void update(const AudioBuffer& buffer)
{
    const auto m = ChannelSplitter::sparsePeak(buffer);
    if (!m)
        return;
    value.store(*m * 0.5f + value.load(std::memory_order_relaxed) * 0.5f, std::memory_order_relaxed);
}

} // namespace AudioLevel
