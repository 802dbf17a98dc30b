/*
 * Reads a region from a JSON object, refusing it when a required text fails, and writes the same
 * keys back.
 */
#include "brand/CloudRegion.h"

std::optional<CloudRegion> CloudRegion::fromJson(const QJsonObject& object)
{
    Json::Reader r(object);
    CloudRegion region{r.string(u"id"), r.string(u"name"), r.string(u"url")};
    if (!r.ok())
        return std::nullopt;
    return region;
}

Json::Value CloudRegion::toJson() const
{
    return Json::Value::object({{"id", id}, {"name", name}, {"url", url}});
}
