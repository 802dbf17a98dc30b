/*
 * Ties a pending call to a watcher owned by the context object, so destroying the context drops
 * the answer too.
 */
#include "platform/DBusCalls.h"

#include <QDBusPendingCallWatcher>

void DBusCalls::callAsync(QDBusConnection bus, const QDBusMessage& message, QObject* context,
                          std::function<void(const QDBusMessage&)> answer, int timeoutMs)
{
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, answer = std::move(answer)] {
                         // Deletion waits for the event loop, so the watcher is still valid for
                         // reply() below.
                         watcher->deleteLater();
                         answer(watcher->reply());
                     });
}
