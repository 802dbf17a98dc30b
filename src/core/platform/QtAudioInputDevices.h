#pragma once

#include "audio/AudioInputDevices.h"

// The sound server's input devices through Qt Multimedia, with the server's
// own default source (see QtAudioInputEngine); needs no running input.
class QtAudioInputDevices final : public AudioInputDevices {
public:
    std::vector<AudioDevice> inputs() override;
    std::optional<AudioDevice> defaultInput() override;
};
