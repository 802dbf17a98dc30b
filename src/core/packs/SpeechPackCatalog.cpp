/*
 * Holds the two built-in speech packs as constants made on first use and answers lookups by id, or
 * by language and memory. Lookups walk the catalogue in order and return a copy of the first
 * match; the two language lists share no code, so at present the order decides nothing.
 */
#include "packs/SpeechPackCatalog.h"

#include <unistd.h>

namespace SpeechPackCatalog {

const SpeechPackInfo& asia()
{
    static const SpeechPackInfo info{
        QStringLiteral("asia"),
        SpeechPackInfo::Engine::dolphin,
        {QStringLiteral("th"), QStringLiteral("vi"), QStringLiteral("id"), QStringLiteral("ms"), QStringLiteral("hi"),
         QStringLiteral("ar"), QStringLiteral("fa"), QStringLiteral("ur"), QStringLiteral("bn"), QStringLiteral("ta"),
         QStringLiteral("te"), QStringLiteral("mr"), QStringLiteral("gu"), QStringLiteral("pa"), QStringLiteral("ne"),
         QStringLiteral("si"), QStringLiteral("my"), QStringLiteral("km"), QStringLiteral("lo"), QStringLiteral("fil"),
         QStringLiteral("jv"), QStringLiteral("kk"), QStringLiteral("uz"), QStringLiteral("mn"), QStringLiteral("az")},
        245,
        2.5,
    };
    return info;
}

const SpeechPackInfo& europe()
{
    static const SpeechPackInfo info{
        QStringLiteral("europe"),
        SpeechPackInfo::Engine::parakeet,
        {QStringLiteral("es"), QStringLiteral("fr"), QStringLiteral("de"), QStringLiteral("it"), QStringLiteral("pt-BR"),
         QStringLiteral("nl"), QStringLiteral("ru"), QStringLiteral("uk"), QStringLiteral("pl"), QStringLiteral("cs"),
         QStringLiteral("sk"), QStringLiteral("el"), QStringLiteral("hu"), QStringLiteral("ro"), QStringLiteral("bg"),
         QStringLiteral("hr"), QStringLiteral("sl"), QStringLiteral("et"), QStringLiteral("lv"), QStringLiteral("lt"),
         QStringLiteral("mt"), QStringLiteral("fi"), QStringLiteral("sv"), QStringLiteral("da")},
        640,
        3.5,
    };
    return info;
}

const QList<SpeechPackInfo>& all()
{
    static const QList<SpeechPackInfo> packs{asia(), europe()};
    return packs;
}

std::optional<SpeechPackInfo> byId(const QString& id)
{
    for (const SpeechPackInfo& info : all())
        if (info.id == id)
            return info;
    return std::nullopt;
}

double deviceMemoryGB()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 when it cannot tell. The 0 returned then is below both packs' minimum, so
    // pack() offers nothing by default.
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Both factors become doubles before the product, which therefore cannot overflow a long:
    // 1,048,576 pages of 4,096 bytes give 4.0.
    return double(pages) * double(pageSize) / 1073741824.0;
}

std::optional<SpeechPackInfo> pack(const TargetLang& lang, double memoryGB)
{
    // The minimum itself is enough. With 3.0 GiB "th" finds asia (2.5), while "de" finds nothing
    // because europe needs 3.5.
    for (const SpeechPackInfo& info : all())
        if (info.languages.contains(lang.rawValue()) && memoryGB >= info.minMemoryGB)
            return info;
    return std::nullopt;
}

} // namespace SpeechPackCatalog
