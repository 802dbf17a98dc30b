#pragma once

#include "VoiceDetector.h"

#include <QString>

struct SherpaOnnxVoiceActivityDetector;

// The Silero voice-activity detector in the speech runtime; owns one detector handle.
class SileroVAD final : public VoiceDetector {
public:
    static constexpr int windowSize = 512;

    // Durations in seconds. Throws EngineError when the runtime is not the
    // expected version or the model cannot be opened.
    SileroVAD(const QString& model, float threshold, float minSilence, float minSpeech, float maxSpeech);
    ~SileroVAD() override;

    SileroVAD(const SileroVAD&) = delete;
    SileroVAD& operator=(const SileroVAD&) = delete;

    void accept(const float* samples, int count) override;
    bool isEmpty() const override;
    bool isSpeechDetected() const override;
    VoiceSegment popFront() override;
    void flush() override;
    void reset() override;

private:
    const SherpaOnnxVoiceActivityDetector* handle_ = nullptr;
};
