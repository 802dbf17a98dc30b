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
    timer_ = clock_.schedule(this, delayMs_, [this] {
        timer_ = 0;
        action_();
    });
}

void Debouncer::cancel()
{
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
