// Figures of the speech path:
//  - the pipeline's real-time factor with the real detector alone (no decoding)
//    on an espeak-ng recording at 16 kHz, and the cost per fed 4096-sample buffer;
//  - the history's peak memory;
//  - the engine's load time (real detector, generated tiny recogniser);
//  - m4a against WAV: size and encode time for 15 s of speech.
//
//   SpeechBench [SECONDS_OF_SPEECH]   (default 60)

#include "audio/AudioEncoder.h"
#include "audio/SileroVAD.h"
#include "audio/SpeechEngine.h"
#include "audio/SpeechPipeline.h"
#include "audio/WavFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

class NoDecoder final : public SegmentDecoder {
public:
    DecodedText decode(const std::vector<float>&) override { return {}; }
};

std::vector<float> speech(double seconds, QTemporaryDir& dir)
{
    const QString text = QStringLiteral(
        "Good evening and welcome. Tonight we talk about the budget for next year, the new library "
        "and the bus lines that will change in spring. Questions from the audience come after each part. ");
    std::vector<float> out;
    int n = 0;
    while (double(out.size()) < seconds * 16000.0) {
        const QString wav = dir.filePath(QStringLiteral("s%1.wav").arg(n++));
        if (QProcess::execute(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), wav, text}) != 0)
            return {};
        const std::vector<float> part = WavFile::read16k(wav);
        out.insert(out.end(), part.begin(), part.end());
        out.insert(out.end(), 8000, 0.0f);   // half a second between paragraphs
    }
    out.resize(size_t(seconds * 16000.0));
    return out;
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const QString models = QStringLiteral(TAVRINO_DEFAULT_DEPS_DIR "/models");
    QTemporaryDir dir;
    const std::vector<float> audio = speech(seconds, dir);
    if (audio.empty()) {
        std::fprintf(stderr, "espeak-ng failed\n");
        return 1;
    }

    // Pipeline with the real detector, no decoding.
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

    // Engine load time with the generated tiny recogniser and the real detector.
    const QString folder = dir.filePath(QStringLiteral("models"));
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral(TAVRINO_SOURCE_DIR "/tests/fixtures/audio/make_sense_voice_model.py"),
                           folder + QStringLiteral("/sense-voice")})
            == 0
        && QFile::copy(models + QStringLiteral("/silero_vad.onnx"), folder + QStringLiteral("/silero_vad.onnx"))) {
        for (int round = 0; round < 3; ++round) {
            SpeechEngine engine;
            QElapsedTimer t;
            t.start();
            bool done = false;
            engine.load(ASRModelPaths(folder), SpeechOptions(), [&](std::optional<EngineError> e) {
                done = true;
                if (e)
                    std::fprintf(stderr, "load failed: %s\n", qPrintable(e->message));
            });
            while (!done)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            std::printf("engine load %d (%s): %.1f ms\n", round + 1, round == 0 ? "with model check" : "checked before",
                        double(t.nsecsElapsed()) / 1e6);
        }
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
