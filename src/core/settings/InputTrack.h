#pragma once

#include "base/Json.h"

#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

// One extra audio input with its own speaker. Every key but "deviceUID" is
// required when read back.
struct InputTrack {
    QUuid id = QUuid::createUuid();
    QString name;                          // empty = unnamed
    std::optional<QString> deviceUID;      // absent = the system's default input
    qint64 channel = 0;                    // counted from 1; 0 = all channels mixed
    QString language = QStringLiteral("auto");
    bool enabled = true;

    Json::Value toJson() const;
    static std::optional<InputTrack> fromJson(const QJsonValue& value);

    bool operator==(const InputTrack&) const = default;
};
