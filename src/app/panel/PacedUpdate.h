#pragma once

#include <QTimer>

#include <functional>
#include <utility>

// Shows what changed for a part of the panel that follows the audience, whose
// counts may change hundreds of times a second while viewers come and go: a
// change is shown at once, and the changes after it at most every `everyMs`
// (a few times a second), the last of them always.
class PacedUpdate {
public:
    static constexpr int defaultMs = 250;

    explicit PacedUpdate(std::function<void()> show, int everyMs = defaultMs)
        : show_(std::move(show))
    {
        timer_.setSingleShot(true);
        timer_.setInterval(everyMs);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            if (std::exchange(waiting_, false))
                showNow();
        });
    }
    PacedUpdate(const PacedUpdate&) = delete;
    PacedUpdate& operator=(const PacedUpdate&) = delete;

    void changed()
    {
        if (timer_.isActive())
            waiting_ = true;
        else
            showNow();
    }

private:
    void showNow()
    {
        show_();
        timer_.start();
    }

    std::function<void()> show_;
    QTimer timer_;           // runs for `everyMs` after a change is shown
    bool waiting_ = false;   // something changed while it ran
};
