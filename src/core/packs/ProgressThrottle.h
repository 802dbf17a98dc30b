#pragma once

#include "base/Clock.h"

#include <QMutex>

// Lets a download's progress through only after it has grown by 0.005 and
// 0.3 s have passed since the last report. One per file; the first report
// always passes.
class ProgressThrottle {
public:
    explicit ProgressThrottle(const Clock& clock = Clock::system()) : clock_(clock) {}

    bool shouldReport(double fraction);

private:
    const Clock& clock_;
    QMutex lock_;
    double last_ = -1.0;
    qint64 lastTimeMs_ = 0;
    bool reported_ = false;  // lastTimeMs_ is the distant past until the first report
};
