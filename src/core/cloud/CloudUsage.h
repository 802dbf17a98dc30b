#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The cloud speech-recognition allowance, in whole seconds.
struct CloudBucket {
    qint64 monthQuotaSeconds = 0;
    qint64 monthUsedSeconds = 0;
    qint64 packSeconds = 0;
    qint64 remainingSeconds = 0;

    bool operator==(const CloudBucket&) const = default;

    // Every key required; a key of the wrong type fails the whole value.
    static std::optional<CloudBucket> fromJson(const QJsonObject& object);
};

// The online-time balance of the account, in whole seconds.
struct CloudUsage {
    QString month;                      // as the service writes it; never parsed
    qint64 monthQuotaSeconds = 0;
    qint64 monthUsedSeconds = 0;
    qint64 packSeconds = 0;
    qint64 remainingSeconds = 0;        // below 1: the online time is used up
    std::optional<CloudBucket> asr;     // the recognition allowance, when the account has one

    bool operator==(const CloudUsage&) const = default;

    // True when the recognition allowance is missing or used up.
    bool asrUsedUp() const { return !asr || asr->remainingSeconds < 1; }

    static std::optional<CloudUsage> fromJson(const QJsonObject& object);
};

// The account as the correction service sees it: one flat object in which
// the usage figures stand beside the account fields, every key optional.
struct CloudAccount {
    QString name;
    QString plan;
    QString regionName;
    bool asrAvailable = false;
    CloudUsage usage;

    bool operator==(const CloudAccount&) const = default;

    static std::optional<CloudAccount> fromJson(const QJsonObject& object);
};

// Online time for people: "59 分钟" below an hour, "1.5 小时" below ten hours,
// else whole hours with halves rounded up ("11 小时"), in the interface language.
QString formatOnlineTime(qint64 seconds);

namespace CloudJson {
// Strict readers of one key: absent or null → `fallback`; present with the
// wrong type → false.
bool readString(const QJsonObject& o, const char* key, QString& out, bool required);
bool readInteger(const QJsonObject& o, const char* key, qint64& out, bool required);
bool readBool(const QJsonObject& o, const char* key, bool& out, bool required);
} // namespace CloudJson
