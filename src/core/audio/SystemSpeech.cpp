/*
 * Matches languages to transcriber locales by comparing parts of their hyphenated codes. catalog()
 * asks chooseLocale() for each language, which first narrows the list by language and then by
 * region. The platform lists come in as arguments, so the choice depends on nothing but its
 * inputs.
 */
#include "audio/SystemSpeech.h"

namespace SystemSpeech {

namespace {
// Judges parts by length, from the end, and never looks at the first one: "es-419" gives "419",
// while "zh" and "zh-Hant" give an empty string.
QString regionOf(const QString& locale)
{
    const QStringList parts = locale.split(QLatin1Char('-'));
    // "zh-Hant-TW": the region is the last two-letter or three-digit part.
    for (qsizetype i = parts.size() - 1; i >= 1; --i)
        if (parts[i].size() == 2 || (parts[i].size() == 3 && parts[i][0].isDigit()))
            return parts[i].toUpper();
    return {};
}
} // namespace

QString languagePart(const QString& code)
{
    return code.section(QLatin1Char('-'), 0, 0);
}

std::optional<QString> preferredRegion(const QString& part)
{
    static const QHash<QString, QString> table{
        {QStringLiteral("es"), QStringLiteral("ES")}, {QStringLiteral("pt"), QStringLiteral("BR")},
        {QStringLiteral("fr"), QStringLiteral("FR")}, {QStringLiteral("de"), QStringLiteral("DE")},
        {QStringLiteral("ar"), QStringLiteral("SA")}, {QStringLiteral("en"), QStringLiteral("US")},
    };
    const auto it = table.constFind(part);
    return it == table.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

std::optional<QString> chooseLocale(const TargetLang& lang, const QStringList& supported,
                                    const QString& currentRegion)
{
    const QString part = languagePart(lang.rawValue());
    QStringList candidates;
    for (const QString& locale : supported)
        if (languagePart(locale).compare(part, Qt::CaseInsensitive) == 0)
            candidates << locale;
    if (candidates.isEmpty())
        return std::nullopt;
    const auto inRegion = [&candidates](const QString& region) -> std::optional<QString> {
        // An empty region must match nothing; otherwise it would equal the empty regionOf() of a
        // locale such as "ar".
        for (const QString& locale : candidates)
            if (!region.isEmpty() && regionOf(locale) == region.toUpper())
                return locale;
        return std::nullopt;
    };
    if (const auto own = inRegion(currentRegion))
        return own;
    // For "pt-BR" with "pt-PT" and "pt-BR" supported, a user in PT has already got "pt-PT"; one in
    // US gets "pt-BR" here. The region in the language's own code is not consulted.
    if (const auto region = preferredRegion(part))
        if (const auto preferred = inRegion(*region))
            return preferred;
    return candidates.first();
}

QStringList supportedLocales()
{
    return {};
}

QStringList installedLocales()
{
    return {};
}

Catalog catalog(const QList<TargetLang>& langs, const QStringList& supported, const QStringList& installed,
                const QString& currentRegion)
{
    Catalog result;
    for (const TargetLang& lang : langs) {
        const auto locale = chooseLocale(lang, supported, currentRegion);
        if (!locale)
            continue;
        result.locales.insert(lang.rawValue(), *locale);
        // An exact string comparison, so both lists must spell a locale alike.
        if (installed.contains(*locale))
            result.installed.insert(lang.rawValue());
    }
    return result;
}

} // namespace SystemSpeech
