/*
 * Watches the manager's lanes and gives a lane a fresh backend session after its configuration
 * changes. Each change raises the lane's generation number and queues a run, which goes ahead only
 * if that number is still current.
 */
#include "translation/TranslationHost.h"

#include "translation/TranslationLane.h"
#include "translation/TranslationManager.h"

TranslationHost::TranslationHost(TranslationManager& manager, TranslationBackend& backend, QObject* parent)
    : QObject(parent)
    , manager_(&manager)
    , backend_(backend)
{
    connect(&manager, &TranslationManager::lanesChanged, this, &TranslationHost::attachLanes);
    attachLanes();
}

void TranslationHost::attachLanes()
{
    if (!manager_)
        return;
    for (TranslationLane* lane : manager_->lanes()) {
        // lanesChanged may report known lanes again; connecting twice would schedule each change
        // twice.
        if (generations_.contains(lane))
            continue;
        generations_.insert(lane, 0);
        connect(lane, &TranslationLane::configurationChanged, this, [this, lane] { scheduleRun(lane); });
        connect(lane, &QObject::destroyed, this, [this, lane] { generations_.remove(lane); });
        // A lane that was armed before the host saw it still gets its run.
        if (lane->configuration())
            scheduleRun(lane);
    }
}

void TranslationHost::scheduleRun(TranslationLane* lane)
{
    // Three changes in a row queue runs numbered 1, 2 and 3; the counter then stands at 3, so only
    // the last one starts.
    const quint64 generation = ++generations_[lane];
    QPointer<TranslationLane> guarded(lane);
    QMetaObject::invokeMethod(
        this,
        [this, guarded, generation] {
            if (!guarded || generations_.value(guarded.data()) != generation)
                return;
            const auto config = guarded->configuration();
            if (!config)
                return;
            guarded->run(backend_.makeSession(config->source, config->target));
        },
        Qt::QueuedConnection);
}
