// Cost of one settings assignment: the whole defaults file is rewritten
// atomically each time, so the figure grows with what the file holds (the
// glossary is by far its largest value).
#include "settings/AppSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

Glossary glossaryOf(int terms)
{
    Glossary g;
    for (int i = 0; i < terms; ++i)
        g.terms.append(GlossaryTerm(QStringLiteral("术语%1").arg(i),
                                    {{QStringLiteral("en"), QStringLiteral("Term %1").arg(i)},
                                     {QStringLiteral("ja"), QStringLiteral("用語%1").arg(i)}}));
    for (int i = 0; i < terms / 5; ++i)
        g.corrections.append(Correction(QStringLiteral("错词%1").arg(i), QStringLiteral("对词%1").arg(i)));
    return g;
}

void AssignScalar(benchmark::State& state)
{
    QTemporaryDir dir;
    DefaultsStore store(dir.filePath("defaults.json"));
    MemorySecretStore secrets;
    AppSettings settings(&store, &secrets);
    settings.setGlossary(glossaryOf(int(state.range(0))));
    int port = 8000;
    for (auto _ : state)
        settings.setObsPort(port++ % 60000);
    state.counters["file_KiB"] = double(QFileInfo(store.filePath()).size()) / 1024.0;
}
BENCHMARK(AssignScalar)->Arg(0)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void LoadAll(benchmark::State& state)
{
    QTemporaryDir dir;
    DefaultsStore store(dir.filePath("defaults.json"));
    MemorySecretStore secrets;
    {
        AppSettings settings(&store, &secrets);
        settings.setGlossary(glossaryOf(int(state.range(0))));
    }
    for (auto _ : state) {
        DefaultsStore fresh(dir.filePath("defaults.json"));
        AppSettings settings(&fresh, &secrets);
        benchmark::DoNotOptimize(settings.glossary().terms.size());
    }
}
BENCHMARK(LoadAll)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
