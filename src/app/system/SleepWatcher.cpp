#include "system/SleepWatcher.h"

SleepWatcher::SleepWatcher(Recognition recognition, const QDBusConnection& bus, const QString& service,
                           QObject* parent)
    : QObject(parent), recognition_(std::move(recognition))
{
    QDBusConnection connection = bus;
    listening_ = connection.connect(service, QStringLiteral("/org/freedesktop/login1"),
                                    QStringLiteral("org.freedesktop.login1.Manager"),
                                    QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
}

void SleepWatcher::prepareForSleep(bool sleeping)
{
    if (sleeping)
        willSleep();
    else
        didWake();
}

void SleepWatcher::willSleep()
{
    resumeAfterWake_ = recognition_.running && recognition_.running();
    if (resumeAfterWake_ && recognition_.pause)
        recognition_.pause();
}

void SleepWatcher::didWake()
{
    if (!std::exchange(resumeAfterWake_, false))
        return;
    if (recognition_.start)
        recognition_.start();
}
