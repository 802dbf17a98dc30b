#include "settings/PublicMode.h"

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
    return QStringLiteral("official");
}

std::optional<PublicMode> fromRaw(const QString& raw)
{
    for (PublicMode m : {PublicMode::off, PublicMode::official, PublicMode::quick, PublicMode::named})
        if (rawValue(m) == raw)
            return m;
    return std::nullopt;
}

} // namespace PublicModes
