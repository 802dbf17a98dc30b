#pragma once

#include "base/Json.h"

#include <QJsonValue>
#include <QString>

#include <optional>

// An official cloud room of the account. Every text is required except
// `proofKey`; times are ISO 8601 texts as the service gives them.
struct CloudRoom {
    QString id;
    QString name;
    QString note;
    QString hostname;
    QString key;
    QString url;
    QString startsAt;
    QString expiresAt;
    std::optional<QString> proofKey;

    // `withProofKey` false leaves the proof key out (the settings keep it in
    // the secret store, not in the defaults file).
    Json::Value toJson(bool withProofKey = true) const;
    static std::optional<CloudRoom> fromJson(const QJsonValue& value);

    bool operator==(const CloudRoom&) const = default;
};
