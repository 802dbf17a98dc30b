#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

// Time and one-shot timers on the continuous clock (it keeps counting while
// the machine sleeps). Services take a Clock so that tests can drive time with
// ManualClock instead of sleeping.
class Clock {
public:
    using TimerId = quint64;

    virtual ~Clock() = default;

    // Milliseconds on the continuous clock; only differences are meaningful.
    virtual qint64 nowMs() const = 0;

    // Wall-clock time, milliseconds since 1970 (UTC). It follows changes of
    // the system time, so it is for time stamps, never for measuring waits.
    virtual qint64 wallMs() const = 0;

    // Runs `fn` once, `delayMs` from now, on the thread of `context`, unless
    // `context` has been destroyed or the timer cancelled by then.
    virtual TimerId schedule(QObject* context, qint64 delayMs, std::function<void()> fn) = 0;
    virtual void cancel(TimerId id) = 0;

    double nowSeconds() const { return double(nowMs()) / 1000.0; }

    // The real clock (CLOCK_BOOTTIME), shared by the whole application.
    static Clock& system();
};

// The real clock: timers are timerfds on CLOCK_BOOTTIME, so a wait that ends
// while the machine sleeps fires on wake rather than its length after it.
class SystemClock final : public Clock {
public:
    qint64 nowMs() const override;
    qint64 wallMs() const override;
    TimerId schedule(QObject* context, qint64 delayMs, std::function<void()> fn) override;
    void cancel(TimerId id) override;
};

// A clock that moves only when told: advance() runs every timer that falls due, in due order (timers with the same due
// time in the order they were made), on the thread that calls advance(), to which stepWall() belongs as well. Timers
// may be scheduled and cancelled from any thread (a service's worker uses the clock it was given). A cancel() from
// another thread returns once the call can no longer run: a call already begun is waited for (so a call must never
// wait for a thread that may be cancelling it); a cancel() from within a call never waits.
class ManualClock final : public Clock {
public:
    // The wall clock starts at the real time of construction and moves only
    // with advance().
    explicit ManualClock(qint64 startMs = 1'000'000);

    qint64 nowMs() const override { return now_.load(std::memory_order_relaxed); }
    qint64 wallMs() const override { return wallStart_ + (nowMs() - start_); }
    TimerId schedule(QObject* context, qint64 delayMs, std::function<void()> fn) override;
    void cancel(TimerId id) override;

    void advance(qint64 ms);
    // A change of the system time: the wall clock jumps, the continuous one doesn't.
    void stepWall(qint64 ms) { wallStart_ += ms; }
    int pendingTimers() const;

private:
    struct Timer {
        QPointer<QObject> context;
        bool hasContext;
        std::function<void()> fn;
    };
    qint64 start_;
    std::atomic<qint64> now_;
    qint64 wallStart_;
    mutable std::mutex lock_;   // guards nextId_ and timers_
    TimerId nextId_ = 1;
    std::map<std::pair<qint64, TimerId>, Timer> timers_;
};
