#include "audio/AudioDevice.h"

#include "base/Localized.h"

#include <QHashFunctions>

QString AudioDevice::label() const
{
    return name;
}

size_t qHash(const AudioDevice& device, size_t seed)
{
    return qHashMulti(seed, device.id, device.uid, device.name, device.channels);
}
