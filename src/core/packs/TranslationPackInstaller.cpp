/*
 * Answers what a language pair still needs installed and gets it from the system's packages or the
 * translation-pack store. Every question and the installation itself start from the same list of
 * legs, which holds either the pair itself or its missing halves through English. Each leg then
 * goes to the system if a package serves it, else to the store. Store downloads are requested
 * first, and packages follow one at a time, each started by the callback of the one before.
 */
#include "packs/TranslationPackInstaller.h"

#include "packs/TranslationPackStore.h"
#include "translation/CombinedTranslationBackend.h"

#include <QTimer>

TranslationPackInstaller::TranslationPackInstaller(TranslationPackStore& packs, LanguagePackInstaller& system,
                                                   SystemHas systemHas)
    : packs_(packs), system_(system), systemHas_(std::move(systemHas))
{
}

bool TranslationPackInstaller::servedByPackage(const LangPair& pair) const
{
    // The system having a manual install line for the pair is what marks it as served by a
    // package.
    return !system_.manualInstallLine(pair).isEmpty();
}

bool TranslationPackInstaller::ownPack(const LangPair& pair) const
{
    return servedByPackage(pair) || !packs_.packsFor(pair.source, pair.target).isEmpty();
}

bool TranslationPackInstaller::installed(const LangPair& leg) const
{
    // Without a systemHas_ callback only the store's packs count as installed.
    return (systemHas_ && systemHas_(leg))
        || packs_.availability(leg.source, leg.target) == TranslationAvailability::installed;
}

// The order of the tests matters: a pack of its own wins over the chain, and is returned even when
// already installed. For de to fr without one, the legs are de to en and en to fr; if de to en is
// installed, only en to fr is returned. An empty list means either that nothing serves the pair or
// that both legs are already there.
QList<LangPair> TranslationPackInstaller::needed(const LangPair& pair) const
{
    if (ownPack(pair))
        return {pair};
    if (!CombinedTranslationBackend::canChain(pair.source, pair.target))
        return {};
    const QString english = CombinedTranslationBackend::english();
    QList<LangPair> legs;
    for (const auto& [from, to] : {std::pair{pair.source, english}, std::pair{english, pair.target}}) {
        const LangPair leg{TranslationManager::pairKey(from, to), from, to, QString()};
        if (installed(leg))
            continue;
        // One leg that nothing serves voids the whole list, since the other leg alone could not
        // translate the pair.
        if (!ownPack(leg))
            return {};
        legs.append(leg);
    }
    return legs;
}

bool TranslationPackInstaller::canInstall(const LangPair& pair) const
{
    const QList<LangPair> legs = needed(pair);
    for (const LangPair& leg : legs) {
        // Only package legs can be turned down here; a leg served by the store passes.
        if (servedByPackage(leg) && !system_.canInstall(leg))
            return false;
    }
    return !legs.isEmpty();
}

QString TranslationPackInstaller::manualInstallLine(const LangPair& pair) const
{
    QStringList lines;
    for (const LangPair& leg : needed(pair))
        if (const QString line = system_.manualInstallLine(leg); !line.isEmpty())
            lines << line;
    return lines.join(u'\n');
}

QString TranslationPackInstaller::failure(const LangPair& pair) const
{
    for (const LangPair& leg : needed(pair)) {
        if (servedByPackage(leg)) {
            if (const QString message = system_.failure(leg); !message.isEmpty())
                return message;
            continue;
        }
        for (const TranslationPackInfo& info : packs_.packsFor(leg.source, leg.target)) {
            const TranslationPackStore::State state = packs_.state(info.id);
            if (state.kind() == TranslationPackStore::State::Kind::failed)
                return state.message();
        }
    }
    return {};
}

QString TranslationPackInstaller::refusal(const LangPair& pair) const
{
    for (const LangPair& leg : needed(pair)) {
        if (servedByPackage(leg))
            continue;
        for (const TranslationPackInfo& info : packs_.packsFor(leg.source, leg.target)) {
            // Packs already installed need no download, so only a missing one without verification
            // refuses the pair, and one such pack is enough.
            if (!packs_.isInstalled(info.id) && !packs_.verified(info.id))
                return SpeechPackStore::unverifiedText();
        }
    }
    return {};
}

void TranslationPackInstaller::watch(QObject* context, std::function<void()> changed)
{
    system_.watch(context, std::move(changed));
}

void TranslationPackInstaller::install(const LangPair& pair, std::function<void(Outcome)> done)
{
    const QList<LangPair> legs = needed(pair);
    Outcome outcome;
    if (legs.isEmpty()) {
        outcome.kind = Outcome::Kind::failed;
        outcome.message = TranslationPackStore::unavailableText();
    }
    QList<LangPair> packages;
    for (const LangPair& leg : legs) {
        if (servedByPackage(leg)) {
            packages.append(leg);
            continue;
        }
        // Once a store leg has failed, no further pack is requested.
        if (outcome.kind != Outcome::Kind::accepted)
            break;
        packs_.install(leg.source, leg.target);
        // A pack the store refuses to fetch fails at once: the request has
        // failed, not started.
        for (const TranslationPackInfo& info : packs_.packsFor(leg.source, leg.target)) {
            const TranslationPackStore::State state = packs_.state(info.id);
            if (state.kind() == TranslationPackStore::State::Kind::failed) {
                outcome.kind = Outcome::Kind::failed;
                outcome.message = state.message();
                break;
            }
        }
    }
    // Packages start only when no store leg has failed, and their last outcome becomes the answer.
    // Otherwise the outcome is delivered from the event loop, with packs_ as context, so it is
    // dropped if the store is destroyed first.
    if (outcome.kind == Outcome::Kind::accepted && !packages.isEmpty()) {
        installPackages(system_, packages, std::move(done));
        return;
    }
    // Never from inside this call.
    QTimer::singleShot(0, &packs_, [done = std::move(done), outcome] { done(outcome); });
}

void TranslationPackInstaller::installPackages(LanguagePackInstaller& system, QList<LangPair> legs,
                                               std::function<void(Outcome)> done)
{
    // `legs` must not be empty here; both callers check that before calling.
    const LangPair leg = legs.takeFirst();
    // The callback owns the remaining legs and `done`, and is mutable so it can move them into the
    // next round. `system` is held by reference and must outlive the whole chain.
    system.install(leg, [&system, legs = std::move(legs), done = std::move(done)](const Outcome& outcome) mutable {
        if (outcome.kind != Outcome::Kind::accepted || legs.isEmpty())
            done(outcome);
        else
            installPackages(system, std::move(legs), std::move(done));
    });
}
