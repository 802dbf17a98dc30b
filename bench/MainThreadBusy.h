#pragma once

// The time the main thread spends handling events (timers, queued calls,
// socket and process notifications, posted work): every top-level event
// dispatch on the main thread is timed. Benchmarks of the running
// application make their QApplication one of these.

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <ctime>

class BusyApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        if (depth_++ == 0)
            dispatch_.start();
        const bool result = QApplication::notify(receiver, event);
        if (--depth_ == 0) {
            const qint64 ns = dispatch_.nsecsElapsed();
            busyNs_ += ns;
            longestNs_ = std::max(longestNs_, ns);
        }
        return result;
    }

    // Nanoseconds spent in event dispatch on the main thread so far.
    qint64 busyNs() const { return busyNs_; }
    // The longest single event dispatch on the main thread since the last reset.
    qint64 longestNs() const { return longestNs_; }
    void resetLongest() { longestNs_ = 0; }

    // CPU time of the calling thread in nanoseconds (a cross-check that
    // includes the benchmark's own polling).
    static qint64 threadCpuNs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
    }

private:
    int depth_ = 0;
    qint64 busyNs_ = 0;
    qint64 longestNs_ = 0;
    QElapsedTimer dispatch_;
};
