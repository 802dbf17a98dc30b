/*
 * Pauses recognition before the computer sleeps and starts it again after the wake, driven by
 * logind's PrepareForSleep signal. A delay lock keeps the sleep waiting until the pause callback
 * has returned; it is then released, and taken again on waking for the next sleep.
 */
#include "system/SleepWatcher.h"

#include "base/Localized.h"
#include "brand/Brand.h"

SleepWatcher::SleepWatcher(Recognition recognition, const QDBusConnection& bus, const QString& service, QObject* parent)
    : QObject(parent)
    , recognition_(std::move(recognition))
    , delay_(bus, service, LogindInhibitor::Lock{QStringLiteral("sleep"), QStringLiteral("delay")})
{
    QDBusConnection connection = bus;
    listening_ = connection.connect(service, QStringLiteral("/org/freedesktop/login1"),
                                    QStringLiteral("org.freedesktop.login1.Manager"),
                                    QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
    // Without the signal nothing would release the lock, and it would hold up each sleep for as
    // long as logind allows.
    if (listening_)
        delay_.hold(delayReason());
}

QString SleepWatcher::delayReason()
{
    return Localized::text("%1 在睡眠前暂停识别", Brand::current().appName);
}

void SleepWatcher::prepareForSleep(bool sleeping)
{
    if (sleeping) {
        willSleep();
        // The pause has run: the system may sleep now.
        delay_.release();
    } else {
        didWake();
        if (listening_)
            delay_.hold(delayReason());
    }
}

void SleepWatcher::willSleep()
{
    // Recognition already paused before the sleep leaves this false, and so stays paused after the
    // wake.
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
