// tavrino-model-check KIND VALUES...
//
//   tavrino-model-check sense-voice MODEL TOKENS LANGUAGE THREADS
//   tavrino-model-check silero-vad MODEL THRESHOLD MIN-SILENCE MIN-SPEECH MAX-SPEECH
//   tavrino-model-check ctc-pack MODEL TOKENS THREADS
//   tavrino-model-check transducer-pack ENCODER DECODER JOINER TOKENS THREADS
//   tavrino-model-check translation-pack ENCODER DECODER [DECODER-WITH-PAST]
//
// Creates the recogniser or detector exactly as the application does, runs one
// decode (a second of audio) or one window of silence through it, and exits 0 when all of that
// worked. A translation pack's models (the encoder and the merged decoder, or the encoder and both decoders) are opened in the translation runtime. A model the runtime refuses exits 1; a model that makes the runtime
// end or abort the process ends this process instead of the application.

#include "platform/OnnxRuntime.h"
#include "audio/SherpaOnnxConfig.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace SherpaOnnx;

// Decoding the audio shows that the model runs and that every id it can emit
// has a token; several pack models fail only at their first decode.
int checkOffline(const SherpaOnnxOfflineRecognizerConfig& config, const std::vector<float>& silence)
{
    const SherpaOnnxOfflineRecognizer* recognizer = SherpaOnnxCreateOfflineRecognizer(&config);
    if (!recognizer)
        return ModelCheck::rejected;
    const SherpaOnnxOfflineStream* stream = SherpaOnnxCreateOfflineStream(recognizer);
    int status = ModelCheck::rejected;
    if (stream) {
        SherpaOnnxAcceptWaveformOffline(stream, sampleRate, silence.data(), int32_t(silence.size()));
        SherpaOnnxDecodeOfflineStream(recognizer, stream);
        const SherpaOnnxOfflineRecognizerResult* result = SherpaOnnxGetOfflineStreamResult(stream);
        if (result)
            status = ModelCheck::passed;
        SherpaOnnxDestroyOfflineRecognizerResult(result);
        SherpaOnnxDestroyOfflineStream(stream);
    }
    SherpaOnnxDestroyOfflineRecognizer(recognizer);
    return status;
}

int checkRecognizer(const RecognizerSetup& setup)
{
    return checkOffline(recognizerConfig(setup), std::vector<float>(sampleRate / 2, 0.0f));
}

int checkPack(const PackSetup& setup)
{
    // A transducer needs a few encoder frames before it decodes anything: a
    // whole second of a quiet tone reaches every model part.
    std::vector<float> tone(sampleRate);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.1f * float((i / 20) % 2 == 0 ? 1 : -1);
    return checkOffline(packConfig(setup), tone);
}

int checkDetector(const DetectorSetup& setup)
{
    const SherpaOnnxVadModelConfig config = detectorConfig(setup);
    const SherpaOnnxVoiceActivityDetector* detector =
        SherpaOnnxCreateVoiceActivityDetector(&config, detectorBufferSeconds);
    if (!detector)
        return ModelCheck::rejected;
    const std::vector<float> silence(detectorWindowSize, 0.0f);
    SherpaOnnxVoiceActivityDetectorAcceptWaveform(detector, silence.data(), int32_t(silence.size()));
    SherpaOnnxDestroyVoiceActivityDetector(detector);
    return ModelCheck::passed;
}

constexpr const char* translationPackKind = "translation-pack";

// Opens each model of a translation pack as the translation runtime would.
int checkTranslationPack(const std::vector<std::string>& models)
{
    const OrtApiBase* base = OrtGetApiBase();
    const char* version = base && base->GetVersionString ? base->GetVersionString() : nullptr;
    if (!version || std::strcmp(version, OnnxRuntime::expectedVersion) != 0)
        return ModelCheck::wrongRuntime;
    const OrtApi* api = base->GetApi(OnnxRuntime::apiVersion);
    if (!api)
        return ModelCheck::wrongRuntime;
    const auto ok = [api](OrtStatus* status) {
        if (!status)
            return true;
        const char* message = api->GetErrorMessage(status);
        std::fprintf(stderr, "%s: %s\n", ModelCheck::programName, message ? message : "runtime error");
        api->ReleaseStatus(status);
        return false;
    };
    OrtEnv* env = nullptr;
    OrtSessionOptions* options = nullptr;
    if (!ok(api->CreateEnv(OnnxRuntime::logFatal, ModelCheck::programName, &env))
        || !ok(api->CreateSessionOptions(&options)))
        return ModelCheck::rejected;
    int status = ModelCheck::passed;
    for (const std::string& model : models) {
        OrtSession* session = nullptr;
        if (!ok(api->CreateSession(env, model.c_str(), options, &session))) {
            status = ModelCheck::rejected;
            break;
        }
        api->ReleaseSession(session);
    }
    api->ReleaseSessionOptions(options);
    api->ReleaseEnv(env);
    return status;
}

int run(const std::vector<std::string>& args)
{
    if ((args.size() == 3 || args.size() == 4) && args[0] == translationPackKind)
        return checkTranslationPack({args.begin() + 1, args.end()});
    if (const auto setup = ModelCheck::recognizerSetup(args))
        return checkRecognizer(*setup);
    if (const auto setup = ModelCheck::detectorSetup(args))
        return checkDetector(*setup);
    if (const auto setup = ModelCheck::packSetup(args))
        return checkPack(*setup);
    std::fprintf(stderr,
                 "usage: %s %s MODEL TOKENS LANGUAGE THREADS\n"
                 "       %s %s MODEL THRESHOLD MIN-SILENCE MIN-SPEECH MAX-SPEECH\n"
                 "       %s %s MODEL TOKENS THREADS\n"
                 "       %s %s ENCODER DECODER JOINER TOKENS THREADS\n"
                 "       %s %s ENCODER DECODER DECODER-WITH-PAST\n",
                 ModelCheck::programName, ModelCheck::recognizerKind, ModelCheck::programName, ModelCheck::detectorKind,
                 ModelCheck::programName, ModelCheck::ctcPackKind, ModelCheck::programName,
                 ModelCheck::transducerPackKind, ModelCheck::programName, translationPackKind);
    return ModelCheck::badArguments;
}

} // namespace

int main(int argc, char** argv)
{
    // The records below hold exactly this version's layouts.
    const char* version = SherpaOnnxGetVersionStr();
    if (!version || std::strcmp(version, expectedVersion) != 0) {
        std::fprintf(stderr, "%s: speech runtime %s, expected %s\n", ModelCheck::programName,
                     version ? version : "(unknown)", expectedVersion);
        return ModelCheck::wrongRuntime;
    }
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return run(args);
    } catch (...) {
        // A file that is not a model at all makes the runtime throw through its C API.
        std::fprintf(stderr, "%s: the runtime failed on the model\n", ModelCheck::programName);
        // The runtime allocated its handle before it threw and nobody can free
        // it now: end at once, without the exit handlers (the leak check among
        // them) that would report it. Nothing of ours is left to write.
        std::fflush(nullptr);
        std::_Exit(ModelCheck::rejected);
    }
}
