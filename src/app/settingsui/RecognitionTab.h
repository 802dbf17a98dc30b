#pragma once

#include "audio/AudioDevice.h"

#include <QWidget>

#include <vector>

class AudioInputSection;
class ExtraTracksSection;
class NoticesSection;
class RecognitionOptionsSection;
class RecognitionStatusSection;
class RunSection;
class SpeechPacksSection;
struct SettingsContext;

// "识别": start and pause, the main input, extra tracks, speech packs, the
// speaking language and the recognition options, running options and the
// open-source notices. The device list is read each time the tab is shown
// and on "刷新设备".
class RecognitionTab : public QWidget {
    Q_OBJECT
public:
    explicit RecognitionTab(SettingsContext& context);

    const std::vector<AudioDevice>& devices() const { return devices_; }
    void refreshDevices();

    RecognitionStatusSection* statusSection() const { return status_; }
    AudioInputSection* inputSection() const { return input_; }
    ExtraTracksSection* tracksSection() const { return tracks_; }
    SpeechPacksSection* packsSection() const { return packs_; }
    RecognitionOptionsSection* optionsSection() const { return options_; }
    RunSection* runSection() const { return run_; }
    NoticesSection* noticesSection() const { return notices_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    SettingsContext& context_;
    std::vector<AudioDevice> devices_;
    RecognitionStatusSection* status_;
    AudioInputSection* input_;
    ExtraTracksSection* tracks_;
    SpeechPacksSection* packs_;
    RecognitionOptionsSection* options_;
    RunSection* run_;
    NoticesSection* notices_;
};
