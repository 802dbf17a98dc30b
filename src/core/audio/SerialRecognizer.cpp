#include "audio/SerialRecognizer.h"

SerialRecognizer::SerialRecognizer() : state_(std::make_shared<State>()) {}

SerialRecognizer::~SerialRecognizer() = default;

void SerialRecognizer::enqueue(Job job)
{
    state_->waiting.push_back(std::move(job));
    if (!state_->running)
        runNext(state_);
}

int SerialRecognizer::pending() const
{
    return int(state_->waiting.size()) + (state_->running ? 1 : 0);
}

void SerialRecognizer::runNext(const std::shared_ptr<State>& state)
{
    // A job that finishes at once would recurse here; the loop keeps the
    // stack flat instead.
    while (!state->running && !state->waiting.empty()) {
        Job job = std::move(state->waiting.front());
        state->waiting.pop_front();
        state->running = true;
        auto finishedAtOnce = std::make_shared<bool>(false);
        auto inside = std::make_shared<bool>(true);
        std::weak_ptr<State> weak = state;
        job([weak, finishedAtOnce, inside, called = std::make_shared<bool>(false)] {
            if (*called)
                return;
            *called = true;
            const std::shared_ptr<State> s = weak.lock();
            if (!s)
                return;   // the queue is gone: nothing more to run
            s->running = false;
            if (*inside)
                *finishedAtOnce = true;   // the loop above goes on
            else
                runNext(s);
        });
        *inside = false;
        if (!*finishedAtOnce)
            return;
    }
}
