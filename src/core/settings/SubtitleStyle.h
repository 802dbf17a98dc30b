#pragma once

#include "settings/RGBA.h"

#include <QJsonValue>
#include <QString>
#include <Qt>

#include <optional>

// Typography and layout shared by every output screen and the audience page.
// Read strictly: all 14 keys must be present with the right types.
struct SubtitleStyle {
    QString fontFamily;                 // empty = the system font
    double fontSize = 48;
    bool bold = true;
    RGBA textColor{1, 1, 1, 1};
    RGBA originalColor{0.82, 0.82, 0.82, 1};
    double originalScale = 0.65;
    RGBA bgColor{0, 0, 0, 1};
    bool outline = false;
    RGBA outlineColor{0, 0, 0, 1};
    QString alignment = QStringLiteral("center");   // "center" or "leading"
    QString vertical = QStringLiteral("bottom");    // "top", "center" or "bottom"
    qint64 maxEntries = 2;
    bool showLabels = false;
    double clearAfter = 0;              // seconds; 0 = never clear

    // Where the subtitle block sits in its window.
    Qt::Alignment boxAlignment() const;

    Json::Value toJson() const;
    static std::optional<SubtitleStyle> fromJson(const QJsonValue& value);

    bool operator==(const SubtitleStyle&) const = default;
};
