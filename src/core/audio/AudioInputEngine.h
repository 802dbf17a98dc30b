#pragma once

#include "audio/AudioBuffer.h"
#include "audio/AudioDevice.h"
#include "audio/AudioInputDevices.h"
#include "audio/CaptureError.h"
#include "audio/VoiceProcessor.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What a capture needs of the platform's audio input: the microphone
// permission, a voice processor, the device list, one input that can be pointed
// at a device, tapped in fixed-size buffers, started, stopped and watched for
// configuration changes. MicCapture runs its start sequence against this;
// the program's start hands in the platform's engine, tests a scripted one.
class AudioInputEngine : public AudioInputDevices {
public:
    using Tap = std::function<void(const AudioBuffer&)>;

    virtual ~AudioInputEngine() = default;

    // The platform's voice processing for this input's 16 kHz mono samples;
    // none when it has none (the input then runs without).
    virtual std::unique_ptr<VoiceProcessor> makeVoiceProcessor() = 0;

    // Whether the input can be pointed at a device at all.
    virtual bool hasInputUnit() = 0;
    // Points the input at `device`; 0 on success, else the platform's status.
    virtual int selectDevice(const AudioDevice& device) = 0;
    // The format the input delivers (rate 0 or 0 channels when it cannot deliver).
    virtual AudioFormat inputFormat() = 0;

    // Installs the one tap: `tap` receives buffers of `frames` frames on the
    // audio input thread. removeTap() returns only once no tap call is running
    // and none will follow.
    virtual void installTap(int frames, Tap tap) = 0;
    virtual void removeTap() = 0;

    // `handler` is called on the main thread after a configuration change
    // (device gone, format changed, default device switched).
    virtual void observeConfigurationChanges(std::function<void()> handler) = 0;
    virtual void removeObservation() = 0;

    virtual std::optional<AudioEngineError> start() = 0;
    virtual void stop() = 0;

    // The device actually in use once started; nothing when it cannot be told.
    virtual std::optional<AudioDevice> currentDevice() = 0;
};

// Makes a fresh engine for each capture (every start of an input makes a new
// capture); whoever starts the program provides it.
using AudioInputEngineFactory = std::function<std::unique_ptr<AudioInputEngine>()>;
