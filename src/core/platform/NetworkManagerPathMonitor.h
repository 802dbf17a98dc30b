#pragma once

#include "packs/NetworkPathMonitor.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

class QDBusServiceWatcher;

// The network path as NetworkManager on the system bus describes it: the
// device type of the primary connection gives the medium (Wi-Fi, Ethernet,
// mobile broadband), its `Metered` value whether the path is expensive. A
// metered value the user set on the connection marks it constrained too (the
// user asked it to carry little data); one NetworkManager guessed (a phone's
// hotspot, a modem) only expensive. A Wi-Fi device that is connected, primary
// or not, counts as an available Wi-Fi interface.
//
// The path is read again whenever NetworkManager announces a changed property
// of itself, a device or an active connection, and when the service comes or
// goes. Every call is asynchronous; without NetworkManager the path is an
// unmetered one of unknown medium.
class NetworkManagerPathMonitor final : public QObject, public NetworkPathMonitor {
    Q_OBJECT
public:
    static inline const QString kService = QStringLiteral("org.freedesktop.NetworkManager");

    explicit NetworkManagerPathMonitor(QDBusConnection bus, const QString& service = kService,
                                       QObject* parent = nullptr);
    ~NetworkManagerPathMonitor() override;

    void start(std::function<void(const NetworkPath&)> update) override;

private Q_SLOTS:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    struct Reading;
    void read();
    void finish(const NetworkPath& path);

    QDBusConnection bus_;
    QString service_;
    std::function<void(const NetworkPath&)> update_;
    QDBusServiceWatcher* watcher_ = nullptr;
    bool reading_ = false;
    bool again_ = false;   // something changed while a reading was under way
};
