#pragma once

#include "audio/MicCapture.h"
#include "audio/SpeechEngine.h"
#include "base/Clock.h"
#include "audio/TrackRunnerPort.h"

#include <QObject>

#include <functional>
#include <memory>

// One extra input track at work: its own speech engine and its own capture,
// restarted after the input's configuration changes, and drained on stop.
// Main thread only. After stop() its owner keeps it until onDrained.
class TrackRunner final : public QObject, public TrackRunnerPort {
    Q_OBJECT
public:
    // Makes each new capture of the track.
    using CaptureFactory = std::function<std::unique_ptr<MicCapture>()>;

    // The wait before a capture starts again after an interruption, and how
    // long a stopped runner's engine may still deliver its last events.
    static constexpr qint64 restartDelayMs = 600;
    static constexpr qint64 drainMs = 3000;

    TrackRunner(InputTrack track, Recognition recognition, std::unique_ptr<SpeechEngine> engine,
                CaptureFactory makeCapture, Clock& clock = Clock::system());
    ~TrackRunner() override;

    const InputTrack& track() const override { return track_; }
    const Recognition& recognition() const override { return recognition_; }
    std::optional<QString> deviceName() const override { return deviceName_; }

    void start(const SpeechOptions& options, const ASRModelPaths& paths) override;
    void stop() override;
    float level() const override;

    // How many captures this runner has started (one plus one per restart).
    int captureStarts() const { return captureStarts_; }
    bool isStopped() const { return stopped_; }

private:
    void startCapture();
    void interrupted();

    InputTrack track_;
    Recognition recognition_;
    std::unique_ptr<SpeechEngine> engine_;
    CaptureFactory makeCapture_;
    Clock& clock_;
    std::unique_ptr<MicCapture> capture_;
    std::optional<QString> deviceName_;
    int captureStarts_ = 0;
    bool restarting_ = false;
    bool stopping_ = false;   // stop() was called: no capture starts any more
    bool stopped_ = false;    // drained: events are no longer passed on
};
