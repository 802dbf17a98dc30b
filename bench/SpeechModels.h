#pragma once

// What the speech benchmarks share: the generated recognisers, made once into
// a cache folder outside the source tree (with TAVRINO_SOURCE_DIR defined to
// find their scripts), and spoken test audio.

#include "ChildRun.h"
#include "StopRun.h"
#include "settings/ASRModelPaths.h"
#include "audio/EngineError.h"
#include "audio/SpeechOptions.h"
#include "audio/WavFile.h"
#include "audio/SherpaOnnxConfig.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace SpeechModels {

// Runs `step`, which uses the engine's own classes: their error (a model that
// does not load, a recording that cannot be read) stops the benchmark with
// its message after `doing`, where it would otherwise abort it.
template <typename Step>
auto orStop(const QString& doing, Step&& step) -> decltype(step())
{
    try {
        return step();
    } catch (const EngineError& e) {
        stopRun(QStringLiteral("%1: %2").arg(doing, e.message));
    }
}

// The longest one paragraph's speech may take.
constexpr int kSpeakLimitMs = 60 * 1000;

// A models folder with a generated recogniser (kept between runs) and the
// registry's detector: the tiny one of the tests, or with `synthetic` random
// int8 weights in the full-size model's shapes. A generator that fails or
// overruns, or a detector that cannot be copied in, stops the benchmark.
inline QString generated(bool synthetic, const QString& layers = QStringLiteral("70"),
                         const QString& width = QStringLiteral("512"))
{
    const QString name = synthetic ? QStringLiteral("synthetic-l%1-w%2").arg(layers, width) : QStringLiteral("tiny");
    const QString folder = QStringLiteral(TAVRINO_DEFAULT_DEPS_DIR "/bench-models/") + name;
    const QString recogniser = folder + QStringLiteral("/sense-voice");
    if (!QFile::exists(recogniser + QStringLiteral("/model.int8.onnx"))) {
        std::printf("generating the %s recogniser into %s\n", qPrintable(name), qPrintable(folder));
        std::fflush(stdout);
        QStringList command;
        if (synthetic)
            command = {QStringLiteral(TAVRINO_SOURCE_DIR "/bench/make_synthetic_sense_voice.py"),
                       recogniser,
                       QStringLiteral("--layers"),
                       layers,
                       QStringLiteral("--width"),
                       width,
                       QStringLiteral("--ffn"),
                       QString::number(width.toInt() * 4)};
        else
            command = {QStringLiteral(TAVRINO_SOURCE_DIR "/tests/fixtures/audio/make_sense_voice_model.py"),
                       recogniser};
        childOutput(QStringLiteral("/usr/bin/python3"), command, kModelWriteLimitMs,
                    QProcessEnvironment::systemEnvironment(), true);
    }
    const QString vad = folder + QStringLiteral("/silero_vad.onnx");
    if (!QFile::exists(vad) && !QFile::copy(QStringLiteral(TAVRINO_DEFAULT_DEPS_DIR "/models/silero_vad.onnx"), vad))
        stopRun(QStringLiteral("could not copy the detector model into the models folder (scripts/setup fetches it)"));
    return folder;
}

// `seconds` of English speech at 16 kHz (espeak-ng), paragraphs half a
// second apart. No speech (`seconds` not above 0) stops the benchmark: it
// would time nothing.
inline std::vector<float> speech(double seconds, QTemporaryDir& dir)
{
    if (!(seconds > 0))
        stopRun(QStringLiteral("no speech to time: the seconds of speech must be more than 0"));
    const QString text = QStringLiteral(
        "Good evening and welcome. Tonight we talk about the budget for next year, the new library "
        "and the bus lines that will change in spring. Questions from the audience come after each part. ");
    std::vector<float> out;
    int n = 0;
    while (double(out.size()) < seconds * 16000.0) {
        const QString wav = dir.filePath(QStringLiteral("s%1.wav").arg(n++));
        childOutput(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), wav, text}, kSpeakLimitMs);
        const std::vector<float> part =
            orStop(QStringLiteral("reading espeak-ng's speech"), [&] { return WavFile::read16k(wav); });
        out.insert(out.end(), part.begin(), part.end());
        out.insert(out.end(), 8000, 0.0f); // half a second between paragraphs
    }
    out.resize(size_t(seconds * 16000.0));
    return out;
}

// The runtime alone with the detector and the recogniser of `paths`, opened
// with the engine's settings (`minSpeech` is the pipeline's own) and no check.
class BareRuntime {
public:
    BareRuntime(const ASRModelPaths& paths, const SpeechOptions& options, float minSpeech = 0.25f)
    {
        SherpaOnnx::DetectorSetup detector;
        detector.model = QFile::encodeName(paths.vad).toStdString();
        detector.threshold = options.vadThreshold;
        detector.minSilence = options.minSilence;
        detector.minSpeech = minSpeech;
        detector.maxSpeech = options.maxSegment;
        const SherpaOnnxVadModelConfig detectorConfig = SherpaOnnx::detectorConfig(detector);
        vad = SherpaOnnxCreateVoiceActivityDetector(&detectorConfig, SherpaOnnx::detectorBufferSeconds);
        SherpaOnnx::RecognizerSetup setup;
        setup.model = QFile::encodeName(paths.senseVoiceModel).toStdString();
        setup.tokens = QFile::encodeName(paths.tokens).toStdString();
        setup.language = options.language.toStdString();
        setup.threads = options.threads;
        const SherpaOnnxOfflineRecognizerConfig recognizerConfig = SherpaOnnx::recognizerConfig(setup);
        recognizer = SherpaOnnxCreateOfflineRecognizer(&recognizerConfig);
    }
    ~BareRuntime()
    {
        SherpaOnnxDestroyOfflineRecognizer(recognizer);
        SherpaOnnxDestroyVoiceActivityDetector(vad);
    }
    BareRuntime(const BareRuntime&) = delete;
    BareRuntime& operator=(const BareRuntime&) = delete;

    bool opened() const { return vad && recognizer; }

    const SherpaOnnxVoiceActivityDetector* vad = nullptr;
    const SherpaOnnxOfflineRecognizer* recognizer = nullptr;
};

} // namespace SpeechModels
