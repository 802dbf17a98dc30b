#pragma once

#include <QString>

#include <optional>

// How the audience page is published beyond the local network.
enum class PublicMode { off, official, quick, named };

namespace PublicModes {

QString rawValue(PublicMode mode);                       // "off", "official", "quick", "named"
std::optional<PublicMode> fromRaw(const QString& raw);

} // namespace PublicModes
