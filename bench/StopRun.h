#pragma once

// A benchmark that cannot go on: a step failed or never finished, and what
// it would print next is no figure. It says why on standard error and exits
// 1 at once: no destructor runs, so none joins a worker that is stuck.

#include <QString>

#include <cstdio>
#include <cstdlib>

[[noreturn]] inline void stopRun(const QString& why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    std::fflush(nullptr);
    std::_Exit(1);
}
