// Capture against a real sound server: a user-mode PulseAudio started for this
// test program (see SoundServer), with spoken recordings played into its
// 4-channel sink and captured back through the remapped source.

#include "support/SoundServer.h"
#include "support/ControlTestSupport.h"
#include "support/SpeechTestSupport.h"
#include "audio/SerialRecognizer.h"
#include "audio/SpeechPipeline.h"
#include "audio/TrackRunner.h"

#include "audio/AudioDevices.h"
#include "audio/AudioLevel.h"
#include "audio/ChannelSplitter.h"
#include "audio/MicCapture.h"
#include "audio/Resampler.h"
#include "audio/SileroVAD.h"
#include "audio/AudioInputEngine.h"
#include "platform/QtAudioInputDevices.h"
#include "platform/QtAudioInputEngine.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QDeadlineTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>

namespace {

SoundServer* server = nullptr;

// Starts the server before any test touches Qt Multimedia's device list.
class SoundServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        server = new SoundServer;
        if (!server->start())
            std::fprintf(stderr, "sound server: %s\n", qPrintable(server->error()));
        AudioDevices::setSource(std::make_shared<QtAudioInputDevices>());
    }
    void TearDown() override
    {
        AudioDevices::setSource(nullptr);
        delete server;
        server = nullptr;
    }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new SoundServerEnvironment);

// Every test starts from the server's first state: one 4-channel input, the default.
class CaptureServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server && server->error().isEmpty()) << qPrintable(server ? server->error() : QString());
        ASSERT_TRUE(server->restoreSource());
        ASSERT_TRUE(TestSupport::waitUntil([] {
            const std::vector<AudioDevice> inputs = AudioDevices::inputs();
            return inputs.size() == 1 && inputs.front().uid == SoundServer::sourceName
                && AudioDevices::name(std::nullopt) == inputs.front().name;
        }, 10000)) << "the server's input did not come back";
    }
};

std::unique_ptr<AudioInputEngine> serverInput()
{
    return std::make_unique<QtAudioInputEngine>();
}

// Loudest converted sample seen in each phase of a test, from the audio thread.
struct Meter {
    std::atomic<int> phase{0};
    std::atomic<float> peak[3] = {0.0f, 0.0f, 0.0f};
    std::atomic<long> samples{0};
    std::atomic<bool> wrongThread{false};
    QThread* mainThread = QCoreApplication::instance()->thread();

    MicCapture::SamplesHandler handler()
    {
        return [this](std::vector<float> s) {
            if (QThread::currentThread() == mainThread)
                wrongThread = true;
            float m = 0;
            for (float v : s)
                m = std::max(m, std::fabs(v));
            std::atomic<float>& p = peak[std::clamp(phase.load(), 0, 2)];
            if (m > p.load())
                p.store(m);
            samples += long(s.size());
        };
    }
};

// Waits until each counter of delivered samples has grown by `ms` of audio
// (the captures deliver 16 kHz mono): the sound server's clock, not the
// wall clock, says how long the samples flowed. A capture's device checks
// run on the thread that delivers its samples, so they have run meanwhile.
bool audioFlowed(std::initializer_list<const std::atomic<long>*> counters, int ms)
{
    std::vector<std::pair<const std::atomic<long>*, long>> until;
    for (const std::atomic<long>* counter : counters)
        until.emplace_back(counter, counter->load() + long(ms) * 16);
    return TestSupport::waitUntil(
        [&] {
            return std::all_of(until.begin(), until.end(), [](const auto& u) { return u.first->load() >= u.second; });
        },
        TestSupport::scaled(10000 + ms));
}

TEST_F(CaptureServer, ListsTheFourChannelSource)
{
    const std::vector<AudioDevice> inputs = AudioDevices::inputs();
    const auto it = std::find_if(inputs.begin(), inputs.end(),
                                 [](const AudioDevice& d) { return d.uid == SoundServer::sourceName; });
    ASSERT_NE(it, inputs.end());
    EXPECT_EQ(it->channels, SoundServer::channels);
    EXPECT_NE(it->id, 0u);
    EXPECT_FALSE(it->name.isEmpty());
    EXPECT_EQ(AudioDevices::name(QString(SoundServer::sourceName)), it->name);
    EXPECT_EQ(AudioDevices::name(QString("alsa_input.unplugged")), "alsa_input.unplugged");
    EXPECT_EQ(AudioDevices::name(std::nullopt), it->name) << "the server's default source";
}

TEST_F(CaptureServer, ChannelThreeCarriesTheSpeechAndTheOthersStaySilent)
{
    const QString recording = server->speechRecording(3);
    ASSERT_FALSE(recording.isEmpty());

    MicCapture third(serverInput());
    Meter thirdMeter;
    third.setOnSamples(thirdMeter.handler());
    MicCapture first(serverInput());
    first.setPrimary(false);
    Meter firstMeter;
    first.setOnSamples(firstMeter.handler());
    MicCapture mixed(serverInput());
    mixed.setPrimary(false);
    Meter mixedMeter;
    mixed.setOnSamples(mixedMeter.handler());

    const CaptureStart a = third.startNow(QString(SoundServer::sourceName), 3, false);
    ASSERT_TRUE(a.ok()) << qPrintable(a.errorDescription());
    ASSERT_TRUE(first.startNow(QString(SoundServer::sourceName), 1, false).ok());
    ASSERT_TRUE(mixed.startNow(QString(SoundServer::sourceName), 0, false).ok());
    EXPECT_EQ(a.deviceName, AudioDevices::name(QString(SoundServer::sourceName)));

    ASSERT_TRUE(audioFlowed({&thirdMeter.samples, &firstMeter.samples, &mixedMeter.samples}, 600))
        << "silence is delivered too";

    for (Meter* m : {&thirdMeter, &firstMeter, &mixedMeter})
        m->phase = 1;
    float thirdLevel = 0, firstLevel = 0, mainLevel = 0;
    QProcess player;
    player.start(QStringLiteral("paplay"), SoundServer::playArguments(recording));
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        thirdLevel = std::max(thirdLevel, third.level());
        firstLevel = std::max(firstLevel, first.level());
        mainLevel = std::max(mainLevel, AudioLevel::value.load());
        return player.state() == QProcess::NotRunning;
    }, 20000));
    ASSERT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
    ASSERT_TRUE(audioFlowed({&thirdMeter.samples}, 400)); // the last buffers of the recording
    for (Meter* m : {&thirdMeter, &firstMeter, &mixedMeter})
        m->phase = 2;
    ASSERT_TRUE(audioFlowed({&thirdMeter.samples, &firstMeter.samples, &mixedMeter.samples}, 800));

    EXPECT_LT(thirdMeter.peak[0], 0.01f) << "nothing before the speech";
    EXPECT_GT(thirdMeter.peak[1], 0.1f) << "the speech on channel 3";
    EXPECT_LT(thirdMeter.peak[2], 0.01f) << "nothing after the speech";
    EXPECT_GT(thirdLevel, 0.05f);
    EXPECT_GT(mainLevel, 0.05f) << "the primary capture drives the main level";

    EXPECT_LT(firstMeter.peak[1], 0.01f) << "channel 1 stays silent";
    EXPECT_LT(firstLevel, 0.01f);

    // All channels mixed: the voice at a quarter of its strength.
    EXPECT_GT(mixedMeter.peak[1], thirdMeter.peak[1] * 0.15f);
    EXPECT_LT(mixedMeter.peak[1], thirdMeter.peak[1] * 0.35f);

    for (Meter* m : {&thirdMeter, &firstMeter, &mixedMeter})
        EXPECT_FALSE(m->wrongThread) << "samples arrive off the main thread";

    third.stop();
    EXPECT_EQ(AudioLevel::value, 0.0f);
    EXPECT_EQ(third.level(), 0.0f);
}

TEST_F(CaptureServer, BadChoicesFailWithTheirTexts)
{
    const QString name = AudioDevices::name(QString(SoundServer::sourceName));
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MicCapture capture(serverInput());
        std::optional<CaptureStart> result;
        capture.start(c.uid, c.channel, c.voiceProcessing, [&](CaptureStart r) { result = std::move(r); });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return result.has_value(); }, 10000));
        EXPECT_EQ(result->errorDescription(), c.message);
    }
}

// Voice processing on a noisy recording played into the server: two captures
// of the same channel at once, one with it and one without; between the
// words the processed one is much quieter.
TEST_F(CaptureServer, VoiceProcessingQuietsTheNoiseBetweenWords)
{
    const QString dir = server->folder();
    auto run = [](const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        return p.waitForFinished(20000) && p.exitCode() == 0;
    };
    const QString first = dir + "/vp-first.wav", second = dir + "/vp-second.wav", pause = dir + "/vp-pause.wav",
                  words = dir + "/vp-words.wav", noise = dir + "/vp-noise.wav", noisy = dir + "/vp-noisy.wav";
    ASSERT_TRUE(run("espeak-ng", {"-w", first, "Good evening everyone."}));
    ASSERT_TRUE(run("espeak-ng", {"-w", second, "Welcome to the harbour museum."}));
    ASSERT_TRUE(run("sox", {"-n", "-r", "22050", "-c", "1", "-b", "16", pause, "trim", "0", "1.5"}));
    ASSERT_TRUE(run("sox", {pause, first, pause, second, pause, words}));
    ASSERT_TRUE(run("sox", {words, noise, "synth", "whitenoise", "vol", "0.1"}));
    ASSERT_TRUE(run(
        "sox",
        {"-m", words, noise, "-r", "48000", "-e", "floating-point", "-b", "32", noisy, "remix", "1", "0", "0", "0"}));

    // The loudness of every 10 ms of what each capture delivers while the recording plays.
    struct Frames {
        std::mutex mutex;
        bool playing = false;
        std::vector<float> pending;
        std::vector<double> rms;
        std::atomic<long> samples{0}; // all delivered, playing or not
        MicCapture::SamplesHandler handler()
        {
            return [this](std::vector<float> s) {
                samples += long(s.size());
                std::lock_guard lock(mutex);
                if (!playing)
                    return;
                pending.insert(pending.end(), s.begin(), s.end());
                while (pending.size() >= 160) {
                    double sum = 0;
                    for (int i = 0; i < 160; ++i)
                        sum += double(pending[std::size_t(i)]) * pending[std::size_t(i)];
                    rms.push_back(std::sqrt(sum / 160));
                    pending.erase(pending.begin(), pending.begin() + 160);
                }
            };
        }
        // The quiet floor: the loudness below which a fifth of the frames lie.
        double floor()
        {
            std::lock_guard lock(mutex);
            std::vector<double> sorted = rms;
            std::sort(sorted.begin(), sorted.end());
            return sorted.empty() ? 0 : sorted[sorted.size() / 5];
        }
        double peak()
        {
            std::lock_guard lock(mutex);
            return rms.empty() ? 0 : *std::max_element(rms.begin(), rms.end());
        }
    };
    MicCapture plain(serverInput()), processed(serverInput());
    plain.setPrimary(false);
    processed.setPrimary(false);
    Frames plainFrames, processedFrames;
    plain.setOnSamples(plainFrames.handler());
    processed.setOnSamples(processedFrames.handler());
    ASSERT_TRUE(plain.startNow(QString(SoundServer::sourceName), 1, false).ok());
    const CaptureStart started = processed.startNow(QString(SoundServer::sourceName), 1, true);
    ASSERT_TRUE(started.ok()) << qPrintable(started.errorDescription());
    ASSERT_TRUE(audioFlowed({&plainFrames.samples, &processedFrames.samples}, 400));

    for (Frames* f : {&plainFrames, &processedFrames}) {
        std::lock_guard lock(f->mutex);
        f->playing = true;
    }
    QProcess player;
    player.start(QStringLiteral("paplay"), SoundServer::playArguments(noisy));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return player.state() == QProcess::NotRunning; }, 30000));
    ASSERT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
    for (Frames* f : {&plainFrames, &processedFrames}) {
        std::lock_guard lock(f->mutex);
        f->playing = false;
    }
    plain.stop();
    processed.stop();

    const double plainFloor = plainFrames.floor(), processedFloor = processedFrames.floor();
    EXPECT_GT(plainFloor, 0.005) << "the noise reaches the capture";
    EXPECT_LT(processedFloor, plainFloor * 0.5) << "without " << plainFloor << ", with " << processedFloor;
    // The words come through.
    EXPECT_GT(processedFrames.peak(), 0.5 * plainFrames.peak());
}

TEST_F(CaptureServer, UnpluggingTheSourceInterruptsOnceAndStopEndsTheSamples)
{
    MicCapture capture(serverInput());
    Meter meter;
    capture.setOnSamples(meter.handler());
    int interruptions = 0;
    bool onMainThread = true;
    capture.setOnInterrupted([&] {
        ++interruptions;
        onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    std::optional<CaptureStart> started;
    capture.start(QString(SoundServer::sourceName), 2, false, [&](CaptureStart r) { started = std::move(r); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return started.has_value(); }, 10000));
    ASSERT_TRUE(started->ok()) << qPrintable(started->errorDescription());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return meter.samples > 0; }));
    // A second capture of the same input, moved along with it.
    MicCapture witness(serverInput());
    witness.setPrimary(false);
    Meter witnessMeter;
    witness.setOnSamples(witnessMeter.handler());
    ASSERT_TRUE(witness.startNow(QString(SoundServer::sourceName), 1, false).ok());

    ASSERT_TRUE(server->unloadSource());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return interruptions > 0; }, 10000));
    // The server moves the stream to another source: a second of audio later
    // the capture's own device checks have looked again.
    ASSERT_TRUE(audioFlowed({&meter.samples}, 1000));
    EXPECT_EQ(interruptions, 1);
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(AudioDevices::name(QString(SoundServer::sourceName)), SoundServer::sourceName)
        << "an unplugged device is named by its id";

    // The witness runs on: once it has taken in half a second more, a
    // capture still running would have too.
    capture.stop();
    const long atStop = meter.samples;
    ASSERT_TRUE(audioFlowed({&witnessMeter.samples}, 500));
    EXPECT_EQ(meter.samples, atStop);
    EXPECT_EQ(interruptions, 1);
}

TEST_F(CaptureServer, SwitchingTheDefaultInputInterruptsOnlyTheCaptureThatFollowsIt)
{
    MicCapture followsDefault(serverInput()), chosen(serverInput());
    int defaultInterruptions = 0, chosenInterruptions = 0;
    followsDefault.setOnInterrupted([&] { ++defaultInterruptions; });
    chosen.setOnInterrupted([&] { ++chosenInterruptions; });
    Meter defaultMeter, chosenMeter;
    followsDefault.setOnSamples(defaultMeter.handler());
    chosen.setOnSamples(chosenMeter.handler());
    ASSERT_TRUE(followsDefault.startNow(std::nullopt, 0, false).ok());
    ASSERT_TRUE(chosen.startNow(QString(SoundServer::sourceName), 1, false).ok());
    ASSERT_TRUE(audioFlowed({&defaultMeter.samples, &chosenMeter.samples}, 300));

    // A second input appears and becomes the default.
    ASSERT_TRUE(server->pactl({"load-module", "module-remap-source", "master=tavrino_sink.monitor",
                               "source_name=tavrino_second", "source_properties=device.description=Second"}));
    ASSERT_TRUE(server->pactl({"set-default-source", "tavrino_second"}));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return defaultInterruptions > 0; }, 10000));
    // Each capture's device checks run on the thread that delivers its
    // samples: after this much more audio both have looked several times.
    ASSERT_TRUE(audioFlowed({&defaultMeter.samples, &chosenMeter.samples}, 800));
    EXPECT_EQ(defaultInterruptions, 1);
    EXPECT_EQ(chosenInterruptions, 0) << "the chosen device is still there and unchanged";

    // The restart that follows opens the new default.
    followsDefault.stop();
    MicCapture restarted(serverInput());
    const CaptureStart result = restarted.startNow(std::nullopt, 0, false);
    ASSERT_TRUE(result.ok()) << qPrintable(result.errorDescription());
    EXPECT_EQ(result.deviceName, "Second");
    EXPECT_EQ(AudioDevices::name(std::nullopt), "Second");
}

TEST_F(CaptureServer, StoppingARunningCaptureEndsItsSamplesAndReports)
{
    MicCapture capture(serverInput());
    Meter meter;
    int interruptions = 0;
    capture.setOnSamples(meter.handler());
    capture.setOnInterrupted([&] { ++interruptions; });
    ASSERT_TRUE(capture.startNow(std::nullopt, 0, false).ok());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return meter.samples > 16000 / 2; }));
    // A second capture of the same input runs on as the witness.
    MicCapture witness(serverInput());
    witness.setPrimary(false);
    Meter witnessMeter;
    int witnessInterruptions = 0;
    witness.setOnSamples(witnessMeter.handler());
    witness.setOnInterrupted([&] { ++witnessInterruptions; });
    ASSERT_TRUE(witness.startNow(std::nullopt, 0, false).ok());
    capture.stop();
    const long atStop = meter.samples;
    ASSERT_TRUE(server->unloadSource()); // a change after stop is nobody's business
    // The witness sees the change and takes in more audio; the stopped
    // capture, had it run on, would have done both by then.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return witnessInterruptions > 0; }, 10000));
    ASSERT_TRUE(audioFlowed({&witnessMeter.samples}, 800));
    EXPECT_EQ(meter.samples, atStop);
    EXPECT_EQ(interruptions, 0);
}

TEST_F(CaptureServer, DroppedCapturesLeaveNoStreamOpen)
{
    for (int round = 0; round < 8; ++round) {
        auto capture = std::make_unique<MicCapture>(serverInput());
        auto samples = std::make_shared<std::atomic<long>>(0);
        capture->setOnSamples([samples](std::vector<float> s) { *samples += long(s.size()); });
        if (round % 2 == 0) {
            // Dropped while its start may still be under way.
            capture->start(QString(SoundServer::sourceName), 1, false, [](CaptureStart) {});
        } else {
            ASSERT_TRUE(capture->startNow(std::nullopt, 0, false).ok());
            ASSERT_TRUE(TestSupport::waitUntil([&] { return *samples > 0; }, 10000)); // dropped while it runs
        }
        capture.reset();
    }
    ASSERT_TRUE(TestSupport::waitForBackgroundWork());
    // Recording streams of clients (the remapped source's own stream on the
    // sink's monitor belongs to the server); a closed one may linger briefly.
    QStringList clientStreams;
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        const auto outputs = server->pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")});
        if (!outputs)
            return false;
        clientStreams.clear();
        for (const QString& line : outputs->split(u'\n', Qt::SkipEmptyParts))
            if (!line.contains(QStringLiteral("module-remap-source")))
                clientStreams << line;
        return clientStreams.isEmpty();
    }, 5000)) << qPrintable(clientStreams.join(u'\n'));
}

// The voice-activity model that scripts/setup puts into the registry folder.
QString vadModelPath()
{
    const QString deps = qEnvironmentVariable("TAVRINO_DEPS_DIR", QStringLiteral(TAVRINO_DEPS_DIR));
    return deps + QStringLiteral("/models/silero_vad.onnx");
}

// The raw 48 kHz float frames of a recording, as the device would deliver them.
std::vector<float> rawFrames(const QString& recording)
{
    QProcess sox;
    sox.start(QStringLiteral("sox"), {recording, QStringLiteral("-t"), QStringLiteral("f32"), QStringLiteral("-")});
    if (!sox.waitForFinished(20000))
        return {};
    const QByteArray raw = sox.readAllStandardOutput();
    std::vector<float> out(std::size_t(raw.size()) / sizeof(float));
    std::memcpy(out.data(), raw.constData(), out.size() * sizeof(float));
    return out;
}

// An input that plays a recording into the capture's tap in 4096-frame buffers.
class RecordingInput : public AudioInputEngine {
public:
    Tap tap;
    std::unique_ptr<VoiceProcessor> makeVoiceProcessor() override { return nullptr; }
    std::vector<AudioDevice> inputs() override { return {}; }
    std::optional<AudioDevice> defaultInput() override { return std::nullopt; }
    bool hasInputUnit() override { return true; }
    int selectDevice(const AudioDevice&) override { return 0; }
    AudioFormat inputFormat() override { return AudioFormat{SoundServer::rate, SoundServer::channels, true}; }
    void installTap(int, Tap t) override { tap = std::move(t); }
    void removeTap() override { tap = nullptr; }
    void observeConfigurationChanges(std::function<void()>) override {}
    void removeObservation() override {}
    std::optional<AudioEngineError> start() override { return std::nullopt; }
    void stop() override {}
    std::optional<AudioDevice> currentDevice() override { return std::nullopt; }

    void play(const std::vector<float>& frames)
    {
        const int channels = SoundServer::channels;
        const std::size_t total = frames.size() / std::size_t(channels);
        for (std::size_t at = 0; at < total && tap; at += MicCapture::bufferFrames) {
            const int n = int(std::min<std::size_t>(MicCapture::bufferFrames, total - at));
            tap(AudioBuffer{AudioFormat{SoundServer::rate, channels, true}, n,
                            std::vector<float>(frames.begin() + long(at * channels),
                                               frames.begin() + long((at + n) * channels))});
        }
    }
};

// Channel `channel` of a 48 kHz 4-channel recording through a capture: its 16 kHz samples.
std::vector<float> captured(const std::vector<float>& frames, int channel)
{
    auto input = std::make_unique<RecordingInput>();
    RecordingInput* in = input.get();
    MicCapture capture(std::move(input));
    capture.setPrimary(false);
    std::vector<float> out;
    capture.setOnSamples([&](std::vector<float> s) { out.insert(out.end(), s.begin(), s.end()); });
    EXPECT_TRUE(capture.startNow(std::nullopt, channel, false).ok());
    in->play(frames);
    capture.stop();
    return out;
}

TEST_F(CaptureServer, AConvertedRecordingKeepsItsLength)
{
    const QString recording = server->speechRecording(3);
    ASSERT_FALSE(recording.isEmpty());
    const std::vector<float> frames = rawFrames(recording);
    const double frameCount = double(frames.size()) / SoundServer::channels;
    ASSERT_GT(frameCount, 48000);

    for (int channel : {3, 0}) {
        SCOPED_TRACE(channel);
        const std::vector<float> out = captured(frames, channel);
        EXPECT_NEAR(double(out.size()), frameCount * 16000.0 / SoundServer::rate,
                    MicCapture::bufferFrames * 16000.0 / SoundServer::rate);
        float peak = 0;
        for (float v : out)
            peak = std::max(peak, std::fabs(v));
        EXPECT_GT(peak, channel == 3 ? 0.1f : 0.025f) << "the voice survives the conversion";
    }
}

TEST_F(CaptureServer, CapturedSpeechStillSegmentsWithTheRealDetector)
{
    if (!QFile::exists(vadModelPath()))
        GTEST_FAIL() << "no detector model at " << qPrintable(vadModelPath()) << " (run scripts/setup)";
    // Two sentences with a pause of 1.5 s between them, on channel 3.
    const QString dir = server->folder();
    const QString first = dir + "/first.wav", second = dir + "/second.wav", pause = dir + "/pause.wav",
                  both = dir + "/both.wav";
    auto run = [](const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        return p.waitForFinished(20000) && p.exitCode() == 0;
    };
    ASSERT_TRUE(run("espeak-ng", {"-w", first, "Good evening and welcome to the conference."}));
    ASSERT_TRUE(run("espeak-ng", {"-w", second, "Our first speaker comes from the harbour museum."}));
    ASSERT_TRUE(run("sox", {"-n", "-r", "22050", "-c", "1", "-b", "16", pause, "trim", "0", "1.5"}));
    ASSERT_TRUE(run("sox", {first, pause, second, pause, "-r", "48000", "-e", "floating-point", "-b", "32", both,
                            "remix", "0", "0", "1", "0"}));

    const std::vector<float> samples = captured(rawFrames(both), 3);
    ASSERT_GT(samples.size(), 16000u * 4);
    SileroVAD vad(vadModelPath(), 0.5f, 0.5f, 0.25f, 15.0f);
    std::vector<VoiceSegment> segments;
    for (std::size_t at = 0; at + SileroVAD::windowSize <= samples.size(); at += SileroVAD::windowSize) {
        vad.accept(samples.data() + at, SileroVAD::windowSize);
        while (!vad.isEmpty())
            segments.push_back(vad.popFront());
    }
    vad.flush();
    while (!vad.isEmpty())
        segments.push_back(vad.popFront());

    ASSERT_EQ(segments.size(), 2u);
    // The pause lies between the two segments.
    const double firstEnd = double(segments[0].start + long(segments[0].samples.size())) / 16000.0;
    const double secondStart = double(segments[1].start) / 16000.0;
    EXPECT_GT(secondStart - firstEnd, 0.7);
    EXPECT_GT(segments[0].samples.size(), 16000u);
    EXPECT_GT(segments[1].samples.size(), 16000u);
}

} // namespace

TEST_F(CaptureServer, TwoTrackRunnersCaptureTwoSourcesAndOnlyTheUnpluggedOneRestarts)
{
    const auto second = server->pactl({"load-module", "module-remap-source", "master=tavrino_sink.monitor",
                                       "source_name=tavrino_second", "source_properties=device.description=Second"});
    ASSERT_TRUE(second.has_value());
    ASSERT_TRUE(TestSupport::waitUntil([] { return AudioDevices::inputs().size() == 2; }, 10000));

    QTemporaryDir models;
    ASSERT_TRUE(models.isValid());
    ControlTest::makeModelFiles(models.path());
    ControlTest::EngineScript engines;
    QStringList started, errors;
    const auto makeRunner = [&](const QString& uid, qint64 channel) {
        InputTrack track;
        track.deviceUID = uid;
        track.channel = channel;
        auto runner = std::make_shared<TrackRunner>(track, Recognition::builtIn(QStringLiteral("en")),
                                                    std::make_unique<SpeechEngine>(engines.factory()), [] {
                                                        return std::make_unique<MicCapture>(serverInput());
                                                    });
        runner->onStarted = [&](TrackRunnerPort& r, const QString& name) {
            started << *r.track().deviceUID + QLatin1Char('=') + name;
        };
        runner->onError = [&](TrackRunnerPort& r, const QString&) { errors << *r.track().deviceUID; };
        runner->start(SpeechOptions{}, ASRModelPaths(models.path()));
        return runner;
    };
    auto first = makeRunner(QString(SoundServer::sourceName), 3);
    auto other = makeRunner(QStringLiteral("tavrino_second"), 0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return started.size() == 2; }, 10000)) << qPrintable(errors.join(", "));
    EXPECT_TRUE(started.contains(QStringLiteral("tavrino_second=Second")));
    EXPECT_EQ(first->deviceName(), AudioDevices::name(QString(SoundServer::sourceName)));
    EXPECT_EQ(engines.loaded().size(), 2u);

    // The second source goes away: its runner restarts once, after the delay
    // on the real clock, and fails to find its device; the first runs on.
    // A witness capture of the first source runs beside the first runner's.
    MicCapture witness(serverInput());
    witness.setPrimary(false);
    Meter witnessMeter;
    witness.setOnSamples(witnessMeter.handler());
    ASSERT_TRUE(witness.startNow(QString(SoundServer::sourceName), 3, false).ok());
    ASSERT_TRUE(server->pactl({"unload-module", second->trimmed()}));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return other->captureStarts() == 2; }, 10000));
    // The restart's capture never opened, so nothing can interrupt it again;
    // the first source's streams take in well over a restart delay of audio,
    // time enough for the first capture's checks and any restart they caused.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !errors.isEmpty(); }, 10000));
    ASSERT_TRUE(audioFlowed({&witnessMeter.samples}, 2 * int(TrackRunner::restartDelayMs)));
    EXPECT_EQ(other->captureStarts(), 2);
    EXPECT_EQ(first->captureStarts(), 1);
    EXPECT_EQ(errors, QStringList{"tavrino_second"});
    EXPECT_EQ(started.size(), 2);

    // Stopped, both drain on the real clock and tell their owner, who lets go.
    std::weak_ptr<TrackRunner> weak = first;
    int drained = 0;
    first->onDrained = other->onDrained = [&](TrackRunnerPort&) { ++drained; };
    first->stop();
    other->stop();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return drained == 2; }, 10000));
    first.reset();
    other.reset();
    EXPECT_TRUE(weak.expired());
}

TEST_F(CaptureServer, TwoTracksOfSpeechEachComeOutInOrderThroughTheirOwnEnginesAndCaptures)
{
    if (!QFile::exists(vadModelPath()))
        GTEST_FAIL() << "no detector model at " << qPrintable(vadModelPath()) << " (run scripts/setup)";
    const auto second = server->pactl({"load-module", "module-remap-source", "master=tavrino_sink.monitor",
                                       "source_name=tavrino_second", "source_properties=device.description=Second"});
    ASSERT_TRUE(second.has_value());
    ASSERT_TRUE(TestSupport::waitUntil([] { return AudioDevices::inputs().size() == 2; }, 10000));

    // Two different speakers at once: two sentences on channel 3 for the
    // first track, two others on channel 2 for the second one.
    const QString dir = server->folder();
    auto run = [](const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        return p.waitForFinished(20000) && p.exitCode() == 0;
    };
    const QStringList texts{"Good evening and welcome to the conference.", "Our first speaker comes from the museum.",
                            "The second room opens after the break.", "Please switch off your telephones now."};
    QStringList wavs;
    for (int i = 0; i < texts.size(); ++i) {
        wavs << dir + QStringLiteral("/s%1.wav").arg(i);
        ASSERT_TRUE(run("espeak-ng", {"-w", wavs.last(), texts[i]}));
    }
    const QString pause = dir + "/pause.wav", silent = dir + "/silent.wav", trackA = dir + "/a.wav",
                  trackB = dir + "/b.wav", both = dir + "/tracks.wav";
    ASSERT_TRUE(run("sox", {"-n", "-r", "22050", "-c", "1", "-b", "16", pause, "trim", "0", "1.5"}));
    ASSERT_TRUE(run("sox", {"-n", "-r", "22050", "-c", "1", "-b", "16", silent, "trim", "0", "0.5"}));
    ASSERT_TRUE(run("sox", {wavs[0], pause, wavs[1], pause, trackA}));
    ASSERT_TRUE(run("sox", {wavs[2], pause, wavs[3], pause, trackB}));
    ASSERT_TRUE(run("sox", {"-M", silent, trackB, trackA, silent, "-r", "48000", "-e", "floating-point", "-b", "32",
                            both}));

    QTemporaryDir models;
    ASSERT_TRUE(models.isValid());
    ControlTest::makeModelFiles(models.path());
    // Each engine segments with the real detector and leaves the text to the extra recogniser.
    std::atomic<int> engines{0};
    const SpeechEngine::PipelineFactory factory = [&engines](const ASRModelPaths&, const SpeechOptions& options) {
        ++engines;
        return std::make_unique<SpeechPipeline>(
            std::make_unique<SileroVAD>(vadModelPath(), 0.5f, 0.5f, 0.25f, 15.0f),
            std::make_unique<SpeechTest::ScriptedDecoder>(
                [](size_t) { return SpeechTest::fixed(QStringLiteral("en"), QString()); }),
            options);
    };
    SpeechOptions options;
    options.recognizeLocally = false;
    options.partialInterval = 0;

    // One extra recogniser serves both tracks; the first sentence to reach
    // it is by far the slowest: it ends only once the other track has had a
    // sentence out (or after 20 s, should the other track be waiting behind
    // it), however fast or slow the engines run.
    QObject slowJobs;
    std::optional<int> slowTrack;
    struct Track {
        std::shared_ptr<TrackRunner> runner;
        SerialRecognizer serial;
        int finals = 0;
        QList<int> out;
    };
    Track tracks[2];
    QStringList started, errors;
    QList<std::pair<int, int>> arrivals;   // (track, sentence) in the order they came out
    for (int t = 0; t < 2; ++t) {
        InputTrack input;
        input.deviceUID = t == 0 ? QString(SoundServer::sourceName) : QStringLiteral("tavrino_second");
        input.channel = t == 0 ? 3 : 2;
        Track& track = tracks[t];
        track.runner = std::make_shared<TrackRunner>(
            input, Recognition::extended(TargetLang("fr")), std::make_unique<SpeechEngine>(factory),
            [] { return std::make_unique<MicCapture>(serverInput()); });
        track.runner->onStarted = [&](TrackRunnerPort& r, const QString&) { started << *r.track().deviceUID; };
        track.runner->onError = [&](TrackRunnerPort&, const QString& message) { errors << message; };
        track.runner->onEvent = [&, t](TrackRunnerPort&, const SpeechEvent& event) {
            if (event.kind != SpeechEvent::Kind::Final)
                return;
            Track& own = tracks[t];
            const int sentence = own.finals++;
            if (!slowTrack)
                slowTrack = t;
            EXPECT_GT(event.samples.size(), 16000u) << "a whole sentence of track " << t;
            own.serial.enqueue([&, t, sentence](std::function<void()> done) {
                const auto finish = [&, t, sentence, done] {
                    tracks[t].out << sentence;
                    arrivals.append({t, sentence});
                    done();
                };
                if (t != *slowTrack || sentence != 0) {
                    QTimer::singleShot(30, finish);
                    return;
                }
                auto* poll = new QTimer(&slowJobs);
                const QDeadlineTimer limit(20'000);
                QObject::connect(poll, &QTimer::timeout, &slowJobs, [&, t, poll, limit, finish] {
                    if (tracks[1 - t].out.isEmpty() && !limit.hasExpired())
                        return;
                    poll->deleteLater();
                    poll->stop();
                    finish();
                });
                poll->start(10);
            });
        };
        track.runner->start(options, ASRModelPaths(models.path()));
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return started.size() == 2; }, 10000)) << qPrintable(errors.join(", "));
    EXPECT_EQ(engines.load(), 2);

    // Both streams run once started; the recording opens with half a second
    // of silence, so no word is played before they take it in.
    QProcess player;
    player.start(QStringLiteral("paplay"), SoundServer::playArguments(both));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return player.state() == QProcess::NotRunning; }, 30000));
    ASSERT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return tracks[0].finals >= 2 && tracks[1].finals >= 2 && tracks[0].out.size() == tracks[0].finals
                     && tracks[1].out.size() == tracks[1].finals; },
        30000))
        << tracks[0].finals << " and " << tracks[1].finals << " sentences";
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join(", "));

    // Each track's sentences in the order spoken; the other track's came out
    // while the slow first recognition still ran.
    for (const Track& track : tracks) {
        QList<int> expected;
        for (int i = 0; i < track.finals; ++i)
            expected << i;
        EXPECT_EQ(track.out, expected);
    }
    ASSERT_FALSE(arrivals.isEmpty());
    ASSERT_TRUE(slowTrack.has_value());
    EXPECT_NE(arrivals.first().first, *slowTrack) << "the other track waited for the slow one";
    EXPECT_EQ(tracks[0].runner->captureStarts(), 1);
    EXPECT_EQ(tracks[1].runner->captureStarts(), 1);

    // The runners drain on their own after stop: they must not reach this test's state afterwards.
    int drained = 0;
    for (Track& track : tracks) {
        track.runner->onEvent = nullptr;
        track.runner->onStarted = nullptr;
        track.runner->onError = nullptr;
        track.runner->onDrained = [&](TrackRunnerPort&) { ++drained; };
        track.runner->stop();
    }
    EXPECT_TRUE(TestSupport::waitUntil([&] { return drained == 2; }, 10000));
    ASSERT_TRUE(server->pactl({"unload-module", second->trimmed()}));
}
