#pragma once

#include <QString>

#include <QList>

#include <optional>

// How the audience page is published beyond the local network.
enum class PublicMode { off, official, quick, named };

namespace PublicModes {

QString rawValue(PublicMode mode);                       // "off", "official", "quick", "named"
std::optional<PublicMode> fromRaw(const QString& raw);

// Every mode, in declaration order.
const QList<PublicMode>& allCases();
// The modes the public-access options offer: official, then named.
const QList<PublicMode>& publicOptions();
// The picker title, localized ("quick" shows as the official room).
QString title(PublicMode mode);

} // namespace PublicModes
