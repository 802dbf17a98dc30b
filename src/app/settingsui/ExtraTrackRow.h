#pragma once

#include "audio/AudioDevice.h"
#include "settings/InputTrack.h"

#include <QWidget>

#include <functional>
#include <vector>

class ChannelPicker;
class LevelBar;
class QCheckBox;
class QComboBox;
class QGraphicsOpacityEffect;
class QLabel;
class QLineEdit;
class QToolButton;
class SpeechLanguagePicker;
struct SettingsContext;

// The controls of one extra input track. Every edit goes through `write`,
// which changes the stored track with this id (and does nothing once the
// track is gone); `remove` asks for the track to be deleted.
class ExtraTrackRow : public QWidget {
    Q_OBJECT
public:
    using Write = std::function<void(const QUuid& id, const std::function<void(InputTrack&)>& change)>;

    ExtraTrackRow(SettingsContext& context, const InputTrack& track, Write write,
                  std::function<void(const QUuid&)> remove);

    // Shows a track value (a change made here or elsewhere) without writing it.
    void setTrack(const InputTrack& track);
    void setDevices(const std::vector<AudioDevice>& devices);
    // Recognition runs / this track's status changed.
    void refreshRunState();

    const InputTrack& track() const { return track_; }
    QCheckBox* enabledSwitch() const { return enabled_; }
    QLineEdit* nameField() const { return name_; }
    QToolButton* removeButton() const { return remove_; }
    QComboBox* devicePicker() const { return device_; }
    ChannelPicker* channelPicker() const { return channel_; }
    SpeechLanguagePicker* languagePicker() const { return language_; }
    bool levelShown() const;
    // The status line as shown; empty when hidden.
    QString statusText() const;
    double opacity() const;

private:
    void refreshDevice();

    SettingsContext& context_;
    InputTrack track_;
    Write write_;
    std::vector<AudioDevice> devices_;
    QCheckBox* enabled_;
    QLineEdit* name_;
    QToolButton* remove_;
    QComboBox* device_;
    ChannelPicker* channel_;
    QWidget* channelRow_;
    SpeechLanguagePicker* language_;
    QWidget* levelRow_;
    LevelBar* level_;
    QLabel* status_;
    QGraphicsOpacityEffect* dim_;
};
