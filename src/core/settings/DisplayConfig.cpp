/*
 * Converts a screen's settings to a JSON object and back. Writing always stores the position under
 * its current key, so the older Boolean matters only for objects that lack that key. Reading fills
 * a default-built value key by key and returns it only if every check passes.
 */
#include "settings/DisplayConfig.h"

#include "base/Localized.h"

Json::Value DisplayConfig::toJson() const
{
    Json::Value o = Json::Value::object({
        {"id", Json::uuidText(id)},
        {"name", name},
        {"langs", TargetLang::listToJson(langs)},
        {"originalPosition", OriginalPositions::rawValue(originalPosition)},
    });
    // An unset override is left out rather than written as null, so it reads back as absent.
    if (alignment)
        o.insert("alignment", *alignment);
    if (vertical)
        o.insert("vertical", *vertical);
    if (maxEntries)
        o.insert("maxEntries", *maxEntries);
    o.insert("newestOnTop", newestOnTop);
    o.insert("topMargin", topMargin);
    o.insert("bottomMargin", bottomMargin);
    return o;
}

std::optional<DisplayConfig> DisplayConfig::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    Json::Reader in(value.toObject());
    DisplayConfig d;
    // Without the key, the UUID made by the member initialiser stays, so reading the same object
    // twice gives two different ids.
    if (auto id = in.optString(u"id")) {
        d.id = Json::parseUuid(*id);
        if (d.id.isNull())
            return std::nullopt;
    }
    d.name = in.optString(u"name").value_or(Localized::text("屏幕"));
    if (auto langs = in.optArray(u"langs")) {
        auto decoded = TargetLang::listFromJson(*langs);
        if (!decoded)
            return std::nullopt;
        d.langs = *decoded;
    }
    if (auto raw = in.optString(u"originalPosition")) {
        auto position = OriginalPositions::fromRaw(*raw);
        if (!position)
            return std::nullopt;
        d.originalPosition = *position;
    } else {
        // For example, {"showOriginal": false} alone gives hidden.
        d.originalPosition = in.optBoolean(u"showOriginal").value_or(true) ? OriginalPosition::top
                                                                          : OriginalPosition::hidden;
    }
    d.alignment = in.optString(u"alignment");
    d.vertical = in.optString(u"vertical");
    d.maxEntries = in.optInteger(u"maxEntries");
    d.newestOnTop = in.optBoolean(u"newestOnTop").value_or(false);
    d.topMargin = in.optNumber(u"topMargin").value_or(0);
    d.bottomMargin = in.optNumber(u"bottomMargin").value_or(0);
    // The defaults above also stand in for a key of the wrong type; this check turns that into a
    // failure.
    if (!in.ok())
        return std::nullopt;
    return d;
}
