#pragma once

#include "translation/TranslationBackend.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class TranslationLane;
class TranslationManager;

// Runs the manager's lanes: whenever a lane's configuration is set or
// invalidated, the host starts a new run of that lane with a fresh session from
// the backend (from the event loop, so several changes in a row give one run).
// The controller creates it once at launch, before anything is translated.
// Main thread only.
class TranslationHost : public QObject {
    Q_OBJECT

public:
    TranslationHost(TranslationManager& manager, TranslationBackend& backend, QObject* parent = nullptr);

private:
    void attachLanes();
    void scheduleRun(TranslationLane* lane);

    QPointer<TranslationManager> manager_;
    TranslationBackend& backend_;
    QHash<TranslationLane*, quint64> generations_;
};
