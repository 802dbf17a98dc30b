#include "packs/TranslationPackInstaller.h"

#include "packs/TranslationPackStore.h"

#include <QTimer>

TranslationPackInstaller::TranslationPackInstaller(TranslationPackStore& packs, LanguagePackInstaller& system)
    : packs_(packs), system_(system)
{
}

bool TranslationPackInstaller::servedByPackage(const LangPair& pair) const
{
    return !system_.manualInstallLine(pair).isEmpty();
}

bool TranslationPackInstaller::canInstall(const LangPair& pair) const
{
    if (servedByPackage(pair))
        return system_.canInstall(pair);
    return !packs_.packsFor(pair.source, pair.target).isEmpty();
}

QString TranslationPackInstaller::manualInstallLine(const LangPair& pair) const
{
    return system_.manualInstallLine(pair);
}

QString TranslationPackInstaller::failure(const LangPair& pair) const
{
    if (servedByPackage(pair))
        return system_.failure(pair);
    for (const TranslationPackInfo& info : packs_.packsFor(pair.source, pair.target)) {
        const TranslationPackStore::State state = packs_.state(info.id);
        if (state.kind() == TranslationPackStore::State::Kind::failed)
            return state.message();
    }
    return {};
}

void TranslationPackInstaller::watch(QObject* context, std::function<void()> changed)
{
    system_.watch(context, std::move(changed));
}

void TranslationPackInstaller::install(const LangPair& pair, std::function<void(Outcome)> done)
{
    if (servedByPackage(pair)) {
        system_.install(pair, std::move(done));
        return;
    }
    Outcome outcome;
    if (!packs_.install(pair.source, pair.target)) {
        outcome.kind = Outcome::Kind::failed;
        outcome.message = TranslationPackStore::unavailableText();
    } else {
        // A pack the store refuses to fetch fails at once: the request has
        // failed, not started.
        for (const TranslationPackInfo& info : packs_.packsFor(pair.source, pair.target)) {
            const TranslationPackStore::State state = packs_.state(info.id);
            if (state.kind() == TranslationPackStore::State::Kind::failed) {
                outcome.kind = Outcome::Kind::failed;
                outcome.message = state.message();
                break;
            }
        }
    }
    // Never from inside this call.
    QTimer::singleShot(0, &packs_, [done = std::move(done), outcome] { done(outcome); });
}
