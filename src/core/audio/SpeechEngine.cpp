/*
 * Runs a speech pipeline on a serial queue and hands its events back to the main thread. Each
 * public operation becomes a queue item, so samples sent after load() wait until the model is
 * there. Two counters sort out late results: requests_ decides which load may mark the engine
 * loaded, and generation_ decides which event batches are still wanted.
 */
#include "audio/SpeechEngine.h"

#include "audio/SpeechPipeline.h"


SpeechEngine::SpeechEngine(QObject* parent)
    : SpeechEngine(
          [](const ASRModelPaths& paths, const SpeechOptions& options) {
              return std::make_unique<SpeechPipeline>(paths, options);
          },
          parent)
{
}

SpeechEngine::SpeechEngine(PipelineFactory factory, QObject* parent) : QObject(parent), factory_(std::move(factory)) {}

SpeechEngine::~SpeechEngine()
{
    // Finish the queued work while every member still exists; what it posts to
    // the main thread dies with this object.
    queue_.drain();
}

void SpeechEngine::load(const ASRModelPaths& paths, const SpeechOptions& options,
                        std::function<void(std::optional<EngineError>)> completion)
{
    // Cleared at once, so the engine counts as not loaded while the request waits in the queue.
    isLoaded_ = false;
    const quint64 request = ++requests_;
    queue_.async([this, paths, options, request, completion = std::move(completion)]() mutable {
        // Advanced on the queue, so batches from items that ran earlier carry the old number, even
        // if the main thread has yet to receive them.
        ++generation_;
        pipeline_.reset();   // free the old models before reading the new ones
        std::optional<EngineError> error;
        try {
            std::unique_ptr<SpeechPipeline> made = factory_(paths, options);
            // A new pipeline starts with the last scale set, even one set while nothing was
            // loaded.
            made->partialScale = partialScale_;
            pipeline_ = std::move(made);
        } catch (const EngineError& e) {
            error = e;
        }
        QMetaObject::invokeMethod(
            this,
            [this, request, error = std::move(error), completion = std::move(completion)] {
                // If load() is request 1 and unload() follows as request 2, the first completion
                // still runs but leaves isLoaded_ false.
                if (!error && request == requests_)
                    isLoaded_ = true;
                if (completion)
                    completion(error);
            },
            Qt::QueuedConnection);
    });
}

void SpeechEngine::unload()
{
    isLoaded_ = false;
    ++requests_;
    queue_.async([this] {
        ++generation_;
        pipeline_.reset();
    });
}

void SpeechEngine::send(std::vector<float> samples)
{
    queue_.async([this, samples = std::move(samples)] {
        // Without a pipeline, before a load, after an unload or after a failed load, the samples
        // are dropped.
        if (!pipeline_)
            return;
        deliver(pipeline_->feed(samples), generation_.load());
    });
}

void SpeechEngine::flush()
{
    queue_.async([this] {
        if (!pipeline_)
            return;
        deliver(pipeline_->finish(), generation_.load());
    });
}

void SpeechEngine::setPartialScale(double scale)
{
    // Goes through the queue because both values belong to it; samples queued earlier are still
    // decoded with the old scale.
    queue_.async([this, scale] {
        if (pipeline_)
            pipeline_->partialScale = scale;
        partialScale_ = scale;
    });
}

void SpeechEngine::deliver(std::vector<SpeechEvent> events, int generation)
{
    if (events.empty())
        return;
    QMetaObject::invokeMethod(
        this,
        [this, generation, events = std::move(events)] {
            // A batch made in generation 3 is dropped whole if a load or unload has since raised
            // the number to 4. The check is made once per batch, not for each event.
            if (generation != generation_.load())
                return;
            for (const SpeechEvent& e : events) {
                if (onEvent)
                    onEvent(e);
            }
        },
        Qt::QueuedConnection);
}
