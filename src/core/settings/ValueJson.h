#pragma once

#include "base/Json.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// Lists of settings values in JSON: a list decodes as a whole, so one element
// that fails makes the whole list fail.
namespace ValueJson {

template <typename T, typename Decode>
std::optional<QList<T>> decodeList(const QJsonValue& value, Decode decode)
{
    if (!value.isArray())
        return std::nullopt;
    QList<T> out;
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    for (const QJsonValue& item : array) {
        std::optional<T> element = decode(item);
        if (!element)
            return std::nullopt;
        out.append(std::move(*element));
    }
    return out;
}

template <typename T, typename Encode>
Json::Value encodeList(const QList<T>& list, Encode encode)
{
    std::vector<Json::Value> items;
    items.reserve(list.size());
    for (const T& element : list)
        items.push_back(encode(element));
    return Json::Value::array(std::move(items));
}

// A list of texts; any other element fails the list.
inline std::optional<QList<QString>> decodeStrings(const QJsonValue& value)
{
    return decodeList<QString>(value, [](const QJsonValue& item) -> std::optional<QString> {
        if (!item.isString())
            return std::nullopt;
        return item.toString();
    });
}

// A UUID in text form; anything else, and the null UUID, fails.
inline std::optional<QUuid> decodeUuid(const QJsonValue& value)
{
    const QUuid id = value.isString() ? Json::parseUuid(value.toString()) : QUuid();
    if (id.isNull())
        return std::nullopt;
    return id;
}

} // namespace ValueJson
