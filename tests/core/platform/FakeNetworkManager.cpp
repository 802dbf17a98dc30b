/*
 * Plays NetworkManager on a bus the test supplies: property reads are answered from the exported
 * members, and each property change is also sent as a PropertiesChanged signal. A change updates
 * its member before announce() runs, so a client that reads back on the signal gets the new value.
 * Devices and connections are exported before a signal names their path. A device number is an
 * index into both devices_ and devicePaths_, which grow together.
 */
#include "FakeNetworkManager.h"

#include <QDBusMessage>

namespace {
const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kRoot = QStringLiteral("/org/freedesktop/NetworkManager");
constexpr auto kExport = QDBusConnection::ExportAllProperties;
} // namespace

FakeNetworkManager::FakeNetworkManager(QDBusConnection bus) : bus_(bus)
{
    registered_ = bus_.registerObject(kRoot, this, kExport);
}

bool FakeNetworkManager::appear()
{
    return bus_.registerService(kService);
}

void FakeNetworkManager::leave()
{
    bus_.unregisterService(kService);
}

int FakeNetworkManager::addDevice(uint type, uint state)
{
    auto device = std::make_unique<FakeNmDevice>();
    device->type = type;
    device->state = state;
    const QString path = kRoot + QStringLiteral("/Devices/%1").arg(devices_.size() + 1);
    // The old flag stands on the right of `&&`, so the object is exported even after an earlier
    // failure, and one failure keeps the flag false.
    registered_ = bus_.registerObject(path, device.get(), kExport) && registered_;
    devices_.push_back(std::move(device));
    devicePaths_ << QDBusObjectPath(path);
    announce(kRoot, QStringLiteral("org.freedesktop.NetworkManager"),
             {{QStringLiteral("Devices"), QVariant::fromValue(devicePaths_)}});
    return int(devices_.size()) - 1;
}

void FakeNetworkManager::setDeviceState(int device, uint state)
{
    devices_.at(size_t(device))->state = state;
    announce(devicePaths_.at(device).path(), QStringLiteral("org.freedesktop.NetworkManager.Device"),
             {{QStringLiteral("State"), state}});
}

void FakeNetworkManager::setPrimary(int device, uint metered)
{
    metered_ = metered;
    // D-Bus has no empty object path, so `/` stands for no connection.
    if (device < 0) {
        primary_ = QDBusObjectPath(QStringLiteral("/"));
    } else {
        // A new active connection each time, as NetworkManager makes one per activation.
        auto connection = std::make_unique<FakeNmActiveConnection>();
        connection->devices = {devicePaths_.at(device)};
        const QString path = kRoot + QStringLiteral("/ActiveConnection/%1").arg(connections_.size() + 1);
        registered_ = bus_.registerObject(path, connection.get(), kExport) && registered_;
        connections_.push_back(std::move(connection));
        primary_ = QDBusObjectPath(path);
    }
    announce(kRoot, QStringLiteral("org.freedesktop.NetworkManager"),
             {{QStringLiteral("Metered"), metered_}, {QStringLiteral("PrimaryConnection"), QVariant::fromValue(primary_)}});
}

void FakeNetworkManager::announce(const QString& path, const QString& interface, const QVariantMap& changed)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    // The last argument lists properties invalidated without a value; it is empty because the new
    // values travel in `changed`.
    signal << interface << changed << QStringList();
    bus_.send(signal);
}
