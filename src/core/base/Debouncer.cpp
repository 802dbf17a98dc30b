#include "base/Debouncer.h"

Debouncer::Debouncer(qint64 delayMs, std::function<void()> action, QObject* parent, Clock& clock)
    : QObject(parent), delayMs_(delayMs), action_(std::move(action)), clock_(clock)
{
}

Debouncer::~Debouncer()
{
    cancel();
}

void Debouncer::trigger()
{
    cancel();
    // Only the latest wait may act: an earlier one that still ran must neither
    // forget the pending wait nor run the action.
    const quint64 generation = ++generation_;
    timer_ = clock_.schedule(this, delayMs_, [this, generation] {
        if (generation != generation_)
            return;
        timer_ = 0;
        action_();
    });
}

void Debouncer::cancel()
{
    ++generation_;
    if (timer_) {
        clock_.cancel(timer_);
        timer_ = 0;
    }
}

void Debouncer::flush()
{
    if (!timer_)
        return;
    cancel();
    action_();
}
