/*
 * Creates own-domain rooms and converts them to and from JSON, where a room is read completely or
 * not at all.
 */
#include "settings/LiveRoom.h"

#include "settings/AppSettings.h"

LiveRoom LiveRoom::fresh(const QString& name, const QString& note, std::optional<QUuid> templateID)
{
    return LiveRoom{QUuid::createUuid(), name, AppSettings::randomKey(), note, templateID};
}

Json::Value LiveRoom::toJson() const
{
    Json::Value o = Json::Value::object({{"id", Json::uuidText(id)}, {"name", name}, {"key", key}, {"note", note}});
    if (templateID)
        o.insert("templateID", Json::uuidText(*templateID));
    return o;
}

std::optional<LiveRoom> LiveRoom::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    Json::Reader in(value.toObject());
    LiveRoom room;
    room.id = Json::parseUuid(in.string(u"id"));
    room.name = in.string(u"name");
    room.key = in.string(u"key");
    room.note = in.string(u"note");
    // An absent templateID leaves the room without one, but a text that gives the null UUID, as
    // unparsable text does, fails the whole room instead of being dropped.
    if (auto t = in.optString(u"templateID")) {
        room.templateID = Json::parseUuid(*t);
        if (room.templateID->isNull())
            return std::nullopt;
    }
    if (!in.ok() || room.id.isNull())
        return std::nullopt;
    return room;
}
