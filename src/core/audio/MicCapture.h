#pragma once

#include "audio/CaptureError.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AudioInputEngine;

// The outcome of starting a capture: the name of the device actually in use,
// or the failure to show (the capture's own text, or the audio engine's error
// unchanged).
struct CaptureStart {
    QString deviceName;
    std::optional<CaptureError> error;
    std::optional<AudioEngineError> engineError;

    bool ok() const { return !error && !engineError; }
    QString errorDescription() const;
};

// One capture of one audio input, used for one start only: every start of an
// input makes a new capture, and the owner calls stop() before dropping or
// replacing it (dropping it stops it too). Neither waits for a start that is
// still running.
//
// Each buffer of 4096 frames the input delivers is handled on the audio input
// thread: the chosen channel is picked (channel 0 keeps all of them, mixed),
// the levels are updated and the buffer is converted to 16 kHz mono float for
// `onSamples`, through the platform's voice processing when the start asked
// for it (and the platform has it). Configuration changes reach `onInterrupted` on the main thread.
// A stopped or dropped capture reports nothing more.
class MicCapture : public QObject {
    Q_OBJECT
public:
    using SamplesHandler = std::function<void(std::vector<float>)>;

    static constexpr int bufferFrames = 4096;

    // `engine` is the platform's audio input (one per capture), handed in by
    // whoever makes the capture.
    explicit MicCapture(std::unique_ptr<AudioInputEngine> engine, QObject* parent = nullptr);
    ~MicCapture() override;

    // Set these before start().
    void setOnSamples(SamplesHandler handler);          // called on the audio input thread
    void setOnInterrupted(std::function<void()> handler); // called on the main thread
    void setPrimary(bool primary);                       // false for an extra track's capture

    // This capture's own smoothed input level; readable from any thread.
    float level() const;

    // Starts off the calling thread; `done` is called on the main thread
    // unless the capture has been dropped by then.
    // deviceUID: absent for the system default input; channel: 1-based, 0 for all.
    void start(std::optional<QString> deviceUID, int channel, bool voiceProcessing,
               std::function<void(CaptureStart)> done);
    // The same, on the calling thread.
    CaptureStart startNow(std::optional<QString> deviceUID, int channel, bool voiceProcessing);

    // Stops delivering, removes the tap and the observation, resets the levels.
    // Returns at once: when a start is still talking to the sound server, that
    // start takes the input down as soon as it ends, and nothing is delivered
    // in between. Dropping the capture does the same.
    void stop();

    struct Core;

private:
    std::shared_ptr<Core> core_;
};
