/*
 * Connects one capture to one speech engine and passes the engine's events to the owner. start()
 * loads the engine and opens a capture, an interruption replaces the capture after a delay, and
 * stop() ends it and lets the engine drain. stopping_ blocks new captures at once, while stopped_
 * cuts off events only after the drain.
 */
#include "audio/TrackRunner.h"

#include "base/Localized.h"

#include <QPointer>

TrackRunner::TrackRunner(InputTrack track, Recognition recognition, std::unique_ptr<SpeechEngine> engine,
                         CaptureFactory makeCapture, Clock& clock)
    : track_(std::move(track)),
      recognition_(std::move(recognition)),
      engine_(std::move(engine)),
      makeCapture_(std::move(makeCapture)),
      clock_(clock)
{
}

TrackRunner::~TrackRunner()
{
    if (capture_)
        capture_->stop();
    // The QPointer in the handler is cleared only in the QObject destructor, after this class's
    // members are gone, so it would not stop an event raised while engine_ is being destroyed.
    engine_->onEvent = nullptr;
}

void TrackRunner::start(const SpeechOptions& options, const ASRModelPaths& paths)
{
    stopped_ = false;
    stopping_ = false;
    const QPointer<TrackRunner> self(this);
    engine_->onEvent = [self](const SpeechEvent& event) {
        if (self && !self->stopped_ && self->onEvent)
            self->onEvent(*self, event);
    };
    engine_->load(paths, options, [self](std::optional<EngineError> error) {
        if (self && error && self->onError)
            self->onError(*self, Localized::text("识别引擎加载失败：%1", error->message));
    });
    // Does not wait for the load's result; a failed load is reported but leaves the capture
    // running.
    startCapture();
}

void TrackRunner::startCapture()
{
    if (stopping_)
        return;
    if (capture_)
        capture_->stop();
    capture_ = makeCapture_();
    MicCapture* capture = capture_.get();
    ++captureStarts_;
    capture->setPrimary(false);
    SpeechEngine* engine = engine_.get();
    // Holds the bare engine pointer, so engine_ must outlive each capture; its declaration before
    // capture_ ensures that on destruction.
    capture->setOnSamples([engine](std::vector<float> samples) { engine->send(std::move(samples)); });
    const QPointer<TrackRunner> self(this);
    capture->setOnInterrupted([self] {
        if (self)
            self->interrupted();
    });
    const std::optional<QString> uid =
        track_.deviceUID && !track_.deviceUID->isEmpty() ? track_.deviceUID : std::nullopt;
    capture->start(uid, int(track_.channel), false, [self, capture](CaptureStart result) {
        // A start of a capture that has been replaced or stopped since is dropped.
        if (!self || self->capture_.get() != capture)
            return;
        if (result.ok()) {
            self->deviceName_ = result.deviceName;
            if (self->onStarted)
                self->onStarted(*self, result.deviceName);
        } else if (self->onError) {
            self->onError(*self, result.errorDescription());
        }
    });
}

void TrackRunner::interrupted()
{
    // Several notifications in a row cause one restart.
    if (stopping_ || restarting_)
        return;
    restarting_ = true;
    const QPointer<TrackRunner> self(this);
    clock_.schedule(this, restartDelayMs, [self] {
        if (!self)
            return;
        // Cleared before the start, so that an interruption of the new capture can schedule
        // another restart.
        self->restarting_ = false;
        // A runner stopped during the wait starts nothing: its capture is
        // gone for good and its engine is draining.
        self->startCapture();
    });
}

void TrackRunner::stop()
{
    stopping_ = true;
    if (capture_) {
        capture_->stop();
        capture_.reset();
    }
    // Flushed after the capture has stopped, so the last segment ends with the last audio. Its
    // events still pass, as stopped_ is false until the drain ends.
    engine_->flush();
    const QPointer<TrackRunner> self(this);
    clock_.schedule(this, drainMs, [self] {
        // Set before unloading, so events raised by unload() are no longer passed on.
        self->stopped_ = true;
        self->engine_->unload();
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                // A copy: the owner may free the runner in this call.
                if (const auto drained = self ? self->onDrained : nullptr)
                    drained(*self);
            },
            Qt::QueuedConnection);
    });
}

float TrackRunner::level() const
{
    return capture_ ? capture_->level() : 0.0f;
}
