#pragma once

#include <QString>

#include <optional>

// Locale language identifiers (BCP 47, "zh-Hans", "pt-BR") and the forms the
// translation side names them by.
namespace LocaleLanguage {

// The shortest identifier that still means the same language once likely
// subtags are added back: "zh-Hans" → "zh", "pt-BR" → "pt", "en-US" → "en".
QString minimalIdentifier(const QString& identifier);

// The language subtag alone ("zh-Hans" → "zh"); nothing when there is none.
std::optional<QString> languageCode(const QString& identifier);

// The name of the language in the current interface language, or nothing when
// the locale data has no name for it.
std::optional<QString> localizedName(const QString& identifier);

} // namespace LocaleLanguage
