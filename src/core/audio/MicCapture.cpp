#include "audio/MicCapture.h"

#include "audio/AudioDevices.h"
#include "audio/AudioInputEngine.h"
#include "audio/AudioLevel.h"
#include "audio/ChannelSplitter.h"
#include "audio/Resampler.h"
#include "base/BackgroundWork.h"
#include "brand/Brand.h"

#include <QCoreApplication>
#include <QPointer>

#include <atomic>
#include <mutex>

QString CaptureStart::errorDescription() const
{
    if (error)
        return error->errorDescription();
    if (engineError)
        return engineError->errorDescription();
    return {};
}

struct MicCapture::Core : std::enable_shared_from_this<Core> {
    explicit Core(std::unique_ptr<AudioInputEngine> e)
        : engine(std::move(e))
    {
    }

    ~Core()
    {
        // The engine goes first: no tap or observation may outlive the rest.
        engine.reset();
    }

    std::unique_ptr<AudioInputEngine> engine;

    // The start runs off the main thread and may talk to the sound server for
    // a while; a stop never waits for it. `state` is held only for a moment:
    // a stop during a start marks the capture stopped, and the start takes the
    // input down itself when it ends.
    std::mutex state;
    bool starting = false;
    bool stopped = false;
    bool tornDown = false;

    // Held while a buffer is handled: once a stop has cleared `delivering`
    // under it, no sample or level follows.
    std::mutex delivery;
    std::atomic<bool> delivering{false};
    std::atomic<bool> observing{false};
    std::atomic<bool> primary{true};
    std::atomic<float> level{0.0f};

    // Written before the tap is installed, read on the audio input thread.
    int channel = 0;
    SamplesHandler onSamples;
    std::function<void()> onInterrupted;
    Resampler resampler;
    std::unique_ptr<VoiceProcessor> voice; // made by the start when asked for

    void process(const AudioBuffer& buffer)
    {
        std::lock_guard lock(delivery);
        if (!delivering.load(std::memory_order_acquire))
            return;
        std::optional<AudioBuffer> picked;
        if (channel >= 1)
            picked = ChannelSplitter::mono(buffer, channel - 1);
        const AudioBuffer& used = picked ? *picked : buffer;
        if (primary.load(std::memory_order_relaxed))
            AudioLevel::update(used);
        level.store(ChannelSplitter::peak(used, level.load(std::memory_order_relaxed)), std::memory_order_relaxed);
        std::vector<float> samples = resampler.convert(used);
        if (voice)
            samples = voice->process(samples);
        if (!samples.empty() && onSamples)
            onSamples(std::move(samples));
    }

    CaptureStart start(const std::optional<QString>& deviceUID, int requestedChannel, bool voiceProcessing)
    {
        {
            std::lock_guard lock(state);
            if (stopped || starting)
                return {{}, CaptureError::cannotOpenInput(), {}};
            starting = true;
        }
        CaptureStart result = runStart(deviceUID, requestedChannel, voiceProcessing);
        bool takeDown = false;
        {
            std::lock_guard lock(state);
            starting = false;
            takeDown = stopped && !tornDown;
            tornDown = tornDown || takeDown;
        }
        // Stopped (or dropped) while starting: nothing may stay running.
        if (takeDown)
            tearDown();
        return result;
    }

    CaptureStart runStart(const std::optional<QString>& deviceUID, int requestedChannel, bool voiceProcessing)
    {
        QString name = AudioDevices::name(std::nullopt, {}, engine->defaultInput());

        // Without the platform's voice processing the input runs as it is:
        // a device never refuses to start for it.
        if (voiceProcessing) {
            voice = engine->makeVoiceProcessor();
            if (!voice)
                qWarning("Voice processing is not available; the input runs without it");
        }

        std::optional<AudioDevice> requested;
        if (deviceUID) {
            for (const AudioDevice& device : engine->inputs()) {
                if (device.uid == *deviceUID) {
                    requested = device;
                    break;
                }
            }
            if (!requested)
                return {{}, CaptureError::deviceNotFound(), {}};
            if (!engine->hasInputUnit())
                return {{}, CaptureError::cannotOpenInput(), {}};
            if (const int status = engine->selectDevice(*requested); status != 0)
                return {{}, CaptureError::cannotSwitchDevice(requested->name, status), {}};
            name = requested->name;
        }

        const AudioFormat format = engine->inputFormat();
        if (format.sampleRate <= 0 || format.channels <= 0)
            return {{}, CaptureError::deviceUnavailable(name), {}};
        if (requestedChannel > format.channels)
            return {{}, CaptureError::tooFewChannels(name, format.channels, requestedChannel), {}};

        channel = requestedChannel;
        {
            std::lock_guard lock(state);
            if (stopped)
                return {{}, CaptureError::cannotOpenInput(), {}};
            delivering.store(true, std::memory_order_release);
            observing = true;
        }
        engine->installTap(bufferFrames, [weak = weak_from_this()](const AudioBuffer& buffer) {
            if (auto core = weak.lock())
                core->process(buffer);
        });
        engine->observeConfigurationChanges([weak = weak_from_this()] {
            auto core = weak.lock();
            if (!core || !core->observing)
                return;
            if (core->onInterrupted)
                core->onInterrupted();
        });

        if (auto error = engine->start())
            return {{}, {}, error};

        const std::optional<AudioDevice> actual = engine->currentDevice();
        if (!actual || actual->id == 0)
            return {name, {}, {}};
        const QString actualName = actual->name.isEmpty() ? name : actual->name;
        if (requested && actual->id != requested->id) {
            {
                std::lock_guard lock(state);
                stopped = true;
            }
            silence();
            return {{}, CaptureError::deviceMismatch(requested->name, actualName), {}};
        }
        return {actualName, {}, {}};
    }

    // Any thread, never waits for a start in progress.
    void stop()
    {
        bool takeDown = false;
        {
            std::lock_guard lock(state);
            stopped = true;
            takeDown = !starting && !tornDown;
            tornDown = tornDown || takeDown;
        }
        silence();
        if (takeDown)
            tearDown();
    }

    // Stops delivering at once: after this no sample, level or interruption
    // reaches the owner.
    void silence()
    {
        observing = false;
        {
            std::lock_guard lock(delivery);
            delivering.store(false, std::memory_order_release);
        }
        resetLevels();
    }

    // Removes the tap and the observation and stops the input. Runs once,
    // never beside the start sequence.
    void tearDown()
    {
        if (engine) {
            engine->removeObservation();
            engine->removeTap();
            engine->stop();
        }
        resetLevels();
    }

    void resetLevels()
    {
        if (primary.load(std::memory_order_relaxed))
            AudioLevel::value.store(0.0f, std::memory_order_relaxed);
        level.store(0.0f, std::memory_order_relaxed);
    }
};

MicCapture::MicCapture(std::unique_ptr<AudioInputEngine> engine, QObject* parent)
    : QObject(parent)
    , core_(std::make_shared<Core>(std::move(engine)))
{
}

MicCapture::~MicCapture()
{
    core_->stop();
}

void MicCapture::setOnSamples(SamplesHandler handler)
{
    core_->onSamples = std::move(handler);
}

void MicCapture::setOnInterrupted(std::function<void()> handler)
{
    core_->onInterrupted = std::move(handler);
}

void MicCapture::setPrimary(bool primary)
{
    core_->primary = primary;
}

float MicCapture::level() const
{
    return core_->level.load(std::memory_order_relaxed);
}

void MicCapture::start(std::optional<QString> deviceUID, int channel, bool voiceProcessing,
                       std::function<void(CaptureStart)> done)
{
    QPointer<MicCapture> self(this);
    BackgroundWork::startAwaited([core = core_, deviceUID, channel, voiceProcessing, done, self] {
        CaptureStart result = core->start(deviceUID, channel, voiceProcessing);
        QCoreApplication* app = QCoreApplication::instance();
        if (!done || !app)
            return;
        QMetaObject::invokeMethod(app, [self, done, result] {
            if (self)
                done(result);
        }, Qt::QueuedConnection);
    });
}

CaptureStart MicCapture::startNow(std::optional<QString> deviceUID, int channel, bool voiceProcessing)
{
    return core_->start(deviceUID, channel, voiceProcessing);
}

void MicCapture::stop()
{
    core_->stop();
}
