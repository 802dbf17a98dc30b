#pragma once

#include "base/Clock.h"

#include <QObject>

#include <functional>

// A restartable one-shot: every trigger() (re)starts the wait; the action runs
// once the triggers have been quiet for the whole delay. Lives on its owner's
// thread.
class Debouncer : public QObject {
public:
    Debouncer(qint64 delayMs, std::function<void()> action, QObject* parent = nullptr,
              Clock& clock = Clock::system());
    ~Debouncer() override;

    void trigger();
    void cancel();
    bool pending() const { return timer_ != 0; }
    // Runs a pending action now.
    void flush();

private:
    qint64 delayMs_;
    std::function<void()> action_;
    Clock& clock_;
    Clock::TimerId timer_ = 0;
    quint64 generation_ = 0;
};

// Pipeline helpers: pass values on, dropping the first one, or only when they
// differ from the last one passed.
template <typename T>
class DropFirst {
public:
    bool accept(const T&) { return std::exchange(seen_, true); }
private:
    bool seen_ = false;
};

template <typename T>
class RemoveDuplicates {
public:
    bool accept(const T& value)
    {
        if (has_ && last_ == value)
            return false;
        last_ = value;
        has_ = true;
        return true;
    }
private:
    T last_{};
    bool has_ = false;
};
