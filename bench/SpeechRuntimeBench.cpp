// The speech pipeline against the bare runtime on the same audio: the
// runtime's own detector cutting segments and its recogniser decoding each,
// as a plain program of the runtime would, against SpeechPipeline (the
// application's path: the detector window by window, the history, the
// finals) with the same detector settings, threads and recogniser, the audio
// fed at once in the capture's 4096-sample buffers, partial results off in
// both (the runtime has none). Twice: with the soft split off, where both
// cut the same segments and the pipeline's cost over the runtime's is its
// own overhead; and with the default soft split after 5 s of speech, where
// long utterances are cut again at their quietest moment and decoded in
// more, shorter pieces (the extra decodes are counted). Each side runs six
// times, each first in every other round, after a warm-up run; the fastest
// runs are compared.
//
//   SpeechRuntimeBench [SECONDS_OF_SPEECH] [--synthetic]   (default 60)
//
// --synthetic uses a recogniser with random int8 weights in the full-size
// model's shapes (made once, a minute or two), else the tests' tiny one.

#include "SpeechModels.h"
#include "StopRun.h"
#include "settings/ASRModelPaths.h"
#include "audio/SenseVoiceRecognizer.h"
#include "audio/SileroVAD.h"
#include "audio/SpeechPipeline.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr float minSpeech = 0.25f; // the pipeline's own

struct Run {
    double seconds = 0;
    int decodes = 0;
    qint64 decodedSamples = 0;
};

// The fastest of the runs: what the work costs with the least disturbance
// from the rest of the machine.
Run fastest(const std::vector<Run>& runs)
{
    return *std::min_element(runs.begin(), runs.end(),
                             [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
}

// The runtime alone: its detector and its recogniser, a fresh stream per segment.
Run bareRuntime(const ASRModelPaths& paths, const SpeechOptions& options, const std::vector<float>& audio)
{
    const SpeechModels::BareRuntime runtime(paths, options, minSpeech);
    const SherpaOnnxVoiceActivityDetector* vad = runtime.vad;
    const SherpaOnnxOfflineRecognizer* handle = runtime.recognizer;
    Run run;
    if (!runtime.opened()) {
        std::fprintf(stderr, "the runtime could not open the models\n");
        return run;
    }
    const auto drain = [&] {
        while (!SherpaOnnxVoiceActivityDetectorEmpty(vad)) {
            const SherpaOnnxSpeechSegment* segment = SherpaOnnxVoiceActivityDetectorFront(vad);
            const SherpaOnnxOfflineStream* stream = SherpaOnnxCreateOfflineStream(handle);
            SherpaOnnxAcceptWaveformOffline(stream, SpeechPipeline::sampleRate, segment->samples, segment->n);
            SherpaOnnxDecodeOfflineStream(handle, stream);
            SherpaOnnxDestroyOfflineRecognizerResult(SherpaOnnxGetOfflineStreamResult(stream));
            SherpaOnnxDestroyOfflineStream(stream);
            ++run.decodes;
            run.decodedSamples += segment->n;
            SherpaOnnxDestroySpeechSegment(segment);
            SherpaOnnxVoiceActivityDetectorPop(vad);
        }
    };
    QElapsedTimer timer;
    timer.start();
    const size_t window = size_t(SherpaOnnx::detectorWindowSize);
    for (size_t at = 0; at + window <= audio.size(); at += window) {
        SherpaOnnxVoiceActivityDetectorAcceptWaveform(vad, audio.data() + at, int32_t(window));
        drain();
    }
    SherpaOnnxVoiceActivityDetectorFlush(vad);
    drain();
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    return run;
}

// The application's recogniser, counting what it decodes.
class CountingDecoder final : public SegmentDecoder {
public:
    CountingDecoder(const ASRModelPaths& paths, const SpeechOptions& options, Run& run)
        : inner_(paths.senseVoiceModel, paths.tokens, options.language, options.threads)
        , run_(run)
    {
    }
    DecodedText decode(const std::vector<float>& samples) override
    {
        ++run_.decodes;
        run_.decodedSamples += qint64(samples.size());
        return inner_.decode(samples);
    }

private:
    SenseVoiceRecognizer inner_;
    Run& run_;
};

Run pipeline(const ASRModelPaths& paths, const SpeechOptions& options, const std::vector<float>& audio)
{
    Run run;
    SpeechPipeline speech(
        std::make_unique<SileroVAD>(paths.vad, options.vadThreshold, options.minSilence, minSpeech, options.maxSegment),
        std::make_unique<CountingDecoder>(paths, options, run), options);
    QElapsedTimer timer;
    timer.start();
    constexpr size_t buffer = 4096;
    for (size_t at = 0; at < audio.size(); at += buffer) {
        const size_t end = std::min(audio.size(), at + buffer);
        speech.feed(std::vector<float>(audio.begin() + ptrdiff_t(at), audio.begin() + ptrdiff_t(end)));
    }
    speech.finish();
    run.seconds = double(timer.nsecsElapsed()) / 1e9;
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool synthetic = args.removeAll(QStringLiteral("--synthetic")) > 0;
    const double seconds = !args.isEmpty() ? args[0].toDouble() : 60.0;
    QTemporaryDir dir;
    const std::vector<float> audio = SpeechModels::speech(seconds, dir);
    const QString folder = SpeechModels::generated(synthetic);
    const ASRModelPaths paths(folder);
    std::printf("%.0f s of speech, %s recogniser\n", seconds, synthetic ? "synthetic full-size" : "tiny");
    // The files read and the runtime's first runs done.
    bareRuntime(paths, SpeechOptions(), audio);

    for (const float softSegment : {0.0f, SpeechOptions().softSegment}) {
        SpeechOptions options;
        options.partialInterval = 0;
        options.softSegment = softSegment;
        // Six of each, alternated: the fastest run of each side.
        std::vector<Run> bares, ourses;
        for (int round = 0; round < 6; ++round) {
            // Each side first in every other round.
            if (round % 2 == 0)
                bares.push_back(bareRuntime(paths, options, audio));
            ourses.push_back(SpeechModels::orStop(QStringLiteral("the pipeline"),
                                                  [&] { return pipeline(paths, options, audio); }));
            if (round % 2 == 1)
                bares.push_back(bareRuntime(paths, options, audio));
        }
        const Run bare = fastest(bares);
        const Run ours = fastest(ourses);
        if (bare.decodes == 0 || ours.decodes == 0)
            stopRun(QStringLiteral("nothing was decoded"));
        std::printf("soft split %s: bare runtime %.3f s (%d decodes, %.1f s of audio); pipeline %.3f s (%d decodes, "
                    "%.1f s of audio): %.3f× the runtime, %d extra decodes (%+.0f %%)\n",
                    softSegment > 0 ? qPrintable(QStringLiteral("after %1 s").arg(double(softSegment))) : "off",
                    bare.seconds, bare.decodes, double(bare.decodedSamples) / SpeechPipeline::sampleRate, ours.seconds,
                    ours.decodes, double(ours.decodedSamples) / SpeechPipeline::sampleRate, ours.seconds / bare.seconds,
                    ours.decodes - bare.decodes, 100.0 * double(ours.decodes - bare.decodes) / double(bare.decodes));
    }
    return 0;
}
