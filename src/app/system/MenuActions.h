#pragma once

#include "language/TargetLang.h"

#include <QString>

struct ProTemplate;

// What the status-area, main and dock menus ask of the controller.
class MenuActions {
public:
    virtual ~MenuActions() = default;

    virtual void start() = 0;
    virtual void pause() = 0;
    virtual void startCapture() = 0;
    virtual void engineSettingsChanged() = 0;
    virtual void setInterfaceLanguage(const QString& code) = 0;
    virtual void openTranscriptFolder() = 0;
    virtual void setTarget(const TargetLang& target, bool enabled, bool addToDisplays) = 0;
    virtual void applyTemplate(const ProTemplate& tmpl) = 0;
    // The local audience server's base address on this machine.
    virtual QString obsBase() const = 0;
};
