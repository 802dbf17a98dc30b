#pragma once

#include "base/Json.h"
#include "settings/OriginalPosition.h"
#include "language/TargetLang.h"

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One subtitle output screen. Read tolerantly: every key may be missing
// (see fromJson); a key present with the wrong type, an unknown language
// code or an unknown position fails the whole value.
struct DisplayConfig {
    QUuid id = QUuid::createUuid();
    QString name;
    QList<TargetLang> langs;                        // shown top to bottom
    OriginalPosition originalPosition = OriginalPosition::top;
    std::optional<QString> alignment;               // absent = follow the style
    std::optional<QString> vertical;
    std::optional<qint64> maxEntries;
    bool newestOnTop = false;
    double topMargin = 0;                           // percent of the screen height
    double bottomMargin = 0;

    Json::Value toJson() const;
    // Missing keys: "id" → a new UUID, "name" → the localised "屏幕", "langs"
    // → none, "originalPosition" → from the older Boolean "showOriginal"
    // (false = hidden) or top, overrides → absent, "newestOnTop" → false,
    // margins → 0.
    static std::optional<DisplayConfig> fromJson(const QJsonValue& value);

    bool operator==(const DisplayConfig&) const = default;
};
