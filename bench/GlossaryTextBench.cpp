// Per-sentence cost of the glossary text path with a large glossary
// (1,000 corrections, 5,000 terms): corrections (also corrections that hold
// their own wrong text), spoken-text cleanup and term shielding around
// translation (for one target, and for the eight a busy event has, which is
// what a sentence costs there), plus the one-time preparation a new glossary
// version costs and a 100 KB sentence.
#include "EightTargets.h"
#include "text/GlossaryEngine.h"
#include "text/SpokenTextCleaner.h"

#include <benchmark/benchmark.h>

namespace {

// Deterministic pseudo-random words.
struct Words {
    quint32 state = 12345;
    quint32 next() { return state = state * 1664525u + 1013904223u; }
    QString latin(int length)
    {
        QString s;
        for (int i = 0; i < length; ++i)
            s += QChar(u'a' + next() % 26);
        return s;
    }
    QString han(int length)
    {
        QString s;
        for (int i = 0; i < length; ++i)
            s += QChar(char16_t(0x4E00 + next() % 0x4000));
        return s;
    }
};

struct Fixture {
    QList<Correction> corrections;
    QList<GlossaryTerm> terms;
    QStringList sentences;

    Fixture()
    {
        Words w;
        for (int i = 0; i < 1000; ++i) {
            const QString wrong = i % 2 ? w.latin(3 + i % 6) : w.han(2 + i % 3);
            corrections.append(Correction(wrong, i % 2 ? w.latin(5) : w.han(2)));
        }
        for (int i = 0; i < 5000; ++i) {
            if (i % 2) {
                terms.append(GlossaryTerm(w.latin(4 + i % 8), {{"zh-Hans", w.han(3)}}));
            } else {
                GlossaryTerm::Translations t{{"en", w.latin(1).toUpper() + w.latin(6)}};
                terms.append(GlossaryTerm(w.han(2 + i % 3), t));
            }
        }
        // 40-character sentences holding a few glossary texts and some fillers.
        sentences = {
            QStringLiteral("嗯，那个，我们今天用 ") + terms[1].source + QStringLiteral(" 部署") + terms[0].source
                + QStringLiteral("吧"),
            QStringLiteral("然后，") + corrections[0].wrong + QStringLiteral("这个问题没问题没问题，好的，好的。"),
            QStringLiteral("um so the the ") + corrections[1].wrong + QStringLiteral(" works with ")
                + terms[3].source + QStringLiteral(" now."),
            QStringLiteral("这是一个没有任何术语的普通句子，我们继续往下讲吧。"),
        };
    }
};

const Fixture& fixture()
{
    static const Fixture f;
    return f;
}

const TargetLang kTarget(QStringLiteral("fr"));

// A sentence corrected, cleaned (with what the corrections wrote marked, as
// the sentence flow does), and shielded and restored around the translation
// into each of `targets`.
void sentencePipeline(benchmark::State& state, const QList<TargetLang>& targets)
{
    const Fixture& f = fixture();
    qsizetype i = 0;
    for (auto _ : state) {
        const QString& sentence = f.sentences[i++ % f.sentences.size()];
        const QString text =
            SpokenTextCleaner::clean(GlossaryEngine::correctMarked(sentence, f.corrections), QStringLiteral("zh"));
        for (const TargetLang& target : targets) {
            const ProtectedText p = GlossaryEngine::protect(text, f.terms, target);
            benchmark::DoNotOptimize(GlossaryEngine::restore(p.text, p, false));
        }
    }
    state.counters["targets"] = double(targets.size());
}

void SentencePipeline(benchmark::State& state) { sentencePipeline(state, {kTarget}); }
BENCHMARK(SentencePipeline)->Unit(benchmark::kMicrosecond);

// One sentence as a busy event handles it: eight targets (Traditional Chinese
// among them, whose terms are converted). Time per sentence.
void SentencePipelineEightTargets(benchmark::State& state) { sentencePipeline(state, benchEightTargets()); }
BENCHMARK(SentencePipelineEightTargets)->Unit(benchmark::kMicrosecond);

void Correct(benchmark::State& state)
{
    const Fixture& f = fixture();
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(GlossaryEngine::correct(f.sentences[i++ % f.sentences.size()], f.corrections));
}
BENCHMARK(Correct)->Unit(benchmark::kMicrosecond);

// Corrections whose `right` holds their `wrong`, as edits teach them
// (gpt → ChatGPT, 你好 → 你好吗), in sentences where some of their places
// already read `right` (in another case and spacing) and some do not, so that
// every match has the text around it read.
struct LearntFixture {
    QList<Correction> corrections;
    QStringList sentences;

    LearntFixture()
    {
        Words w;
        for (int i = 0; i < 1000; ++i) {
            if (i % 2) {
                const QString wrong = w.latin(3 + i % 4);
                corrections.append(Correction(wrong, w.latin(1).toUpper() + w.latin(3) + wrong.toUpper()));
            } else {
                const QString wrong = w.han(2);
                corrections.append(Correction(wrong, wrong + w.han(1)));
            }
        }
        for (int i = 0; i < 4; ++i) {
            const Correction& latin = corrections[2 * i + 1];
            const Correction& han = corrections[2 * i];
            const QString prefix = latin.right.left(latin.right.size() - latin.wrong.size()).toLower();
            sentences.append(QStringLiteral("we use ") + prefix + u' ' + latin.wrong + QStringLiteral(" and ")
                             + latin.wrong + QStringLiteral(" daily, ") + han.right + QStringLiteral("，")
                             + han.wrong + QStringLiteral("。"));
        }
    }
};

void CorrectWhereRightHoldsWrong(benchmark::State& state)
{
    static const LearntFixture f;
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(GlossaryEngine::correct(f.sentences[i++ % f.sentences.size()], f.corrections));
}
BENCHMARK(CorrectWhereRightHoldsWrong)->Unit(benchmark::kMicrosecond);

void Clean(benchmark::State& state)
{
    const Fixture& f = fixture();
    qsizetype i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(SpokenTextCleaner::clean(f.sentences[i++ % f.sentences.size()], QStringLiteral("zh")));
}
BENCHMARK(Clean)->Unit(benchmark::kMicrosecond);

void ProtectRestore(benchmark::State& state)
{
    const Fixture& f = fixture();
    qsizetype i = 0;
    for (auto _ : state) {
        const ProtectedText p = GlossaryEngine::protect(f.sentences[i++ % f.sentences.size()], f.terms, kTarget);
        benchmark::DoNotOptimize(GlossaryEngine::restore(p.text, p, false));
    }
}
BENCHMARK(ProtectRestore)->Unit(benchmark::kMicrosecond);

// A new glossary version: the corrections and the terms of one target are
// prepared again on the first sentence. Argument 0: French; 1: Traditional
// Chinese, where every Han term is converted once.
void FirstSentenceAfterGlossaryChange(benchmark::State& state)
{
    const Fixture& f = fixture();
    const TargetLang target = state.range(0) ? TargetLang::zhHant : kTarget;
    QList<Correction> corrections = f.corrections;
    QList<GlossaryTerm> terms = f.terms;
    int version = 0;
    for (auto _ : state) {
        state.PauseTiming();
        corrections[0].right = QString::number(++version);
        terms[0].source = QString::number(version);
        state.ResumeTiming();
        QString text = GlossaryEngine::correct(f.sentences[0], corrections);
        const ProtectedText p = GlossaryEngine::protect(text, terms, target);
        benchmark::DoNotOptimize(GlossaryEngine::restore(p.text, p, false));
    }
}
BENCHMARK(FirstSentenceAfterGlossaryChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void LongSentence100KB(benchmark::State& state)
{
    const Fixture& f = fixture();
    QString text;
    while (text.size() < 100 * 1024)
        text += f.sentences.join(u' ');
    for (auto _ : state) {
        const QString t =
            SpokenTextCleaner::clean(GlossaryEngine::correctMarked(text, f.corrections), QStringLiteral("zh"));
        const ProtectedText p = GlossaryEngine::protect(t, f.terms, kTarget);
        benchmark::DoNotOptimize(GlossaryEngine::restore(p.text, p, false));
    }
}
BENCHMARK(LongSentence100KB)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
