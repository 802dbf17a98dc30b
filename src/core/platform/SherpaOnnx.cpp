/*
 * Checks the speech library's version and runs trial work in a forked child, so that a crash or a
 * hang there ends only the child. probeFilesOnce makes a key from the files, runs its body through
 * probeInChild and remembers a pass until the process ends.
 */
#include "SherpaOnnx.h"

#include "base/Localized.h"

#include <QDateTime>
#include <QFileInfo>

#include <set>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace SherpaOnnx {

QString checkRuntime()
{
    // Worked out once; an empty text means that the versions match, and a null version counts as a
    // mismatch.
    static const QString answer = [] {
        const char* version = SherpaOnnxGetVersionStr();
        const QString found = version ? QString::fromUtf8(version) : QString();
        if (found == QLatin1String(expectedVersion))
            return QString();
        return Localized::text("语音运行库版本不符：%1（需要 %2）", found, expectedVersion);
    }();
    return answer;
}

std::mutex& createMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Returns the body's status, 3 when it throws, or -1 when the fork or the wait fails, a signal
// ends the child or the time runs out.
int probeInChild(const std::function<int()>& body, int timeoutMs)
{
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        int status = 2;
        try {
            status = body();
        } catch (...) {
            status = 3;
        }
        // Leaves without running the exit handlers or flushing the stdio buffers inherited from
        // the parent.
        _exit(status);
    }

    // Wait in short steps up to the time limit; a child that hangs is killed.
    const qint64 stepNs = 2'000'000;
    qint64 waitedNs = 0;
    for (;;) {
        int wstatus = 0;
        const pid_t done = waitpid(pid, &wstatus, WNOHANG);
        if (done == pid)
            return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
        if (done < 0 && errno != EINTR)
            return -1;
        if (waitedNs >= qint64(timeoutMs) * 1'000'000) {
            kill(pid, SIGKILL);
            // Reaps the killed child, which would otherwise stay as a zombie.
            while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {}
            return -1;
        }
        timespec step{0, stepNs};
        nanosleep(&step, nullptr);
        waitedNs += stepNs;
    }
}

bool probeFilesOnce(const QStringList& files, const std::function<int()>& body)
{
    // A generous limit: a large model takes seconds to open on a slow machine.
    constexpr int probeTimeoutMs = 180'000;
    static std::set<QString> passed;
    QString key;
    for (const QString& path : files) {
        const QFileInfo info(path);
        // Size and modification time belong to the key, so a replaced file is probed again.
        key += info.absoluteFilePath() + QLatin1Char('\n') + QString::number(info.size()) + QLatin1Char('\n')
             + QString::number(info.lastModified().toMSecsSinceEpoch()) + QLatin1Char('\n');
    }
    if (passed.count(key))
        return true;
    // A failure is not remembered: the next call probes again.
    if (probeInChild(body, probeTimeoutMs) != 0)
        return false;
    passed.insert(key);
    return true;
}

} // namespace SherpaOnnx
