#pragma once

#include <QEvent>
#include <QObject>

// Counts the events of one type that reach the objects it is installed on;
// installed on the application, every such event of the main thread (timer
// events there are the wake-ups of its timers).
struct EventCounter : QObject {
    explicit EventCounter(QEvent::Type type) : type(type) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type)
            ++count;
        return false;
    }

    const QEvent::Type type;
    int count = 0;
};
