/*
 * Measures the time since the last sign of progress on the clock and runs a callback once that gap
 * exceeds the limit, with a one-shot timer that each check sets again until the stall is declared
 * or the watch is stopped.
 */
#include "packs/StallWatch.h"

#include <cmath>

StallWatch::StallWatch(Clock& clock, QObject* parent) : QObject(parent), clock_(clock), lastMs_(clock.nowMs()) {}

StallWatch::~StallWatch()
{
    stop();
}

void StallWatch::start(double seconds, std::function<void()> onStall)
{
    stop();
    limitMs_ = qint64(std::llround(seconds * 1000.0));
    onStall_ = std::move(onStall);
    lastMs_ = clock_.nowMs();
    timer_ = clock_.schedule(this, checkIntervalMs, [this] { check(); });
}

void StallWatch::touch()
{
    lastMs_ = clock_.nowMs();
}

void StallWatch::stop()
{
    if (timer_)
        clock_.cancel(timer_);
    timer_ = 0;
}

void StallWatch::check()
{
    timer_ = 0;
    // The gap must exceed the limit: with 30 s and last progress at 2 s, the check at 30 s sees 28
    // s and waits, the one at 35 s sees 33 s and fires.
    if (clock_.nowMs() - lastMs_ > limitMs_ && !fired_) {
        fired_ = true;
        // Moved to a local so the function stays alive while it runs, even if it replaces onStall_
        // or destroys this watch; no member is touched afterwards.
        const auto onStall = std::move(onStall_);
        onStall_ = nullptr;
        if (onStall)
            onStall();
        return;
    }
    if (!fired_)
        timer_ = clock_.schedule(this, checkIntervalMs, [this] { check(); });
}
