/*
 * Checks how one channel is copied out of a multi-channel buffer and how a sparse peak feeds the
 * shared level meter. Buffers are built by hand with values that encode their position, so a wrong
 * index shows up as a wrong number. The meter, AudioLevel::value, is global state, so tests set it
 * before each update.
 */
#include "audio/AudioLevel.h"
#include "audio/ChannelSplitter.h"

#include <gtest/gtest.h>

namespace {

// Frames where sample (frame, channel) = channel + frame / 1000.
AudioBuffer ramp(int channels, int frames, bool interleaved)
{
    AudioBuffer b{AudioFormat{48000, channels, interleaved}, frames, {}};
    b.samples.resize(std::size_t(frames * channels));
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            // With 4 channels and 100 frames, frame 5 of channel 2 sits at 5 * 4 + 2 = 22
            // interleaved, but at 2 * 100 + 5 = 205 planar.
            const std::size_t at = interleaved ? std::size_t(f * channels + c) : std::size_t(c * frames + f);
            b.samples[at] = float(c) + float(f) / 1000.0f;
        }
    return b;
}

TEST(ChannelSplitter, MonoPicksOneChannelFromEitherLayout)
{
    for (bool interleaved : {true, false}) {
        SCOPED_TRACE(interleaved ? "interleaved" : "planar");
        const AudioBuffer source = ramp(4, 100, interleaved);
        const auto mono = ChannelSplitter::mono(source, 2);
        ASSERT_TRUE(mono);
        EXPECT_EQ(mono->format, (AudioFormat{48000, 1, false}));
        ASSERT_EQ(mono->frameLength, 100);
        ASSERT_EQ(mono->samples.size(), 100u);
        for (int f = 0; f < 100; ++f)
            ASSERT_FLOAT_EQ(mono->samples[std::size_t(f)], 2.0f + float(f) / 1000.0f) << f;
    }
}

TEST(ChannelSplitter, MonoGivesNothingWhereNoChannelCanBePicked)
{
    AudioBuffer noData = ramp(2, 10, true);
    // The buffer still claims 10 frames of 2 channels, 20 samples, so the valid index 0 is refused
    // only because the data is short.
    noData.samples.resize(5);
    const struct {
        const char* name;
        AudioBuffer buffer;
        int channel;
    } cases[] = {
        {"mono source", ramp(1, 10, true), 0},
        {"negative index", ramp(2, 10, true), -1},
        {"index at channel count", ramp(2, 10, true), 2},
        {"index beyond", ramp(2, 10, false), 7},
        {"no float data", noData, 0},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ChannelSplitter::mono(c.buffer, c.channel)) << c.name;
}

TEST(ChannelSplitter, PeakLooksAtEveryEighthSampleOfTheFirstChannel)
{
    AudioBuffer b{AudioFormat{16000, 2, true}, 64, std::vector<float>(128, 0.0f)};
    b.samples[2 * 4] = 0.9f;      // frame 4 of channel 0: not among the frames looked at
    b.samples[2 * 8 + 1] = 0.8f;  // frame 8 of channel 1: second channel, ignored
    b.samples[2 * 16] = -0.6f;    // frame 16 of channel 0: counts, as its magnitude
    // This gives 0.1 + 0.3 = 0.4; counting the 0.9 would give 0.55, and counting the other
    // channel's 0.8 would give 0.5.
    EXPECT_FLOAT_EQ(ChannelSplitter::peak(b, 0.2f), 0.2f * 0.5f + 0.5f * 0.6f);
}

TEST(ChannelSplitter, EmptyBuffersHalveThePeakButLeaveTheMainLevel)
{
    const AudioBuffer empty{AudioFormat{48000, 2, true}, 0, {}};
    AudioBuffer noData{AudioFormat{48000, 2, true}, 16, {}};
    for (const AudioBuffer* b : std::initializer_list<const AudioBuffer*>{&empty, &noData}) {
        EXPECT_FLOAT_EQ(ChannelSplitter::peak(*b, 0.5f), 0.25f);
        AudioLevel::value = 0.4f;
        AudioLevel::update(*b);
        EXPECT_FLOAT_EQ(AudioLevel::value, 0.4f);
    }
}

TEST(ChannelSplitter, MainLevelFollowsTheSparsePeak)
{
    AudioBuffer b{AudioFormat{16000, 1, false}, 16, std::vector<float>(16, 0.0f)};
    // Index 8 is on the stride of eight; a loud sample at index 7 would go unseen.
    b.samples[8] = 0.8f;
    AudioLevel::value = 0.2f;
    AudioLevel::update(b);
    EXPECT_FLOAT_EQ(AudioLevel::value, 0.8f * 0.5f + 0.2f * 0.5f);
    // Puts the global meter back to silence for whatever runs next in this process.
    AudioLevel::value = 0.0f;
}

} // namespace
