#pragma once

#include "translation/TranslationManager.h"

#include <QString>

#include <functional>

class QObject;

// Installs the offline language pack of a translation pair through the
// system, which asks the operator to confirm and installs in the background.
// Used on the main thread.
class LanguagePackInstaller {
public:
    struct Outcome {
        enum class Kind {
            accepted,    // the system has taken the request; the pack arrives later
            cancelled,   // the operator declined, or the request was cancelled
            failed,      // `message` says why
        };
        Kind kind = Kind::accepted;
        QString message;
    };

    virtual ~LanguagePackInstaller() = default;

    // Whether the system can be asked to install this pair's pack.
    virtual bool canInstall(const LangPair& pair) const = 0;
    // The command an operator can run instead; empty when no package serves the pair.
    virtual QString manualInstallLine(const LangPair& pair) const = 0;
    // Asks the system to install the pack; `done` runs once on the main thread,
    // never from inside this call.
    virtual void install(const LangPair& pair, std::function<void(Outcome)> done) = 0;
    // Why the pack of a pair whose request was accepted did not arrive after
    // all (a download that was refused); empty while it may still arrive, and
    // from an installer that cannot tell.
    virtual QString failure(const LangPair& pair) const
    {
        (void)pair;
        return {};
    }
    // Why no download of this pair's pack can be carried out (none of its
    // packs has a verified download in this version); empty when it can be
    // tried.
    virtual QString refusal(const LangPair& pair) const
    {
        (void)pair;
        return {};
    }
    // Runs `changed` on the main thread, for as long as `context` lives,
    // whenever canInstall and manualInstallLine may answer otherwise than
    // before (the system's installer has come up after the question was
    // first asked). An installer whose answers never change does nothing.
    virtual void watch(QObject* context, std::function<void()> changed)
    {
        (void)context;
        (void)changed;
    }
};
