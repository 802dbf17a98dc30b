/*
 * Keeps one table of raw codes and titles and answers the lookups of SourceMode from it. A mode's
 * enum value is its row index, so converting to text is an array access, while parsing scans the
 * rows and turns the matching index back into a mode.
 */
#include "language/SourceMode.h"

#include "base/Localized.h"

namespace {

struct Row {
    const char* raw;
    const char* title;   // native name, or a string-table key for the first three
};

// Rows must stand in the order of SourceMode::Value.
constexpr Row rows[] = {
    {"auto", LOCALIZED_KEY("自动识别")},
    {"zh", LOCALIZED_KEY("中文（普通话）")},
    {"yue", LOCALIZED_KEY("粤语")},
    {"en", "English"},
    {"ja", "日本語"},
    {"ko", "한국어"},
    {"fr", "Français"},
    {"de", "Deutsch"},
    {"es", "Español"},
    {"pt", "Português"},
    {"it", "Italiano"},
    {"nl", "Nederlands"},
    {"ru", "Русский"},
    {"uk", "Українська"},
    {"pl", "Polski"},
    {"tr", "Türkçe"},
    {"ar", "العربية"},
    {"hi", "हिन्दी"},
    {"th", "ไทย"},
    {"vi", "Tiếng Việt"},
    {"ms", "Bahasa Melayu"},
    {"id", "Bahasa Indonesia"},
};

constexpr int rowCount = int(sizeof(rows) / sizeof(rows[0]));
// Stops the build when a row is missing or extra; swapped rows still compile.
static_assert(rowCount == SourceMode::indonesian + 1);

} // namespace

std::optional<SourceMode> SourceMode::fromRawValue(const QString& raw)
{
    for (int i = 0; i < rowCount; ++i)
        if (raw == QLatin1String(rows[i].raw))
            return SourceMode(Value(i));
    return std::nullopt;
}

const QList<SourceMode>& SourceMode::allCases()
{
    static const QList<SourceMode> all = [] {
        QList<SourceMode> list;
        for (int i = 0; i < rowCount; ++i)
            list.append(SourceMode(Value(i)));
        return list;
    }();
    return all;
}

const QList<SourceMode>& SourceMode::localCases()
{
    static const QList<SourceMode> local{auto_, zh, yue, en, ja, ko};
    return local;
}

QString SourceMode::rawValue() const
{
    return QLatin1String(rows[value_].raw);
}

QString SourceMode::title() const
{
    // Relies on auto_, zh and yue being the first three values; only their titles are string-table
    // keys.
    if (value_ <= yue)
        return Localized::text(rows[value_].title);
    return QString::fromUtf8(rows[value_].title);
}

QString SourceMode::senseVoiceCode() const
{
    // Modes after ko become "auto": fr gives "auto", ja stays "ja".
    return needsCloud() ? QStringLiteral("auto") : rawValue();
}

std::optional<SourceMode> SourceMode::fromJson(const QJsonValue& value)
{
    // A non-string is refused here, so it cannot pass for a code.
    if (!value.isString())
        return std::nullopt;
    return fromRawValue(value.toString());
}
