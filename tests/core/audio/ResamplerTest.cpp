/*
 * Checks the conversion of capture buffers to 16 kHz mono float samples. The helpers build tones,
 * and convertInChunks feeds one to a Resampler buffer by buffer and joins the parts, so a test can
 * compare different ways of cutting the same signal. A Resampler carries state from one convert
 * call to the next, so the tests take a fresh one for each independent signal and reuse one only
 * to check a change of format. Output lengths are checked as ranges, because the converter keeps
 * some samples back.
 */
#include "audio/Resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// `offset` is the index of the first frame within a longer tone. sine(440, rate, n, 0.5f, 4096)
// continues where a 4096-frame block ended, so blocks made one by one join without a phase jump.
std::vector<float> sine(double hz, double rate, int frames, float amplitude = 0.5f, int offset = 0)
{
    std::vector<float> out(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        out[std::size_t(i)] = amplitude * float(std::sin(2 * std::numbers::pi * hz * double(i + offset) / rate));
    return out;
}

AudioBuffer monoBuffer(std::vector<float> samples, double rate)
{
    // The count is taken before `samples` is moved into the buffer; afterwards the vector's size
    // could no longer be relied on.
    const int frames = int(samples.size());
    return AudioBuffer{AudioFormat{rate, 1, false}, frames, std::move(samples)};
}

// Converts `frames` frames of a 440 Hz tone in buffers of `chunk` frames.
std::vector<float> convertInChunks(Resampler& r, double rate, int frames, int chunk, int channels = 1)
{
    std::vector<float> out;
    for (int at = 0; at < frames; at += chunk) {
        // The last buffer may be shorter: 48000 frames in chunks of 4096 make eleven full buffers
        // and one of 2944.
        const int n = std::min(chunk, frames - at);
        std::vector<float> mono = sine(440, rate, n, 0.5f, at);
        AudioBuffer b{AudioFormat{rate, channels, true}, n, {}};
        // Each mono sample is written once per channel, which gives interleaved frames with equal
        // channels. Their mean is the tone itself, so the channel count does not change the
        // expected signal.
        for (float s : mono)
            for (int c = 0; c < channels; ++c)
                b.samples.push_back(s);
        const auto part = r.convert(b);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

TEST(Resampler, OutputCapacityIsTheExactShareAndSixtyFourFrames)
{
    // The share is frames * 16000 / rate with the fraction dropped: 4096 frames at 48000 give
    // 1365.33, and with 64 added the capacity is 1429. Zero frames still leave room for 64.
    const struct {
        int frames;
        double rate;
        int capacity;
    } cases[] = {{4096, 48000, 1429}, {4096, 44100, 1550}, {4096, 16000, 4160}, {4096, 8000, 8256}, {0, 48000, 64}};
    for (const auto& c : cases)
        EXPECT_EQ(Resampler::outputCapacity(c.frames, c.rate), c.capacity) << c.frames << " @ " << c.rate;
}

TEST(Resampler, SixteenKilohertzMonoIsCopiedWithoutAConverter)
{
    Resampler r;
    const std::vector<float> in = sine(300, 16000, 500);
    EXPECT_EQ(r.convert(monoBuffer(in, 16000)), in);
    // A mono buffer counts as the output format whether or not it says interleaved.
    EXPECT_EQ(r.convert(AudioBuffer{AudioFormat{16000, 1, true}, 500, in}), in);
    // inFormat() stays empty because no converter was set up for input that is already 16 kHz
    // mono.
    EXPECT_FALSE(r.inFormat());
}

TEST(Resampler, NothingComesOutOfEmptyOrDatalessBuffers)
{
    Resampler r;
    EXPECT_TRUE(r.convert(AudioBuffer{AudioFormat{48000, 2, true}, 0, {}}).empty());
    // The format and frame count promise 4096 * 2 = 8192 samples but only 100 are there, so the
    // buffer must be refused rather than read past its end.
    EXPECT_TRUE(r.convert(AudioBuffer{AudioFormat{48000, 2, true}, 4096, std::vector<float>(100)}).empty());
}

TEST(Resampler, StreamingOverBuffersMatchesOneConversionOfTheWhole)
{
    // A converter that lost its filter state between buffers would click at
    // every buffer edge and drift from the one-piece result.
    const int frames = 48000;
    Resampler whole;
    const std::vector<float> expected = convertInChunks(whole, 48000, frames, frames);
    Resampler streaming;
    const std::vector<float> actual = convertInChunks(streaming, 48000, frames, 4096);
    // The two results may differ in length, so only the part they share is compared. The check
    // that follows keeps a nearly empty result from passing, since one second should give close to
    // 16000 samples.
    const std::size_t n = std::min(expected.size(), actual.size());
    ASSERT_GT(n, 15000u);
    for (std::size_t i = 0; i < n; ++i)
        ASSERT_NEAR(actual[i], expected[i], 1e-4) << i;
}

TEST(Resampler, OutputLengthFollowsTheInputRate)
{
    for (double rate : {48000.0, 44100.0, 22050.0, 8000.0}) {
        SCOPED_TRACE(rate);
        Resampler r;
        const int seconds = 3;
        const std::vector<float> out = convertInChunks(r, rate, int(rate) * seconds, 4096);
        // The converter holds back its filter delay, well under one buffer.
        const double oneBuffer = 4096 * 16000.0 / rate;
        EXPECT_NEAR(double(out.size()), 16000.0 * seconds, oneBuffer);
        // The tolerance above works in both directions; this bound also rules out more output than
        // the input's duration allows.
        EXPECT_LE(out.size(), std::size_t(16000 * seconds));
    }
}

TEST(Resampler, ANewInputFormatReplacesTheConverter)
{
    Resampler r;
    // The output is dropped; this call only leaves `r` with a 48 kHz mono converter for the stereo
    // input to replace.
    convertInChunks(r, 48000, 48000, 4096);
    ASSERT_TRUE(r.inFormat());
    EXPECT_EQ(*r.inFormat(), (AudioFormat{48000, 1, true}));
    // The device switches to 44.1 kHz stereo: one second of it is one second out.
    const std::vector<float> out = convertInChunks(r, 44100, 44100, 4096, 2);
    EXPECT_EQ(*r.inFormat(), (AudioFormat{44100, 2, true}));
    EXPECT_NEAR(double(out.size()), 16000.0, 4096 * 16000.0 / 44100);
}

TEST(Resampler, ChannelsAreMixedToTheirMean)
{
    const int frames = 48000;
    const std::vector<float> tone = sine(440, 48000, frames);
    const struct {
        // Peaks follow from the mean of a 0.5 tone and its multiple: (0.5 + 0.5) / 2 = 0.5, (0.5 -
        // 0.5) / 2 = 0, (0.5 + 0) / 2 = 0.25.
        const char* name;
        float right; // the right channel as a multiple of the left
        float expectedPeak;
    } cases[] = {{"same on both", 1.0f, 0.5f}, {"opposite phases cancel", -1.0f, 0.0f}, {"one side silent", 0.0f, 0.25f}};
    for (const auto& c : cases) {
        Resampler r;
        AudioBuffer b{AudioFormat{48000, 2, false}, frames, {}};
        // The format is not interleaved, so the whole left channel comes first and the right
        // channel is appended after it.
        b.samples = tone;
        for (float s : tone)
            b.samples.push_back(s * c.right);
        const std::vector<float> out = r.convert(b);
        ASSERT_GT(out.size(), 15000u) << c.name;
        float peak = 0;
        // Only the second half is measured, which keeps the converter's start-up out of the peak.
        for (std::size_t i = out.size() / 2; i < out.size(); ++i)
            peak = std::max(peak, std::fabs(out[i]));
        EXPECT_NEAR(peak, c.expectedPeak, 0.01) << c.name;
    }
}

} // namespace
