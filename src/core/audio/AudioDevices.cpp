#include "audio/AudioDevices.h"

#include "base/Localized.h"
#include "platform/QtAudioInputEngine.h"

namespace AudioDevices {

std::vector<AudioDevice> inputs()
{
    return QtAudioInputEngine::listInputs();
}

QString name(const std::optional<QString>& uid)
{
    if (uid)
        return name(uid, inputs(), std::nullopt);
    return name(uid, {}, QtAudioInputEngine::systemDefaultInput());
}

QString name(const std::optional<QString>& uid, const std::vector<AudioDevice>& inputs,
             const std::optional<AudioDevice>& defaultInput)
{
    if (uid) {
        for (const AudioDevice& device : inputs)
            if (device.uid == *uid)
                return device.name;
        return *uid;
    }
    if (defaultInput && defaultInput->id != 0 && !defaultInput->name.isEmpty())
        return defaultInput->name;
    return Localized::text("系统默认输入");
}

} // namespace AudioDevices
