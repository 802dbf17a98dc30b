#pragma once

// The time the main thread spends handling events (timers, queued calls,
// socket and process notifications, posted work): every top-level event
// dispatch on the main thread is timed. Benchmarks of the running
// application make their QApplication one of these, and wait with
// waitFor(): the main thread then sleeps in its event loop between events,
// as the application's does, and the benchmark's own waiting is no part of
// the busy time (a benchmark that polled would wake the main thread between
// the application's events with work of its own).

#include "LoopWaiter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

class BusyApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        // The benchmark's own waiting (its time-out, its checks) is not timed.
        if (depth_ == 0 && (receiver == waiter_.owner() || receiver->parent() == waiter_.owner())) {
            ++depth_;
            const bool result = QApplication::notify(receiver, event);
            --depth_;
            return result;
        }
        QByteArray kind;
        if (depth_++ == 0) {
            // Taken before the dispatch, which may delete the receiver.
            kind = QByteArray(receiver->metaObject()->className()) + ' ' + QByteArray::number(int(event->type()));
            if (const auto* notifier = qobject_cast<const QSocketNotifier*>(receiver))
                kind += ' ' + notifierOwner(notifier);
            else if (event->type() == QEvent::Timer)
                kind += ' ' + timerOwner(receiver);
            // The processor clock is read outside the timed span: the read is
            // a system call of its own, no part of the dispatch.
            cpuFrom_ = threadCpuNs();
            dispatch_.start();
        }
        const bool result = QApplication::notify(receiver, event);
        if (--depth_ == 0) {
            const qint64 ns = dispatch_.nsecsElapsed();
            const qint64 cpu = threadCpuNs() - cpuFrom_;
            busyNs_ += ns;
            byKind_[kind] += ns;
            ++countByKind_[kind];
            cpuNs_ += cpu;
            cpuByKind_[kind] += cpu;
            if (ns > longestNs_) {
                longestNs_ = ns;
                longestKind_ = kind;
            }
        }
        return result;
    }

    // Waits in the main thread's event loop (LoopWaiter::waitFor); the
    // waiting's own events are not timed.
    bool waitFor(const std::function<bool()>& done, int timeoutMs, int checkEveryMs = 0)
    {
        return waiter_.waitFor(done, timeoutMs, checkEveryMs);
    }
    // Waits so, or stops the benchmark naming `what` (LoopWaiter::require).
    void require(const std::function<bool()>& done, int timeoutMs, const char* what, int checkEveryMs = 0)
    {
        waiter_.require(done, timeoutMs, what, checkEveryMs);
    }
    // The main thread's event loop for `ms`, as while the application idles.
    void idleFor(int ms) { waiter_.idleFor(ms); }
    // Asks the running waitFor()'s `done` again; from any thread.
    void check() { waiter_.check(); }
    // The waits so far: their wall time and the main thread's CPU in them.
    const LoopWaiter& waiter() const { return waiter_; }

    // Busy time by what was dispatched ("receiver class, event type"), for
    // the `top` costliest kinds since the last reset, divided by `perCount`;
    // beside it the main thread's CPU time in those dispatches (less than the
    // busy time when other processes take the cores, or a dispatch waits)
    // and the number of dispatches, divided the same way.
    void printBreakdown(int top, double perCount, const char* unit) const
    {
        std::vector<std::pair<qint64, QByteArray>> kinds;
        for (auto it = byKind_.cbegin(); it != byKind_.cend(); ++it)
            kinds.emplace_back(it.value(), it.key());
        std::sort(kinds.rbegin(), kinds.rend());
        std::printf("main-thread busy by receiver and event type (ms %s; busy, CPU; dispatches):\n", unit);
        for (int i = 0; i < top && i < int(kinds.size()); ++i)
            std::printf("  %8.2f %8.2f %7.1f  %s\n", double(kinds[size_t(i)].first) / 1e6 / perCount,
                        double(cpuByKind_.value(kinds[size_t(i)].second)) / 1e6 / perCount,
                        double(countByKind_.value(kinds[size_t(i)].second)) / perCount,
                        kinds[size_t(i)].second.constData());
    }
    void resetBreakdown()
    {
        byKind_.clear();
        cpuByKind_.clear();
        countByKind_.clear();
    }

    // Nanoseconds spent in event dispatch on the main thread so far.
    qint64 busyNs() const { return busyNs_; }
    // The main thread's CPU time in those dispatches so far.
    qint64 busyCpuNs() const { return cpuNs_; }
    // The longest single event dispatch on the main thread since the last reset.
    qint64 longestNs() const { return longestNs_; }
    // What the longest dispatch was ("receiver class, event type").
    QByteArray longestKind() const { return longestKind_; }
    void resetLongest()
    {
        longestNs_ = 0;
        longestKind_.clear();
    }

    // CPU time of the calling thread in nanoseconds (a cross-check that
    // includes the benchmark's own polling).
    static qint64 threadCpuNs() { return LoopWaiter::threadCpuNs(); }

private:
    // Whose notifier it is: the chain of its owners' classes and the kind of
    // descriptor it watches (a socket, a pipe, an event descriptor).
    static QByteArray notifierOwner(const QSocketNotifier* notifier)
    {
        QByteArray owners;
        for (const QObject* o = notifier->parent(); o && owners.count('<') < 3; o = o->parent())
            owners += '<' + QByteArray(o->metaObject()->className());
        char target[64] = {};
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(notifier->socket());
        const ssize_t n = readlink(link.constData(), target, sizeof target - 1);
        const QByteArray what = n > 0 ? QByteArray(target, int(n)).split(':').first() : QByteArray("?");
        return (owners.isEmpty() ? QByteArray("<-") : owners) + " (" + what + ')';
    }

    // Whose timer it is: the chain of the receiver's owners' classes.
    static QByteArray timerOwner(const QObject* receiver)
    {
        QByteArray owners;
        for (const QObject* o = receiver->parent(); o && owners.count('<') < 3; o = o->parent())
            owners += '<' + QByteArray(o->metaObject()->className());
        return owners.isEmpty() ? QByteArray("<-") : owners;
    }

    LoopWaiter waiter_;
    int depth_ = 0;
    qint64 busyNs_ = 0;
    qint64 cpuNs_ = 0;
    qint64 cpuFrom_ = 0;
    qint64 longestNs_ = 0;
    QByteArray longestKind_;
    QElapsedTimer dispatch_;
    QHash<QByteArray, qint64> byKind_;
    QHash<QByteArray, qint64> cpuByKind_;
    QHash<QByteArray, qint64> countByKind_;
};
