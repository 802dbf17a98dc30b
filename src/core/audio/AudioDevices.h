#pragma once

#include "audio/AudioDevice.h"
#include "audio/AudioInputDevices.h"

#include <memory>
#include <optional>
#include <vector>

// The audio input devices of the machine, read through the platform's device
// list that the program's start installs (tests install their own).
namespace AudioDevices {

// Installs the device list the functions below read (nullptr removes it) and
// returns the one it replaces. Without one there are no devices and no
// default input.
std::shared_ptr<AudioInputDevices> setSource(std::shared_ptr<AudioInputDevices> source);

// Every device with at least one input channel, in the system's order.
std::vector<AudioDevice> inputs();

// The system's default input device; nothing when there is none.
std::optional<AudioDevice> defaultInput();

// The display name of a stored device choice: the listed device's name, else
// the UID itself; without a UID the system default input's name, else
// "系统默认输入".
QString name(const std::optional<QString>& uid);

// The same over a given list and default device.
QString name(const std::optional<QString>& uid, const std::vector<AudioDevice>& inputs,
             const std::optional<AudioDevice>& defaultInput);

} // namespace AudioDevices
