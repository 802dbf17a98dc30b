#include "SileroVAD.h"

#include "EngineError.h"
#include "base/Localized.h"
#include "platform/SherpaOnnx.h"

#include <QFile>

SileroVAD::SileroVAD(const QString& model, float threshold, float minSilence, float minSpeech, float maxSpeech)
{
    std::lock_guard lock(SherpaOnnx::createMutex());
    if (const QString problem = SherpaOnnx::checkRuntime(); !problem.isEmpty())
        throw EngineError(problem);

    const QByteArray modelPath = QFile::encodeName(model);
    const QByteArray provider("cpu");
    SherpaOnnxVadModelConfig config{};
    config.silero_vad.model = modelPath.constData();
    config.silero_vad.threshold = threshold;
    config.silero_vad.min_silence_duration = minSilence;
    config.silero_vad.min_speech_duration = minSpeech;
    config.silero_vad.window_size = windowSize;
    config.silero_vad.max_speech_duration = maxSpeech;
    config.sample_rate = 16000;
    config.num_threads = 1;
    config.provider = provider.constData();
    config.debug = 0;
    constexpr float bufferSeconds = 30.0f;

    const bool safe = SherpaOnnx::probeFilesOnce({model}, [&] {
        const auto* probe = SherpaOnnxCreateVoiceActivityDetector(&config, bufferSeconds);
        if (!probe)
            return 1;
        // One window through the model shows that it runs.
        const std::vector<float> silence(windowSize, 0.0f);
        SherpaOnnxVoiceActivityDetectorAcceptWaveform(probe, silence.data(), windowSize);
        SherpaOnnxDestroyVoiceActivityDetector(probe);
        return 0;
    });
    if (safe)
        handle_ = SherpaOnnxCreateVoiceActivityDetector(&config, bufferSeconds);
    if (!handle_)
        throw EngineError(Localized::text("断句模型加载失败：%1", model));
}

SileroVAD::~SileroVAD()
{
    SherpaOnnxDestroyVoiceActivityDetector(handle_);
}

void SileroVAD::accept(const float* samples, int count)
{
    SherpaOnnxVoiceActivityDetectorAcceptWaveform(handle_, samples, count);
}

bool SileroVAD::isEmpty() const
{
    return SherpaOnnxVoiceActivityDetectorEmpty(handle_) != 0;
}

bool SileroVAD::isSpeechDetected() const
{
    return SherpaOnnxVoiceActivityDetectorDetected(handle_) != 0;
}

VoiceSegment SileroVAD::popFront()
{
    VoiceSegment segment;
    const SherpaOnnxSpeechSegment* front = SherpaOnnxVoiceActivityDetectorFront(handle_);
    if (!front)
        return segment;
    segment.start = front->start;
    if (front->samples && front->n > 0)
        segment.samples.assign(front->samples, front->samples + front->n);
    SherpaOnnxDestroySpeechSegment(front);
    SherpaOnnxVoiceActivityDetectorPop(handle_);
    return segment;
}

void SileroVAD::flush()
{
    SherpaOnnxVoiceActivityDetectorFlush(handle_);
}

void SileroVAD::reset()
{
    SherpaOnnxVoiceActivityDetectorReset(handle_);
}
