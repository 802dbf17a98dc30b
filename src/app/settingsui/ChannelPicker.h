#pragma once

#include "audio/AudioDevice.h"

#include <QComboBox>

#include <vector>

class QVBoxLayout;

// Picks one input channel of a multi-channel device, or all channels mixed
// (0). Item data holds the channel number.
class ChannelPicker : public QComboBox {
    Q_OBJECT
public:
    explicit ChannelPicker(QWidget* parent = nullptr);

    // Offers "all mixed" and one entry per channel (at least one), keeping
    // the selection where it still exists.
    void setChannels(int channels);
    int channels() const { return channels_; }
    void setChannel(int channel);

private:
    int channels_ = -1;
};

// The device row of an audio input: the device picker, then the channel
// picker on a row of its own (`channelRow`) that is hidden for a device with
// one channel.
namespace InputDeviceRow {

void add(QVBoxLayout* layout, QComboBox* device, QWidget* channelRow, ChannelPicker* channel);
// Offers `first` (the system default input, no data), then each device with
// its channel count; the item data holds the device's UID.
void fill(QComboBox* device, const QString& first, const std::vector<AudioDevice>& devices);

} // namespace InputDeviceRow
