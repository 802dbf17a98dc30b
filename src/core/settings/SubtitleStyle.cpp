/*
 * Places the subtitle block and converts a style to and from JSON. toJson() and fromJson() must
 * name the same keys: a key added to both makes every style stored without it fail to read.
 */
#include "settings/SubtitleStyle.h"

Qt::Alignment SubtitleStyle::boxAlignment() const
{
    // Any text but "center" counts as leading, and below any vertical text but "top" and "center"
    // counts as bottom, so an unknown word still gives a usable position.
    const Qt::Alignment horizontal = alignment == u"center" ? Qt::AlignHCenter : Qt::AlignLeading;
    if (vertical == u"top")
        return Qt::AlignTop | horizontal;
    if (vertical == u"center")
        return Qt::AlignVCenter | horizontal;
    return Qt::AlignBottom | horizontal;
}

Json::Value SubtitleStyle::toJson() const
{
    return Json::Value::object({
        {"fontFamily", fontFamily},
        {"fontSize", fontSize},
        {"bold", bold},
        {"textColor", textColor.toJson()},
        {"originalColor", originalColor.toJson()},
        {"originalScale", originalScale},
        {"bgColor", bgColor.toJson()},
        {"outline", outline},
        {"outlineColor", outlineColor.toJson()},
        {"alignment", alignment},
        {"vertical", vertical},
        {"maxEntries", maxEntries},
        {"showLabels", showLabels},
        {"clearAfter", clearAfter},
    });
}

std::optional<SubtitleStyle> SubtitleStyle::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    Json::Reader in(value.toObject());
    SubtitleStyle s;
    s.fontFamily = in.string(u"fontFamily");
    s.fontSize = in.number(u"fontSize");
    s.bold = in.boolean(u"bold");
    // Colours are nested objects decoded on their own, outside the reader's bookkeeping. A missing
    // key gives an undefined value, which RGBA::fromJson() refuses.
    auto textColor = RGBA::fromJson(in.object().value(u"textColor"));
    s.originalScale = in.number(u"originalScale");
    auto originalColor = RGBA::fromJson(in.object().value(u"originalColor"));
    auto bgColor = RGBA::fromJson(in.object().value(u"bgColor"));
    s.outline = in.boolean(u"outline");
    auto outlineColor = RGBA::fromJson(in.object().value(u"outlineColor"));
    s.alignment = in.string(u"alignment");
    s.vertical = in.string(u"vertical");
    s.maxEntries = in.integer(u"maxEntries");
    s.showLabels = in.boolean(u"showLabels");
    s.clearAfter = in.number(u"clearAfter");
    // One test covers all the reads above. in.ok() does not know about the colours, so each is
    // tested here, and this must come before they are dereferenced below.
    if (!in.ok() || !textColor || !originalColor || !bgColor || !outlineColor)
        return std::nullopt;
    s.textColor = *textColor;
    s.originalColor = *originalColor;
    s.bgColor = *bgColor;
    s.outlineColor = *outlineColor;
    return s;
}
