#pragma once

#include "audio/SystemRecognizer.h"

// The system recogniser of a platform without a speech transcriber (Linux):
// its catalogue, read over the platform's empty locale lists, has no locales,
// so the routing never asks it to install or to make a recogniser; if asked,
// installing fails and no recogniser is made.
class NoSystemRecognizer final : public SystemRecognizer {
public:
    void catalog(const QList<TargetLang>& langs, std::function<void(SystemSpeech::Catalog)> done) override;
    void install(const QString& locale, std::function<void(const QString& error)> done) override;
    std::shared_ptr<ExtraRecognizer> make(const QString& locale) override;
};
