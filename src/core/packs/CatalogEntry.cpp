/*
 * Turns the catalogue's JSON bytes into a list of entries, all or nothing. The outer reader yields
 * the packs array, then each element gets a reader of its own, whose reads are judged together by
 * one ok() before the entry is appended. An empty array gives an empty list, not nullopt.
 */
#include "packs/CatalogEntry.h"

#include "base/Json.h"

#include <QJsonArray>

namespace Catalog {

std::optional<QList<CatalogEntry>> decode(const QByteArray& json)
{
    const auto object = Json::parseObject(json);
    if (!object)
        return std::nullopt;
    Json::Reader top(*object);
    const QJsonArray packs = top.array(u"packs");
    if (!top.ok())
        return std::nullopt;
    QList<CatalogEntry> entries;
    for (const QJsonValue& value : packs) {
        if (!value.isObject())
            return std::nullopt;
        Json::Reader r(value.toObject());
        CatalogEntry e;
        e.id = r.string(u"id");
        e.name = r.string(u"name");
        e.industry = r.string(u"industry");
        e.version = r.string(u"version");
        e.description = r.string(u"description");
        e.terms = r.integer(u"terms");
        e.url = r.string(u"url");
        if (!r.ok())
            return std::nullopt;
        entries.append(std::move(e));
    }
    return entries;
}

} // namespace Catalog
