#pragma once

#include "settings/ASRModelPaths.h"
#include "audio/EngineError.h"
#include "audio/SpeechEvent.h"
#include "audio/SpeechOptions.h"
#include "base/SerialQueue.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SpeechPipeline;

// One running recogniser: a serial queue of its own ("tavrino.asr") and, while
// loaded, one SpeechPipeline. Models load and samples are segmented and decoded
// on the queue; events come back on the main thread through onEvent, batch by
// batch, and a batch produced before a later load or unload is dropped.
// Create and use on the main thread, except send(), which any thread may call.
class SpeechEngine : public QObject {
    Q_OBJECT
public:
    // Builds a pipeline on the engine's queue; throws EngineError.
    using PipelineFactory =
        std::function<std::unique_ptr<SpeechPipeline>(const ASRModelPaths&, const SpeechOptions&)>;

    explicit SpeechEngine(QObject* parent = nullptr);
    // With another way of building pipelines (tests script them).
    explicit SpeechEngine(PipelineFactory factory, QObject* parent = nullptr);
    ~SpeechEngine() override;

    std::function<void(const SpeechEvent&)> onEvent;

    // The completion runs on the main thread, with no error on success. A load
    // superseded by a later load or unload still completes, but leaves isLoaded
    // to the later call.
    void load(const ASRModelPaths& paths, const SpeechOptions& options,
              std::function<void(std::optional<EngineError>)> completion);
    void unload();
    void send(std::vector<float> samples);
    void flush();
    // Scales the interval between partial results of the current pipeline and
    // of every one loaded later (1: as the options say; 0 or less: none).
    void setPartialScale(double scale);

    bool isLoaded() const { return isLoaded_; }
    int generation() const { return generation_.load(); }

    // Waits until every work item posted so far has run on the queue (events
    // they produced are then posted to the main thread, not yet delivered).
    void waitForQueue() { queue_.drain(); }

private:
    void deliver(std::vector<SpeechEvent> events, int generation);

    PipelineFactory factory_;
    bool isLoaded_ = false;
    // Advanced on the main thread by every load() and unload() call: a load's
    // completion marks the engine loaded only when no later call came.
    quint64 requests_ = 0;
    std::atomic<int> generation_{0};
    // Touched only on the queue.
    std::unique_ptr<SpeechPipeline> pipeline_;
    double partialScale_ = 1.0;
    // Last member: its destruction runs the queued work, which uses the members above.
    SerialQueue queue_{QStringLiteral("tavrino.asr")};
};
