#pragma once

#include "control/GlossaryState.h"
#include "control/SetupEffects.h"
#include "packs/TermPack.h"
#include "text/Glossary.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <stop_token>

class AppSettings;
class DisplayWindowsPort;
class PackStorePort;
class TranslationManager;

// The one effective glossary of the system (the operator's glossary joined
// with the enabled term packs) and the state derived from it, plus the glossary
// tab's pack operations. Main thread only.
class GlossaryControl : public QObject {
    Q_OBJECT
public:
    // `preload` starts loading the common-word list of the sound-alike
    // corrector; called after a rebuild that gave a non-empty corrector.
    // A small glossary's derived state is built before returning; a larger
    // one is built on a worker thread, and loading() holds until it is in
    // force (the window and everything else do not wait for it).
    GlossaryControl(AppSettings& settings, PackStorePort& packs, TranslationManager& translator,
                    DisplayWindowsPort& displays, SetupEffects effects,
                    std::function<void()> preload = &PhoneticCorrector::preload, QObject* parent = nullptr);
    // Stops the builds on worker threads (see stop()).
    ~GlossaryControl() override;

    // The operator's glossary merged with the enabled, installed packs' glossaries
    // in the order they were enabled; earlier glossaries win.
    Glossary effectiveGlossary() const;

    // Rebuilds the derived state from one computation of the effective
    // glossary: the translator's terms, then the published state.
    void updateGlossary();
    // The same rebuild computed on a worker thread from the glossaries as
    // they are now, and taken up on this object's thread when it is done. A
    // result overtaken by a later rebuild (of either kind) is dropped. With
    // a large glossary the merge and the corrector take far longer than a
    // frame, so this is what follows changes.
    void updateGlossaryElsewhere();
    // Whether a rebuild started by updateGlossaryElsewhere() has not been
    // taken up yet.
    bool rebuilding() const { return running_ > 0; }
    // Whether the saved glossary is still being built at launch: until then
    // state() holds no terms and no corrections.
    bool loading() const { return loading_; }
    // The application is quitting: the builds on worker threads stop where
    // they are (nobody waits for what they would give), and none starts
    // from now on. The state in force stays.
    void stop();

    // The most glossary entries (terms and corrections) built on the spot at
    // construction: well under a frame's work.
    static constexpr qsizetype kBuiltOnTheSpot = 200;

    // Switches a term pack on (appended to the enabled ids unless already
    // there) or off (every occurrence removed; saved even when absent).
    void setPack(const QString& id, bool enabled);

    // Applies a pack's set-up: speaking language, missing targets, new displays.
    void applyPackPreset(const TermPack& pack);

    // The current derived state; never null.
    std::shared_ptr<const GlossaryState> state() const { return state_; }
    const QList<GlossaryTerm>& activeTerms() const { return state_->terms; }
    const GlossaryIndex& termIndex() const { return state_->termIndex; }

Q_SIGNALS:
    // After each replacement of state().
    void changed();
    // Once, when the glossary built at launch is in force (before changed()).
    void loaded();

private:
    // The glossaries the effective one is merged from, earlier ones first.
    QList<Glossary> sources() const;
    // The state of the merged glossaries; what `previous` (when there is one)
    // derived from terms that did not change is taken from it. Null when
    // `stop` was requested before it was done.
    static std::shared_ptr<GlossaryState> build(const QList<Glossary>& sources,
                                                const std::shared_ptr<const GlossaryState>& previous,
                                                std::stop_token stop = {});
    // Builds `list` on a worker, lending it what `previous` computed.
    void buildElsewhere(QList<Glossary> list, std::shared_ptr<const GlossaryState> previous);
    void apply(std::shared_ptr<GlossaryState> state);

    AppSettings& settings_;
    PackStorePort& packs_;
    TranslationManager& translator_;
    DisplayWindowsPort& displays_;
    SetupEffects effects_;
    std::function<void()> preload_;
    std::shared_ptr<const GlossaryState> state_;
    quint64 generation_ = 0;    // the latest rebuild started
    int running_ = 0;           // worker rebuilds not taken up yet
    QList<Glossary> building_;  // what the latest worker rebuild was started from
    bool stale_ = false;        // the glossaries changed since it was started
    bool loading_ = false;
    std::stop_source stop_;     // requested once the application quits
};
