#pragma once

#include "base/Json.h"
#include "settings/CloudRoom.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The signed-in user of the cloud account.
struct AccountUser {
    QString id;
    std::optional<QString> email;
    QString provider;
    QString created;   // as the service writes it; never parsed

    Json::Value toJson() const;
    static std::optional<AccountUser> fromJson(const QJsonValue& value);
    bool operator==(const AccountUser&) const = default;
};

// The online-time balance, in seconds.
struct AccountWallet {
    qint64 freeUnits = 0;
    qint64 paidUnits = 0;
    qint64 totalUnits = 0;

    Json::Value toJson() const;
    static std::optional<AccountWallet> fromJson(const QJsonValue& value);
    bool operator==(const AccountWallet&) const = default;
};

// The reply of the room listing; only `rooms` is used, the rest must be present.
struct CloudRoomList {
    struct Limits {
        qint64 maxRooms = 0;
        qint64 maxHours = 0;
        bool operator==(const Limits&) const = default;
    };
    bool enabled = false;
    Limits limits;
    QList<CloudRoom> rooms;

    static std::optional<CloudRoomList> fromJson(const QJsonValue& value);
    bool operator==(const CloudRoomList&) const = default;
};
