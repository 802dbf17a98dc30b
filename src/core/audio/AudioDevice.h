#pragma once

#include <QString>
#include <QtGlobal>

// One audio input device.
struct AudioDevice {
    quint32 id = 0;        // stable for the run of the process, never 0
    QString uid;           // persistent identifier (what the settings store)
    QString name;          // the device name; the UID when it has none
    int channels = 0;      // input channels

    // The name with the number of input channels, for the device pickers.
    QString labelWithChannels() const;

    bool operator==(const AudioDevice&) const = default;
};

size_t qHash(const AudioDevice& device, size_t seed = 0);
