#pragma once

#include "base/Json.h"

#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

// An own-domain room: "id", "name", "key" and "note" are required, "templateID" may be missing.
struct LiveRoom {
    QUuid id;
    QString name;
    QString key;
    QString note;
    std::optional<QUuid> templateID;

    // A new room: a fresh id and a new random access key.
    static LiveRoom fresh(const QString& name, const QString& note = {},
                          std::optional<QUuid> templateID = std::nullopt);

    Json::Value toJson() const;
    static std::optional<LiveRoom> fromJson(const QJsonValue& value);

    bool operator==(const LiveRoom&) const = default;
};
