#pragma once

#include "audio/ExtraRecognizer.h"
#include "audio/SystemSpeech.h"
#include "language/TargetLang.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// The platform's own speech transcriber, as the speech-language routing uses
// it: its catalogue of locales, installing a locale's speech data, and a
// recogniser for one locale. Completions run later on the main thread.
class SystemRecognizer {
public:
    virtual ~SystemRecognizer() = default;

    // The locales serving `langs` and which of them are installed.
    virtual void catalog(const QList<TargetLang>& langs, std::function<void(SystemSpeech::Catalog)> done) = 0;
    // Makes the speech data of `locale` present; `error` is empty on success.
    virtual void install(const QString& locale, std::function<void(const QString& error)> done) = 0;
    // A recogniser for `locale`; nothing when the platform cannot make one.
    virtual std::shared_ptr<ExtraRecognizer> make(const QString& locale) = 0;
};
