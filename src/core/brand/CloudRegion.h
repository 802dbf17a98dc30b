#pragma once

#include "base/Json.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// One cloud correction region: its id, shown name and base address.
struct CloudRegion {
    QString id;
    QString name;
    QString url;

    bool operator==(const CloudRegion&) const = default;

    // All three keys are required.
    static std::optional<CloudRegion> fromJson(const QJsonObject& object);
    Json::Value toJson() const;
};
