/*
 * Holds one process-wide device list behind a mutex and answers queries and display names from it.
 * A query copies the shared pointer under the lock and calls the list after releasing it, so a
 * slow listing does not block setSource, and a replaced list lives until the query ends.
 */
#include "audio/AudioDevices.h"

#include "base/Localized.h"

#include <mutex>

namespace AudioDevices {

namespace {

std::mutex sourceMutex;
std::shared_ptr<AudioInputDevices> installed;

std::shared_ptr<AudioInputDevices> source()
{
    std::lock_guard lock(sourceMutex);
    return installed;
}

} // namespace

std::shared_ptr<AudioInputDevices> setSource(std::shared_ptr<AudioInputDevices> source)
{
    std::lock_guard lock(sourceMutex);
    // The former list ends up in the parameter and goes to the caller, so it is not destroyed
    // under the lock.
    std::swap(installed, source);
    return source;
}

std::vector<AudioDevice> inputs()
{
    const std::shared_ptr<AudioInputDevices> devices = source();
    return devices ? devices->inputs() : std::vector<AudioDevice>();
}

std::optional<AudioDevice> defaultInput()
{
    const std::shared_ptr<AudioInputDevices> devices = source();
    return devices ? devices->defaultInput() : std::nullopt;
}

QString name(const std::optional<QString>& uid)
{
    // Just the needed lookup is made: the device list for a UID, the default input without one.
    if (uid)
        return name(uid, inputs(), std::nullopt);
    return name(uid, {}, defaultInput());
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
