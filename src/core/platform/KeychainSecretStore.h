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
// when it does not answer in time, and whenever the item is reported missing
// without the keyring having said, before and after, that its default
// collection is there and unlocked: an item in a locked collection, or in
// one a keyring that is starting or going away has not loaded, cannot be
// told from a missing one. Both answers must come from the same keyring
// process, so one that was restarted meanwhile is asked again.
// `changed` follows when the org.freedesktop.secrets name appears and when a
// collection appears or changes (is unlocked) while the store is unavailable.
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
    // What the keyring running now says of its default collection.
    struct Collection {
        enum class State { Unlocked, Locked, Unknown };
        State state = State::Unknown;   // Unknown: no keyring, no default collection, no answer
        QString owner;                  // the bus name of the keyring process that answered
    };
    void started(QObject* job, const QString& what);
    void watchService();
    // A read's answer once the job and the collection checks it waits for are in.
    void settle(const std::shared_ptr<Read>& read);
    void answer(const std::shared_ptr<Read>& read, const ReadResult& result);
    // Asks the keyring process that owns the service name now about its
    // default collection; `done` runs on `context`. Starts no service.
    void askCollection(QObject* context, std::function<void(const Collection&)> done) const;

    QString service_;
    Clock& clock_;
    int pending_ = 0;
    int readTimeoutMs_ = 10000;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> writeWaiters_;
};
