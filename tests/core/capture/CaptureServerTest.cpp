// Capture against a real sound server: a user-mode PulseAudio started for this
// test program (see SoundServer), with spoken recordings played into its
// 4-channel sink and captured back through the remapped source.

#include "SoundServer.h"

#include "audio/AudioDevices.h"
#include "audio/AudioLevel.h"
#include "audio/ChannelSplitter.h"
#include "audio/MicCapture.h"
#include "audio/Resampler.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>

namespace {

// Set in SetUp and null again after TearDown, so a test goes through REQUIRE_SERVER before it uses
// the pointer.
SoundServer* server = nullptr;

// Starts the server before any test touches Qt Multimedia's device list.
class SoundServerEnvironment : public ::testing::Environment {
public:
    // A failed start only prints its reason. The object stays, and its error() then fails the
    // tests one by one through REQUIRE_SERVER.
    void SetUp() override
    {
        server = new SoundServer;
        if (!server->start())
            std::fprintf(stderr, "sound server: %s\n", qPrintable(server->error()));
    }
    void TearDown() override
    {
        delete server;
        server = nullptr;
    }
};

// Registered during static initialisation, before any test runs. googletest takes ownership of the
// environment and deletes it, so there is no delete here.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new SoundServerEnvironment);

// ASSERT_TRUE returns from the enclosing function, so this belongs directly in a test body; in a
// helper it would leave only the helper.
#define REQUIRE_SERVER() ASSERT_TRUE(server && server->error().isEmpty()) << qPrintable(server ? server->error() : QString())

// Loudest converted sample seen in each phase of a test, from the audio thread.
struct Meter {
    // Set by the test and read in the handler on another thread: 0 before, 1 during and 2 after
    // the playback. It selects the slot of peak that a buffer counts towards.
    std::atomic<int> phase{0};
    std::atomic<float> peak[3] = {0.0f, 0.0f, 0.0f};
    std::atomic<long> samples{0};
    std::atomic<bool> wrongThread{false};
    // Read when a Meter is built, so the QCoreApplication must exist by then.
    QThread* mainThread = QCoreApplication::instance()->thread();

    MicCapture::SamplesHandler handler()
    {
        return [this](std::vector<float> s) {
            if (QThread::currentThread() == mainThread)
                wrongThread = true;
            float m = 0;
            for (float v : s)
                m = std::max(m, std::fabs(v));
            // The clamp keeps the index within the three slots. Load and store are separate steps,
            // which is enough only while one thread at a time calls the handler.
            std::atomic<float>& p = peak[std::clamp(phase.load(), 0, 2)];
            if (m > p.load())
                p.store(m);
            samples += long(s.size());
        };
    }
};

// Lets samples flow for a while without blocking the main thread's events.
void runFor(int ms)
{
    // The condition is never true, so the wait ends by its timeout alone.
    TestSupport::waitUntil([] { return false; }, ms);
}

TEST(CaptureServer, ListsTheFourChannelSource)
{
    REQUIRE_SERVER();
    const std::vector<AudioDevice> inputs = AudioDevices::inputs();
    const auto it = std::find_if(inputs.begin(), inputs.end(),
                                 [](const AudioDevice& d) { return d.uid == SoundServer::sourceName; });
    // Has to be an ASSERT: the lines below dereference the iterator, which end() does not allow.
    ASSERT_NE(it, inputs.end());
    EXPECT_EQ(it->channels, SoundServer::channels);
    EXPECT_NE(it->id, 0u);
    EXPECT_FALSE(it->name.isEmpty());
    EXPECT_EQ(AudioDevices::name(QString(SoundServer::sourceName)), it->name);
    // An id that matches no device comes back unchanged as its own name.
    EXPECT_EQ(AudioDevices::name(QString("alsa_input.unplugged")), "alsa_input.unplugged");
    EXPECT_EQ(AudioDevices::name(std::nullopt), it->name) << "the server's default source";
}

TEST(CaptureServer, ChannelThreeCarriesTheSpeechAndTheOthersStaySilent)
{
    REQUIRE_SERVER();
    const QString recording = server->speechRecording(3);
    ASSERT_FALSE(recording.isEmpty());

    MicCapture third;
    Meter thirdMeter;
    third.setOnSamples(thirdMeter.handler());
    MicCapture first;
    // The two side captures give up the primary role, which leaves third as the one whose level
    // reaches AudioLevel::value.
    first.setPrimary(false);
    Meter firstMeter;
    first.setOnSamples(firstMeter.handler());
    MicCapture mixed;
    mixed.setPrimary(false);
    Meter mixedMeter;
    mixed.setOnSamples(mixedMeter.handler());

    // Channels count from 1 here and 0 means the mix of all, so 3, 1 and 0 open the same source in
    // three ways. The last argument is voice processing.
    const CaptureStart a = third.startNow(QString(SoundServer::sourceName), 3, false);
    ASSERT_TRUE(a.ok()) << qPrintable(a.errorDescription());
    ASSERT_TRUE(first.startNow(QString(SoundServer::sourceName), 1, false).ok());
    ASSERT_TRUE(mixed.startNow(QString(SoundServer::sourceName), 0, false).ok());
    EXPECT_EQ(a.deviceName, AudioDevices::name(QString(SoundServer::sourceName)));

    runFor(600);
    // Without this count the silence check on slot 0 would prove nothing, since a peak that no
    // sample ever touched is 0 as well.
    const long beforeSamples = thirdMeter.samples;
    EXPECT_GT(beforeSamples, 0) << "silence is delivered too";

    for (Meter* m : {&thirdMeter, &firstMeter, &mixedMeter})
        m->phase = 1;
    float thirdLevel = 0, firstLevel = 0, mainLevel = 0;
    QProcess player;
    player.start(QStringLiteral("paplay"), SoundServer::playArguments(recording));
    // The condition doubles as a sampler: each poll keeps the highest level so far, because a
    // reading taken after the player has exited may already be back at silence.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        thirdLevel = std::max(thirdLevel, third.level());
        firstLevel = std::max(firstLevel, first.level());
        mainLevel = std::max(mainLevel, AudioLevel::value.load());
        return player.state() == QProcess::NotRunning;
    }, 20000));
    ASSERT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
    runFor(400); // the last buffers of the recording
    // The phase changes only after the 400 ms above. Switched earlier, the tail of the speech
    // would land in slot 2 and break the check for silence afterwards.
    for (Meter* m : {&thirdMeter, &firstMeter, &mixedMeter})
        m->phase = 2;
    runFor(800);

    EXPECT_LT(thirdMeter.peak[0], 0.01f) << "nothing before the speech";
    EXPECT_GT(thirdMeter.peak[1], 0.1f) << "the speech on channel 3";
    EXPECT_LT(thirdMeter.peak[2], 0.01f) << "nothing after the speech";
    EXPECT_GT(thirdLevel, 0.05f);
    EXPECT_GT(mainLevel, 0.05f) << "the primary capture drives the main level";

    EXPECT_LT(firstMeter.peak[1], 0.01f) << "channel 1 stays silent";
    EXPECT_LT(firstLevel, 0.01f);

    // All channels mixed: the voice at a quarter of its strength.
    EXPECT_GT(mixedMeter.peak[1], thirdMeter.peak[1] * 0.15f);
    // For example, a peak of 0.4 on channel 3 should give about 0.1 in the mix, between the bounds
    // 0.06 and 0.14. The full voice or none of it falls outside.
    EXPECT_LT(mixedMeter.peak[1], thirdMeter.peak[1] * 0.35f);

    for (Meter* m : {&thirdMeter, &firstMeter, &mixedMeter})
        EXPECT_FALSE(m->wrongThread) << "samples arrive off the main thread";

    // Both levels must be back at zero when stop() returns, as nothing waits before they are read.
    third.stop();
    EXPECT_EQ(AudioLevel::value, 0.0f);
    EXPECT_EQ(third.level(), 0.0f);
}

TEST(CaptureServer, BadChoicesFailWithTheirTexts)
{
    REQUIRE_SERVER();
    const QString name = AudioDevices::name(QString(SoundServer::sourceName));
    // Each row has one thing wrong. The device has 4 channels, so 5 is the first number past its
    // range, and std::nullopt asks for the default source, which exists, so the last row can fail
    // only on voice processing.
    const struct {
        const char* what;
        std::optional<QString> uid;
        int channel;
        bool voiceProcessing;
        QString message;
    } cases[] = {
        {"device that no longer exists", QString("alsa_input.usb-gone"), 0, false,
         "找不到所选的输入设备，请在设置 › 识别 里重新选择"},
        {"channel beyond the device", QString(SoundServer::sourceName), 5, false,
         QStringLiteral("输入设备「%1」只有 4 个声道，选不了第 5 声道").arg(name)},
        {"voice processing", std::nullopt, 0, true, "这个输入设备不支持人声增强，请在 设置 › 识别 里关闭"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MicCapture capture;
        std::optional<CaptureStart> result;
        // The result arrives through a callback, possibly after start() has returned; the optional
        // shows the wait below when it is there.
        capture.start(c.uid, c.channel, c.voiceProcessing, [&](CaptureStart r) { result = std::move(r); });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return result.has_value(); }, 10000));
        EXPECT_EQ(result->errorDescription(), c.message);
    }
}

TEST(CaptureServer, UnpluggingTheSourceInterruptsOnceAndStopEndsTheSamples)
{
    REQUIRE_SERVER();
    MicCapture capture;
    Meter meter;
    capture.setOnSamples(meter.handler());
    int interruptions = 0;
    bool onMainThread = true;
    // onMainThread is combined over all calls, so a single one on another thread leaves it false.
    capture.setOnInterrupted([&] {
        ++interruptions;
        onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    ASSERT_TRUE(capture.startNow(QString(SoundServer::sourceName), 2, false).ok());
    // Waits for real samples, so that the unload hits a running stream and not one still starting.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return meter.samples > 0; }));

    ASSERT_TRUE(server->unloadSource());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return interruptions > 0; }, 10000));
    // Gives a second report time to turn up before the exact count is checked.
    runFor(1000);
    EXPECT_EQ(interruptions, 1);
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(AudioDevices::name(QString(SoundServer::sourceName)), SoundServer::sourceName)
        << "an unplugged device is named by its id";

    capture.stop();
    // Read right after stop() returns: a buffer delivered later would raise the count during the
    // next 500 ms.
    const long atStop = meter.samples;
    runFor(500);
    EXPECT_EQ(meter.samples, atStop);
    EXPECT_EQ(interruptions, 1);
}

TEST(CaptureServer, StoppingARunningCaptureEndsItsSamplesAndReports)
{
    REQUIRE_SERVER();
    MicCapture capture;
    Meter meter;
    int interruptions = 0;
    capture.setOnSamples(meter.handler());
    capture.setOnInterrupted([&] { ++interruptions; });
    ASSERT_TRUE(capture.startNow(std::nullopt, 0, false).ok());
    // 8000 samples are half a second at 16 kHz, the rate after conversion.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return meter.samples > 16000 / 2; }));
    capture.stop();
    const long atStop = meter.samples;
    ASSERT_TRUE(server->unloadSource()); // a change after stop is nobody's business
    runFor(800);
    EXPECT_EQ(meter.samples, atStop);
    EXPECT_EQ(interruptions, 0);
}

TEST(CaptureServer, AConvertedRecordingKeepsItsLength)
{
    REQUIRE_SERVER();
    const QString recording = server->speechRecording(3);
    ASSERT_FALSE(recording.isEmpty());
    // The recording's raw 48 kHz float frames, as the device would deliver them.
    QProcess sox;
    // The f32 type is headerless 32-bit floats, interleaved by channel. Rate and channel count are
    // not given, so sox keeps those of the recording.
    sox.start(QStringLiteral("sox"), {recording, QStringLiteral("-t"), QStringLiteral("f32"), QStringLiteral("-")});
    ASSERT_TRUE(sox.waitForFinished(20000));
    const QByteArray raw = sox.readAllStandardOutput();
    const int channels = SoundServer::channels;
    // A frame is one float per channel, 16 bytes for 4 channels: 1,600,000 bytes make 100,000
    // frames.
    const long frames = long(raw.size() / sizeof(float)) / channels;
    ASSERT_GT(frames, 48000);
    const auto* data = reinterpret_cast<const float*>(raw.constData());

    Resampler resampler;
    std::vector<float> out;
    // Feeds the recording in device-sized pieces, the last one possibly shorter, through a single
    // resampler, as one continuous stream.
    for (long at = 0; at < frames; at += MicCapture::bufferFrames) {
        const int n = int(std::min<long>(MicCapture::bufferFrames, frames - at));
        AudioBuffer buffer{AudioFormat{double(SoundServer::rate), channels, true}, n,
                           std::vector<float>(data + at * channels, data + (at + n) * channels)};
        // The splitter counts channels from 0, so 2 is the third channel, where speechRecording(3)
        // puts the voice and which MicCapture calls 3.
        const auto mono = ChannelSplitter::mono(buffer, 2);
        ASSERT_TRUE(mono);
        const std::vector<float> part = resampler.convert(*mono);
        out.insert(out.end(), part.begin(), part.end());
    }
    // 48,000 frames at 48 kHz should give 16,000 samples. One buffer's worth of difference is
    // allowed, since a streaming converter may hold back its last samples.
    const double expected = double(frames) * 16000.0 / SoundServer::rate;
    EXPECT_NEAR(double(out.size()), expected, MicCapture::bufferFrames * 16000.0 / SoundServer::rate);
    float peak = 0;
    for (float v : out)
        peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.1f) << "the voice survives the conversion";
}

} // namespace
