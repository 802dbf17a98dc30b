#pragma once

#include "audio/AudioDevice.h"

#include <optional>
#include <vector>

// The audio input devices of the machine.
namespace AudioDevices {

// Every device with at least one input channel, in the system's order.
std::vector<AudioDevice> inputs();

// The display name of a stored device choice: the listed device's name, else
// the UID itself; without a UID the system default input's name, else
// "系统默认输入".
QString name(const std::optional<QString>& uid);

// The same over a given list and default device.
QString name(const std::optional<QString>& uid, const std::vector<AudioDevice>& inputs,
             const std::optional<AudioDevice>& defaultInput);

} // namespace AudioDevices
