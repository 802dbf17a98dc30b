/*
 * Cleans up a mono speech stream with the WebRTC library, which takes fixed frames while callers
 * pass blocks of any length. create configures the library and hands it to the object; process
 * then joins each block to the samples left from the last one, so calls must follow the order of
 * the stream.
 */
#include "platform/WebRtcVoiceProcessor.h"

#include <webrtc/modules/audio_processing/include/audio_processing.h>

#include <QtGlobal>

#include <algorithm>

namespace {

// The gain control aims at speech peaks 3 dB below full scale and may raise
// a quiet speaker by up to 9 dB; the limiter keeps loud speech from clipping.
constexpr int targetLevelDbfs = 3;
constexpr int compressionGainDb = 9;

bool ok(int status)
{
    return status == webrtc::AudioProcessing::kNoError;
}

} // namespace

std::unique_ptr<WebRtcVoiceProcessor> WebRtcVoiceProcessor::create()
{
    std::unique_ptr<webrtc::AudioProcessing> apm(webrtc::AudioProcessing::Create());
    if (!apm)
        return nullptr;
    const webrtc::ProcessingConfig config{{webrtc::StreamConfig(sampleRate, 1), webrtc::StreamConfig(sampleRate, 1),
                                           webrtc::StreamConfig(sampleRate, 1), webrtc::StreamConfig(sampleRate, 1)}};
    // The chain stops at the first refused setting, and the half-configured library is freed on
    // return.
    const bool configured = ok(apm->Initialize(config)) && ok(apm->high_pass_filter()->Enable(true))
        && ok(apm->noise_suppression()->set_level(webrtc::NoiseSuppression::kHigh))
        && ok(apm->noise_suppression()->Enable(true))
        && ok(apm->gain_control()->set_mode(webrtc::GainControl::kAdaptiveDigital))
        && ok(apm->gain_control()->set_target_level_dbfs(targetLevelDbfs))
        && ok(apm->gain_control()->set_compression_gain_db(compressionGainDb))
        && ok(apm->gain_control()->enable_limiter(true)) && ok(apm->gain_control()->Enable(true));
    if (!configured)
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<WebRtcVoiceProcessor>(new WebRtcVoiceProcessor(std::move(apm)));
}

WebRtcVoiceProcessor::WebRtcVoiceProcessor(std::unique_ptr<webrtc::AudioProcessing> apm)
    : apm_(std::move(apm))
{
    // Between calls less than one frame is pending, so this capacity is enough.
    pending_.reserve(frameSamples);
}

// Defined here because the header only forward-declares AudioProcessing, and deleting it needs the
// full type.
WebRtcVoiceProcessor::~WebRtcVoiceProcessor() = default;

// Returns whole frames only, so the result may be empty or longer than the input. If a frame were
// 160 samples, 100 pending and 250 new ones would give 320 out (taking 60, then 160) and leave 30
// pending.
std::vector<float> WebRtcVoiceProcessor::process(const std::vector<float>& samples)
{
    const std::size_t total = pending_.size() + samples.size();
    std::vector<float> out;
    out.reserve(total - total % frameSamples);
    const webrtc::StreamConfig stream(sampleRate, 1);
    float frame[frameSamples];
    std::size_t used = 0; // samples of `samples` taken so far
    while (pending_.size() + (samples.size() - used) >= std::size_t(frameSamples)) {
        const std::size_t fromPending = pending_.size();
        std::copy(pending_.begin(), pending_.end(), frame);
        const std::size_t take = frameSamples - fromPending;
        std::copy_n(samples.begin() + qsizetype(used), take, frame + fromPending);
        used += take;
        pending_.clear();
        // The library takes an array of channel pointers; passing the same one twice processes the
        // frame in place.
        float* channel = frame;
        // A frame the library refuses goes on unprocessed: recognition never stops for it.
        apm_->ProcessStream(&channel, stream, stream, &channel);
        out.insert(out.end(), frame, frame + frameSamples);
    }
    // Pending is empty here if a frame was completed; otherwise the whole block is appended behind
    // the older samples.
    pending_.insert(pending_.end(), samples.begin() + qsizetype(used), samples.end());
    return out;
}
