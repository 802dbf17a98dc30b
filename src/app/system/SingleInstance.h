#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// One running instance per user. The first instance holds a lock file and
// listens on a local socket beside it; a later start finds the lock taken,
// tells the running instance through the socket to come forward and then
// exits. A lock left by a process that died is taken over.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        owner,        // this process is the instance
        handedOver,   // the running instance was told; this process should exit
        failed,       // the lock is held but nobody answered
    };

    // `folder` holds "<name>.lock" and "<name>.sock" (by default the
    // user's runtime folder and the application's name).
    explicit SingleInstance(const QString& folder = defaultFolder(), const QString& name = defaultName(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    // Asynchronous; `done` runs once, on this object's thread.
    void claim(std::function<void(Outcome)> done);

    // What a later start asks of the running instance: to come forward
    // (none), or one of the desktop entry's actions by name.
    void setRequest(const std::optional<QString>& action) { action_ = action; }

    // Stops answering later starts (while this instance quits); the lock
    // stays held until the object is destroyed.
    void stopListening() { server_.close(); }

    static QString defaultFolder();
    static QString defaultName();

Q_SIGNALS:
    // A later start asked this instance to come forward.
    void activationRequested();
    // A later start asked for an action by name (unchecked: any plain word).
    void actionRequested(const QString& action);

private:
    void becomeOwner(const std::function<void(Outcome)>& done);
    void handOver(std::function<void(Outcome)> done, int attemptsLeft);

    QString lockPath_;
    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
    std::optional<QString> action_;
};
