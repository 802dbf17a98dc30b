#pragma once

#include "base/Json.h"
#include "settings/DisplayConfig.h"
#include "settings/InputTrack.h"
#include "language/SourceMode.h"
#include "settings/SubtitleStyle.h"
#include "language/TargetLang.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// A saved set-up that can be applied again or exchanged as a file. Every key
// but "language" and "extraTracks" is required when read back.
struct ProTemplate {
    // How `savedAt` is written: in the settings store as seconds since
    // 2001-01-01 00:00 UTC (a number), in template files as ISO 8601 text.
    enum class DateForm { SecondsSince2001, Iso8601 };

    QUuid id = QUuid::createUuid();
    QString name;
    QDateTime savedAt;
    SourceMode sourceMode;
    QList<TargetLang> targets;
    SubtitleStyle style;
    QList<DisplayConfig> displays;
    QStringList enabledPacks;
    std::optional<QString> language;
    std::optional<QList<InputTrack>> extraTracks;

    Json::Value toJson(DateForm dates = DateForm::SecondsSince2001) const;
    // On failure `error` names the first key that is missing or bad.
    static std::optional<ProTemplate> fromJson(const QJsonValue& value,
                                               DateForm dates = DateForm::SecondsSince2001,
                                               QString* error = nullptr);

    // A set-up template file: pretty-printed JSON with sorted keys and ISO 8601 dates.
    QByteArray fileData() const;
    // Reads a template file; on failure `reason` says what is wrong (the
    // syntax error, or the first key that is missing or bad).
    // A file's dates must be exactly as written ("2026-03-01T10:00:00Z"), and
    // its alignments and vertical positions ones this version knows.
    static std::optional<ProTemplate> fromFileData(const QByteArray& data, QString* reason = nullptr);
    // The first alignment or vertical position this version does not know,
    // named by its place ("style.alignment", "displays[1].vertical"); empty when none.
    static QString unknownChoice(const ProTemplate& t);

    bool operator==(const ProTemplate&) const = default;
};
