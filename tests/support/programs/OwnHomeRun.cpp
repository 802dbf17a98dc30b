// Runs a command in a home of its own (TestSupport::OwnHome), removed when the
// command ends: for what a test runs before or instead of a test program of
// ours (the X server and session bus of a test on Xvfb, the page tests'
// browser), which would otherwise write into the home and runtime folder of
// whoever runs the tests.
//   tavrino_own_home COMMAND [ARGUMENT...]
// The exit status is the command's (128 + the signal when one ended it).
#include "support/OwnHome.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t command = 0;

// Ending this wrapper (ctest's time limit, Ctrl+C) ends the command first, so
// that the home is removed after it.
void passOn(int signal)
{
    if (command > 0)
        kill(command, signal);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: tavrino_own_home COMMAND [ARGUMENT...]\n");
        return 2;
    }
    const TestSupport::OwnHome home;
    if (!home.isValid()) {
        std::fprintf(stderr, "tavrino_own_home: could not make a home in the temporary folder\n");
        return 1;
    }
    // Held until the command's id is known, so that none is lost in between.
    sigset_t passed;
    sigemptyset(&passed);
    struct sigaction action {};
    action.sa_handler = passOn;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaddset(&passed, signal);
        sigaction(signal, &action, nullptr);
    }
    sigset_t before;
    sigprocmask(SIG_BLOCK, &passed, &before);

    const pid_t child = fork();
    if (child == 0) {
        sigprocmask(SIG_SETMASK, &before, nullptr);
        execvp(argv[1], argv + 1);
        std::fprintf(stderr, "tavrino_own_home: could not start %s: %s\n", argv[1], std::strerror(errno));
        _exit(127);
    }
    command = child;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (child < 0) {
        std::fprintf(stderr, "tavrino_own_home: could not start %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return 1;
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}
