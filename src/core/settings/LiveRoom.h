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

    Json::Value toJson() const;
    static std::optional<LiveRoom> fromJson(const QJsonValue& value);

    bool operator==(const LiveRoom&) const = default;
};
