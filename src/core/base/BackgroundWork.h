#pragma once

#include <QList>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

// Long computations no one waits for at once (the glossary in effect rebuilt
// after an edit, an import merged and read, large values freed) run on a pool
// of their own whose threads yield the processor to the rest of the
// application: at nice 10 a thread gets about a tenth of a core another
// thread of the program wants, so on a machine with two cores the window is
// still drawn within a frame while they run. Anything left of a core goes
// to them as before.
namespace BackgroundWork {

inline constexpr int niceness = 10;

QThreadPool* pool();
// Lowers the calling thread's priority to `niceness` unless it is that low
// already (a thread can lower its own priority but never raise it back).
void lowerThisThread();

// QtConcurrent::run on the pool, the function run at the lowered priority.
template <typename Function>
auto run(Function function)
{
    return QtConcurrent::run(pool(), [function = std::move(function)]() mutable {
        lowerThisThread();
        return function();
    });
}

// A second pool of our own, at the normal priority, for long work someone
// waits for (the saved glossary at launch, which finished sentences wait
// for; a recogniser built, a microphone opened, a file checked): on a busy
// machine the lowered priority would starve it while they wait. Never Qt's
// global pool: Qt draws windows with its threads and waits for them, so long
// work there would hold up every paint (on one processor that pool has one
// thread). The application's end waits for what runs there, as it does for
// Qt's pool, before the application object goes.
QThreadPool* awaitedPool();

// QtConcurrent::run on the awaited pool.
template <typename Function>
auto runAwaited(Function function)
{
    return QtConcurrent::run(awaitedPool(), std::move(function));
}

// Runs `function` on the awaited pool, with no result.
template <typename Function>
void startAwaited(Function function)
{
    awaitedPool()->start(std::move(function));
}

// Runs `function` on the pool at the lowered priority, with no result.
template <typename Function>
void start(Function function)
{
    pool()->start([function = std::move(function)]() mutable {
        lowerThisThread();
        function();
    });
}

// Every pool of ours, for one who must know that all their work is done.
QList<QThreadPool*> pools();

} // namespace BackgroundWork
