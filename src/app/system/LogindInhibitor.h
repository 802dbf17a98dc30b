#pragma once

#include "control/KeepAwakePort.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

// What a logind inhibitor lock inhibits, and how.
struct LogindLock {
    QString what = QStringLiteral("idle:sleep");
    QString mode = QStringLiteral("block");
};

// A logind inhibitor lock: by default "idle:sleep" in mode "block", which
// keeps the computer from sleeping for idleness; "sleep" in mode "delay"
// holds a coming sleep back until the lock is released. The lock lasts while
// its file descriptor is open. The call is asynchronous; a release that comes
// before logind's answer closes the descriptor as soon as it arrives. Main
// thread only.
class LogindInhibitor final : public QObject, public KeepAwakePort {
    Q_OBJECT
public:
    static constexpr const char* defaultService = "org.freedesktop.login1";

    using Lock = LogindLock;

    explicit LogindInhibitor(const QDBusConnection& bus = QDBusConnection::systemBus(),
                             const QString& service = QString::fromLatin1(defaultService), Lock lock = {},
                             QObject* parent = nullptr);
    ~LogindInhibitor() override;

    void hold(const QString& reason) override;
    void release() override;

    // True while a lock's descriptor is held.
    bool holding() const { return fd_ >= 0; }

Q_SIGNALS:
    // After a lock was taken or refused (`ok`), for tests and logs.
    void answered(bool ok);

private:
    void closeFd();

    QDBusConnection bus_;
    QString service_;
    Lock lock_;
    int fd_ = -1;
    quint64 generation_ = 0;   // advanced by every hold and release
};
