// Main-thread cost of one settings assignment. The defaults file is
// written on a thread of its own a short delay after an assignment, with all
// assignments made meanwhile; the writer also encodes the values. What stays
// on the main thread is storing the value and, once per delay, handing copies
// of the changed values over.
//   AssignScalar        a burst: assignments inside one delay
//   AssignScalarHanded  the delay runs out after every assignment, so each
//                       one is handed over to be written (worst case)
// The glossary is by far the largest value of the file.
#include "base/Clock.h"
#include "settings/AppSettings.h"
#include "support/BigGlossary.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void AssignScalar(benchmark::State& state)
{
    QTemporaryDir dir;
    DefaultsStore store(dir.filePath("defaults.json"));
    MemorySecretStore secrets;
    AppSettings settings(&store, &secrets);
    settings.setGlossary(bigGlossary(int(state.range(0))));
    int port = 8000;
    for (auto _ : state)
        settings.setObsPort(port++ % 60000);
    store.flush();
    state.counters["file_KiB"] = double(QFileInfo(store.filePath()).size()) / 1024.0;
}
BENCHMARK(AssignScalar)->Arg(0)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void AssignScalarHanded(benchmark::State& state)
{
    QTemporaryDir dir;
    ManualClock clock;
    DefaultsStore store(dir.filePath("defaults.json"), nullptr, clock);
    MemorySecretStore secrets;
    AppSettings settings(&store, &secrets);
    settings.setGlossary(bigGlossary(int(state.range(0))));
    int port = 8000;
    for (auto _ : state) {
        settings.setObsPort(port++ % 60000);
        clock.advance(DefaultsStore::kWriteDelayMs);
    }
    store.flush();
    state.counters["file_KiB"] = double(QFileInfo(store.filePath()).size()) / 1024.0;
}
BENCHMARK(AssignScalarHanded)->Arg(0)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void LoadAll(benchmark::State& state)
{
    QTemporaryDir dir;
    DefaultsStore store(dir.filePath("defaults.json"));
    MemorySecretStore secrets;
    {
        AppSettings settings(&store, &secrets);
        settings.setGlossary(bigGlossary(int(state.range(0))));
    }
    store.flush();
    for (auto _ : state) {
        DefaultsStore fresh(dir.filePath("defaults.json"));
        AppSettings settings(&fresh, &secrets);
        benchmark::DoNotOptimize(settings.glossary().terms.size());
    }
}
BENCHMARK(LoadAll)->Arg(0)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
