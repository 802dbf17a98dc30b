#pragma once

#include "audio/AudioDevice.h"

#include <QGroupBox>

#include <optional>
#include <vector>

class ChannelPicker;
class LevelBar;
class QComboBox;
class QLineEdit;
class QPushButton;
struct SettingsContext;

// "音频输入": the main input's device and channel, its speaker name (while
// extra tracks exist) and its level. A device change puts the channel back to
// all channels mixed; either change restarts a running capture once.
class AudioInputSection : public QGroupBox {
    Q_OBJECT
public:
    explicit AudioInputSection(SettingsContext& context);

    // The devices offered; the tab reads them when shown and on request.
    void setDevices(const std::vector<AudioDevice>& devices);
    // The channel count of the listed device with this UID; 0 for none or
    // for a device that is not listed.
    int channels(const std::optional<QString>& uid) const;
    // Re-reads the system default input's name for the first entry.
    void refreshDefaultName();

    QComboBox* devicePicker() const { return device_; }
    ChannelPicker* channelPicker() const { return channel_; }
    QLineEdit* nameField() const { return name_; }
    LevelBar* levelBar() const { return level_; }
    QPushButton* refreshButton() const { return refresh_; }

Q_SIGNALS:
    void refreshRequested();

private:
    void deviceChanged();
    void channelChanged();
    void refreshVisibility();

    SettingsContext& context_;
    std::vector<AudioDevice> devices_;
    QComboBox* device_;
    ChannelPicker* channel_;
    QWidget* channelRow_;
    QLineEdit* name_;
    LevelBar* level_;
    QPushButton* refresh_;
    bool resettingChannel_ = false;
};
