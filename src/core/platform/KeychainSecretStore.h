#pragma once

#include "settings/SecretStore.h"

// Secrets in the user's keychain (Secret Service through QtKeychain), as
// items of one service name ("Tavrino.settings", "Tavrino.account", …).
// Never falls back to storing a secret in clear.
class KeychainSecretStore : public SecretStore {
    Q_OBJECT
public:
    explicit KeychainSecretStore(const QString& service, QObject* parent = nullptr);
    ~KeychainSecretStore() override;

    // Waits for the keychain's answer for at most `readTimeoutMs` (events keep
    // being processed meanwhile); a keychain that does not answer counts as failed.
    ReadResult read(const QString& key) override;
    void write(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    bool waitForPendingWrites(int timeoutMs) override;

    QString service() const { return service_; }
    void setReadTimeout(int ms) { readTimeoutMs_ = ms; }

private:
    void started(QObject* job, const QString& what);

    QString service_;
    int pending_ = 0;
    int readTimeoutMs_ = 10000;
};
