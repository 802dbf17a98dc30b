#pragma once

#include "settings/CloudRoom.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The account service's answer to a tunnel request: the run token of the
// official tunnel and, when asked for, the account's rooms.
struct OfficialTunnel {
    QString token;
    std::optional<QString> hostname;
    std::optional<QList<CloudRoom>> rooms;

    static std::optional<OfficialTunnel> fromJson(const QJsonValue& value);

    bool operator==(const OfficialTunnel&) const = default;
};
