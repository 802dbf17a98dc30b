/*
 * Turns each buffer into 16 kHz mono by averaging its channels and feeding the result to one soxr
 * converter. That converter lives across calls, so buffers must arrive in stream order, and a
 * change of input format throws its filter state away.
 */
#include "audio/Resampler.h"

#include <soxr.h>

Resampler::Resampler() = default;

Resampler::~Resampler()
{
    reset();
}

void Resampler::reset()
{
    if (converter_)
        soxr_delete(converter_);
    converter_ = nullptr;
    inFormat_.reset();
}

int Resampler::outputCapacity(int frames, double sampleRate)
{
    if (frames <= 0 || sampleRate <= 0)
        return 64;
    // 4096 frames at 48000 Hz give 1365 after truncation, plus 64, so room for 1429 samples.
    return int(double(frames) * outputRate / sampleRate) + 64;
}

std::vector<float> Resampler::convert(const AudioBuffer& buffer)
{
    if (buffer.frameLength <= 0 || !buffer.hasFloatData())
        return {};
    const AudioFormat& format = buffer.format;
    // Already in the target format: the samples are copied out and the converter is left
    // untouched.
    if (format == outFormat())
        return std::vector<float>(buffer.samples.begin(), buffer.samples.begin() + buffer.frameLength);

    if (!inFormat_ || !(*inFormat_ == format)) {
        reset();
        if (format.sampleRate <= 0 || format.channels <= 0)
            return {};
        soxr_error_t error = nullptr;
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
        // One channel is enough here, since the mixing happens before the samples reach the
        // converter.
        converter_ = soxr_create(format.sampleRate, outputRate, 1, &error, &io, &quality, &runtime);
        if (error || !converter_) {
            converter_ = nullptr;
            return {};
        }
        // Set only once creation has succeeded; after a failure it stays empty, so the next buffer
        // tries again.
        inFormat_ = format;
    }

    // Mix the channels down to their mean before the rate conversion.
    const int frames = buffer.frameLength;
    const float* input = buffer.samples.data();
    // Mono input skips this and is read straight from the buffer. A stereo frame of 0.5 and 0.25
    // becomes 0.375.
    if (format.channels > 1) {
        mixed_.resize(std::size_t(frames));
        const float scale = 1.0f / float(format.channels);
        for (int i = 0; i < frames; ++i) {
            float sum = 0;
            for (int c = 0; c < format.channels; ++c)
                sum += buffer.sample(i, c);
            mixed_[std::size_t(i)] = sum * scale;
        }
        input = mixed_.data();
    }

    std::vector<float> out(std::size_t(outputCapacity(frames, format.sampleRate)));
    std::size_t produced = 0;
    std::size_t consumed = 0;
    // The converter takes what fits; should the output room ever be too small,
    // it grows rather than dropping input.
    while (true) {
        std::size_t inDone = 0;
        std::size_t outDone = 0;
        const soxr_error_t error = soxr_process(converter_, input + consumed, std::size_t(frames) - consumed,
                                                &inDone, out.data() + produced, out.size() - produced, &outDone);
        if (error)
            return {};
        consumed += inDone;
        produced += outDone;
        if (consumed >= std::size_t(frames))
            break;
        // No progress although there is room left: stop, or the loop would never end.
        if (produced < out.size() && inDone == 0 && outDone == 0)
            break;
        if (produced == out.size())
            out.resize(out.size() + 64);
    }
    // The vector was sized for capacity, so cut it to what was really written.
    out.resize(produced);
    return out;
}
