#pragma once

#include "base/Json.h"

#include <QDateTime>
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

    // The start and end of validity: ISO 8601 with or without fractional
    // seconds, with a zone ("Z" or an offset); anything else, a text without
    // a zone included, reads as the distant past (so the room is expired).
    QDateTime starts() const { return readDate(startsAt); }
    QDateTime expires() const { return readDate(expiresAt); }
    // `expires` at or before `nowWallMs` (milliseconds since 1970, UTC).
    bool isExpired(qint64 nowWallMs) const;

    static QDateTime readDate(const QString& text);
    static QDateTime distantPast();

    bool operator==(const CloudRoom&) const = default;
};
