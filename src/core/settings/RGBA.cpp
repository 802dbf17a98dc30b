#include "settings/RGBA.h"

#include <cmath>
#include <cstdio>

namespace {

long channel(double component)
{
    if (std::isnan(component))
        return 0;
    const double scaled = std::round(component * 255.0);   // halves away from zero
    if (scaled > 2147483647.0)
        return 255;
    if (scaled < -2147483648.0)
        return 0;
    return long(scaled);
}

} // namespace

QString RGBA::css() const
{
    double opacity = a;
    if (std::isnan(opacity))
        opacity = 0;
    else if (std::isinf(opacity))
        opacity = opacity > 0 ? 1 : 0;
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "rgba(%ld,%ld,%ld,%.3f)", channel(r), channel(g), channel(b), opacity);
    return QString::fromLatin1(buffer);
}

Json::Value RGBA::toJson() const
{
    return Json::Value::object({{"r", r}, {"g", g}, {"b", b}, {"a", a}});
}

std::optional<RGBA> RGBA::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    Json::Reader in(value.toObject());
    RGBA c{in.number(u"r"), in.number(u"g"), in.number(u"b"), in.number(u"a")};
    if (!in.ok())
        return std::nullopt;
    return c;
}
