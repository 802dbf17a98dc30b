// Figures of extra tracks recognised by a speech pack:
//  - two and four tracks at once, each sending its sentences through its own
//    serial queue to the shared pack recogniser: per-track real-time factor
//    (decoding wall time over audio time), the deepest queue, peak memory;
//  - the first sentence after a pack becomes ready: from the routing's
//    recogniser request (build included) to the first text.
// The models are the tiny generated ones of the tests, so the figures show the
// runtime's own cost per segment (features, streams, queueing), not a real model's.
//
//   ExtraTrackBench [SENTENCES_PER_TRACK]   (default 40)

#include "ChildRun.h"
#include "LoopWaiter.h"
#include "ProcStatus.h"
#include "audio/SerialRecognizer.h"
#include "audio/SherpaExtraRecognizer.h"
#include "audio/SpeechLanguages.h"
#include "net/HttpClient.h"
#include "packs/SpeechPackStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

namespace {

bool makePack(const QString& kind, const QString& folder)
{
    childOutput(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TAVRINO_PACK_GENERATOR), kind, folder},
                kModelWriteLimitMs, QProcessEnvironment::systemEnvironment(), true);
    QFile marker(folder + QStringLiteral("/.complete"));
    return marker.open(QIODevice::WriteOnly);
}

long peakKiB()
{
    return procStatus("VmHWM");
}

// The main thread waits in its event loop, as the application's does; the
// recognisers' answers come through it and ask again.
LoopWaiter waiter;

void waitFor(const std::function<bool()>& done, const char* what)
{
    waiter.require(done, 600'000, what);
}

// A sentence of 2 to 5 s: a tone whose pitch moves, so no two are alike.
std::vector<float> sentence(int track, int index)
{
    const size_t n = size_t((2.0 + (track + index) % 4) * 16000);
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i)
        s[i] = 0.2f * float(std::sin(double(i) * (0.05 + 0.01 * track + 0.001 * index)));
    return s;
}

void tracks(const std::shared_ptr<ExtraRecognizer>& recognizer, const char* family, int count, int sentences)
{
    struct Track {
        SerialRecognizer queue{Clock::system(), {1000, 60'000}};
        double audioSeconds = 0;
        qint64 busyMs = 0;
        int done = 0;
        int deepest = 0;
        bool inOrder = true;
    };
    std::vector<std::unique_ptr<Track>> all;
    for (int t = 0; t < count; ++t)
        all.push_back(std::make_unique<Track>());
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < sentences; ++i) {
        for (int t = 0; t < count; ++t) {
            Track& track = *all[size_t(t)];
            std::vector<float> samples = sentence(t, i);
            track.audioSeconds += double(samples.size()) / 16000.0;
            track.queue.enqueue([&track, recognizer, i, samples = std::move(samples)](std::function<void()> done) mutable {
                auto started = std::make_shared<QElapsedTimer>();
                started->start();
                recognizer->recognize(std::move(samples), [&track, i, started, done](QString) {
                    track.busyMs += started->elapsed();
                    track.inOrder = track.inOrder && track.done == i;
                    ++track.done;
                    done();
                    waiter.check();
                });
            });
            track.deepest = std::max(track.deepest, track.queue.pending());
        }
    }
    waitFor(
        [&] {
            for (const auto& t : all)
                if (t->done < sentences)
                    return false;
            return true;
        },
        "every track's sentences");
    const double seconds = double(wall.elapsed()) / 1000.0;
    for (int t = 0; t < count; ++t) {
        const Track& track = *all[size_t(t)];
        std::printf("%-10s %d tracks  track %d: %5.1f s audio, RTF %.4f (own decodes) / %.4f (wall), "
                    "deepest queue %d, in order %s\n",
                    family, count, t + 1, track.audioSeconds, double(track.busyMs) / 1000.0 / track.audioSeconds,
                    seconds / track.audioSeconds, track.deepest, track.inOrder ? "yes" : "NO");
    }
    std::printf("%-10s %d tracks  peak memory %ld KiB\n", family, count, peakKiB());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int sentences = argc > 1 ? std::max(1, atoi(argv[1])) : 40;
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("SpeechPacks"));
    if (!makePack(QStringLiteral("ctc"), root + QStringLiteral("/asia-v1"))
        || !makePack(QStringLiteral("transducer"), root + QStringLiteral("/europe-v1"))) {
        std::fprintf(stderr, "a generated pack could not be marked complete\n");
        return 1;
    }
    HttpClient http;
    SpeechPackStore store(QString(), http, Clock::system(), root);
    SpeechLanguages langs(store, Clock::system(), SpeechLanguages::sherpaBuilder(), 64, QLocale::c());
    std::printf("peak memory before any pack: %ld KiB\n", peakKiB());

    for (const auto& [code, family] : {std::pair{"th", "ctc"}, std::pair{"de", "transducer"}}) {
        QElapsedTimer first;
        first.start();
        std::shared_ptr<ExtraRecognizer> recognizer;
        bool asked = false;
        langs.recognizer(TargetLang(code), [&](std::shared_ptr<ExtraRecognizer> r) {
            recognizer = std::move(r);
            asked = true;
            waiter.check();
        });
        waitFor([&] { return asked; }, "the recogniser to be built");
        const qint64 builtMs = first.elapsed();
        if (!recognizer) {
            std::fprintf(stderr, "%s: no recogniser (%s)\n", family, qPrintable(langs.lastError().value_or("?")));
            return 1;
        }
        QString text;
        recognizer->recognize(sentence(0, 0), [&](QString t) {
            text = t.isEmpty() ? QStringLiteral("-") : t;
            waiter.check();
        });
        waitFor([&] { return !text.isEmpty(); }, "the first sentence's text");
        std::printf("%-10s first sentence after the pack is ready: %lld ms (build incl. model check %lld ms), \"%s\"\n",
                    family, first.elapsed(), builtMs, qPrintable(text));
        for (const int count : {2, 4})
            tracks(recognizer, family, count, sentences);
    }
    waiter.printWaiting("while the recognisers worked");
    return 0;
}
