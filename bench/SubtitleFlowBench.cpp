// Cost of the subtitle flow's main-thread work: building and serialising the
// audience snapshot (40 sentences with 8 targets, the 57-language catalogue
// offered to viewers) and a sentence's way through the hub from addFinal to
// settled and handed on.
#include "AudienceSnapshotFixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

const QList<TargetLang>& eightTargets() { return benchEightTargets(); }

const QString kSentence = BusyHallSnapshot::sentence;
const QString kTranslation = BusyHallSnapshot::translation;
using Setup = BusyHallSnapshot;

void SnapshotBuild(benchmark::State& state)
{
    Setup s;
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray bytes = AudienceSnapshot::bytes(s.settings, s.hub);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["bytes"] = double(size);
}
BENCHMARK(SnapshotBuild)->Unit(benchmark::kMicrosecond);

// One sentence through the hub: added with 8 targets, the pending results
// arrive, the entry settles and is handed on; the list stays at 60.
// Mandarin: zh-Hans is the text itself and zh-Hant its conversion (an ICU
// transform of the sentence), six results pending. English: en is the text
// itself, seven results pending, no conversion.
void AddFinalToSettled(benchmark::State& state)
{
    const bool mandarin = state.range(0) == 0;
    const QString lang = mandarin ? QStringLiteral("zh") : QStringLiteral("en");
    Setup s;
    int handed = 0;
    s.hub.onEntryComplete = [&handed](const SubtitleEntry&) { ++handed; };
    QList<TargetLang> pending;
    for (const TargetLang& t : eightTargets())
        if (!t.isIdentity(lang) && !(mandarin && t == TargetLang::zhHant))
            pending.append(t);
    qint64 n = 0;
    for (auto _ : state) {
        const SubtitleEntry e = s.hub.addFinal(lang, mandarin ? kSentence : kTranslation, 3.0, eightTargets(),
                                               std::nullopt);
        for (const TargetLang& t : pending)
            s.hub.setTranslation(e.id, t, kTranslation);
        if (++n % 64 == 0) {
            state.PauseTiming();
            s.clock.advance(20'000);   // let the expired waits fire
            state.ResumeTiming();
        }
    }
    state.SetLabel(mandarin ? "Mandarin" : "English");
    state.counters["handed"] = double(handed);
    state.counters["kept"] = double(s.hub.entries().size());
}
BENCHMARK(AddFinalToSettled)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
