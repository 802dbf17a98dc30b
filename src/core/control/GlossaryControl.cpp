#include "control/GlossaryControl.h"

#include "base/BackgroundWork.h"
#include "control/DisplayWindowsPort.h"
#include "packs/PackStorePort.h"
#include "settings/AppSettings.h"
#include "settings/DisplayConfig.h"
#include "settings/OriginalPosition.h"
#include "translation/TranslationManager.h"

#include <QFutureWatcher>

#include <utility>

GlossaryControl::GlossaryControl(AppSettings& settings, PackStorePort& packs, TranslationManager& translator,
                                 DisplayWindowsPort& displays, SetupEffects effects, std::function<void()> preload,
                                 QObject* parent)
    : QObject(parent), settings_(settings), packs_(packs), translator_(translator), displays_(displays),
      effects_(std::move(effects)), preload_(std::move(preload)), state_(std::make_shared<GlossaryState>())
{
    if (settings_.glossaryDecoding()) {
        // The stored glossary is large and still being decoded: it is built
        // once it is there (reading it now would wait for it).
        loading_ = true;
        connect(&settings_, &AppSettings::glossaryDecoded, this, [this] {
            if (loading_ && running_ == 0 && !stop_.stop_requested())
                buildElsewhere(sources(), state_);
        });
        return;
    }
    QList<Glossary> list = sources();
    qsizetype entries = 0;
    for (const Glossary& glossary : list)
        entries += glossary.terms.size() + glossary.corrections.size();
    if (entries <= kBuiltOnTheSpot) {
        ++generation_;
        apply(build(list, state_));
        return;
    }
    // Tens of thousands of terms take seconds to index: the windows come up
    // meanwhile, and whoever corrects text waits for loaded().
    loading_ = true;
    buildElsewhere(std::move(list), state_);
}

GlossaryControl::~GlossaryControl()
{
    stop();
}

void GlossaryControl::stop()
{
    stop_.request_stop();
}

QList<Glossary> GlossaryControl::sources() const
{
    QList<Glossary> list{settings_.glossary()};
    const QList<TermPack> installed = packs_.packs();
    for (const QString& id : settings_.enabledPacks()) {
        for (const TermPack& pack : installed) {
            if (pack.id == id) {
                list.append(pack.glossary);
                break;
            }
        }
    }
    return list;
}

Glossary GlossaryControl::effectiveGlossary() const
{
    return Glossary::merged(sources());
}

std::shared_ptr<GlossaryState> GlossaryControl::build(const QList<Glossary>& sources,
                                                      const std::shared_ptr<const GlossaryState>& previous,
                                                      std::stop_token stop)
{
    const Glossary glossary = Glossary::merged(sources);
    QStringList spellings;
    for (const GlossaryTerm& term : glossary.terms) {
        if (stop.stop_requested())
            return nullptr;
        spellings.append(term.forms());
    }
    QStringList protectedWords;
    for (const Correction& correction : glossary.corrections)
        protectedWords.append(correction.right);

    auto state = std::make_shared<GlossaryState>();
    state->terms = glossary.terms;
    state->corrections = glossary.corrections;
    state->termIndex = GlossaryIndex(glossary.terms, previous ? previous->termIndex : GlossaryIndex(), stop);
    state->phonetic = PhoneticCorrector(spellings, protectedWords, nullptr, stop);
    if (stop.stop_requested())
        return nullptr;
    return state;
}

void GlossaryControl::updateGlossary()
{
    ++generation_;
    stale_ = false;
    apply(build(sources(), state_));
}

void GlossaryControl::updateGlossaryElsewhere()
{
    if (stop_.stop_requested())
        return;
    if (settings_.glossaryDecoding())
        return;   // built from what is there once it is decoded
    QList<Glossary> list = sources();
    if (running_ > 0) {
        // The rebuild under way is not thrown away: it goes on, and when the
        // glossaries have changed since it started, its result is not put in
        // force but lends its work to one more rebuild from what they are
        // then. (Unchanged glossaries compare at once: they share their data.)
        stale_ = list != building_;
        return;
    }
    // The state in effect lends the rebuild what it already computed.
    buildElsewhere(std::move(list), state_);
}

void GlossaryControl::buildElsewhere(QList<Glossary> list, std::shared_ptr<const GlossaryState> previous)
{
    const quint64 generation = ++generation_;
    ++running_;
    stale_ = false;
    building_ = list;
    auto* watcher = new QFutureWatcher<std::shared_ptr<GlossaryState>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        --running_;
        // Taken out of the future, so that the watcher going away later does
        // not hold (and then free, here) a state it no longer needs.
        std::shared_ptr<GlossaryState> state = watcher->future().takeResult();
        building_ = QList<Glossary>();
        if (!state || stop_.stop_requested()) {
            // Stopped: the application is quitting.
        } else if (stale_) {
            buildElsewhere(sources(), std::move(state));
        } else if (generation != generation_) {
            // A rebuild on the spot overtook it.
            BackgroundWork::start([dropped = std::move(state)]() mutable { dropped.reset(); });
        } else {
            apply(std::move(state));
        }
    });
    auto work = [list = std::move(list), previous = std::move(previous), stop = stop_.get_token()] {
        return build(list, previous, stop);
    };
    // Finished sentences wait for the glossary built at launch; a rebuild
    // after a change yields to the rest of the application while the state
    // in force serves.
    watcher->setFuture(loading_ ? BackgroundWork::runAwaited(std::move(work)) : BackgroundWork::run(std::move(work)));
}

void GlossaryControl::apply(std::shared_ptr<GlossaryState> state)
{
    QList<GlossaryTerm> replacedTerms = std::exchange(translator_.terms, state->terms);
    const bool loadWords = !state->phonetic.isEmpty();
    std::shared_ptr<const GlossaryState> previous = std::exchange(state_, std::move(state));
    // A large state takes a while to free, entry by entry: that happens on a
    // worker thread unless someone still holds it; so do the translator's
    // terms it replaced, when they were not the previous state's.
    BackgroundWork::start(
        [previous = std::move(previous), replacedTerms = std::move(replacedTerms)]() mutable {
            replacedTerms = QList<GlossaryTerm>();
            previous.reset();
        });
    if (loadWords && preload_)
        preload_();
    if (std::exchange(loading_, false))
        Q_EMIT loaded();
    Q_EMIT changed();
}

void GlossaryControl::setPack(const QString& id, bool enabled)
{
    QStringList ids = settings_.enabledPacks();
    if (enabled) {
        if (ids.contains(id))
            return;
        ids.append(id);
    } else {
        ids.removeAll(id);
    }
    settings_.setEnabledPacks(ids);
}

void GlossaryControl::applyPackPreset(const TermPack& pack)
{
    if (!pack.preset)
        return;
    const PackPreset& preset = *pack.preset;

    if (preset.sourceMode) {
        settings_.setMainLanguage(preset.sourceMode->rawValue());
        if (effects_.engineSettingsChanged)
            effects_.engineSettingsChanged();
    }

    for (const TargetLang& target : preset.targets) {
        if (!settings_.targets().contains(target) && effects_.setTarget)
            effects_.setTarget(target, true, true);
    }

    for (const PackDisplay& shown : preset.displays) {
        DisplayConfig display;   // a new random id, no overrides, margins 0
        display.name = shown.name;
        display.langs = shown.langs;
        display.originalPosition = OriginalPositions::fromRaw(shown.originalPosition).value_or(OriginalPosition::top);
        display.newestOnTop = false;
        QList<DisplayConfig> all = settings_.displays();
        all.append(display);
        settings_.setDisplays(all);
        displays_.open(display.id, true);
    }
}
