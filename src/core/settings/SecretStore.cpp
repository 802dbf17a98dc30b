#include "settings/SecretStore.h"

void MemorySecretStore::read(const QString& key, QObject* context, ReadDone done)
{
    if (hold_) {
        held_.append({key, QPointer<QObject>(context), std::move(done)});
        return;
    }
    if (context)
        done(lookUp(key));
}

void MemorySecretStore::answerHeldReads()
{
    const QList<Held> held = std::exchange(held_, {});
    for (const Held& h : held)
        if (h.context)
            h.done(lookUp(h.key));
}

SecretStore::ReadResult MemorySecretStore::lookUp(const QString& key) const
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
