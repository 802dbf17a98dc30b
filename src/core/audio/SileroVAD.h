#pragma once

#include "audio/VoiceDetector.h"

#include <QString>

struct SherpaOnnxVoiceActivityDetector;

// The Silero voice-activity detector in the speech runtime; owns one detector handle.
class SileroVAD final : public VoiceDetector {
public:
    static constexpr int windowSize = 512;
    // The runtime counts samples in 32 bits (about 37 hours at 16 kHz), so the
    // detector is restarted in a pause once this many samples have gone in
    // since its last start; positions keep counting across restarts.
    static constexpr int64_t defaultRestartAfter = int64_t(1) << 30;

    // Durations in seconds. Throws EngineError when the runtime is not the
    // expected version or the model cannot be opened.
    SileroVAD(const QString& model, float threshold, float minSilence, float minSpeech, float maxSpeech,
              int64_t restartAfter = defaultRestartAfter);
    ~SileroVAD() override;

    SileroVAD(const SileroVAD&) = delete;
    SileroVAD& operator=(const SileroVAD&) = delete;

    void accept(const float* samples, int count) override;
    bool isEmpty() const override;
    bool isSpeechDetected() const override;
    VoiceSegment popFront() override;
    void flush() override;
    // Clears the detector; positions go on from where they were.
    void reset() override;

private:
    const SherpaOnnxVoiceActivityDetector* handle_ = nullptr;
    int64_t restartAfter_;
    int64_t base_ = 0;   // position of the detector's sample 0
    int64_t fed_ = 0;    // samples since the detector's last start
};
