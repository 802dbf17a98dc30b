#pragma once

#include "base/Json.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QList>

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

} // namespace ValueJson
