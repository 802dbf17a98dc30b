/*
 * Asks the desktop's screen saver service over D-Bus not to go idle, and keeps the cookie it
 * answers with. hold() first gives back an earlier cookie, then sends Inhibit and returns; the
 * watcher stores the new cookie when the answer comes. generation_ marks which request is current,
 * as a release may overtake the answer.
 */
#include "system/ScreenSaverInhibitor.h"

#include "brand/Brand.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");
} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(const QDBusConnection& bus, const QString& service, QObject* parent)
    : QObject(parent)
    , bus_(bus)
    , service_(service)
{
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    release();
}

void ScreenSaverInhibitor::hold(const QString& reason)
{
    release();
    const quint64 generation = ++generation_;
    QDBusMessage call = QDBusMessage::createMethodCall(service_, kPath, kInterface, QStringLiteral("Inhibit"));
    call << Brand::current().appName << reason;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        QDBusPendingReply<quint32> reply = *watcher;
        if (reply.isError()) {
            Q_EMIT answered(false);
            return;
        }
        if (generation != generation_) {
            // This cookie was not stored, so release() could not hand it back later: without this
            // call the inhibition would last until the bus connection ends.
            unInhibit(reply.value()); // released (or held again) meanwhile
            return;
        }
        cookie_ = reply.value();
        Q_EMIT answered(true);
    });
}

void ScreenSaverInhibitor::release()
{
    ++generation_;
    // cookie_ is emptied as it is read, so a second release() in a row sends nothing.
    if (const std::optional<quint32> cookie = std::exchange(cookie_, std::nullopt))
        unInhibit(*cookie);
}

void ScreenSaverInhibitor::unInhibit(quint32 cookie)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service_, kPath, kInterface, QStringLiteral("UnInhibit"));
    call << cookie;
    bus_.send(call);
}
