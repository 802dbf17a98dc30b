#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <functional>

namespace DBusCalls {

// Sends `message` without waiting; `answer` runs on `context`'s thread with
// the reply or the error, unless `context` is gone by then.
void callAsync(QDBusConnection bus, const QDBusMessage& message, QObject* context,
               std::function<void(const QDBusMessage&)> answer, int timeoutMs = -1);

} // namespace DBusCalls
