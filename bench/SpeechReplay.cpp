// Feeds a WAV file through a real SpeechEngine and prints the events with timings.
//
//   SpeechReplay FILE.wav [MODELS_FOLDER] [--realtime]
//                [--tiny | --synthetic [--layers N] [--width D]]
//
// MODELS_FOLDER holds sense-voice/model.int8.onnx (or model.onnx), tokens.txt
// and silero_vad.onnx; by default the application's models folder. --tiny uses
// the generated tiny recogniser of the tests; --synthetic a generated model with
// random int8 weights and the full-size model's shapes (70 layers of width 512
// unless --layers/--width say otherwise), made once into a cache folder outside
// the source tree.
//
// --realtime feeds the samples at the pace of speech, 4096-sample buffers every
// 256 ms as the capture delivers them, and reports for every final the time from
// the end of its speech to its arrival on the main thread (p50/p95). Without it
// the file is fed at once and the figure is the real-time factor of the whole
// path (processing time / audio time). Both report the recogniser's own
// real-time factor (decode time / segment time over the finals).

#include "Percentile.h"
#include "SpeechModels.h"
#include "audio/SpeechEngine.h"
#include "audio/WavFile.h"
#include "settings/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

constexpr size_t bufferSamples = 4096;
constexpr double rate = 16000.0;

QString takeOption(QStringList& args, const QString& name, const QString& fallback)
{
    const int at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.size())
        return fallback;
    const QString value = args[at + 1];
    args.remove(at, 2);
    return value;
}

// Index just past the last 10 ms frame of `segment` louder than -40 dBFS: where
// the speech in it ends, before the detector's trailing silence.
size_t speechEnd(const std::vector<float>& segment)
{
    constexpr size_t frame = 160;
    for (size_t end = segment.size(); end >= frame; end -= frame) {
        double energy = 0;
        for (size_t i = end - frame; i < end; ++i)
            energy += double(segment[i]) * segment[i];
        if (std::sqrt(energy / frame) > 0.01)
            return end;
    }
    return segment.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool realtime = args.removeAll(QStringLiteral("--realtime")) > 0;
    const bool tiny = args.removeAll(QStringLiteral("--tiny")) > 0;
    const bool synthetic = args.removeAll(QStringLiteral("--synthetic")) > 0;
    const QString layers = takeOption(args, QStringLiteral("--layers"), QStringLiteral("70"));
    const QString width = takeOption(args, QStringLiteral("--width"), QStringLiteral("512"));
    if (args.isEmpty() || (tiny && synthetic)) {
        std::fprintf(stderr, "usage: SpeechReplay FILE.wav [MODELS_FOLDER] [--realtime] "
                             "[--tiny | --synthetic [--layers N] [--width D]]\n");
        return 2;
    }

    const std::vector<float> samples =
        SpeechModels::orStop(QStringLiteral("reading %1").arg(args[0]), [&] { return WavFile::read16k(args[0]); });
    const double audioSeconds = double(samples.size()) / rate;
    std::printf("audio: %.2f s\n", audioSeconds);

    QString models = args.size() > 1 ? args[1] : Paths::models();
    if (tiny || synthetic)
        models = SpeechModels::generated(synthetic, layers, width);

    SpeechEngine engine;
    QElapsedTimer clock;
    clock.start();
    // Wall time (s since the first buffer) at which each buffer was sent.
    std::vector<double> sentAt;
    size_t searchFrom = 0;
    std::vector<double> latencies;
    double decodeSeconds = 0;
    double segmentSeconds = 0;
    int finals = 0;

    engine.onEvent = [&](const SpeechEvent& e) {
        const double now = double(clock.nsecsElapsed()) / 1e9;
        const char* kind = e.kind == SpeechEvent::Kind::Partial ? "partial"
                           : e.kind == SpeechEvent::Kind::Final ? "final"
                                                                : "cancel";
        QString latency;
        if (e.kind == SpeechEvent::Kind::Final) {
            ++finals;
            decodeSeconds += e.cost;
            segmentSeconds += e.duration;
            // The segment is a copy of the fed samples: find it to learn when its speech ended.
            // Probe from its first loud sample: a run of silence would match anywhere.
            const auto loud = std::find_if(e.samples.begin(), e.samples.end(),
                                           [](float x) { return std::abs(x) > 0.01f; });
            const size_t offset = size_t(loud - e.samples.begin());
            const size_t probe = std::min<size_t>(e.samples.size() - offset, 1600);
            const auto found = searchFrom + offset < samples.size()
                                   ? std::search(samples.begin() + ptrdiff_t(searchFrom + offset), samples.end(),
                                                 loud, loud + ptrdiff_t(probe))
                                   : samples.end();
            if (probe > 0 && searchFrom + offset < samples.size() && found != samples.end()) {
                const size_t start = size_t(found - samples.begin()) - offset;
                const size_t end = std::min(samples.size(), start + speechEnd(e.samples)) - 1;
                searchFrom = start + 1;
                const size_t buffer = end / bufferSamples;
                if (realtime && buffer < sentAt.size()) {
                    // The capture hands over a buffer when its last sample is in.
                    const size_t bufferLast = std::min(samples.size(), (buffer + 1) * bufferSamples) - 1;
                    const double spokenAt = sentAt[buffer] - double(bufferLast - end) / rate;
                    latencies.push_back(now - spokenAt);
                    latency = QStringLiteral(" (speech ended at %1 s, %2 ms ago)")
                                  .arg(double(end) / rate, 0, 'f', 2)
                                  .arg(latencies.back() * 1000.0, 0, 'f', 0);
                }
            }
        }
        std::printf("%8.3f s  %-7s lang=%-4s dur=%6.2f cost=%6.3f%s  %s\n", now, kind, qPrintable(e.lang),
                    e.duration, e.cost, qPrintable(latency), qPrintable(e.text.left(120)));
        std::fflush(stdout);
    };

    const auto report = [&] {
        std::printf("processed: %.3f s after the first buffer", double(clock.nsecsElapsed()) / 1e9);
        if (!realtime)
            std::printf(", real-time factor of the whole path %.3f", double(clock.nsecsElapsed()) / 1e9 / audioSeconds);
        std::printf("\n%d finals, recogniser real-time factor %.3f (%.2f s decoding for %.2f s of segments)\n", finals,
                    segmentSeconds > 0 ? decodeSeconds / segmentSeconds : 0.0, decodeSeconds, segmentSeconds);
        if (realtime)
            std::printf("end of speech -> final: p50 %.0f ms, p95 %.0f ms, max %.0f ms over %zu finals\n",
                        percentile(latencies, 0.5) * 1000.0, percentile(latencies, 0.95) * 1000.0,
                        latencies.empty() ? NAN : *std::max_element(latencies.begin(), latencies.end()) * 1000.0,
                        latencies.size());
    };

    const auto finish = [&] {
        engine.flush();
        std::thread([&engine, &app, report] {
            engine.waitForQueue();
            // Deliver the last events on the main thread, then report.
            QMetaObject::invokeMethod(
                &app, [&app, report] {
                    QTimer::singleShot(0, &app, [&app, report] {
                        report();
                        app.quit();
                    });
                },
                Qt::QueuedConnection);
        }).detach();
    };

    const auto send = [&](size_t index) {
        const size_t at = index * bufferSamples;
        sentAt.push_back(double(clock.nsecsElapsed()) / 1e9);
        engine.send(std::vector<float>(samples.begin() + ptrdiff_t(at),
                                       samples.begin() + ptrdiff_t(std::min(samples.size(), at + bufferSamples))));
    };
    const size_t buffers = (samples.size() + bufferSamples - 1) / bufferSamples;
    // Paced feeding keeps the event loop free between buffers so that events
    // arrive when they are delivered, not at the next buffer.
    std::function<void(size_t)> pace = [&](size_t index) {
        if (index == buffers) {
            finish();
            return;
        }
        send(index);
        const qint64 due = qint64(index + 1) * qint64(bufferSamples) * 1000 / qint64(rate);
        QTimer::singleShot(std::max<qint64>(0, due - clock.elapsed()), Qt::PreciseTimer, &app,
                           [&pace, index] { pace(index + 1); });
    };

    int status = 0;
    engine.load(ASRModelPaths(models), SpeechOptions(), [&](std::optional<EngineError> error) {
        if (error) {
            std::fprintf(stderr, "load failed: %s\n", qPrintable(error->message));
            status = 1;
            app.quit();
            return;
        }
        std::printf("engine load: %.3f s\n", double(clock.nsecsElapsed()) / 1e9);
        clock.restart();
        if (realtime) {
            pace(0);
            return;
        }
        for (size_t index = 0; index < buffers; ++index)
            send(index);
        finish();
    });
    app.exec();
    return status;
}
