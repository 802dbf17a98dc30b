#pragma once

#include "audio/AudioBuffer.h"

#include <atomic>

// The smoothed level of the main input, process-wide. Written on the audio
// input thread, read by the level meters (which show min(value × 4, 1)).
namespace AudioLevel {

extern std::atomic<float> value;

// value = m × 0.5 + value × 0.5, m being the sparse peak of the buffer's first
// channel; an empty buffer or one without float data leaves the value as it is.
void update(const AudioBuffer& buffer);

} // namespace AudioLevel
