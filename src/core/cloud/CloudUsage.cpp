/*
 * Turns JSON objects into usage, bucket and account values, and writes seconds as text for people.
 * The key readers check presence and type; the fromJson functions chain them with && and give none
 * at the first key that fails. A bucket and a usage demand their figures, while an account accepts
 * missing ones and keeps the defaults.
 */
#include "cloud/CloudUsage.h"

#include "base/Localized.h"

#include <QJsonValue>

#include <cmath>

namespace CloudJson {

namespace {
// Absent and null count alike; returns false when the key is missing but required.
bool present(const QJsonObject& o, const char* key, QJsonValue& value, bool required, bool& ok)
{
    // On a false return the verdict is in `ok`, which the readers pass on: a missing optional key
    // is a success that leaves `out` as it was.
    value = o.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        ok = !required;
        return false;
    }
    ok = true;
    return true;
}
} // namespace

bool readString(const QJsonObject& o, const char* key, QString& out, bool required)
{
    QJsonValue v;
    bool ok;
    if (!present(o, key, v, required, ok))
        return ok;
    if (!v.isString())
        return false;
    out = v.toString();
    return true;
}

bool readInteger(const QJsonObject& o, const char* key, qint64& out, bool required)
{
    QJsonValue v;
    bool ok;
    if (!present(o, key, v, required, ok))
        return ok;
    if (!v.isDouble())
        return false;
    // 9.0e15 lies just below 2^53, so a whole number that passes is held exactly by a double and
    // fits qint64. 3600.0 becomes 3600; 3600.5 and 1e16 are refused.
    const double d = v.toDouble();
    // Whole numbers only, as an integer field of the service's JSON.
    if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e15)
        return false;
    out = qint64(d);
    return true;
}

bool readBool(const QJsonObject& o, const char* key, bool& out, bool required)
{
    QJsonValue v;
    bool ok;
    if (!present(o, key, v, required, ok))
        return ok;
    if (!v.isBool())
        return false;
    out = v.toBool();
    return true;
}

} // namespace CloudJson

using namespace CloudJson;

namespace {
// The four figures shared by the bucket, the usage and the flat account.
template <typename T>
bool readFigures(const QJsonObject& o, T& t, bool required)
{
    // Stops at the first failure with earlier figures already written, so a caller must drop `t`
    // on false.
    return readInteger(o, "monthQuotaSeconds", t.monthQuotaSeconds, required)
        && readInteger(o, "monthUsedSeconds", t.monthUsedSeconds, required)
        && readInteger(o, "packSeconds", t.packSeconds, required)
        && readInteger(o, "remainingSeconds", t.remainingSeconds, required);
}

// "asr": absent or null → none; an object that decodes → the bucket; else failure.
bool readBucket(const QJsonObject& o, std::optional<CloudBucket>& out)
{
    const QJsonValue v = o.value(QLatin1String("asr"));
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isObject())
        return false;
    // The bucket is optional but strict inside: with one figure missing, the caller's whole value
    // fails, even for an account.
    out = CloudBucket::fromJson(v.toObject());
    return out.has_value();
}
} // namespace

std::optional<CloudBucket> CloudBucket::fromJson(const QJsonObject& object)
{
    CloudBucket b;
    if (!readFigures(object, b, true))
        return std::nullopt;
    return b;
}

std::optional<CloudUsage> CloudUsage::fromJson(const QJsonObject& object)
{
    CloudUsage u;
    if (!readString(object, "month", u.month, true) || !readFigures(object, u, true)
        || !readBucket(object, u.asr))
        return std::nullopt;
    return u;
}

std::optional<CloudAccount> CloudAccount::fromJson(const QJsonObject& object)
{
    // An empty object decodes too, as an account with zero seconds and no bucket.
    CloudAccount a;
    if (!readString(object, "name", a.name, false) || !readString(object, "plan", a.plan, false)
        || !readString(object, "regionName", a.regionName, false)
        || !readBool(object, "asrAvailable", a.asrAvailable, false)
        || !readString(object, "month", a.usage.month, false) || !readFigures(object, a.usage, false)
        || !readBucket(object, a.usage.asr))
        return std::nullopt;
    return a;
}

QString formatOnlineTime(qint64 seconds)
{
    // Minutes are cut off, not rounded: 3599 gives 59, 59 gives 0, and a negative balance shows 0.
    if (seconds < 3600)
        return Localized::text("%1 分钟", std::max<qint64>(0, seconds / 60));
    const double hours = double(seconds) / 3600.0;
    if (hours < 10.0) {
        // Written for people, but the decimal point stays "." in every language.
        return Localized::text("%1 小时", QString::number(hours, 'f', 1));
    }
    // 37800 seconds are 10.5 hours, and floor(11.0) gives 11.
    return Localized::text("%1 小时", qint64(std::floor(hours + 0.5)));
}
