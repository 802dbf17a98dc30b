#pragma once

#include "translation/LanguagePackInstaller.h"

// The language packs of apertium pairs where the system offers no installer
// to ask: nothing is installed from here, and the row shows the apt-get line
// for the pair's package, taken from the fixed package table (never built
// from the language codes).
class AptLineInstaller final : public LanguagePackInstaller {
public:
    bool canInstall(const LangPair& pair) const override;
    QString manualInstallLine(const LangPair& pair) const override;
    void install(const LangPair& pair, std::function<void(Outcome)> done) override;
};
