// Per-sentence cost of the language rules on the subtitle path: script
// refinement of every recognised sentence, the Traditional Chinese conversion
// and target matching.
#include "language/ScriptLanguage.h"
#include "language/TargetLang.h"

#include <benchmark/benchmark.h>

namespace {

// Han, Latin and katakana in one sentence; both RefineMixed and ToTraditionalSentence use it, so
// changing it moves both figures.
const QString kMixed = QStringLiteral("我们今天讨论 machine learning 的发展，还有东京タワー的照片。");
const QString kEnglish = QStringLiteral("Thank you all for coming to today's session on live subtitles.");

void RefineMixed(benchmark::State& state)
{
    // Built before the loop, so the cost of filling the set stays out of the timing.
    const QSet<QString> allowed{QStringLiteral("zh"), QStringLiteral("en"), QStringLiteral("ja")};
    // DoNotOptimize keeps the otherwise unused result alive, so the compiler cannot drop the work
    // being timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(ScriptLanguage::refine(QStringLiteral("zh"), kMixed, allowed));
}
BENCHMARK(RefineMixed);

void RefineEnglish(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ScriptLanguage::refine(QStringLiteral("zh"), kEnglish, {}));
}
BENCHMARK(RefineEnglish);

void ToTraditionalSentence(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(toTraditional(kMixed));
}
BENCHMARK(ToTraditionalSentence);

void MatchLocale(benchmark::State& state)
{
    const QString codes[] = {QStringLiteral("en_GB"), QStringLiteral("zh-HK"), QStringLiteral("pt-PT"),
                             QStringLiteral("nb-NO")};
    size_t i = 0;
    // The index runs 0, 1, 2, 3, 0 and so on, so the figure averages the four codes; the 4 must
    // match the array's length.
    for (auto _ : state)
        benchmark::DoNotOptimize(TargetLang::matchAny(codes[i++ % 4]));
}
BENCHMARK(MatchLocale);

} // namespace

BENCHMARK_MAIN();
