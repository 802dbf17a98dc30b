#pragma once

#include "audio/VoiceProcessor.h"

#include <memory>

namespace webrtc {
class AudioProcessing;
}

// Voice processing through the WebRTC audio-processing library: high-pass
// filter, noise suppression (high) and adaptive digital gain control, on one
// 16 kHz mono stream.
class WebRtcVoiceProcessor final : public VoiceProcessor {
public:
    // None when the library does not accept the configuration.
    static std::unique_ptr<WebRtcVoiceProcessor> create();
    ~WebRtcVoiceProcessor() override;

    std::vector<float> process(const std::vector<float>& samples) override;

private:
    explicit WebRtcVoiceProcessor(std::unique_ptr<webrtc::AudioProcessing> apm);

    std::unique_ptr<webrtc::AudioProcessing> apm_;
    std::vector<float> pending_; // the start of the next frame
};
