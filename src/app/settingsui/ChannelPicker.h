#pragma once

#include <QComboBox>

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
