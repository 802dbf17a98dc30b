/*
 * Wraps one detector handle of the speech runtime: samples go in through accept(), and finished
 * segments are taken out while isEmpty() is false, with flush() called at the end of the input.
 * The runtime numbers samples from its last start, so base_ and fed_ turn those numbers into
 * positions that keep growing across restarts.
 */
#include "audio/SileroVAD.h"

#include "audio/EngineError.h"
#include "base/Localized.h"
#include "audio/SherpaOnnxConfig.h"
#include "audio/SherpaOnnxRuntime.h"

#include <QFile>

static_assert(SileroVAD::windowSize == SherpaOnnx::detectorWindowSize);

SileroVAD::SileroVAD(const QString& model, float threshold, float minSilence, float minSpeech, float maxSpeech,
                     int64_t restartAfter)
    : restartAfter_(restartAfter)
{
    // Held to the end of the constructor, because both the model check and the create call need
    // it.
    std::lock_guard lock(SherpaOnnx::createMutex());
    if (const QString problem = SherpaOnnx::checkRuntime(); !problem.isEmpty())
        throw EngineError(problem);

    SherpaOnnx::DetectorSetup setup;
    setup.model = QFile::encodeName(model).toStdString();
    setup.threshold = threshold;
    setup.minSilence = minSilence;
    setup.minSpeech = minSpeech;
    setup.maxSpeech = maxSpeech;
    const QString failed = Localized::text("断句模型加载失败：%1", model);
    // Has to come before the create call, since a malformed model could end the process there
    // instead of giving a null handle.
    SherpaOnnx::checkModelFiles({model}, SherpaOnnx::ModelCheck::arguments(setup), failed);

    const SherpaOnnxVadModelConfig config = SherpaOnnx::detectorConfig(setup);
    handle_ = SherpaOnnxCreateVoiceActivityDetector(&config, SherpaOnnx::detectorBufferSeconds);
    if (!handle_)
        throw EngineError(failed);
}

SileroVAD::~SileroVAD()
{
    SherpaOnnxDestroyVoiceActivityDetector(handle_);
}

void SileroVAD::accept(const float* samples, int count)
{
    // Restarts only when no segment is queued and no speech is under way, as reset() clears both.
    // Long unbroken speech therefore runs past the limit until a pause comes.
    if (fed_ >= restartAfter_ && isEmpty() && !isSpeechDetected())
        reset();
    SherpaOnnxVoiceActivityDetectorAcceptWaveform(handle_, samples, count);
    fed_ += count;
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
    // With base_ at 1,000 and a runtime start of 200, the reported start is 1,200.
    segment.start = base_ + front->start;
    if (front->samples && front->n > 0)
        segment.samples.assign(front->samples, front->samples + front->n);
    // The samples were copied above, so the runtime's segment can go before the queue moves on.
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
    // Must add fed_ before zeroing it: the next sample fed is the new sample 0, and it sits that
    // far after the old base.
    base_ += fed_;
    fed_ = 0;
}
