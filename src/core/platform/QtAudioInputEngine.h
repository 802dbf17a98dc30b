#pragma once

#include "audio/AudioInputEngine.h"

#include <QPointer>

#include <memory>
#include <mutex>

class QThread;
class QObject;

// Audio input through Qt Multimedia (PulseAudio, or PipeWire's pulse server).
//
// The input runs on its own thread ("tavrino.audio-input"), where a
// QAudioSource writes into a sink that cuts the stream into buffers of the
// tap's size and hands them to the tap, still on that thread. The device's
// preferred rate and all its channels are opened, as 32-bit float when the
// device offers it, else as integers converted to float.
//
// The system default input is the sound server's default source, followed
// through the server's own change events (Qt 6.4 reads it once).
//
// Voice processing is the WebRTC audio-processing library's, on the converted
// samples.
//
// Configuration changes: the device list changing so that the device in use
// is gone, its rate or channels changed or (when following the system
// default) the default input switched, and the input stopping with an error.
// The device list is watched through its change signal and a poll of Qt's
// cached list every 250 ms.
// The first change is reported once; a broken input reports nothing further.
class QtAudioInputEngine : public AudioInputEngine {
public:
    QtAudioInputEngine();
    ~QtAudioInputEngine() override;

    // The device layer, usable without an engine.
    static std::vector<AudioDevice> listInputs();
    static std::optional<AudioDevice> systemDefaultInput();

    std::unique_ptr<VoiceProcessor> makeVoiceProcessor() override;
    std::vector<AudioDevice> inputs() override;
    std::optional<AudioDevice> defaultInput() override;
    bool hasInputUnit() override;
    int selectDevice(const AudioDevice& device) override;
    AudioFormat inputFormat() override;
    void installTap(int frames, Tap tap) override;
    void removeTap() override;
    void observeConfigurationChanges(std::function<void()> handler) override;
    void removeObservation() override;
    std::optional<AudioEngineError> start() override;
    void stop() override;
    std::optional<AudioDevice> currentDevice() override;

    struct Input;

private:
    std::unique_ptr<Input> input_;
};
