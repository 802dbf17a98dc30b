/*
 * Turns a colour into CSS text and to and from JSON. JSON carries the components unchanged;
 * rounding and the handling of odd values happen only in css().
 */
#include "settings/RGBA.h"

#include <cmath>

namespace {

long channel(double component)
{
    // Must come first: NaN fails both comparisons below and would reach the integer conversion,
    // which is undefined for it.
    if (std::isnan(component))
        return 0;
    const double scaled = std::round(component * 255.0);   // halves away from zero
    // The bounds are those of a 32-bit long, the size on some platforms. Values between them are
    // only rounded: 0.82 gives 209.1 and so 209.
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
    // "nan" and "inf" are not CSS numbers, so they are replaced before formatting.
    if (std::isnan(opacity))
        opacity = 0;
    else if (std::isinf(opacity))
        opacity = opacity > 0 ? 1 : 0;
    // QString::number writes a decimal point whatever the locale (printf's
    // "%f" follows LC_NUMERIC and would write "0,500").
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(channel(r))
        .arg(channel(g))
        .arg(channel(b))
        .arg(QString::number(opacity, 'f', 3));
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
