#pragma once

#include "base/Json.h"

#include <QJsonValue>
#include <QString>

#include <optional>

// One colour: red, green, blue and opacity, each normally from 0 to 1.
struct RGBA {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 0;

    // CSS text "rgba(R,G,B,A.AAA)": channels × 255 rounded half away from
    // zero, opacity with three decimals. A channel that is not a number
    // writes 0; one too large to scale writes 0 or 255 by its sign.
    QString css() const;

    Json::Value toJson() const;
    // Fails unless "r", "g", "b" and "a" are all numbers.
    static std::optional<RGBA> fromJson(const QJsonValue& value);

    bool operator==(const RGBA&) const = default;
};
