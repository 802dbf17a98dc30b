/*
 * Decides under a lock whether a progress fraction is passed on, remembering only the fractions it
 * let through.
 */
#include "packs/ProgressThrottle.h"

bool ProgressThrottle::shouldReport(double fraction)
{
    QMutexLocker locker(&lock_);
    const qint64 now = clock_.nowMs();
    if (fraction - last_ >= 0.005 && (!reported_ || now - lastTimeMs_ >= 300)) {
        last_ = fraction;
        lastTimeMs_ = now;
        reported_ = true;
        return true;
    }
    return false;
}
