#include "settings/CloudRoom.h"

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
    if (!in.ok())
        return std::nullopt;
    return room;
}
