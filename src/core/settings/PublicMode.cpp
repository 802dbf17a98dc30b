/*
 * Maps each way of publishing the audience page to its stored text and picker title, and lists the
 * modes. fromRaw() tries rawValue() over allCases(), so a new mode must be added to both to be
 * read back.
 */
#include "settings/PublicMode.h"

#include "base/Localized.h"

namespace PublicModes {

QString rawValue(PublicMode mode)
{
    switch (mode) {
    case PublicMode::off:
        return QStringLiteral("off");
    case PublicMode::official:
        return QStringLiteral("official");
    case PublicMode::quick:
        return QStringLiteral("quick");
    case PublicMode::named:
        return QStringLiteral("named");
    }
    // Only a value outside the enum gets here, and it is written as "official", not "off".
    return QStringLiteral("official");
}

std::optional<PublicMode> fromRaw(const QString& raw)
{
    for (PublicMode m : allCases())
        if (rawValue(m) == raw)
            return m;
    return std::nullopt;
}

const QList<PublicMode>& allCases()
{
    static const QList<PublicMode> all{PublicMode::off, PublicMode::official, PublicMode::quick, PublicMode::named};
    return all;
}

const QList<PublicMode>& publicOptions()
{
    // "quick" is left out here but stays in allCases(), so a stored "quick" is still read.
    static const QList<PublicMode> options{PublicMode::official, PublicMode::named};
    return options;
}

QString title(PublicMode mode)
{
    switch (mode) {
    case PublicMode::off:
        return Localized::text("关闭（只在同一 Wi-Fi 下观看）");
    case PublicMode::official:
    case PublicMode::quick:
        return Localized::text("官方字幕直播间（固定地址）");
    case PublicMode::named:
        return Localized::text("自有域名（自己的 Cloudflare 隧道，固定地址）");
    }
    return {};
}

} // namespace PublicModes
