/*
 * Builds the group box for the main input and keeps its widgets in step with the stored settings.
 * User choices are written to AppSettings, and its change signals then decide which rows show and
 * whether a running capture starts again. The device list arrives through setDevices and is kept
 * as a copy, which is where channel counts are looked up. A device change also resets the channel,
 * and a flag shared by the two change handlers folds that into one restart.
 */
#include "settingsui/AudioInputSection.h"

#include "audio/AudioDevices.h"
#include "base/Localized.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "settingsui/ChannelPicker.h"
#include "system/LevelBar.h"
#include "settingsui/SettingsActions.h"
#include "settingsui/SettingsBinding.h"
#include "settingsui/SettingsContext.h"
#include "settingsui/SettingsForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// An invalid QVariant stands for "no UID", the same data InputDeviceRow::fill gives its first
// entry, so the default input can be found by data like a device.
QVariant uidData(const std::optional<QString>& uid)
{
    return uid ? QVariant(*uid) : QVariant();
}

// The reverse of uidData: validity alone decides, so data holding an empty string would still come
// back as a UID.
std::optional<QString> uidFromData(const QVariant& data)
{
    return data.isValid() ? std::optional<QString>(data.toString()) : std::nullopt;
}

} // namespace

AudioInputSection::AudioInputSection(SettingsContext& context)
    : QGroupBox(Localized::text("音频输入")),
      context_(context),
      device_(new QComboBox),
      channel_(new ChannelPicker),
      channelRow_(new QWidget),
      name_(new QLineEdit),
      level_(new LevelBar([&actions = context.actions] { return actions.level(); })),
      refresh_(new QPushButton(Localized::text("刷新设备")))
{
    AppSettings& s = context_.settings;
    auto* layout = new QVBoxLayout(this);
    InputDeviceRow::add(layout, device_, channelRow_, channel_);

    name_->setPlaceholderText(Localized::text("这一路的名字（例如「主持人」，写进记录）"));
    layout->addWidget(name_);

    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(new QLabel(Localized::text("输入电平")));
    levelRow->addWidget(level_, 1);
    levelRow->addWidget(refresh_);
    layout->addLayout(levelRow);
    layout->addWidget(SettingsForm::footnote(
        Localized::text("麦克风、USB 声卡、调音台都可以直接选择。多声道设备默认混成单声道再识别，也可以只用其中一个声道。")));

    // Puts the default entry into the picker, with no devices yet, before the binding below works
    // on it.
    setDevices({});
    SettingsBinding::combo(device_, s, &AppSettings::inputDeviceUID, &AppSettings::setInputDeviceUID,
                           &AppSettings::inputDeviceUIDChanged, uidData, uidFromData);
    SettingsBinding::follow(s, &AppSettings::inputChannelChanged, channel_,
                            [this, &s] { channel_->setChannel(s.inputChannel()); });
    // activated fires for a user's choice and not for setChannel, so showing a stored channel does
    // not write it back.
    connect(channel_, &QComboBox::activated, this,
            [this, &s](int index) { s.setInputChannel(channel_->itemData(index).toInt()); });
    SettingsBinding::line(name_, s, &AppSettings::mainTrackName, &AppSettings::setMainTrackName,
                          &AppSettings::mainTrackNameChanged);

    connect(&s, &AppSettings::inputDeviceUIDChanged, this, &AudioInputSection::deviceChanged);
    connect(&s, &AppSettings::inputChannelChanged, this, &AudioInputSection::channelChanged);
    connect(&s, &AppSettings::extraTracksChanged, this, &AudioInputSection::refreshVisibility);
    connect(refresh_, &QPushButton::clicked, this, &AudioInputSection::refreshRequested);
    refreshVisibility();
}

void AudioInputSection::setDevices(const std::vector<AudioDevice>& devices)
{
    devices_ = devices;
    // Spans the whole refill, including the new default title and the reselection, so rebuilding
    // the list is not taken for a device choice.
    const QSignalBlocker block(device_);
    // The first title is left empty here because refreshDefaultName writes it next.
    InputDeviceRow::fill(device_, QString(), devices_);
    refreshDefaultName();
    SettingsBinding::selectData(device_, uidData(context_.settings.inputDeviceUID()));
    refreshVisibility();
}

void AudioInputSection::refreshDefaultName()
{
    const std::optional<AudioDevice> fallback = AudioDevices::defaultInput();
    const QString name = fallback && !fallback->name.isEmpty() ? fallback->name : QStringLiteral("—");
    device_->setItemText(0, Localized::text("系统默认输入（%1）", name));
}

int AudioInputSection::channels(const std::optional<QString>& uid) const
{
    if (!uid)
        return 0;
    for (const AudioDevice& d : devices_)
        if (d.uid == *uid)
            return d.channels;
    return 0;
}

void AudioInputSection::deviceChanged()
{
    // Runs before the visibility check, so the channel row is right even when the section is
    // hidden. A hidden section leaves the stored channel and the capture alone.
    refreshVisibility();
    if (!isVisible())
        return;
    // One restart for the new device, not a second one for its channel.
    resettingChannel_ = true;
    // Going from channel 3 to 0 emits inputChannelChanged inside this call; channelChanged sees
    // the flag and returns, and the restart below serves both changes.
    context_.settings.setInputChannel(0);
    resettingChannel_ = false;
    if (context_.hub.running())
        context_.actions.startCapture();
}

void AudioInputSection::channelChanged()
{
    if (resettingChannel_ || !isVisible())
        return;
    if (context_.hub.running())
        context_.actions.startCapture();
}

void AudioInputSection::refreshVisibility()
{
    // The default input and an unlisted device both count 0, which hides the channel row just as 1
    // does; 2 is the first count that shows it.
    const int count = channels(context_.settings.inputDeviceUID());
    // The entries must exist before setChannel can select one by its data.
    channel_->setChannels(count);
    channel_->setChannel(context_.settings.inputChannel());
    channelRow_->setVisible(count >= 2);
    name_->setVisible(!context_.settings.extraTracks().isEmpty());
}
