#pragma once

// What the settings window's tabs ask of the controller. AppController
// implements it; tests hand in a recording fake. Each tab adds the operations
// it needs in its own block.
#include <QString>

#include <functional>
#include <optional>

struct TermPack;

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

    // ---- Glossary tab ------------------------------------------------------
    // Switches a term pack on (appended once) or off (every occurrence removed).
    virtual void setPack(const QString& id, bool enabled) = 0;
    // Applies the set-up a pack carries; a pack without one changes nothing.
    virtual void applyPackPreset(const TermPack& pack) = 0;
    // The signed-in account's access token for pack downloads, or none.
    virtual void packAccessToken(std::function<void(const std::optional<QString>&)> done) = 0;
};
