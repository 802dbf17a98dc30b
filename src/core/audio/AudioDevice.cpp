/*
 * Builds the picker label and hashes the four fields that the defaulted comparison covers, so
 * equal devices get equal hashes.
 */
#include "audio/AudioDevice.h"

#include "base/Localized.h"

#include <QHashFunctions>

QString AudioDevice::labelWithChannels() const
{
    return channels == 1 ? Localized::text("%1（单声道）", name)
                         : Localized::text("%1（%2 声道）", name, channels);
}

size_t qHash(const AudioDevice& device, size_t seed)
{
    return qHashMulti(seed, device.id, device.uid, device.name, device.channels);
}
