/*
 * Drives MicCapture against a scripted engine instead of real sound hardware. A test fills an
 * EngineScript, hands it to the capture through ScriptedEngine, starts the capture, and then calls
 * the stored tap or change handler itself to play the part of the audio system. The script is
 * shared between test and engine, so what the capture did can still be read after the capture and
 * its engine are gone. A gate can hold the engine's start open to test stopping in the middle of
 * it. The last tests cover device lookup and naming, which use a replaceable process-wide source.
 */
#include "audio/AudioDevices.h"
#include "audio/AudioLevel.h"
#include "audio/MicCapture.h"
#include "audio/AudioInputEngine.h"
#include "base/Localized.h"
#include "brand/Brand.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Holds the scripted engine's start, as a start still talking to a slow sound
// server would be held, until the test opens it.
struct StartGate {
    // Guards both flags below, which the test, the starting thread and a watchdog thread share.
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;

    void pass()
    {
        // Announces the arrival first, then blocks. Because the wait tests the open flag, a
        // release that came earlier lets the caller straight through instead of being lost.
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [&] { return open; });
    }
    bool waitEntered()
    {
        // The ten-second limit turns a start that never reaches the engine into a false result
        // rather than a hung test.
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return entered; });
    }
    // True when opened by someone else before `limit`.
    bool waitOpen(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(mutex);
        // On timeout this returns the flag as it stands, so false means the gate is still shut.
        return changed.wait_for(lock, limit, [&] { return open; });
    }
    void release()
    {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
    bool isOpen()
    {
        std::lock_guard lock(mutex);
        return open;
    }
};

// A voice processor that halves every sample and hands them on in whole 10 ms frames.
class HalvingProcessor : public VoiceProcessor {
public:
    std::vector<float> process(const std::vector<float>& samples) override
    {
        pending_.insert(pending_.end(), samples.begin(), samples.end());
        // Only complete frames leave; the remainder waits for the next call. If a frame were 160
        // samples, 4096 pending samples would give 4000 out and keep 96.
        const std::size_t whole = pending_.size() - pending_.size() % frameSamples;
        std::vector<float> out(pending_.begin(), pending_.begin() + long(whole));
        pending_.erase(pending_.begin(), pending_.begin() + long(whole));
        for (float& v : out)
            v *= 0.5f;
        return out;
    }

private:
    std::vector<float> pending_;
};

// A scripted audio engine: answers as configured and records what the capture did.
struct EngineScript {
    bool voiceProcessing = false; // the engine offers a voice processor
    int processorsMade = 0;
    bool inputUnit = true;
    // Zero means the switch succeeds; any other status is returned to the capture and leaves the
    // selected device unset.
    int selectStatus = 0;
    std::vector<AudioDevice> devices;
    std::optional<AudioDevice> defaultDevice;
    AudioFormat format{16000, 2, true};
    std::optional<AudioEngineError> startError;
    std::optional<AudioDevice> current; // the device the engine really runs
    bool runsSelected = true;           // current follows the selected device

    std::optional<AudioDevice> selected;
    bool started = false;
    // Set only when stop() reaches an engine that is running, so a stop before the start has
    // completed does not count.
    bool stoppedByCapture = false;
    int tapFrames = 0;
    // Tests call this directly to deliver a buffer, and an empty value shows that the tap was
    // removed.
    AudioInputEngine::Tap tap;
    std::function<void()> handler;
    std::shared_ptr<StartGate> startGate; // when set, start() waits at it
    // Atomic because the engine may be destroyed on a background thread while the test holds the
    // script.
    std::atomic<bool> engineDestroyed = false;
};

// The capture owns this engine, but the engine only shares its script, so the record outlives it.
class ScriptedEngine : public AudioInputEngine {
public:
    explicit ScriptedEngine(std::shared_ptr<EngineScript> s) : s_(std::move(s)) {}
    ~ScriptedEngine() override { s_->engineDestroyed = true; }
    std::unique_ptr<VoiceProcessor> makeVoiceProcessor() override
    {
        if (!s_->voiceProcessing)
            return nullptr;
        ++s_->processorsMade;
        return std::make_unique<HalvingProcessor>();
    }
    std::vector<AudioDevice> inputs() override { return s_->devices; }
    std::optional<AudioDevice> defaultInput() override { return s_->defaultDevice; }
    bool hasInputUnit() override { return s_->inputUnit; }
    int selectDevice(const AudioDevice& d) override
    {
        // A refused switch must not be recorded, or currentDevice() would report a device that was
        // never selected.
        if (s_->selectStatus == 0)
            s_->selected = d;
        return s_->selectStatus;
    }
    AudioFormat inputFormat() override { return s_->format; }
    void installTap(int frames, Tap tap) override
    {
        s_->tapFrames = frames;
        s_->tap = std::move(tap);
    }
    void removeTap() override { s_->tap = nullptr; }
    void observeConfigurationChanges(std::function<void()> h) override { s_->handler = std::move(h); }
    void removeObservation() override { s_->handler = nullptr; }
    std::optional<AudioEngineError> start() override
    {
        // The gate comes before the started flag is set. While a start is held here the engine
        // counts as not running, and a stop() in that time leaves stoppedByCapture false.
        if (s_->startGate)
            s_->startGate->pass();
        if (s_->startError)
            return s_->startError;
        s_->started = true;
        return std::nullopt;
    }
    void stop() override
    {
        if (s_->started)
            s_->stoppedByCapture = true;
        s_->started = false;
    }
    std::optional<AudioDevice> currentDevice() override
    {
        // With runsSelected on, a successful selection wins over the scripted current device. With
        // it off, the engine can accept "USB Mic" and still report "Desk Array", or report nothing
        // at all.
        if (s_->runsSelected && s_->selected)
            return s_->selected;
        return s_->current;
    }

private:
    std::shared_ptr<EngineScript> s_;
};

// The text fields are the stored identifier, used for lookup, and the display name. The last
// number is the channel count, which labelWithChannels() prints.
const AudioDevice usbMic{7, "usb-mic", "USB Mic", 2};
const AudioDevice deskArray{9, "desk-array", "Desk Array", 4};
const AudioDevice phone{12, "phone", "Phone", 1};

// The default and current device is the desk array, so a test that chooses the USB microphone
// proves a real switch and cannot pass by falling back to the default.
std::shared_ptr<EngineScript> standardScript()
{
    auto s = std::make_shared<EngineScript>();
    s->devices = {usbMic, deskArray};
    s->defaultDevice = deskArray;
    s->current = deskArray;
    return s;
}

std::unique_ptr<MicCapture> captureOn(const std::shared_ptr<EngineScript>& s)
{
    return std::make_unique<MicCapture>(std::make_unique<ScriptedEngine>(s));
}

// 16 kHz interleaved frames where channel c carries the constant values[c].
AudioBuffer constantFrames(std::vector<float> values, int frames = MicCapture::bufferFrames, double rate = 16000)
{
    const int channels = int(values.size());
    AudioBuffer b{AudioFormat{rate, channels, true}, frames, {}};
    // Appends the whole channel set once per frame: values {0.1, 0.7} over two frames become 0.1,
    // 0.7, 0.1, 0.7.
    for (int f = 0; f < frames; ++f)
        b.samples.insert(b.samples.end(), values.begin(), values.end());
    return b;
}

TEST(MicCapture, StartFailuresNameTheProblemAndLeaveTheInputUntouched)
{
    const struct {
        const char* name;
        std::function<void(EngineScript&)> script;
        // An absent identifier asks for the system default input.
        std::optional<QString> uid;
        // Zero takes all channels together; channels are otherwise counted from 1, so 3 is already
        // out of range on a two-channel device.
        int channel;
        bool voiceProcessing;
        QString message;
    } cases[] = {
        {"device no longer listed", [](EngineScript&) {}, "usb-mic-old", 0, false,
         "找不到所选的输入设备，请在设置 › 识别 里重新选择"},
        {"no input unit", [](EngineScript& s) { s.inputUnit = false; }, "usb-mic", 0, false, "无法打开音频输入"},
        {"device refuses the switch", [](EngineScript& s) { s.selectStatus = -10851; }, "usb-mic", 0, false,
         "无法切换到输入设备「USB Mic」（错误 -10851）"},
        {"chosen device without a rate", [](EngineScript& s) { s.format.sampleRate = 0; }, "usb-mic", 1, false,
         "输入设备「USB Mic」不可用"},
        {"default device without channels", [](EngineScript& s) { s.format.channels = 0; }, std::nullopt, 0, false,
         "输入设备「Desk Array」不可用"},
        {"no default device to name",
         [](EngineScript& s) {
             // A negative rate is refused just as zero is. With the default device also gone, the
             // message has to fall back to the generic name.
             s.format.sampleRate = -1;
             s.defaultDevice.reset();
         },
         std::nullopt, 0, false, "输入设备「系统默认输入」不可用"},
        {"channel beyond the device", [](EngineScript&) {}, "usb-mic", 3, false,
         "输入设备「USB Mic」只有 2 个声道，选不了第 3 声道"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = standardScript();
        // The script is altered before the capture exists, so the whole start sees the faulty
        // setup.
        c.script(*s);
        auto capture = captureOn(s);
        const CaptureStart result = capture->startNow(c.uid, c.channel, c.voiceProcessing);
        ASSERT_TRUE(result.error);
        // The capture's own refusals go in error and the engine's start failure in engineError;
        // the next test checks the reverse case.
        EXPECT_FALSE(result.engineError);
        EXPECT_EQ(result.errorDescription(), c.message);
        EXPECT_FALSE(s->started);
        // These refusals must come before any callback is installed, since nothing here calls
        // stop() to clean up.
        EXPECT_FALSE(s->tap);
        EXPECT_FALSE(s->handler);
    }
}

TEST(MicCapture, EngineStartFailureIsPassedOnUnchangedAndTheTapStaysUntilStop)
{
    auto s = standardScript();
    s->startError = AudioEngineError{"device busy"};
    auto capture = captureOn(s);
    const CaptureStart result = capture->startNow("usb-mic", 1, false);
    ASSERT_TRUE(result.engineError);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.errorDescription(), "device busy");
    // Both callbacks are installed before the engine starts and survive its failure. The caller
    // has to call stop() to remove them, and that must work although the engine never ran.
    EXPECT_TRUE(s->tap);
    EXPECT_TRUE(s->handler);
    capture->stop();
    EXPECT_FALSE(s->tap);
    EXPECT_FALSE(s->handler);
}

TEST(MicCapture, StartReportsTheDeviceActuallyInUse)
{
    {
        SCOPED_TRACE("chosen device");
        auto s = standardScript();
        auto capture = captureOn(s);
        const CaptureStart result = capture->startNow("usb-mic", 2, false);
        ASSERT_TRUE(result.ok()) << result.errorDescription().toStdString();
        EXPECT_EQ(result.deviceName, "USB Mic");
        EXPECT_EQ(s->selected, usbMic);
        EXPECT_EQ(s->tapFrames, 4096);
        EXPECT_TRUE(s->started);
    }
    {
        SCOPED_TRACE("default input: the name of the device in use");
        auto s = standardScript();
        // This device is neither listed nor the default, so the name "Phone" can only come from
        // asking the engine after the start.
        s->current = phone;
        auto capture = captureOn(s);
        const CaptureStart result = capture->startNow(std::nullopt, 0, false);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.deviceName, "Phone");
    }
    {
        SCOPED_TRACE("engine cannot tell the device: the chosen name");
        auto s = standardScript();
        // With no selection followed and no current device, currentDevice() returns nothing and
        // the reported name must come from the choice itself.
        s->runsSelected = false;
        s->current.reset();
        auto capture = captureOn(s);
        const CaptureStart result = capture->startNow("usb-mic", 0, false);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.deviceName, "USB Mic");
    }
}

TEST(MicCapture, ADifferentDeviceThanTheChosenOneStopsTheCapture)
{
    auto s = standardScript();
    // The selection still succeeds with status 0; only the later question about the current device
    // reveals the mismatch.
    s->runsSelected = false;
    s->current = deskArray;
    auto capture = captureOn(s);
    const CaptureStart result = capture->startNow("usb-mic", 0, false);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.errorDescription(),
              "选的是「USB Mic」，声音服务器实际给了「Desk Array」。请关闭 设置 › 识别 › 人声增强，或在桌面的声音设置里把输入改成「USB Mic」");
    // True only if the engine had really started, so the comparison happens after the start and
    // the capture then undoes everything.
    EXPECT_TRUE(s->stoppedByCapture);
    EXPECT_FALSE(s->tap);
    EXPECT_FALSE(s->handler);
}

TEST(MicCapture, BuffersArePickedMeteredAndConverted)
{
    const struct {
        const char* name;
        int channel;
        std::vector<float> channels;
        float expectedSample;  // every sample once the converter has settled
        // Half of the measured peak. A picked channel is metered after picking: 0.7 gives 0.35. In
        // the mixed case the samples average to 0.4, but the meter reads the first channel only:
        // 0.1 gives 0.05.
        float expectedLevel;   // after one buffer, from 0
    } cases[] = {
        {"second of two channels", 2, {0.1f, 0.7f}, 0.7f, 0.35f},
        {"all channels mixed", 0, {0.1f, 0.7f}, 0.4f, 0.05f},
        {"channel 1 of a mono device passes whole", 1, {0.3f}, 0.3f, 0.15f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = standardScript();
        s->format = AudioFormat{16000, int(c.channels.size()), true};
        auto capture = captureOn(s);
        std::vector<std::vector<float>> delivered;
        capture->setOnSamples([&](std::vector<float> samples) { delivered.push_back(std::move(samples)); });
        ASSERT_TRUE(capture->startNow(std::nullopt, c.channel, false).ok());
        // The meter is global and may hold a value from an earlier test, while the expected levels
        // count from zero.
        AudioLevel::value = 0;
        for (int i = 0; i < 3; ++i)
            s->tap(constantFrames(c.channels));
        ASSERT_FALSE(delivered.empty());
        const std::vector<float>& last = delivered.back();
        ASSERT_FALSE(last.empty());
        // Reads the middle of the last delivery, away from the converter's settling at the
        // beginning.
        EXPECT_NEAR(last[last.size() / 2], c.expectedSample, 1e-3);
        // Three buffers: the smoothed level approaches the peak as 1 − 0.5³.
        EXPECT_NEAR(capture->level(), c.expectedLevel * 2 * 0.875f, 1e-5);
        // For a peak of 0.7 the level goes 0.35, 0.525, 0.6125, which is 0.35 * 2 * 0.875. A
        // capture is primary unless told otherwise, so the global meter moves in step with its own
        // level.
        EXPECT_NEAR(AudioLevel::value, c.expectedLevel * 2 * 0.875f, 1e-5);
    }
}

// Voice processing works on the converted samples; a platform without it
// never stops the input from starting.
TEST(MicCapture, VoiceProcessingShapesTheConvertedSamplesAndItsAbsenceStopsNothing)
{
    const struct {
        const char* name;
        bool asked;
        bool offered;
        // Halving is easy to recognise: 0.7 becomes 0.35 if the processor ran and stays 0.7 if it
        // did not.
        float expectedSample;
        int processors;
    } cases[] = {
        {"asked and offered", true, true, 0.35f, 1},
        {"asked, the platform has none", true, false, 0.7f, 0},
        {"not asked", false, true, 0.7f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = standardScript();
        s->voiceProcessing = c.offered;
        s->format = AudioFormat{16000, 1, true};
        auto capture = captureOn(s);
        // Deliveries are joined into one run because the processor holds back incomplete frames,
        // so the size of a single delivery need not match the buffer that caused it.
        std::vector<float> delivered;
        capture->setOnSamples(
            [&](std::vector<float> samples) { delivered.insert(delivered.end(), samples.begin(), samples.end()); });
        const CaptureStart result = capture->startNow(std::nullopt, 0, c.asked);
        ASSERT_TRUE(result.ok()) << result.errorDescription().toStdString();
        EXPECT_TRUE(s->started);
        // The processor is requested only when voice processing was asked for; an engine that
        // offers one unasked must see no request.
        EXPECT_EQ(s->processorsMade, c.processors);
        for (int i = 0; i < 3; ++i)
            s->tap(constantFrames({0.7f}));
        ASSERT_FALSE(delivered.empty());
        EXPECT_NEAR(delivered[delivered.size() / 2], c.expectedSample, 1e-3);
        if (c.processors > 0) {
            // Sums of whole frames stay a multiple of the frame size, so a remainder would mean a
            // partial frame had been passed on.
            EXPECT_EQ(delivered.size() % VoiceProcessor::frameSamples, 0u) << "whole 10 ms frames";
        }
    }
}

TEST(MicCapture, OnlyThePrimaryCaptureDrivesTheMainLevel)
{
    auto s = standardScript();
    s->format = AudioFormat{16000, 1, true};
    auto extra = captureOn(s);
    extra->setPrimary(false);
    ASSERT_TRUE(extra->startNow(std::nullopt, 0, false).ok());
    // A non-zero marker: were the extra capture to write or clear the global meter, this value
    // would change.
    AudioLevel::value = 0.25f;
    s->tap(constantFrames({0.8f}));
    EXPECT_FLOAT_EQ(AudioLevel::value, 0.25f);
    // The capture's own level still works: half of the 0.8 peak, starting from 0.
    EXPECT_FLOAT_EQ(extra->level(), 0.4f);
    extra->stop();
    // Stopping clears the capture's own level but must not silence a meter that belongs to the
    // primary capture.
    EXPECT_FLOAT_EQ(AudioLevel::value, 0.25f);
    EXPECT_FLOAT_EQ(extra->level(), 0.0f);

    auto s2 = standardScript();
    s2->format = AudioFormat{16000, 1, true};
    auto main = captureOn(s2);
    ASSERT_TRUE(main->startNow(std::nullopt, 0, false).ok());
    s2->tap(constantFrames({0.8f}));
    // One buffer at 0.8 gives at least 0.4 even when smoothing begins at zero, so the check holds
    // whether or not the start resets the marker.
    EXPECT_GT(AudioLevel::value, 0.25f);
    main->stop();
    EXPECT_FLOAT_EQ(AudioLevel::value, 0.0f);
    EXPECT_FLOAT_EQ(main->level(), 0.0f);
}

TEST(MicCapture, NoSamplesForEmptyBuffersOrAfterStop)
{
    auto s = standardScript();
    auto capture = captureOn(s);
    int calls = 0;
    capture->setOnSamples([&](std::vector<float>) { ++calls; });
    ASSERT_TRUE(capture->startNow(std::nullopt, 1, false).ok());
    // A copy is needed because removeTap() clears the one in the script. The copy must stay
    // callable after stop() and even after the capture is destroyed, delivering nothing in both
    // cases.
    const AudioInputEngine::Tap tap = s->tap; // as a late audio callback would still hold it
    tap(constantFrames({0.5f, 0.5f}, 0));
    EXPECT_EQ(calls, 0);
    tap(constantFrames({0.5f, 0.5f}));
    // This proves the copied tap works, so the unchanged counts below come from the stop and not
    // from a dead callback.
    EXPECT_EQ(calls, 1);
    capture->stop();
    tap(constantFrames({0.5f, 0.5f}));
    EXPECT_EQ(calls, 1);
    capture.reset();
    tap(constantFrames({0.5f, 0.5f}));
    EXPECT_EQ(calls, 1);
}

TEST(MicCapture, InterruptionsReachTheOwnerOnlyWhileTheCaptureRuns)
{
    auto s = standardScript();
    auto capture = captureOn(s);
    int interruptions = 0;
    capture->setOnInterrupted([&] { ++interruptions; });
    ASSERT_TRUE(capture->startNow(std::nullopt, 0, false).ok());
    // Copied for the same reason as the tap: stop() clears the script's handler, yet a change
    // notice already on its way could still arrive.
    const std::function<void()> change = s->handler;
    change();
    EXPECT_EQ(interruptions, 1);
    capture->stop();
    change();
    EXPECT_EQ(interruptions, 1);
    capture.reset();
    change();
    EXPECT_EQ(interruptions, 1);
}

TEST(MicCapture, AsynchronousStartAnswersOnTheMainThreadUnlessDropped)
{
    auto s = standardScript();
    // The default script has two channels, and channel 4 would be refused with those.
    s->format.channels = 4;
    auto capture = captureOn(s);
    std::optional<CaptureStart> result;
    QThread* answeredOn = nullptr;
    capture->start("desk-array", 4, false, [&](CaptureStart r) {
        result = std::move(r);
        answeredOn = QThread::currentThread();
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->ok());
    EXPECT_EQ(result->deviceName, "Desk Array");
    EXPECT_EQ(answeredOn, QCoreApplication::instance()->thread());

    auto s2 = standardScript();
    auto dropped = captureOn(s2);
    std::atomic<bool> answered = false;
    dropped->start(std::nullopt, 0, false, [&](CaptureStart) { answered = true; });
    // Destroys the capture right after the request, at whatever point the background start has
    // reached.
    dropped.reset();
    ASSERT_TRUE(TestSupport::waitForBackgroundWork());
    // An answer might be waiting in the main thread's event queue once the background work ends.
    // Running the queue gives it the chance to arrive, so the check below means something.
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
    EXPECT_FALSE(s2->started) << "a dropped capture must not be left running";
}

TEST(MicCapture, StopOrDropDuringASlowStartReturnsAtOnceAndLeavesNothingRunning)
{
    for (const bool drop : {false, true}) {
        SCOPED_TRACE(drop ? "dropped" : "stopped");
        auto s = standardScript();
        // Shared ownership, because the script and the watchdog thread both hold the gate.
        auto gate = std::make_shared<StartGate>();
        s->startGate = gate;
        auto capture = captureOn(s);
        std::atomic<int> deliveries = 0;
        capture->setOnSamples([&](std::vector<float>) { ++deliveries; });
        // Needs no lock, unlike the delivery counter: the answer arrives on the main thread, which
        // is also the one reading it.
        std::optional<CaptureStart> result;
        capture->start(std::nullopt, 0, false, [&](CaptureStart r) { result = std::move(r); });
        // Ensures the engine is inside start() before the stop or drop, otherwise the test might
        // hit the easier case of a start not yet begun.
        ASSERT_TRUE(gate->waitEntered());
        ASSERT_TRUE(s->tap) << "the tap goes in before the input starts";

        // Opens the gate after a while should the stop wait for the start, so
        // that a waiting stop fails the test instead of hanging it.
        std::thread watchdog([gate] {
            // Two seconds is the time a non-waiting stop has to return. If the gate is released
            // first by the test, the wait ends early and the thread does nothing.
            if (!gate->waitOpen(std::chrono::seconds(2)))
                gate->release();
        });
        if (drop)
            capture.reset();
        else
            capture->stop();
        // Must come before the test's own release: at this point an open gate can only be the
        // watchdog's doing.
        EXPECT_FALSE(gate->isOpen()) << "the stop waited for the start";

        // A buffer arriving before the start has ended is not delivered.
        s->tap(constantFrames({0.5f, 0.5f}));
        EXPECT_EQ(deliveries, 0);
        // After a drop there is no capture left to ask, so only the global meter can be checked.
        if (capture) {
            EXPECT_EQ(capture->level(), 0.0f);
        }
        EXPECT_EQ(AudioLevel::value.load(), 0.0f);

        // Lets the held start continue and also wakes the watchdog, so the join does not sit out
        // the two seconds.
        gate->release();
        watchdog.join();
        if (drop) {
            ASSERT_TRUE(TestSupport::waitForBackgroundWork());
            QCoreApplication::processEvents();
            EXPECT_FALSE(result) << "a dropped capture answers nothing";
            EXPECT_TRUE(s->engineDestroyed);
        } else {
            // A stopped capture still answers its start request, unlike a dropped one; waiting for
            // that answer also ensures the start has finished before the checks below.
            ASSERT_TRUE(TestSupport::waitUntil([&] { return result.has_value(); }));
        }
        // The start, once through, took the input down itself.
        EXPECT_FALSE(s->started);
        // The earlier stop found the engine not yet running, so this flag can only come from a
        // stop issued after the gate opened.
        EXPECT_TRUE(s->stoppedByCapture);
        EXPECT_FALSE(s->tap);
        EXPECT_FALSE(s->handler);
        EXPECT_EQ(deliveries, 0);
    }
}

TEST(AudioDevices, ReadsTheInstalledDeviceList)
{
    class FixedDevices : public AudioInputDevices {
    public:
        std::vector<AudioDevice> inputs() override { return {usbMic, deskArray}; }
        std::optional<AudioDevice> defaultInput() override { return deskArray; }
    };
    // The source is process-wide, so the previous one is kept and restored at the end. The checks
    // between use EXPECT, which carries on after a failure and so still reaches that restore.
    const auto previous = AudioDevices::setSource(std::make_shared<FixedDevices>());
    EXPECT_EQ(AudioDevices::inputs(), (std::vector<AudioDevice>{usbMic, deskArray}));
    EXPECT_EQ(AudioDevices::name(QString("usb-mic")), "USB Mic");
    EXPECT_EQ(AudioDevices::name(std::nullopt), "Desk Array");

    // Without a source a stored identifier stands in for its own name, and no choice at all gives
    // the generic default label.
    AudioDevices::setSource(nullptr);
    EXPECT_TRUE(AudioDevices::inputs().empty());
    EXPECT_EQ(AudioDevices::name(QString("usb-mic")), "usb-mic");
    EXPECT_EQ(AudioDevices::name(std::nullopt), "系统默认输入");
    AudioDevices::setSource(previous);
}

TEST(AudioDevices, NamesOfStoredChoices)
{
    // The third entry repeats the first one's identifier; lookup takes the first match, hence "USB
    // Mic" and not "Second".
    const std::vector<AudioDevice> inputs = {usbMic, deskArray, AudioDevice{3, "usb-mic", "Second", 1}};
    EXPECT_EQ(AudioDevices::name(QString("usb-mic"), inputs, std::nullopt), "USB Mic");
    // An unplugged device has no display name to find, so the stored identifier is shown instead.
    EXPECT_EQ(AudioDevices::name(QString("unplugged-mic"), inputs, std::nullopt), "unplugged-mic");
    EXPECT_EQ(AudioDevices::name(std::nullopt, inputs, deskArray), "Desk Array");
    EXPECT_EQ(AudioDevices::name(std::nullopt, inputs, std::nullopt), "系统默认输入");

    // With the number of channels, for one and for many.
    ASSERT_TRUE(Localized::setLanguage(QStringLiteral("en")));
    EXPECT_EQ((AudioDevice{1, "mono", "Lapel", 1}.labelWithChannels()), "Lapel (mono)");
    EXPECT_EQ((AudioDevice{2, "desk", "Desk Array", 4}.labelWithChannels()), "Desk Array (4 channels)");
    // Switches back from English, since the language setting is global and other tests here
    // compare against Chinese messages.
    ASSERT_TRUE(Localized::setLanguage(QStringLiteral("zh-Hans")));
    EXPECT_EQ((AudioDevice{1, "mono", "Lapel", 1}.labelWithChannels()), "Lapel（单声道）");
}

} // namespace
