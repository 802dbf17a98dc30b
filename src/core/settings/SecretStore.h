#pragma once

#include <QHash>
#include <QObject>
#include <QString>

// Where secrets live (tokens, keys): never in the defaults file.
//
// Reads wait for their answer (they happen while settings are loaded);
// writes and removals return at once and are carried out in the order given.
// Failures of writes and removals are reported through `failed`.
class SecretStore : public QObject {
    Q_OBJECT
public:
    struct ReadResult {
        enum class Status { Found, NotFound, Failed };
        Status status = Status::NotFound;
        QString value;
        QString error;
    };

    using QObject::QObject;

    virtual ReadResult read(const QString& key) = 0;
    virtual void write(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
    // Waits until every write and removal given so far has been carried out;
    // false when that did not happen within the time.
    virtual bool waitForPendingWrites(int timeoutMs) = 0;

Q_SIGNALS:
    void failed(const QString& message);
};

// A secret store kept in memory (tests, and a machine without a keychain).
// `setAvailable(false)` makes it behave like a keychain that cannot be
// reached: reads fail and writes are reported as failed and change nothing.
class MemorySecretStore : public SecretStore {
    Q_OBJECT
public:
    using SecretStore::SecretStore;

    ReadResult read(const QString& key) override;
    void write(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    bool waitForPendingWrites(int) override { return true; }

    void setAvailable(bool available) { available_ = available; }
    const QHash<QString, QString>& items() const { return items_; }

private:
    QHash<QString, QString> items_;
    bool available_ = true;
};
