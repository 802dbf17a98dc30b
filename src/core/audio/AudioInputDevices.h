#pragma once

#include "audio/AudioDevice.h"

#include <optional>
#include <vector>

// The machine's audio input devices, as the platform lists them. The
// program's start installs the platform's list into AudioDevices; an audio
// input engine answers the same questions for the capture it runs.
class AudioInputDevices {
public:
    virtual ~AudioInputDevices() = default;

    // Every input device with at least one input channel, in the system's order.
    virtual std::vector<AudioDevice> inputs() = 0;
    // The system default input device, when there is one.
    virtual std::optional<AudioDevice> defaultInput() = 0;
};
