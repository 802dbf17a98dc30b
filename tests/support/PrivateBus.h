#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A bus daemon of the test's own, so nothing reaches the machine's services.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    bool ok() const { return !address_.isEmpty(); }
    // The address a process of the test's own is told to use.
    QString address() const { return address_; }
    // A new connection to the bus under `name`.
    QDBusConnection connect(const QString& name);

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
    QStringList names_;
};
