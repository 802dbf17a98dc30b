#include "language/SourceMode.h"

#include "base/Localized.h"

namespace {

struct Row {
    const char* raw;
    const char* title;   // native name, or a string-table key for the first three
};

constexpr Row kRows[] = {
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

constexpr int kCount = int(sizeof(kRows) / sizeof(kRows[0]));
static_assert(kCount == SourceMode::indonesian + 1);

} // namespace

std::optional<SourceMode> SourceMode::fromRawValue(const QString& raw)
{
    for (int i = 0; i < kCount; ++i)
        if (raw == QLatin1String(kRows[i].raw))
            return SourceMode(Value(i));
    return std::nullopt;
}

const QList<SourceMode>& SourceMode::allCases()
{
    static const QList<SourceMode> all = [] {
        QList<SourceMode> list;
        for (int i = 0; i < kCount; ++i)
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
    return QLatin1String(kRows[value_].raw);
}

QString SourceMode::title() const
{
    if (value_ <= yue)
        return Localized::text(kRows[value_].title);
    return QString::fromUtf8(kRows[value_].title);
}

QString SourceMode::senseVoiceCode() const
{
    return needsCloud() ? QStringLiteral("auto") : rawValue();
}

std::optional<SourceMode> SourceMode::fromJson(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return fromRawValue(value.toString());
}
