#pragma once

#include "translation/LanguagePackInstaller.h"

#include <functional>

class TranslationPackStore;

// What installs the offline pack of a pair: the system's package (apertium)
// wherever a package serves the pair, else the pair's translation packs from
// their store. A pair served by neither runs through English: the legs into
// and out of English that are not installed yet are installed the same way,
// each by its own kind of pack. A pair none of this serves cannot be
// installed, and neither can one that needs a translation pack without a
// verified download.
class TranslationPackInstaller final : public LanguagePackInstaller {
public:
    // Whether the system has a pair's package installed (a leg through
    // English that is there needs nothing).
    using SystemHas = std::function<bool(const LangPair& pair)>;

    TranslationPackInstaller(TranslationPackStore& packs, LanguagePackInstaller& system, SystemHas systemHas = {});

    bool canInstall(const LangPair& pair) const override;
    QString manualInstallLine(const LangPair& pair) const override;
    // A translation-pack download is accepted once queued; the pack arrives
    // when the store has checked it. Through English, every missing leg is
    // asked for, the packages one after another; the first refusal is the
    // outcome.
    void install(const LangPair& pair, std::function<void(Outcome)> done) override;
    // The store's message for a pack of the pair that it refused.
    QString failure(const LangPair& pair) const override;
    QString refusal(const LangPair& pair) const override;
    void watch(QObject* context, std::function<void()> changed) override;

    // What a pair needs installed: the pair itself where a pack of its own
    // serves it, else those of its two legs through English that are not
    // installed; nothing when no pack serves it either way.
    QList<LangPair> needed(const LangPair& pair) const;

private:
    bool servedByPackage(const LangPair& pair) const;
    bool ownPack(const LangPair& pair) const;
    bool installed(const LangPair& leg) const;
    // Asks the system for the packages of `legs` in turn.
    static void installPackages(LanguagePackInstaller& system, QList<LangPair> legs,
                                std::function<void(Outcome)> done);

    TranslationPackStore& packs_;
    LanguagePackInstaller& system_;
    SystemHas systemHas_;
};
