// The audience server in a process of its own, driven like the Node.js
// reference (bench/reference/sse-broadcaster.js), so that AudienceBroadcastBench
// feeds and measures both the same way: whole-process CPU and memory.
//   AudienceServerHost PORT
// stdin, one command per line: "P <json>" publish, "S" print
// "<cpu microseconds> <resident bytes> <open streams>".
#include "audience/SubtitleServer.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>

namespace {

long long cpuMicros()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1'000'000LL + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
}

long long residentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: AudienceServerHost PORT\n");
        return 2;
    }
    const auto port = quint16(std::atoi(argv[1]));
    SubtitleServer server;
    std::atomic<int> streams{0};
    std::atomic<bool> listening{false};
    server.onStatus = [&](const std::optional<QString>& status) {
        if (status) {
            std::fprintf(stderr, "%s\n", qPrintable(*status));
            app.exit(1);
        } else if (!listening.exchange(true)) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    };
    server.onAudience = [&](const AudienceLanguages& audience) { streams = audience.streams; };
    server.start(port, false);

    // Commands are read on a thread of their own; publish() may be called from any thread.
    std::thread reader([&] {
        char* buffer = nullptr;
        std::size_t capacity = 0;
        ssize_t length;
        while ((length = ::getline(&buffer, &capacity, stdin)) > 0) {
            const std::string_view line(buffer, std::size_t(length - (buffer[length - 1] == '\n')));
            if (line.starts_with("P ")) {
                server.publish(QByteArray(line.data() + 2, qsizetype(line.size() - 2)));
            } else if (line == "S") {
                std::printf("%lld %lld %d\n", cpuMicros(), residentBytes(), streams.load());
                std::fflush(stdout);
            }
        }
        std::free(buffer);
        QMetaObject::invokeMethod(&app, [&app] { app.quit(); }, Qt::QueuedConnection);
    });
    const int rc = app.exec();
    server.stop();
    server.sync();
    if (reader.joinable())
        reader.detach();   // still blocked on stdin when the server failed to start
    return rc;
}
