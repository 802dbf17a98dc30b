#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QVariantMap>

#include <memory>
#include <vector>

// One network device: its type and state as NetworkManager numbers them.
class FakeNmDevice : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager.Device")
    Q_PROPERTY(uint DeviceType MEMBER type)
    Q_PROPERTY(uint State MEMBER state)
public:
    uint type = 0;
    uint state = 0;
};

// An active connection and the devices it runs over.
class FakeNmActiveConnection : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager.Connection.Active")
    Q_PROPERTY(QList<QDBusObjectPath> Devices MEMBER devices)
public:
    QList<QDBusObjectPath> devices;
};

// The part of NetworkManager the path monitor reads: the manager's metered
// value, primary connection and devices, each change announced with the
// standard PropertiesChanged signal as NetworkManager does.
class FakeNetworkManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager")
    Q_PROPERTY(uint Metered MEMBER metered_)
    Q_PROPERTY(QDBusObjectPath PrimaryConnection MEMBER primary_)
    Q_PROPERTY(QList<QDBusObjectPath> Devices MEMBER devicePaths_)
public:
    // NetworkManager's numbers.
    enum Metered : uint { unknown = 0, yes = 1, no = 2, guessYes = 3, guessNo = 4 };
    enum DeviceType : uint { ethernet = 1, wifi = 2, bluetooth = 5, modem = 8 };
    enum DeviceState : uint { disconnected = 30, activated = 100 };

    // Registers the objects; the service name is taken by appear().
    explicit FakeNetworkManager(QDBusConnection bus);
    bool registered() const { return registered_; }
    bool appear();
    void leave();

    // A device of `type` in `state`; its number.
    int addDevice(uint type, uint state);
    void setDeviceState(int device, uint state);
    // The primary connection runs over `device` (-1: there is none) with
    // the metered value `metered`; one change announced.
    void setPrimary(int device, uint metered);

private:
    void announce(const QString& path, const QString& interface, const QVariantMap& changed);

    QDBusConnection bus_;
    bool registered_ = false;
    uint metered_ = unknown;
    QDBusObjectPath primary_{QStringLiteral("/")};
    QList<QDBusObjectPath> devicePaths_;
    std::vector<std::unique_ptr<FakeNmDevice>> devices_;
    std::vector<std::unique_ptr<FakeNmActiveConnection>> connections_;
};
