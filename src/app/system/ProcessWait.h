#pragma once

#include <QObject>

#include <functional>

// Waits, without blocking, until another process has ended: `done(true)` once
// it has, or `done(false)` when it still runs after `limitMs`. Runs `done`
// exactly once, on the thread of `context`, unless `context` is destroyed.
namespace ProcessWait {
void untilExit(qint64 pid, qint64 limitMs, QObject* context, std::function<void(bool ended)> done);
}
