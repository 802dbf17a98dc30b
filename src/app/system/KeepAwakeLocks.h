#pragma once

#include "control/KeepAwakePort.h"

#include <memory>
#include <vector>

// Keep-awake on a Linux desktop is two locks held and released together: the
// session's screen-saver inhibition keeps the screens from blanking (and the
// desktop from suspending) for idleness, logind's block lock keeps the system
// from sleeping for idleness.
class KeepAwakeLocks final : public KeepAwakePort {
public:
    explicit KeepAwakeLocks(std::vector<std::unique_ptr<KeepAwakePort>> locks)
        : locks_(std::move(locks))
    {
    }

    void hold(const QString& reason) override
    {
        for (const auto& lock : locks_)
            lock->hold(reason);
    }
    void release() override
    {
        for (const auto& lock : locks_)
            lock->release();
    }

private:
    std::vector<std::unique_ptr<KeepAwakePort>> locks_;
};
