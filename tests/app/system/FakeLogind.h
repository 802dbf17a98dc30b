#pragma once

#include "support/PrivateBus.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

// The part of logind's manager object the application uses: Inhibit() hands
// out the write end of a pipe (the lock lasts while any copy is open) and
// PrepareForSleep can be sent.
class FakeLogind : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    explicit FakeLogind(QDBusConnection bus);
    ~FakeLogind() override;
    bool registered() const { return registered_; }

    struct Call {
        QStringList args;
        int readEnd;
    };
    std::vector<Call> calls;
    bool refuse = false;

    // True once every copy of the lock's write end has been closed.
    bool lockReleased(size_t index) const;
    void sendPrepareForSleep(bool sleeping);

public Q_SLOTS:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                    const QString& mode);

Q_SIGNALS:
    void PrepareForSleep(bool start);

private:
    QDBusConnection bus_;
    bool registered_ = false;
};
