#pragma once

#include "base/Clock.h"
#include "settings/SecretStore.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Secrets in the user's keychain (Secret Service through QtKeychain), as
// items of one service name ("Tavrino.settings", "Tavrino.account", …).
// Never falls back to storing a secret in clear.
//
// A read fails (rather than finding nothing) when no Secret Service runs,
// when it does not answer in time, and when the default collection is
// locked: an item in a locked collection cannot be told from a missing one.
// `changed` follows when the org.freedesktop.secrets name appears and when a
// collection changes (is unlocked) while the store is unavailable.
class KeychainSecretStore : public SecretStore {
    Q_OBJECT
public:
    // `clock` times the wait for a read's answer.
    explicit KeychainSecretStore(const QString& service, QObject* parent = nullptr, Clock& clock = Clock::system());

    // A keychain that has not answered within `readTimeoutMs` counts as failed.
    // Nothing here waits for the keychain: every call to it is asynchronous.
    void read(const QString& key, QObject* context, ReadDone done) override;
    void write(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    void whenWritten(QObject* context, std::function<void()> done) override;

    QString service() const { return service_; }
    void setReadTimeout(int ms) { readTimeoutMs_ = ms; }

private:
    struct Read;
    void started(QObject* job, const QString& what);
    void watchService();
    // A read's answer once the job and the lock checks it waits for are in.
    void settle(const std::shared_ptr<Read>& read);
    void answer(const std::shared_ptr<Read>& read, const ReadResult& result);
    // Asks whether the default collection is locked; `done` runs on
    // `context` with false when that cannot be told. Starts no service.
    void askLocked(QObject* context, std::function<void(bool)> done) const;

    QString service_;
    Clock& clock_;
    int pending_ = 0;
    int readTimeoutMs_ = 10000;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> writeWaiters_;
};
