// Speed and memory of the sound-alike corrector, the relevance index and the
// common-word list, with a glossary of 5,000 terms.
//   build/bench/PhoneticCorrectorBench [--benchmark_filter=...]
// Memory figures are heap growth (glibc mallinfo2), printed before the timings.

#include "text/GlossaryIndex.h"
#include "text/PhoneticCorrector.h"
#include "text/TermSuggest.h"
#include "text/Words.h"

#include <QCoreApplication>
#include <malloc.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

// Heap bytes in use, in KiB (glibc).
long heapKiB()
{
    // Counts only blocks handed out and not yet freed, so the difference of two readings is what
    // was allocated between them and is still alive.
    return long(mallinfo2().uordblks / 1024);
}

// 4,000 Chinese terms (words of the common-word list) and 1,000 made-up
// Latin product names, in a fixed order.
QStringList glossaryForms()
{
    // Built on the first call and kept, so that every benchmark gets the same list.
    static const QStringList forms = [] {
        QStringList han = Words::load(Words::resourcePath()).full.values();
        // Sorting first makes the shuffle independent of the order values() gives; with the fixed
        // seed, each run then picks the same words.
        std::sort(han.begin(), han.end());
        std::mt19937 rng(8);
        std::shuffle(han.begin(), han.end(), rng);
        QStringList out = han.mid(0, 4000);
        const char* consonants = "bcdfgklmnprstvz";
        const char* vowels = "aeiou";
        // Fills up to 5,000 whatever the word list gave: a list shorter than 4,000 words means
        // more made-up names, not fewer terms.
        while (out.size() < 5000) {
            QString name;
            // 2 to 4 syllables of two letters each: a remainder of 1 makes three syllables, such
            // as "Bakito".
            const int syllables = 2 + int(rng() % 3);
            for (int s = 0; s < syllables; ++s) {
                name += QChar(consonants[rng() % 15]);
                name += QChar(vowels[rng() % 5]);
            }
            name[0] = name[0].toUpper();
            out.append(name);
        }
        // The terms that the misheard words in sentences() sound like (平果手机, 特思拉, tesler). They
        // come on top of the 5,000, so the list holds 5,002.
        out.append(QStringLiteral("苹果手机"));
        out.append(QStringLiteral("Tesla"));
        return out;
    }();
    return forms;
}

// Makes a new list on every call, so callers fetch it before their timed loop or heap reading.
QList<GlossaryTerm> glossaryTerms()
{
    QList<GlossaryTerm> terms;
    for (const QString& form : glossaryForms())
        terms.append(GlossaryTerm(form));
    return terms;
}

const QStringList& sentences()
{
    // BM_CorrectSentence picks these by index, 0 to 5; a sentence added here is timed there only
    // if its DenseRange grows too.
    static const QStringList list{
        QStringLiteral("今天我们在发布会上介绍新款平果手机和它的拍照功能"),
        QStringLiteral("这个季度特思拉的交付量比去年同期增长了百分之三十"),
        QStringLiteral("We will demo the new tesler model after the break"),
        QStringLiteral("请大家打开 www.example.com 查看会议资料，然后扫描二维码"),
        QStringLiteral("接下来有请テスラの担当者和테슬라는팀 一起回答问题"),
        QStringLiteral("深度学习模型在语音识别和机器翻译上的效果越来越好"),
    };
    return list;
}

const PhoneticCorrector& corrector()
{
    // Built on first use, when main has already made the application object, and shared from then
    // on.
    static const PhoneticCorrector c(glossaryForms(), {QStringLiteral("平安")});
    return c;
}

const GlossaryIndex& index()
{
    static const GlossaryIndex i(glossaryTerms());
    return i;
}

void BM_CorrectorBuild5000(benchmark::State& state)
{
    const QStringList forms = glossaryForms();
    for (auto _ : state) {
        // Destroying the corrector falls inside the iteration too, so its time is included.
        // printMemory() has already filled the reading cache, so no build here pays for that.
        PhoneticCorrector c(forms, {});
        benchmark::DoNotOptimize(c.isEmpty());
    }
}
BENCHMARK(BM_CorrectorBuild5000)->Unit(benchmark::kMillisecond);

void BM_CorrectSentence(benchmark::State& state)
{
    // Fetched before the loop, so that a first call's build is not timed.
    const PhoneticCorrector& c = corrector();
    const QString sentence = sentences().at(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(c.correct(sentence, true));
    state.SetLabel(sentence.left(12).toStdString());
}
BENCHMARK(BM_CorrectSentence)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

void BM_IndexBuild5000(benchmark::State& state)
{
    const QList<GlossaryTerm> terms = glossaryTerms();
    for (auto _ : state) {
        GlossaryIndex i(terms);
        benchmark::DoNotOptimize(i.count());
    }
}
BENCHMARK(BM_IndexBuild5000)->Unit(benchmark::kMillisecond);

void BM_Relevant(benchmark::State& state)
{
    const GlossaryIndex& i = index();
    const int limit = int(state.range(0));
    std::size_t found = 0;
    for (auto _ : state) {
        // One iteration runs all the sentences, so the reported time is for six; the counters
        // below break it down.
        for (const QString& sentence : sentences())
            found += std::size_t(i.relevant(sentence, limit).size());
    }
    // Rate and invert together give seconds per sentence: 10 iterations are 60 sentences, and if
    // they take 6 ms the counter shows 100 µs.
    state.counters["sentences"] = benchmark::Counter(double(state.iterations() * sentences().size()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The mean number of terms returned, to read beside the limit: 1,800 found over 60 sentences
    // is 30.
    state.counters["terms_per_sentence"] = double(found) / double(state.iterations() * sentences().size());
}
BENCHMARK(BM_Relevant)->Arg(30)->Arg(40)->Unit(benchmark::kMicrosecond);

// The correction editor's lists for one keystroke: 40 relevant terms, their
// forms checked for fixes, and the 9 terms said most in the last 200 sentences.
void BM_EditorSuggestions(benchmark::State& state)
{
    const GlossaryIndex& i = index();
    const QList<GlossaryTerm> terms = glossaryTerms();
    QStringList recent;
    // Adds six sentences at a time, so it stops at 204 after 34 rounds; the cut below brings that
    // to 200.
    while (recent.size() < 200)
        recent += sentences();
    recent = recent.mid(0, 200);
    const QString edit = sentences().first();
    for (auto _ : state) {
        // Gathered anew in each iteration, because collecting the forms is part of what a
        // keystroke costs.
        QStringList forms;
        for (const GlossaryTerm& t : i.relevant(edit, 40))
            forms += t.forms();
        // Counts over the whole glossary, not just the 40 relevant terms.
        forms += TermSuggest::frequent(terms, recent, 9);
        benchmark::DoNotOptimize(TermSuggest::replacements(edit, forms, 4));
    }
}
BENCHMARK(BM_EditorSuggestions)->Unit(benchmark::kMillisecond);

void BM_Frequent5000x200(benchmark::State& state)
{
    // The same call and inputs as in BM_EditorSuggestions, timed alone to show its share of that
    // figure.
    const QList<GlossaryTerm> terms = glossaryTerms();
    QStringList recent;
    while (recent.size() < 200)
        recent += sentences();
    recent = recent.mid(0, 200);
    for (auto _ : state)
        benchmark::DoNotOptimize(TermSuggest::frequent(terms, recent, 9));
}
BENCHMARK(BM_Frequent5000x200)->Unit(benchmark::kMillisecond);

void BM_SentenceSound(benchmark::State& state)
{
    for (auto _ : state) {
        // Needs no index, so this cost does not depend on the glossary.
        for (const QString& sentence : sentences())
            benchmark::DoNotOptimize(GlossaryIndex::sound(sentence));
    }
    state.counters["sentences"] = benchmark::Counter(double(state.iterations() * sentences().size()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SentenceSound)->Unit(benchmark::kMicrosecond);

void BM_WordListLoad(benchmark::State& state)
{
    for (auto _ : state) {
        Words words = Words::load(Words::resourcePath());
        benchmark::DoNotOptimize(words.full.size());
    }
}
BENCHMARK(BM_WordListLoad)->Unit(benchmark::kMillisecond);

void printMemory()
{
    long before = heapKiB();
    {
        const Words words = Words::load(Words::resourcePath());
        // Read while the list is still alive; the block then frees it before the next figure.
        std::printf("word list: %lld words (%lld core), heap growth %ld KiB\n",
                    static_cast<long long>(words.full.size()), static_cast<long long>(words.core.size()),
                    heapKiB() - before);
    }
    // Fetched before the next heap reading, so that the glossary itself is not counted.
    const QStringList forms = glossaryForms();
    // The first build also fills the process-wide reading cache.
    before = heapKiB();
    { PhoneticCorrector warm(forms, {}); }
    // The corrector is already destroyed here, so the growth is what outlives it.
    std::printf("readings and transliterator after %lld forms: heap growth %ld KiB\n", static_cast<long long>(forms.size()),
                heapKiB() - before);
    // A new baseline after the warm-up build; without it, the cache would be charged to the
    // corrector.
    before = heapKiB();
    {
        const PhoneticCorrector c(forms, {});
        std::printf("corrector of %lld forms: heap growth %ld KiB\n", static_cast<long long>(forms.size()),
                    heapKiB() - before);
    }
    const QList<GlossaryTerm> terms = glossaryTerms();
    before = heapKiB();
    {
        const GlossaryIndex i(terms);
        std::printf("index of %d terms: heap growth %ld KiB\n", i.count(), heapKiB() - before);
    }
    // Shows what the corrector makes of each sentence, with the same flag as the timed runs. This
    // also builds the shared corrector, after the last heap reading.
    for (const QString& s : sentences())
        std::printf("  %s\n→ %s\n", qUtf8Printable(s), qUtf8Printable(corrector().correct(s, true)));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);  // the English-word test needs the main thread
    // Runs before the benchmark flags are read, so a filter does not skip it, and the timings
    // start with the reading cache filled.
    printMemory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
