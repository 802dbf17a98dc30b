#pragma once

#include "translation/LanguagePackInstaller.h"

class TranslationPackStore;

// What installs the offline pack of a pair: the system's package (apertium)
// wherever a package serves the pair, else the pair's translation packs from
// their store. A pair served by neither cannot be installed.
class TranslationPackInstaller final : public LanguagePackInstaller {
public:
    TranslationPackInstaller(TranslationPackStore& packs, LanguagePackInstaller& system);

    bool canInstall(const LangPair& pair) const override;
    QString manualInstallLine(const LangPair& pair) const override;
    // A translation-pack download is accepted once queued; the pack arrives
    // when the store has checked it.
    void install(const LangPair& pair, std::function<void(Outcome)> done) override;
    // The store's message for a pack of the pair that it refused.
    QString failure(const LangPair& pair) const override;
    void watch(QObject* context, std::function<void()> changed) override;

private:
    bool servedByPackage(const LangPair& pair) const;

    TranslationPackStore& packs_;
    LanguagePackInstaller& system_;
};
