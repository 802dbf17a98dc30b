#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// Where secrets live (tokens, keys): never in the defaults file.
//
// Reads, writes and removals return at once; a read's answer comes to a
// callback, writes and removals are carried out in the order given.
// Failures of writes and removals are reported through `failed`.
//
// A read has three answers: the value (`Found`), no such secret (`NotFound`)
// and "cannot tell now" (`Failed`: no keychain running, a locked collection,
// no answer in time). A `Failed` read says nothing about the secret: callers
// keep what they know and ask again on `changed` (the keychain appeared or a
// collection was unlocked) or at the next activation (`recheck()`).
class SecretStore : public QObject {
    Q_OBJECT
public:
    struct ReadResult {
        enum class Status { Found, NotFound, Failed };
        Status status = Status::NotFound;
        QString value;
        QString error;
    };

    using ReadDone = std::function<void(const ReadResult&)>;

    using QObject::QObject;

    // Reads `key`; `done` runs once with the answer, on `context`'s thread
    // (within the call when the store knows it at once), unless `context`
    // is gone by then.
    virtual void read(const QString& key, QObject* context, ReadDone done) = 0;
    virtual void write(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
    // `done` runs once every write and removal given so far has been carried
    // out (within the call when none is under way), unless `context` is gone
    // by then. Callers bound the wait themselves.
    virtual void whenWritten(QObject* context, std::function<void()> done) = 0;

    // False from a read, write or removal that found the store unreachable
    // or locked until one that reached it; true before the first.
    bool isAvailable() const { return available_; }

public Q_SLOTS:
    // Asks the readers to try again when the store was found unavailable
    // (the application calls it when it becomes active).
    void recheck();

Q_SIGNALS:
    void failed(const QString& message);
    void availabilityChanged(bool available);
    // The store may answer otherwise now: reads that failed can be asked again.
    void changed();

protected:
    // Notes how the last operation went; `changed` follows the way back.
    void noteAvailable(bool available);

private:
    bool available_ = true;
};

// A secret store kept in memory, for tests and benchmarks (the program always
// uses the keychain binding).
// It answers reads at once; `holdReads(true)` keeps the answers back, like a
// slow keychain, until `answerHeldReads()`. `setAvailable(false)` makes it
// behave like a keychain that cannot be reached: reads fail and writes are
// reported as failed and change nothing.
class MemorySecretStore : public SecretStore {
    Q_OBJECT
public:
    using SecretStore::SecretStore;

    void read(const QString& key, QObject* context, ReadDone done) override;
    void write(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    void whenWritten(QObject*, std::function<void()> done) override { done(); }

    // Back to available: `changed` follows, as when a keychain is unlocked.
    void setAvailable(bool available);
    const QHash<QString, QString>& items() const { return items_; }

    void holdReads(bool hold) { hold_ = hold; }
    int heldReads() const { return int(held_.size()); }
    // Answers the held reads, in the order asked, from what is stored now.
    void answerHeldReads();

private:
    struct Held {
        QString key;
        QPointer<QObject> context;
        ReadDone done;
    };
    ReadResult lookUp(const QString& key) const;

    QHash<QString, QString> items_;
    QList<Held> held_;
    bool reachable_ = true;
    bool hold_ = false;
};
