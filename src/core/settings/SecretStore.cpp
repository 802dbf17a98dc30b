/*
 * Tracks whether the secret store can be reached and provides a store kept in memory. The memory
 * store has two flags: setAvailable() changes reachable_ at once, while isAvailable() follows only
 * when the next read, write or removal calls noteAvailable().
 */
#include "settings/SecretStore.h"

void SecretStore::noteAvailable(bool available)
{
    if (available == available_)
        return;
    // Set before the signal, so a slot that asks isAvailable() sees the new state.
    available_ = available;
    Q_EMIT availabilityChanged(available);
}

void SecretStore::recheck()
{
    if (!available_)
        Q_EMIT changed();
}

void MemorySecretStore::setAvailable(bool available)
{
    // Only the step from unreachable to reachable counts; repeating true emits nothing.
    const bool back = available && !reachable_;
    reachable_ = available;
    if (back)
        Q_EMIT changed();
}

void MemorySecretStore::read(const QString& key, QObject* context, ReadDone done)
{
    if (hold_) {
        held_.append({key, QPointer<QObject>(context), std::move(done)});
        return;
    }
    if (!context)
        return;
    const ReadResult r = lookUp(key);
    // Noted before the answer is given. NotFound counts as reached, since the store did answer.
    noteAvailable(r.status != ReadResult::Status::Failed);
    done(r);
}

void MemorySecretStore::answerHeldReads()
{
    // The list is emptied first, so a callback that reads again while reads are held adds to the
    // new list and waits for the next call instead of changing the one being walked.
    const QList<Held> held = std::exchange(held_, {});
    for (const Held& h : held) {
        if (!h.context)
            continue;
        const ReadResult r = lookUp(h.key);
        noteAvailable(r.status != ReadResult::Status::Failed);
        h.done(r);
    }
}

SecretStore::ReadResult MemorySecretStore::lookUp(const QString& key) const
{
    if (!reachable_)
        return {ReadResult::Status::Failed, {}, QStringLiteral("secret store unavailable")};
    const auto it = items_.constFind(key);
    if (it == items_.constEnd())
        return {ReadResult::Status::NotFound, {}, {}};
    return {ReadResult::Status::Found, it.value(), {}};
}

void MemorySecretStore::write(const QString& key, const QString& value)
{
    if (!reachable_) {
        noteAvailable(false);
        Q_EMIT failed(QStringLiteral("cannot store %1: secret store unavailable").arg(key));
        return;
    }
    noteAvailable(true);
    items_.insert(key, value);
}

void MemorySecretStore::remove(const QString& key)
{
    if (!reachable_) {
        noteAvailable(false);
        Q_EMIT failed(QStringLiteral("cannot remove %1: secret store unavailable").arg(key));
        return;
    }
    noteAvailable(true);
    items_.remove(key);
}
