/*
 * Reads the answer all or nothing: one unreadable room, or a reader that is not ok at the end,
 * gives nullopt.
 */
#include "audience/OfficialTunnel.h"

#include "base/Json.h"

std::optional<OfficialTunnel> OfficialTunnel::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    Json::Reader in(value.toObject());
    OfficialTunnel tunnel;
    tunnel.token = in.string(u"token");
    tunnel.hostname = in.optString(u"hostname");
    // Without this array `rooms` stays unset, while an empty array gives an empty list.
    if (auto items = in.optArray(u"rooms")) {
        QList<CloudRoom> rooms;
        for (const QJsonValue& item : *items) {
            auto room = CloudRoom::fromJson(item);
            if (!room)
                return std::nullopt;
            rooms.append(*room);
        }
        tunnel.rooms = rooms;
    }
    if (!in.ok())
        return std::nullopt;
    return tunnel;
}
