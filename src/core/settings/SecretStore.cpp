#include "settings/SecretStore.h"

SecretStore::ReadResult MemorySecretStore::read(const QString& key)
{
    if (!available_)
        return {ReadResult::Status::Failed, {}, QStringLiteral("secret store unavailable")};
    const auto it = items_.constFind(key);
    if (it == items_.constEnd())
        return {ReadResult::Status::NotFound, {}, {}};
    return {ReadResult::Status::Found, it.value(), {}};
}

void MemorySecretStore::write(const QString& key, const QString& value)
{
    if (!available_) {
        Q_EMIT failed(QStringLiteral("cannot store %1: secret store unavailable").arg(key));
        return;
    }
    items_.insert(key, value);
}

void MemorySecretStore::remove(const QString& key)
{
    if (!available_) {
        Q_EMIT failed(QStringLiteral("cannot remove %1: secret store unavailable").arg(key));
        return;
    }
    items_.remove(key);
}
