#pragma once

// Waiting the way the application waits: the calling thread's event loop
// runs until a condition holds, and the thread sleeps between events. A
// benchmark that polled (processEvents() in a loop, which with a time-out
// does not wait for events at all) would take a core from the work it times
// and wake the thread between that work's events. What the waiting cost the
// thread is kept: the wall time of the waits and the thread's CPU time in
// them (its own events included), so that a benchmark can show that it does
// not spin.

#include "StopRun.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>

class LoopWaiter {
public:
    // Runs the thread's event loop until `done` holds or `timeoutMs` passed;
    // false on the time-out. `done` is asked at the start, at each check()
    // and, with `checkEveryMs`, that often.
    bool waitFor(const std::function<bool()>& done, int timeoutMs, int checkEveryMs = 0)
    {
        if (done())
            return true;
        const qint64 wallFrom = clockNs(CLOCK_MONOTONIC);
        const qint64 cpuFrom = threadCpuNs();
        QEventLoop loop;
        bool met = false;
        done_ = [&] {
            if (!met && done()) {
                met = true;
                loop.quit();
            }
        };
        QTimer limit(&owner_);
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(timeoutMs);
        QTimer every(&owner_);
        QObject::connect(&every, &QTimer::timeout, &owner_, [this] { done_(); });
        if (checkEveryMs > 0)
            every.start(checkEveryMs);
        loop.exec();
        done_ = [] {};
        waitedNs_ += clockNs(CLOCK_MONOTONIC) - wallFrom;
        waitCpuNs_ += threadCpuNs() - cpuFrom;
        return met || done();
    }
    // As waitFor(), for a step the benchmark cannot go on without: had the
    // wait run out, the step's figure would be the limit, so the benchmark
    // stops there with exit 1, naming what it waited for.
    void require(const std::function<bool()>& done, int timeoutMs, const char* what, int checkEveryMs = 0)
    {
        if (waitFor(done, timeoutMs, checkEveryMs))
            return;
        stopRun(QStringLiteral("waited %1 ms in vain for %2").arg(timeoutMs).arg(QString::fromUtf8(what)));
    }
    // The event loop for `ms`, as while the application idles.
    void idleFor(int ms)
    {
        waitFor([] { return false; }, ms);
    }
    // Asks the running waitFor()'s `done` again; from any thread.
    void check()
    {
        QMetaObject::invokeMethod(&owner_, [this] { done_(); }, Qt::QueuedConnection);
    }

    // The object that receives the waiting's own events (its time-out, its
    // checks) and owns its timers.
    const QObject* owner() const { return &owner_; }

    // Wall time spent in waitFor() so far, and the waiting thread's CPU time
    // in it.
    qint64 waitedNs() const { return waitedNs_; }
    qint64 waitCpuNs() const { return waitCpuNs_; }
    // "CPU … ms over … ms waited (…%)" since the figures `fromWaited` and
    // `fromCpu` were read.
    void printWaiting(const char* what, qint64 fromWaited = 0, qint64 fromCpu = 0) const
    {
        const double waited = double(waitedNs_ - fromWaited) / 1e6;
        const double cpu = double(waitCpuNs_ - fromCpu) / 1e6;
        std::printf("%s: main thread CPU %.1f ms over %.1f ms waited (%.1f %% of a core)\n", what, cpu, waited,
                    waited > 0 ? 100.0 * cpu / waited : 0.0);
    }

    // CPU time of the calling thread in nanoseconds.
    static qint64 threadCpuNs() { return clockNs(CLOCK_THREAD_CPUTIME_ID); }

private:
    static qint64 clockNs(clockid_t clock)
    {
        timespec t{};
        clock_gettime(clock, &t);
        return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    }

    QObject owner_;
    std::function<void()> done_ = [] {};
    qint64 waitedNs_ = 0;
    qint64 waitCpuNs_ = 0;
};
