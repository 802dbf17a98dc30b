#include "base/BackgroundWork.h"

#include <QCoreApplication>

#include <sys/resource.h>
#include <unistd.h>

namespace BackgroundWork {

Q_GLOBAL_STATIC(QThreadPool, backgroundPool)
Q_GLOBAL_STATIC(QThreadPool, awaitedWork)

QThreadPool* pool()
{
    return backgroundPool();
}

QThreadPool* awaitedPool()
{
    // What runs there may still post to the application object: it is done
    // before that object goes, as Qt's own pool is.
    static const bool waitedAtTheEnd = [] {
        qAddPostRoutine([] { awaitedWork()->waitForDone(); });
        return true;
    }();
    Q_UNUSED(waitedAtTheEnd);
    return awaitedWork();
}

QList<QThreadPool*> pools()
{
    return {pool(), awaitedPool()};
}

void lowerThisThread()
{
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
    // On Linux the nice value belongs to the thread, not the process.
    const id_t thread = id_t(gettid());
    if (getpriority(PRIO_PROCESS, thread) < niceness)
        setpriority(PRIO_PROCESS, thread, niceness);
}

} // namespace BackgroundWork
