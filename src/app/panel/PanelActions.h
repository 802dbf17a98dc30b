#pragma once

#include "control/GlossaryState.h"
#include "language/TargetLang.h"

#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

struct ProTemplate;

// What the control panel asks of the controller, and the controller's state
// it reads that no published object carries.
class PanelActions {
public:
    virtual ~PanelActions() = default;

    virtual void start() = 0;
    virtual void pause() = 0;
    virtual void setTarget(const TargetLang& target, bool enabled, bool addToDisplays) = 0;
    // The operator's edit of a sentence; the message to show, or none.
    virtual std::optional<QString> correctEntry(const QUuid& id, const QString& newText) = 0;
    virtual void showAnnouncement(const QString& text) = 0;
    virtual void applyTemplate(const ProTemplate& tmpl) = 0;
    virtual void restartServer() = 0;
    virtual void printQRCode() = 0;

    // The glossary in force: its terms and their index.
    virtual std::shared_ptr<const GlossaryState> glossary() const = 0;
    // The audience's watch page through the public tunnel, and on the local network.
    virtual std::optional<QString> publicWatchURL() const = 0;
    virtual std::optional<QString> lanWatchURL() const = 0;
    // The smoothed input level of the main input (a plain value, read when drawn).
    virtual float level() const = 0;
};
