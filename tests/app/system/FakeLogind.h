#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A bus daemon of the test's own, so nothing reaches the machine's logind.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    bool ok() const { return !address_.isEmpty(); }
    // A new connection to the bus under `name`.
    QDBusConnection connect(const QString& name);

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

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
