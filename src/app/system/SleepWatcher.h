#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>

// Pauses running recognition when the computer goes to sleep and starts it
// again on the following wake, once. Listens to logind's PrepareForSleep
// signal (true before sleep, false after wake). Main thread only.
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

    void willSleep();
    void didWake();

private Q_SLOTS:
    void prepareForSleep(bool sleeping);

private:
    Recognition recognition_;
    bool resumeAfterWake_ = false;
    bool listening_ = false;
};
