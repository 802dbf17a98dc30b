/*
 * Asks NetworkManager over D-Bus for its state and turns the answers into one NetworkPath for the
 * callback given to start(). A reading begins with the manager's properties, fans out into one
 * call per device plus one for the primary connection, and ends in finish() once the last of them
 * has been answered. The replies share a Reading that counts what is still outstanding, so their
 * order doesn't matter. At most one reading runs at a time; changes that arrive meanwhile are
 * folded into a single further reading.
 */
#include "platform/NetworkManagerPathMonitor.h"

#include "platform/DBusCalls.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QHash>

#include <memory>

namespace {

const QString kRootPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kManagerInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString kDeviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString kActiveInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr int kBusTimeoutMs = 5000;

// NetworkManager's enumerations, as its D-Bus interface sends them.
constexpr uint kMeteredYes = 1;        // set on the connection by the user
constexpr uint kMeteredGuessYes = 3;   // guessed by NetworkManager
constexpr uint kDeviceEthernet = 1;
constexpr uint kDeviceWifi = 2;
constexpr uint kDeviceModem = 8;
constexpr uint kDeviceActivated = 100;

QDBusMessage propertiesCall(const QString& service, const QString& path, const QString& method,
                            const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, kPropertiesInterface, method);
    message.setArguments(arguments);
    // A question about the network never starts the network service.
    message.setAutoStartService(false);
    return message;
}

// An error reply, a timeout or a reply without arguments gives an empty map, which the callers
// take as "no answer".
QVariantMap propertiesIn(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qdbus_cast<QVariantMap>(reply.arguments().constFirst());
}

// A missing property arrives as an invalid variant and yields an empty list.
QList<QDBusObjectPath> pathsIn(const QVariant& value)
{
    return qdbus_cast<QList<QDBusObjectPath>>(value);
}

} // namespace

// One reading of the path: the manager's properties first, then every device
// and the primary connection's devices, answered in any order.
struct NetworkManagerPathMonitor::Reading {
    uint metered = 0;
    // Answers still outstanding, the manager's own included; the path is built when this reaches
    // zero.
    int pending = 0;
    QHash<QString, std::pair<uint, uint>> devices;   // object path → type, state
    // Stays empty without a primary connection; the lookup in `devices` then yields type 0, which
    // sets no medium.
    QString primaryDevice;
};

NetworkManagerPathMonitor::NetworkManagerPathMonitor(QDBusConnection bus, const QString& service, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), service_(service)
{
}

NetworkManagerPathMonitor::~NetworkManagerPathMonitor() = default;

void NetworkManagerPathMonitor::start(std::function<void(const NetworkPath&)> update)
{
    update_ = std::move(update);
    // The empty path matches signals from every object of the service, since devices and active
    // connections have paths of their own. Subscribing before the first read() means a change
    // during that reading still sets `again_`.
    bus_.connect(service_, QString(), kPropertiesInterface, QStringLiteral("PropertiesChanged"), this,
                 SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    watcher_ = new QDBusServiceWatcher(service_, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this, &NetworkManagerPathMonitor::read);
    read();
}

void NetworkManagerPathMonitor::propertiesChanged(const QString& interface, const QVariantMap&, const QStringList&)
{
    // The signal's values are not used: a change on one of these interfaces leads to a full new
    // reading.
    if (interface == kManagerInterface || interface == kDeviceInterface || interface == kActiveInterface)
        read();
}

void NetworkManagerPathMonitor::read()
{
    if (reading_) {
        again_ = true;
        return;
    }
    reading_ = true;
    again_ = false;
    // Shared by the reply handlers, which run after read() has returned.
    const auto reading = std::make_shared<Reading>();
    const auto answered = [this, reading] {
        if (--reading->pending > 0)
            return;
        NetworkPath path;
        const auto primary = reading->devices.value(reading->primaryDevice, {0, 0});
        path.wifi = primary.first == kDeviceWifi;
        path.wired = primary.first == kDeviceEthernet;
        path.cellular = primary.first == kDeviceModem;
        for (const auto& [type, state] : std::as_const(reading->devices))
            path.wifiAvailable = path.wifiAvailable || (type == kDeviceWifi && state == kDeviceActivated);
        path.expensive = reading->metered == kMeteredYes || reading->metered == kMeteredGuessYes;
        path.constrained = reading->metered == kMeteredYes;
        finish(path);
    };
    const QDBusMessage getAll =
        propertiesCall(service_, kRootPath, QStringLiteral("GetAll"), {kManagerInterface});
    DBusCalls::callAsync(bus_, getAll, this, [this, reading, answered](const QDBusMessage& reply) {
        const QVariantMap manager = propertiesIn(reply);
        // Without the manager's properties there is nothing to ask further, so a default path is
        // reported and the reading ends here.
        if (manager.isEmpty())
            return finish({});
        reading->metered = manager.value(QStringLiteral("Metered")).toUInt();
        const QString primary = qdbus_cast<QDBusObjectPath>(manager.value(QStringLiteral("PrimaryConnection"))).path();
        const QList<QDBusObjectPath> devices = pathsIn(manager.value(QStringLiteral("Devices")));
        // NetworkManager gives "/" when no connection is primary.
        const bool hasPrimary = !primary.isEmpty() && primary != u"/";
        // The extra one stands for the manager's answer and is released only after every call is
        // issued, so the count can't reach zero early. Two devices and a primary connection give 2
        // + 1 + 1 = 4; no devices and no primary give 1, and the closing answered() finishes at
        // once.
        reading->pending = int(devices.size()) + (hasPrimary ? 1 : 0) + 1;
        for (const QDBusObjectPath& device : devices) {
            const QString at = device.path();
            DBusCalls::callAsync(
                bus_, propertiesCall(service_, at, QStringLiteral("GetAll"), {kDeviceInterface}), this,
                [reading, answered, at](const QDBusMessage& answer) {
                    const QVariantMap properties = propertiesIn(answer);
                    if (!properties.isEmpty())
                        reading->devices.insert(at, {properties.value(QStringLiteral("DeviceType")).toUInt(),
                                                     properties.value(QStringLiteral("State")).toUInt()});
                    // Counted down even when the device gave no properties, or the reading would
                    // never finish and block later ones.
                    answered();
                },
                kBusTimeoutMs);
        }
        if (hasPrimary) {
            DBusCalls::callAsync(
                bus_,
                propertiesCall(service_, primary, QStringLiteral("Get"), {kActiveInterface, QStringLiteral("Devices")}),
                this,
                [reading, answered](const QDBusMessage& answer) {
                    if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()) {
                        // Get wraps its value in a variant of its own, which has to be opened
                        // before the list can be read.
                        const QVariant value = qdbus_cast<QDBusVariant>(answer.arguments().constFirst()).variant();
                        const QList<QDBusObjectPath> devices = pathsIn(value);
                        // Only the first device of the connection decides the medium.
                        if (!devices.isEmpty())
                            reading->primaryDevice = devices.constFirst().path();
                    }
                    answered();
                },
                kBusTimeoutMs);
        }
        answered();   // the manager's own answer
    }, kBusTimeoutMs);
}

void NetworkManagerPathMonitor::finish(const NetworkPath& path)
{
    // Cleared before the follow-up read(), which would otherwise only set `again_` and return.
    // However many changes came in meanwhile, one new reading covers them.
    reading_ = false;
    if (update_)
        update_(path);
    if (again_)
        read();
}
