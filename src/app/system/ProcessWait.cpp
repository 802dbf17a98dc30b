/*
 * Waits for a process that need not be a child, through a process descriptor where the kernel
 * gives one and otherwise by polling. The callbacks share one Wait, kept alive by their captures,
 * and whichever comes first (exit or time limit) ends it through finish().
 */
#include "system/ProcessWait.h"

#include "base/Clock.h"

#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr qint64 kPollMs = 50;

bool alive(qint64 pid)
{
    // Signal 0 is not delivered and just tests whether the process exists; EPERM means that it
    // does, but belongs to another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

struct Wait {
    std::function<void(bool)> done;
    bool finished = false;
    int pidfd = -1;
    QSocketNotifier* notifier = nullptr;
    Clock::TimerId limit = 0;
    Clock::TimerId poll = 0;

    void finish(bool ended)
    {
        // The exit and the limit can both come due: the first one wins, and the flag keeps `done`
        // from running twice.
        if (std::exchange(finished, true))
            return;
        Clock::system().cancel(limit);
        Clock::system().cancel(poll);
        if (notifier)
            notifier->deleteLater();
        if (pidfd >= 0)
            ::close(pidfd);
        done(ended);
    }
};

void schedulePoll(const std::shared_ptr<Wait>& wait, qint64 pid, QObject* context)
{
    wait->poll = Clock::system().schedule(context, kPollMs, [wait, pid, context] {
        if (!alive(pid))
            wait->finish(true);
        else if (!wait->finished)
            schedulePoll(wait, pid, context);
    });
}

} // namespace

void ProcessWait::untilExit(qint64 pid, qint64 limitMs, QObject* context, std::function<void(bool ended)> done)
{
    auto wait = std::make_shared<Wait>();
    wait->done = std::move(done);
    if (pid <= 0 || !alive(pid)) {
        // Queued, so that `done` does not run before untilExit() has returned, even for a process
        // already gone.
        QMetaObject::invokeMethod(context, [wait] { wait->finish(true); }, Qt::QueuedConnection);
        return;
    }
    wait->limit = Clock::system().schedule(context, limitMs, [wait] { wait->finish(false); });
#ifdef SYS_pidfd_open
    wait->pidfd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
#endif
    if (wait->pidfd >= 0) {
        // A process descriptor becomes readable when the process ends.
        wait->notifier = new QSocketNotifier(wait->pidfd, QSocketNotifier::Read, context);
        QObject::connect(wait->notifier, &QSocketNotifier::activated, context, [wait] { wait->finish(true); });
    } else {
        schedulePoll(wait, pid, context);
    }
}
