#include "system/WindowFrames.h"

#include "settings/DefaultsStore.h"

#include <QJsonObject>

#include <cmath>

namespace WindowFrames {

std::optional<QRect> read(const DefaultsStore& store, const QString& key)
{
    const std::optional<QJsonValue> value = store.value(key);
    if (!value || !value->isObject())
        return std::nullopt;
    const QJsonObject o = value->toObject();
    int parts[4];
    const char* keys[4] = {"x", "y", "width", "height"};
    for (int i = 0; i < 4; ++i) {
        const QJsonValue v = o.value(QLatin1String(keys[i]));
        const double d = v.toDouble(NAN);
        if (!v.isDouble() || !std::isfinite(d) || std::abs(d) > 1e6)
            return std::nullopt;
        parts[i] = int(d);
    }
    if (parts[2] <= 0 || parts[3] <= 0)
        return std::nullopt;
    return QRect(parts[0], parts[1], parts[2], parts[3]);
}

void write(DefaultsStore& store, const QString& key, const QRect& frame)
{
    store.setValue(key, QJsonObject{{QStringLiteral("x"), frame.x()},
                                    {QStringLiteral("y"), frame.y()},
                                    {QStringLiteral("width"), frame.width()},
                                    {QStringLiteral("height"), frame.height()}});
}

} // namespace WindowFrames
