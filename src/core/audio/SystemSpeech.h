#pragma once

#include "audio/ExtraRecognizer.h"
#include "language/TargetLang.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The platform's own speech transcriber as an extra recogniser. Linux offers
// none, so this catalogue is always empty and the routing never makes a
// system recogniser; the rules for choosing a transcriber locale are kept as
// pure functions for a platform that has one.
namespace SystemSpeech {

// The text before the first hyphen of a language code ("pt" for "pt-BR").
QString languagePart(const QString& code);

// The region preferred for a language part when none of its locales matches
// the user's own region ("ES" for "es", "BR" for "pt", ...); nothing without one.
std::optional<QString> preferredRegion(const QString& languagePart);

// The transcriber locale (a BCP-47 identifier of `supported`, in the
// platform's order) that serves `lang`: the first one of its language in the
// user's region `currentRegion`, else the first in the preferred region, else
// the first of its language; nothing when the language has none.
std::optional<QString> chooseLocale(const TargetLang& lang, const QStringList& supported,
                                    const QString& currentRegion);

struct Catalog {
    QHash<QString, QString> locales;   // language code -> chosen locale
    QSet<QString> installed;           // language codes whose locale is installed
};

// The locales the platform's transcriber supports and has installed: none here.
QStringList supportedLocales();
QStringList installedLocales();

// The catalogue of `langs` over the given platform lists.
Catalog catalog(const QList<TargetLang>& langs, const QStringList& supported, const QStringList& installed,
                const QString& currentRegion);

} // namespace SystemSpeech
