#pragma once

#include "language/TargetLang.h"

#include <QUuid>

// What the settings window's tabs ask of the controller. AppController
// implements it; tests hand in a recording fake. Each tab adds the operations
// it needs in its own block.
class SettingsActions {
public:
    virtual ~SettingsActions() = default;

    // ---- Recognition tab ---------------------------------------------------
    virtual void start() = 0;
    virtual void pause() = 0;
    // Restarts the main capture with the stored device and channel.
    virtual void startCapture() = 0;
    // Re-applies the recognition settings to the running engines.
    virtual void engineSettingsChanged() = 0;
    // The main input's latest level, 0…1.
    virtual float level() const = 0;
    // The latest level of an extra track, 0…1 (0 when it does not run).
    virtual float trackLevel(const QUuid& track) const = 0;

    // ---- Translation tab ---------------------------------------------------
    // Turns a translation target on or off (a ninth one is refused).
    virtual void setTarget(const TargetLang& target, bool enabled, bool addToDisplays) = 0;
    // Re-reads the cloud settings and connects anew.
    virtual void configureCloud() = 0;
};
