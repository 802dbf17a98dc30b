#pragma once

#include "base/Clock.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

// Keeps the sentences of one input track in order on their way through an
// extra recogniser: jobs run one after another in the order queued, each
// starting only when the one before has called its `done`. Jobs may finish
// later (while their recogniser works). Made without limits, nothing is ever
// dropped or cancelled; with limits, the waiting jobs are bounded (past the
// bound the oldest waiting job is dropped) and a job that has not finished
// within the time limit is given up, so one stuck recognition cannot hold
// back the track for ever. Main thread only.
class SerialRecognizer {
public:
    // What a job is handed: it calls it, exactly once, when it has finished.
    // `current()` is false once the queue has given the job up (or is gone):
    // whatever the job produced after that is stale and must be dropped.
    struct Done {
        std::function<void()> finish;
        std::function<bool()> isCurrent;
        void operator()() const { finish(); }
        bool current() const { return isCurrent(); }
    };
    using Job = std::function<void(Done done)>;

    struct Limits {
        int maxWaiting = 8;             // jobs queued behind the running one
        qint64 jobTimeLimitMs = 60'000; // a running job is given up after this
    };

    SerialRecognizer();
    SerialRecognizer(Clock& clock, Limits limits);
    ~SerialRecognizer();

    // A waiting job was dropped because the queue was full: called once per
    // queue, on the first drop.
    std::function<void()> onFirstDrop;
    // Jobs dropped and jobs given up so far.
    int dropped() const { return state_->dropped; }
    int givenUp() const { return state_->givenUp; }
    SerialRecognizer(const SerialRecognizer&) = delete;
    SerialRecognizer& operator=(const SerialRecognizer&) = delete;

    void enqueue(Job job);

    // Jobs queued and not yet finished (the running one included).
    int pending() const;

private:
    struct State {
        std::deque<Job> waiting;
        bool running = false;
        quint64 runId = 0;   // counts the jobs started; a late finish of an older one is ignored
        Clock* clock = nullptr;
        std::optional<Limits> limits;
        QObject timerContext;
        Clock::TimerId timer = 0;
        int dropped = 0;
        int givenUp = 0;
    };
    static void runNext(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};
