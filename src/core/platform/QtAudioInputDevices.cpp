/*
 * Answers both questions through static functions of QtAudioInputEngine and holds no state.
 */
#include "platform/QtAudioInputDevices.h"

#include "platform/QtAudioInputEngine.h"

std::vector<AudioDevice> QtAudioInputDevices::inputs()
{
    return QtAudioInputEngine::listInputs();
}

std::optional<AudioDevice> QtAudioInputDevices::defaultInput()
{
    return QtAudioInputEngine::systemDefaultInput();
}
