#pragma once

#include "base/Clock.h"

#include <QObject>

#include <functional>

// Declares a transfer stalled when more than `seconds` pass without a sign of
// progress. Checked every 5 s on the clock, so a stall is declared between
// `seconds` and `seconds` + 5 s after the last progress; it fires once.
// Lives on the thread of the transfer it watches.
class StallWatch : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 checkIntervalMs = 5'000;

    explicit StallWatch(Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~StallWatch() override;

    // Starts (or restarts) the checks; `last` becomes now.
    void start(double seconds, std::function<void()> onStall);
    // A sign of progress.
    void touch();
    // Ends the checks; the callback is not called afterwards.
    void stop();
    bool fired() const { return fired_; }

private:
    void check();

    Clock& clock_;
    qint64 lastMs_;
    qint64 limitMs_ = 0;
    Clock::TimerId timer_ = 0;
    bool fired_ = false;
    std::function<void()> onStall_;
};
