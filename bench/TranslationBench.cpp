// Translation figures:
//  1. per-sentence latency of the apertium English→Spanish pipeline
//     (p50/p95 over 100 sentences, one after another, plus the first one),
//     beside a process spawned per sentence;
//  2. what the manager and its lanes add per sentence and target, with eight
//     targets over the scripted backend that answers at once.
// Run by hand: build/bench/TranslationBench

#include "LoopWaiter.h"
#include "Percentile.h"
#include "StopRun.h"
#include "support/FakeTranslationBackend.h"
#include "platform/ApertiumBackend.h"
#include "translation/TranslationHost.h"
#include "translation/TranslationManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// The main thread waits in its event loop, as the application's does; each
// answer asks again.
LoopWaiter waiter;

// Both latency runs index this table by number: apertiumLatency wraps with i % 10 and
// spawnedLatency reads entries 0 to 9 directly. With fewer than ten entries either would read past
// the end.
const char* const kSentences[] = {
    "The weather is nice today.",
    "We will start the meeting in five minutes.",
    "Please turn off your phones during the talk.",
    "Our next speaker works on renewable energy.",
    "Thank you all for coming to this event.",
    "The results were better than we expected.",
    "Questions can be asked at the end of the session.",
    "This project started three years ago in a small office.",
    "Let me show you how the new system works.",
    "The coffee break is in the hall next to the entrance.",
};

// Sends sentences one at a time through a single session, waiting for each answer before the next,
// so each figure is the latency of one sentence and not of a queue.
void apertiumLatency()
{
    if (!QFile::exists(ApertiumBackend::defaultModesDir() + QStringLiteral("/eng-spa.mode"))) {
        std::printf("apertium en→es: not installed, skipped\n");
        return;
    }
    ApertiumBackend backend;
    auto session = backend.makeSession(QStringLiteral("en"), QStringLiteral("es"));
    std::vector<double> ms;
    double first = 0;
    int failures = 0;
    // Runs 101 rounds: round 0 is kept apart as the first-sentence figure, and rounds 1 to 100
    // fill the percentiles. Round 100 sends entry 0 again.
    for (int i = 0; i <= 100; ++i) {
        std::optional<TranslationOutcome> outcome;
        QElapsedTimer timer;
        timer.start();
        // The callback writes to this round's outcome by reference, so the round must not end
        // before the answer has come; the wait below holds it here.
        session->translate(QString::fromUtf8(kSentences[i % 10]), [&](TranslationOutcome o) {
            outcome = o;
            waiter.check();
        });
        waiter.require([&] { return outcome.has_value(); }, 60'000, "apertium en→es's answer");
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        // A failed answer is counted, but its time still goes into the figures, so read the
        // percentiles together with the printed failure count.
        if (!outcome->text)
            ++failures;
        if (i == 0)
            first = elapsed;
        else
            ms.push_back(elapsed);
    }
    std::printf("apertium en→es per sentence: first %.1f ms, then p50 %.1f ms, p95 %.1f ms over %zu sentences"
                " (%d failed)\n",
                first, percentile(ms, 0.5), percentile(ms, 0.95), ms.size(), failures);
}

// For comparison: one `apertium eng-spa` process per sentence.
void spawnedLatency()
{
    if (QStandardPaths::findExecutable(QStringLiteral("apertium")).isEmpty()
        || !QFile::exists(ApertiumBackend::defaultModesDir() + QStringLiteral("/eng-spa.mode")))
        return;
    std::vector<double> ms;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer timer;
        timer.start();
        // Created after the timer starts, so process start-up is part of each figure; that is the
        // cost this comparison is meant to show.
        QProcess process;
        process.start(QStringLiteral("apertium"), {QStringLiteral("eng-spa")});
        process.write(kSentences[i]);
        // Ends the child's standard input. A program that reads until end of input would otherwise
        // keep waiting, and the wait below would run to its 30 s limit.
        process.closeWriteChannel();
        // A run that failed or never ended took no time that is a figure.
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit
            || process.exitCode() != 0) {
            // Needed before stopRun, which leaves through _Exit: the QProcess destructor, which
            // would otherwise end the child, never runs.
            process.kill();
            stopRun(QStringLiteral("apertium eng-spa: failed or still running after 30 s"));
        }
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("apertium en→es, one process per sentence: p50 %.1f ms, p95 %.1f ms over %zu sentences\n",
                percentile(ms, 0.5), percentile(ms, 0.95), ms.size());
}

void managerOverhead()
{
    FakeTranslationBackend backend;
    backend.autoReply = [](const QString& text, const QString&) { return TranslationOutcome::success(text); };
    const QStringList codes = {"zh-Hans", "ja", "ko", "fr", "de", "es", "it", "ru"};
    QList<TargetLang> targets;
    for (const QString& code : codes) {
        targets.append(TargetLang(code));
        backend.pairs.insert(TranslationManager::pairKey(QStringLiteral("en"), code), TranslationAvailability::installed);
    }
    TranslationManager manager(backend);
    TranslationHost host(manager, backend);
    manager.setTargets(targets);
    // Fifty terms with a French form only. Each sentence sent below contains Term7, so one term of
    // the list occurs in the text.
    QList<GlossaryTerm> terms;
    for (int i = 0; i < 50; ++i)
        terms.append(GlossaryTerm(QStringLiteral("Term%1").arg(i), {{QStringLiteral("fr"), QStringLiteral("Terme%1").arg(i)}}));
    manager.terms = terms;
    // One sentence at a time: the next is sent once the last one's targets
    // have all answered.
    long results = 0;
    int sent = 0, count = 0;
    const auto send = [&] {
        ++sent;
        manager.translate(QUuid::createUuid(), QStringLiteral("Sentence %1 about Term7 and the weather.").arg(sent),
                          QStringLiteral("en"), targets);
    };
    manager.onResult = [&](const QUuid&, const TargetLang&, const std::optional<QString>&) {
        // Acts only on the last answer of a sentence: with eight targets, on results 8, 16, 24 and
        // so on. This holds because each run starts with results at a multiple of eight.
        if (++results % targets.size() != 0)
            return;
        if (sent < count)
            QMetaObject::invokeMethod(QCoreApplication::instance(), send, Qt::QueuedConnection);
        else
            waiter.check();
    };
    auto runSentences = [&](int sentences) {
        // results is never reset, so the goal counts on from it: the 5 warm-up sentences leave it
        // at 40, and 2000 more give 40 + 16000 = 16040.
        const long goal = results + long(sentences) * long(targets.size());
        sent = 0;
        count = sentences;
        send();
        waiter.require([&] { return results >= goal; }, 600'000, "the manager's answers");
    };
    runSentences(5);   // learns every pair's status
    const int sentences = 2000;
    QElapsedTimer timer;
    timer.start();
    runSentences(sentences);
    const double totalMs = double(timer.nsecsElapsed()) / 1e6;
    // Microseconds per sentence and target: a total of 800 ms over 2000 × 8 pairs would give 50
    // µs, printed beside 0.4 ms per sentence and 2500 sentences/s.
    const double perPair = totalMs * 1000.0 / double(sentences * targets.size());
    std::printf("manager with %lld targets over an instant backend: %.3f ms per sentence, %.1f µs per sentence and "
                "target, %.0f sentences/s\n",
                qlonglong(targets.size()), totalMs / sentences, perPair, sentences / (totalMs / 1000.0));
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before the runs: the waits need its event loop, and managerOverhead posts each
    // next sentence to the application instance.
    QCoreApplication app(argc, argv);
    apertiumLatency();
    spawnedLatency();
    waiter.printWaiting("while apertium translated");
    // Read before managerOverhead, which waits on the same waiter, so that the second printWaiting
    // can be handed the totals from before that run.
    const qint64 waited = waiter.waitedNs(), cpu = waiter.waitCpuNs();
    managerOverhead();
    waiter.printWaiting("manager (its work is the main thread's)", waited, cpu);
    return 0;
}
