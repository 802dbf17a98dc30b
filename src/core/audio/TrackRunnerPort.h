#pragma once

#include "settings/ASRModelPaths.h"
#include "audio/Recognition.h"
#include "audio/SpeechEvent.h"
#include "audio/SpeechOptions.h"
#include "settings/InputTrack.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// One running extra input track: its own speech engine and capture. Made for
// one track and its route, started once, stopped once; after stop() its engine
// drains (a few seconds), passing on the last events, and the owner keeps the
// runner until onDrained. Main thread only.
class TrackRunnerPort {
public:
    virtual ~TrackRunnerPort() = default;

    // Every recognition event of the track's engine until the runner has
    // fully stopped.
    std::function<void(TrackRunnerPort&, const SpeechEvent&)> onEvent;
    // A capture start succeeded, with the device's name.
    std::function<void(TrackRunnerPort&, const QString&)> onStarted;
    // The engine failed to load or a capture failed to start.
    std::function<void(TrackRunnerPort&, const QString&)> onError;
    // After stop(), once the engine has drained: the owner may let the runner go
    // (called from the event loop, never from inside another call of the runner).
    std::function<void(TrackRunnerPort&)> onDrained;

    virtual const InputTrack& track() const = 0;
    // How the track's language is recognised, decided when it was made.
    virtual const Recognition& recognition() const = 0;
    // The device actually in use, set by each successful capture start.
    virtual std::optional<QString> deviceName() const = 0;

    // Loads the engine and starts the capture at once.
    virtual void start(const SpeechOptions& options, const ASRModelPaths& paths) = 0;
    // Stops the capture now; the engine finishes its segment and is unloaded later.
    virtual void stop() = 0;
    // The smoothed input level of the current capture; 0 without one.
    virtual float level() const = 0;
};

// Makes a runner for a track and its route.
using TrackRunnerFactory = std::function<std::shared_ptr<TrackRunnerPort>(const InputTrack&, const Recognition&)>;
