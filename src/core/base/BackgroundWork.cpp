#include "base/BackgroundWork.h"

#include <sys/resource.h>
#include <unistd.h>

namespace BackgroundWork {

Q_GLOBAL_STATIC(QThreadPool, backgroundPool)

QThreadPool* pool()
{
    return backgroundPool();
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
