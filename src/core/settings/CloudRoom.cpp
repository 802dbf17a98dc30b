/*
 * Converts a cloud room to and from JSON and works out when it stops being valid. The times stay
 * as texts in the struct and readDate parses them anew on each query, so fromJson does not check
 * their form: a malformed expiry still loads, and the room then counts as expired.
 */
#include "settings/CloudRoom.h"

#include <QRegularExpression>
#include <QTimeZone>

Json::Value CloudRoom::toJson(bool withProofKey) const
{
    Json::Value o = Json::Value::object({
        {"id", id},
        {"name", name},
        {"note", note},
        {"hostname", hostname},
        {"key", key},
        {"url", url},
        {"startsAt", startsAt},
        {"expiresAt", expiresAt},
    });
    if (withProofKey && proofKey)
        o.insert("proofKey", *proofKey);
    return o;
}

std::optional<CloudRoom> CloudRoom::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    Json::Reader in(value.toObject());
    CloudRoom room;
    room.id = in.string(u"id");
    room.name = in.string(u"name");
    room.note = in.string(u"note");
    room.hostname = in.string(u"hostname");
    room.key = in.string(u"key");
    room.url = in.string(u"url");
    room.startsAt = in.string(u"startsAt");
    room.expiresAt = in.string(u"expiresAt");
    room.proofKey = in.optString(u"proofKey");
    // One check after all the reads covers every field, so a partly filled room is never returned.
    if (!in.ok())
        return std::nullopt;
    return room;
}

QDateTime CloudRoom::distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

QDateTime CloudRoom::readDate(const QString& text)
{
    // Internet date-time: a full date, "T", a full time with optional
    // fraction, and a zone that must be given.
    static const QRegularExpression form(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(\.\d+)?(Z|[+-]\d{2}:\d{2})$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return distantPast();
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern checks only digit counts; month 13 or hour 24 matches it and is turned away
    // here.
    if (!date.isValid() || !time.isValid())
        return distantPast();
    int offsetSeconds = 0;
    const QString zone = m.captured(8);
    if (zone.compare(u"Z", Qt::CaseInsensitive) != 0) {
        const int hours = zone.mid(1, 2).toInt();
        const int minutes = zone.mid(4, 2).toInt();
        if (hours > 23 || minutes > 59)
            return distantPast();
        offsetSeconds = (hours * 60 + minutes) * 60 * (zone.startsWith(u'-') ? -1 : 1);
    }
    QDateTime result(date, time, QTimeZone::utc());
    // The offset is subtracted to reach UTC: 12:00+02:00 gives 7200 seconds and so 10:00Z.
    result = result.addSecs(-offsetSeconds);
    if (const QString fraction = m.captured(7); !fraction.isEmpty())
        result = result.addMSecs(qint64(fraction.mid(1, 3).leftJustified(3, u'0').toInt()));
    return result;
}

bool CloudRoom::isExpired(qint64 nowWallMs) const
{
    // Compared in milliseconds, so an end at .250 has not expired at .249.
    return expires().toMSecsSinceEpoch() <= nowWallMs;
}
