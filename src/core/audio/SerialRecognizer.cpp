#include "audio/SerialRecognizer.h"

SerialRecognizer::SerialRecognizer() : state_(std::make_shared<State>()) {}

SerialRecognizer::SerialRecognizer(Clock& clock, Limits limits) : SerialRecognizer()
{
    state_->clock = &clock;
    state_->limits = limits;
}

SerialRecognizer::~SerialRecognizer()
{
    if (state_->clock && state_->timer)
        state_->clock->cancel(state_->timer);
}

void SerialRecognizer::enqueue(Job job)
{
    if (state_->limits && state_->running && int(state_->waiting.size()) >= state_->limits->maxWaiting) {
        // The oldest waiting sentence goes; the newest ones are the ones worth showing.
        state_->waiting.pop_front();
        if (state_->dropped++ == 0 && onFirstDrop)
            onFirstDrop();
    }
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
        const quint64 runId = ++state->runId;
        auto finishedAtOnce = std::make_shared<bool>(false);
        auto inside = std::make_shared<bool>(true);
        std::weak_ptr<State> weak = state;
        // Ends the job `runId`: its own finish, or giving it up.
        const auto finish = [weak, finishedAtOnce, inside, runId] {
            const std::shared_ptr<State> s = weak.lock();
            if (!s || !s->running || s->runId != runId)
                return;   // the queue is gone, or this job was given up already
            s->running = false;
            if (s->clock && s->timer) {
                s->clock->cancel(s->timer);
                s->timer = 0;
            }
            if (*inside)
                *finishedAtOnce = true;   // the loop above goes on
            else
                runNext(s);
        };
        if (state->limits)
            state->timer = state->clock->schedule(&state->timerContext, state->limits->jobTimeLimitMs,
                                                  [weak, finish] {
                                                      if (const auto s = weak.lock()) {
                                                          s->timer = 0;
                                                          ++s->givenUp;
                                                      }
                                                      finish();
                                                  });
        const auto current = [weak, runId] {
            const std::shared_ptr<State> s = weak.lock();
            return s && s->running && s->runId == runId;
        };
        job(Done{finish, current});
        *inside = false;
        if (!*finishedAtOnce)
            return;
    }
}
