/*
 * Converts an audio input track to a JSON object and back, giving no track at all when a required
 * key is unusable.
 */
#include "settings/InputTrack.h"

Json::Value InputTrack::toJson() const
{
    Json::Value o = Json::Value::object({{"id", Json::uuidText(id)}, {"name", name}});
    if (deviceUID)
        o.insert("deviceUID", *deviceUID);
    o.insert("channel", channel);
    o.insert("language", language);
    o.insert("enabled", enabled);
    return o;
}

std::optional<InputTrack> InputTrack::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    Json::Reader in(value.toObject());
    InputTrack t;
    t.id = Json::parseUuid(in.string(u"id"));
    t.name = in.string(u"name");
    t.deviceUID = in.optString(u"deviceUID");
    t.channel = in.integer(u"channel");
    t.language = in.string(u"language");
    t.enabled = in.boolean(u"enabled");
    // The reader's state is checked once, after all reads; a text that is no UUID needs the
    // separate null test.
    if (!in.ok() || t.id.isNull())
        return std::nullopt;
    return t;
}
