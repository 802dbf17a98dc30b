#include "audience/OfficialTunnel.h"

#include "base/Json.h"
#include "settings/ValueJson.h"

std::optional<OfficialTunnel> OfficialTunnel::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    Json::Reader in(value.toObject());
    OfficialTunnel tunnel;
    tunnel.token = in.string(u"token");
    tunnel.hostname = in.optString(u"hostname");
    if (auto items = in.optArray(u"rooms")) {
        tunnel.rooms = ValueJson::decodeList<CloudRoom>(*items, CloudRoom::fromJson);
        if (!tunnel.rooms)
            return std::nullopt;
    }
    if (!in.ok())
        return std::nullopt;
    return tunnel;
}
