/*
 * Converts the operator's brand override to and from JSON under the same five keys; reading fills
 * the brand first and asks the reader once at the end whether every field succeeded.
 */
#include "brand/ViewerBrand.h"

std::optional<ViewerBrand> ViewerBrand::fromJson(const QJsonObject& object)
{
    Json::Reader r(object);
    ViewerBrand brand{r.string(u"name"), r.string(u"tagline"), r.string(u"linkText"), r.string(u"linkURL"),
                      r.string(u"logoPath")};
    if (!r.ok())
        return std::nullopt;
    return brand;
}

Json::Value ViewerBrand::toJson() const
{
    return Json::Value::object({
        {"name", name},
        {"tagline", tagline},
        {"linkText", linkText},
        {"linkURL", linkURL},
        {"logoPath", logoPath},
    });
}
