#pragma once

#include "system/LogindInhibitor.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>

// Pauses running recognition when the computer goes to sleep and starts it
// again on the following wake, once. Listens to logind's PrepareForSleep
// signal (true before sleep, false after wake) and holds a logind delay lock
// for sleep, so that the pause has run before the system sleeps: the lock is
// released once the pause is done and taken again after the wake. Main
// thread only.
class SleepWatcher final : public QObject {
    Q_OBJECT
public:
    struct Recognition {
        std::function<bool()> running;
        std::function<void()> start;
        std::function<void()> pause;
    };

    SleepWatcher(Recognition recognition, const QDBusConnection& bus = QDBusConnection::systemBus(),
                 const QString& service = QStringLiteral("org.freedesktop.login1"), QObject* parent = nullptr);

    // True once the signal is connected.
    bool listening() const { return listening_; }
    // True while the delay lock is held.
    bool delaying() const { return delay_.holding(); }

    void willSleep();
    void didWake();

    // The reason the delay lock carries.
    static QString delayReason();

private Q_SLOTS:
    void prepareForSleep(bool sleeping);

private:
    Recognition recognition_;
    LogindInhibitor delay_;
    bool resumeAfterWake_ = false;
    bool listening_ = false;
};
