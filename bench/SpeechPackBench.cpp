// Speech-pack files: the digest of a large model file, and a large download
// from a loopback peer with the progress throttle on.
//   Sha256File       SHA-256 of a 670 MB file: MB/s, and the growth of the
//                    peak resident memory while hashing (flat: read in chunks)
//   Download         a 250 MB file from a loopback peer on its own thread,
//                    streamed to disk: MB/s, progress callbacks and throttled
//                    reports per second, CPU of the process and of the main
//                    thread, and main-thread CPU per progress callback
//   ThrottleAndText  one throttle check plus the progress text, the work of
//                    a progress report on the main thread
#include "packs/PackDownloader.h"
#include "packs/ProgressThrottle.h"
#include "packs/SpeechPackInfo.h"
#include "packs/SpeechPackStore.h"

#include "net/HttpClient.h"
#include "support/FakeHttpServer.h"
#include "LoopWaiter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

namespace {

double cpuSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

long peakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Sha256File(benchmark::State& state)
{
    const qint64 size = state.range(0) * 1'000'000;
    QTemporaryDir dir;
    const QString path = dir.filePath("model.bin");
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QByteArray chunk(1 << 20, 'x');
        for (qint64 written = 0; written < size; written += chunk.size())
            file.write(chunk.constData(), std::min<qint64>(chunk.size(), size - written));
    }
    const long before = peakRssKiB();
    for (auto _ : state)
        benchmark::DoNotOptimize(SpeechPackStore::sha256(path));
    state.counters["MB/s"] = benchmark::Counter(double(size) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peakRssGrowthMiB"] = double(peakRssKiB() - before) / 1024.0;
}
BENCHMARK(Sha256File)->Arg(670)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void Download(benchmark::State& state)
{
    const qint64 size = state.range(0) * 1'000'000;
    QThread serverThread;
    auto* server = new FakeHttpServer([size](const FakeHttpRequest&) {
        FakeHttpReply reply;
        reply.generatedBytes = size;
        return reply;
    });
    server->moveToThread(&serverThread);
    serverThread.start();
    const QUrl url = server->url(QStringLiteral("/model.int8.onnx"));

    QTemporaryDir dir;
    HttpClient http;
    PackDownloader downloader(http);
    LoopWaiter waiter;
    qint64 callbacks = 0, reports = 0;
    double wall = 0, cpu = 0, mainCpu = 0;
    const long before = peakRssKiB();
    for (auto _ : state) {
        ProgressThrottle throttle;
        bool finished = false;
        QElapsedTimer timer;
        timer.start();
        const double cpu0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID), main0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        downloader.downloadFile(
            url, dir.filePath("model.int8.onnx"), -1,
            [&](qint64 written) {
                ++callbacks;
                if (throttle.shouldReport(double(written) / double(size)))
                    ++reports;
            },
            [&](const DownloadOutcome& outcome) {
                finished = true;
                waiter.check();
                if (outcome.kind != DownloadOutcome::Kind::done)
                    state.SkipWithError(outcome.message.toStdString().c_str());
            });
        waiter.require([&] { return finished; }, 600'000, "the download to finish");
        wall += timer.nsecsElapsed() / 1e9;
        cpu += cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        mainCpu += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main0;
    }
    const double n = double(state.iterations());
    state.counters["MB/s"] = double(size) * n / 1e6 / wall;
    state.counters["callbacks/s"] = double(callbacks) / wall;
    state.counters["reports/s"] = double(reports) / wall;
    state.counters["processCpu%"] = 100.0 * cpu / wall;
    state.counters["mainThreadCpu%"] = 100.0 * mainCpu / wall;
    state.counters["mainUsPerCallback"] = 1e6 * mainCpu / double(std::max<qint64>(callbacks, 1));
    state.counters["peakRssGrowthMiB"] = double(peakRssKiB() - before) / 1024.0;

    QMetaObject::invokeMethod(server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
}
BENCHMARK(Download)->Arg(250)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void ThrottleAndText(benchmark::State& state)
{
    ProgressThrottle throttle;
    double fraction = 0;
    for (auto _ : state) {
        fraction += 1e-7;
        if (throttle.shouldReport(fraction))
            benchmark::DoNotOptimize(downloadPercent(fraction));
    }
}
BENCHMARK(ThrottleAndText);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
