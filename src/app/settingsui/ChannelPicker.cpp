/*
 * Fills the device and channel pickers and lays out their rows. Entries are selected by item data
 * rather than position, and refills block signals so that they don't look like a choice.
 */
#include "settingsui/ChannelPicker.h"

#include "base/Localized.h"
#include "settingsui/SettingsBinding.h"

#include <QFormLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

ChannelPicker::ChannelPicker(QWidget* parent)
    : QComboBox(parent)
{
    // The count starts at -1, so 0 passes the equality check and the list gets its first entries:
    // mixed and channel 1.
    setChannels(0);
}

void ChannelPicker::setChannels(int channels)
{
    if (channels == channels_)
        return;
    channels_ = channels;
    // Has to be read before clear() drops it; on the first fill it is invalid, and 0 is selected.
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

namespace InputDeviceRow {

void add(QVBoxLayout* layout, QComboBox* device, QWidget* channelRow, ChannelPicker* channel)
{
    auto* form = new QFormLayout;
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(Localized::text("输入设备"), device);
    layout->addLayout(form);
    // The form belongs to channelRow, so hiding that widget hides label and picker together.
    auto* channelForm = new QFormLayout(channelRow);
    channelForm->setContentsMargins(0, 0, 0, 0);
    channelForm->addRow(Localized::text("声道"), channel);
    layout->addWidget(channelRow);
}

void fill(QComboBox* device, const QString& first, const std::vector<AudioDevice>& devices)
{
    const QSignalBlocker block(device);
    device->clear();
    device->addItem(first, QVariant());
    for (const AudioDevice& d : devices)
        device->addItem(d.labelWithChannels(), d.uid);
}

} // namespace InputDeviceRow
