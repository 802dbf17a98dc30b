// Figures of the speech path:
//  - the pipeline's real-time factor with the real detector alone (no decoding)
//    on an espeak-ng recording at 16 kHz, and the cost per fed 4096-sample buffer;
//  - the history's peak memory;
//  - the engine's start (real detector, generated tiny recogniser, with
//    --synthetic also one of the full-size model's shapes), each start in a
//    process of its own: the first start, which checks the models in a
//    process of their own, and the later ones, which find the check
//    remembered, against the runtime's own load of the same files: each
//    later start in a pair with a bare load, back to back (alternating which
//    comes first), the median of the pairs' ratios;
//  - m4a against WAV: size and encode time for 15 s of speech.
//
//   SpeechBench [SECONDS_OF_SPEECH] [--synthetic]   (default 60)

#include "ChildRun.h"
#include "PairedLegs.h"
#include "Percentile.h"
#include "SpeechModels.h"
#include "audio/AudioEncoder.h"
#include "audio/SileroVAD.h"
#include "audio/SpeechEngine.h"
#include "audio/SpeechPipeline.h"
#include "audio/WavFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// The longest a child run of this program may take (a load takes seconds).
constexpr int kChildLimitMs = 5 * 60 * 1000;

class NoDecoder final : public SegmentDecoder {
public:
    DecodedText decode(const std::vector<float>&) override { return {}; }
};

// In a process of its own: starts the engine with the models of `folder`
// and prints the milliseconds until it was ready.
int startChild(const QString& folder)
{
    SpeechEngine engine;
    QElapsedTimer t;
    t.start();
    QEventLoop loop;
    bool failed = false;
    engine.load(ASRModelPaths(folder), SpeechOptions(), [&](std::optional<EngineError> e) {
        if (e) {
            std::fprintf(stderr, "load failed: %s\n", qPrintable(e->message));
            failed = true;
        }
        loop.quit();
    });
    loop.exec();
    printFigures({double(t.nsecsElapsed()) / 1e6});
    return failed ? 1 : 0;
}

// In a process of its own: the runtime alone opens the same detector and
// recogniser, with the engine's settings and no check; prints the milliseconds.
int bareChild(const QString& folder)
{
    QElapsedTimer t;
    t.start();
    const SpeechModels::BareRuntime runtime{ASRModelPaths(folder), SpeechOptions()};
    printFigures({double(t.nsecsElapsed()) / 1e6});
    return runtime.opened() ? 0 : 1;
}

// Milliseconds a child run of this program printed (childFigures).
double childMs(const QString& self, const QStringList& arguments, const QString& cache)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    return childFigures(self, arguments, 1, kChildLimitMs, environment)[0];
}

// The engine's first start (the models checked in a process of their own)
// and later starts (the check remembered) against the runtime's own load.
void startTimes(const char* name, const QString& folder, const QString& self)
{
    QTemporaryDir cache;
    // The first load reads the files into the page cache for all that follow.
    childMs(self, {QStringLiteral("--bare-child"), folder}, cache.path());
    const double first = childMs(self, {QStringLiteral("--start-child"), folder}, cache.path());
    PairedLegs pairs;
    for (int i = 0; i < 5; ++i)
        pairs.pair([&] { return childMs(self, {QStringLiteral("--bare-child"), folder}, cache.path()); },
                   [&] { return childMs(self, {QStringLiteral("--start-child"), folder}, cache.path()); }, i % 2 == 0);
    if (pairs.empty())
        stopRun(QStringLiteral("engine start, %1 recogniser: no bare load took any time").arg(QString::fromUtf8(name)));
    std::printf("engine start, %s recogniser: bare runtime load %.0f ms; engine first start %.0f ms (model check), "
                "later starts %.0f ms (medians of %zu pairs) = %.2f× the bare load (median of the pairs' ratios, "
                "%.2f–%.2f)\n",
                name, pairs.medianBase(), first, pairs.medianOther(), pairs.ratios.size(), pairs.medianRatio(),
                *std::min_element(pairs.ratios.begin(), pairs.ratios.end()),
                *std::max_element(pairs.ratios.begin(), pairs.ratios.end()));
}

// The pipeline with the installed detector and no decoding, fed `audio`
// (`seconds` of speech) a capture buffer at a time: its real-time factor, the
// cost per buffer and the history's peak memory.
void detectorOnly(const QString& models, double seconds, const std::vector<float>& audio)
{
    SpeechOptions options;
    options.recognizeLocally = false;
    SpeechPipeline pipeline(std::make_unique<SileroVAD>(models + QStringLiteral("/silero_vad.onnx"),
                                                        options.vadThreshold, options.minSilence, 0.25f,
                                                        options.maxSegment),
                            std::make_unique<NoDecoder>(), options);
    std::vector<double> costs;
    size_t peakHistory = 0;
    size_t segments = 0;
    QElapsedTimer total;
    total.start();
    for (size_t at = 0; at + 4096 <= audio.size(); at += 4096) {
        const std::vector<float> buffer(audio.begin() + ptrdiff_t(at), audio.begin() + ptrdiff_t(at + 4096));
        QElapsedTimer t;
        t.start();
        segments += pipeline.feed(buffer).size();
        costs.push_back(double(t.nsecsElapsed()) / 1e6);
        peakHistory = std::max(peakHistory, pipeline.historyCapacityBytes());
    }
    segments += pipeline.finish().size();
    const double elapsed = double(total.nsecsElapsed()) / 1e9;
    std::printf("detector-only pipeline: %.1f s of speech in %.3f s, real-time factor %.4f, %zu segments\n",
                seconds, elapsed, elapsed / seconds, segments);
    double mean = 0;
    for (double c : costs)
        mean += c;
    mean /= double(costs.size());
    std::printf("per 4096-sample buffer: mean %.3f ms, p50 %.3f ms, p99 %.3f ms, max %.3f ms\n", mean,
                percentile(costs, 0.5), percentile(costs, 0.99), *std::max_element(costs.begin(), costs.end()));
    std::printf("history: peak %.2f MB (cap %zu samples, bound %.2f MB)\n", double(peakHistory) / 1048576.0,
                pipeline.historyCap(), double(pipeline.historyCap() * 2 * sizeof(float)) / 1048576.0);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--start-child"))
        return startChild(args[1]);
    if (args.size() == 2 && args[0] == QLatin1String("--bare-child"))
        return bareChild(args[1]);
    const bool fullSize = args.removeAll(QStringLiteral("--synthetic")) > 0;
    const double seconds = !args.isEmpty() ? args[0].toDouble() : 60.0;
    const QString models = QStringLiteral(TAVRINO_DEFAULT_DEPS_DIR "/models");
    QTemporaryDir dir;
    const std::vector<float> audio = SpeechModels::speech(seconds, dir);

    SpeechModels::orStop(QStringLiteral("detector-only pipeline"), [&] { detectorOnly(models, seconds, audio); });

    // Engine start against the bare runtime's own load of the same files,
    // each start in a fresh process with its own cache folder.
    for (const bool synthetic : {false, true}) {
        if (synthetic && !fullSize)
            continue;
        const QString folder = SpeechModels::generated(synthetic);
        startTimes(synthetic ? "synthetic full-size" : "tiny", folder, app.applicationFilePath());
    }

    // m4a against WAV for 15 s of speech.
    const std::vector<float> fifteen(audio.begin(), audio.begin() + ptrdiff_t(std::min(audio.size(), size_t(15 * 16000))));
    QElapsedTimer t;
    t.start();
    const auto m4a = AudioEncoder::m4a(fifteen, 16000, 32000);
    const double m4aMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    const QByteArray wav = AudioEncoder::wav(fifteen, 16000);
    const double wavMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("15 s of speech: m4a %lld bytes in %.1f ms; wav %lld bytes in %.2f ms (ratio %.1f)\n",
                m4a ? qlonglong(m4a->size()) : -1LL, m4aMs, qlonglong(wav.size()), wavMs,
                m4a ? double(wav.size()) / double(m4a->size()) : 0.0);
    return 0;
}
