#include "settingsui/ChannelPicker.h"

#include "base/Localized.h"
#include "settingsui/SettingsBinding.h"

#include <QSignalBlocker>

#include <algorithm>

ChannelPicker::ChannelPicker(QWidget* parent)
    : QComboBox(parent)
{
    setChannels(0);
}

void ChannelPicker::setChannels(int channels)
{
    if (channels == channels_)
        return;
    channels_ = channels;
    const QVariant kept = currentData();
    const QSignalBlocker block(this);
    clear();
    addItem(Localized::text("全部声道混合"), 0);
    for (int n = 1; n <= std::max(channels, 1); ++n)
        addItem(Localized::text("第 %1 声道", n), n);
    SettingsBinding::selectData(this, kept.isValid() ? kept : QVariant(0));
}

void ChannelPicker::setChannel(int channel)
{
    SettingsBinding::selectData(this, channel);
}
