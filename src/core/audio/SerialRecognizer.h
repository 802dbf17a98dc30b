#pragma once

#include <deque>
#include <functional>
#include <memory>

// Keeps the sentences of one input track in order on their way through an
// extra recogniser: jobs run one after another in the order queued, each
// starting only when the one before has called its `done`. Jobs may finish
// later (while their recogniser works); nothing is ever dropped or cancelled.
// Main thread only.
class SerialRecognizer {
public:
    // A job receives the function it calls, exactly once, when it has finished.
    using Job = std::function<void(std::function<void()> done)>;

    SerialRecognizer();
    ~SerialRecognizer();
    SerialRecognizer(const SerialRecognizer&) = delete;
    SerialRecognizer& operator=(const SerialRecognizer&) = delete;

    void enqueue(Job job);

    // Jobs queued and not yet finished (the running one included).
    int pending() const;

private:
    struct State {
        std::deque<Job> waiting;
        bool running = false;
    };
    static void runNext(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};
