/*
 * Checks that a probe run in a child process reports an exit status, a crash, an escaping
 * exception or a hang as a distinct kind of number, and that the speech runtime in use matches the
 * expected version.
 */
#include "platform/SherpaOnnx.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

TEST(SherpaOnnx, ProbeReportsHowTheChildEnded)
{
    struct Case {
        const char* name;
        std::function<int()> body;
        int expected;
    };
    const std::vector<Case> cases = {
        {"success", [] { return 0; }, 0},
        {"failure status", [] { return 1; }, 1},
        {"exit like the runtime's own", []() -> int { _exit(255); }, 255},
        {"abort", []() -> int { std::abort(); }, -1},
        {"escaping exception", []() -> int { throw std::runtime_error("bad model"); }, 3},
        {"hangs past the limit", []() -> int {
             // The body never returns, so the limit of 300 passed below has to end it.
             for (;;)
                 pause();
         },
         -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SherpaOnnx::probeInChild(c.body, 300), c.expected) << c.name;
}

TEST(SherpaOnnx, RuntimeVersionMatchesTheDeclarations)
{
    EXPECT_STREQ(SherpaOnnxGetVersionStr(), SherpaOnnx::expectedVersion);
    EXPECT_TRUE(SherpaOnnx::checkRuntime().isEmpty());
}
