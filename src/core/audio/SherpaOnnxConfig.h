#pragma once

// The runtime records of our models (the built-in recogniser and detector, and
// the two speech-pack families), built in one place for the application and
// for the model checker program (which has no Qt), and the checker's command
// line that carries a setup from one to the other.

#include "audio/SherpaOnnx.h"

#include <charconv>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace SherpaOnnx {

inline constexpr int32_t sampleRate = 16000;
inline constexpr int32_t detectorWindowSize = 512;
inline constexpr float detectorBufferSeconds = 30.0f;

// The SenseVoice recogniser. Paths in the file-system encoding.
struct RecognizerSetup {
    std::string model;
    std::string tokens;
    std::string language;   // UTF-8
    int32_t threads = 1;

    bool operator==(const RecognizerSetup&) const = default;
};

// The Silero voice-activity detector; durations in seconds.
struct DetectorSetup {
    std::string model;
    float threshold = 0.5f;
    float minSilence = 0.5f;
    float minSpeech = 0.25f;
    float maxSpeech = 20.0f;

    bool operator==(const DetectorSetup&) const = default;
};

// A speech-pack recogniser: a CTC model in one file, or a NeMo transducer in
// three. Fields the pack's family does not use stay empty. The records used:
// model_config.dolphin.model (CTC), model_config.transducer.{encoder,decoder,
// joiner} with model_type "nemo_transducer" (transducer), and for both
// tokens, num_threads, provider "cpu", decoding_method "greedy_search" and
// 80 feature bins at 16 kHz. No language, hot words or language model.
struct PackSetup {
    enum class Family { ctc, transducer };

    Family family = Family::ctc;
    std::string model;     // ctc
    std::string encoder;   // transducer
    std::string decoder;   // transducer
    std::string joiner;    // transducer
    std::string tokens;
    int32_t threads = 1;

    bool operator==(const PackSetup&) const = default;
};

// The records point into `setup`: keep it alive and unchanged while they are used.
inline SherpaOnnxOfflineRecognizerConfig recognizerConfig(const RecognizerSetup& setup)
{
    SherpaOnnxOfflineRecognizerConfig config{};
    config.feat_config.sample_rate = sampleRate;
    config.feat_config.feature_dim = 80;
    config.model_config.tokens = setup.tokens.c_str();
    config.model_config.num_threads = setup.threads;
    config.model_config.debug = 0;
    config.model_config.provider = "cpu";
    config.model_config.sense_voice.model = setup.model.c_str();
    config.model_config.sense_voice.language = setup.language.c_str();
    config.model_config.sense_voice.use_itn = 1;
    config.decoding_method = "greedy_search";
    return config;
}

inline SherpaOnnxOfflineRecognizerConfig packConfig(const PackSetup& setup)
{
    SherpaOnnxOfflineRecognizerConfig config{};
    config.feat_config.sample_rate = sampleRate;
    config.feat_config.feature_dim = 80;
    if (setup.family == PackSetup::Family::transducer) {
        config.model_config.transducer.encoder = setup.encoder.c_str();
        config.model_config.transducer.decoder = setup.decoder.c_str();
        config.model_config.transducer.joiner = setup.joiner.c_str();
        config.model_config.model_type = "nemo_transducer";
    } else {
        config.model_config.dolphin.model = setup.model.c_str();
    }
    config.model_config.tokens = setup.tokens.c_str();
    config.model_config.num_threads = setup.threads;
    config.model_config.debug = 0;
    config.model_config.provider = "cpu";
    config.decoding_method = "greedy_search";
    return config;
}

inline SherpaOnnxVadModelConfig detectorConfig(const DetectorSetup& setup)
{
    SherpaOnnxVadModelConfig config{};
    config.silero_vad.model = setup.model.c_str();
    config.silero_vad.threshold = setup.threshold;
    config.silero_vad.min_silence_duration = setup.minSilence;
    config.silero_vad.min_speech_duration = setup.minSpeech;
    config.silero_vad.window_size = detectorWindowSize;
    config.silero_vad.max_speech_duration = setup.maxSpeech;
    config.sample_rate = sampleRate;
    config.num_threads = 1;
    config.provider = "cpu";
    config.debug = 0;
    return config;
}

// The model checker's command line: the kind, then every setup value in a
// fixed order. Numbers are written so that they read back bit for bit.
namespace ModelCheck {

inline constexpr const char* programName = "tavrino-model-check";
inline constexpr const char* recognizerKind = "sense-voice";
inline constexpr const char* detectorKind = "silero-vad";
inline constexpr const char* ctcPackKind = "ctc-pack";
inline constexpr const char* transducerPackKind = "transducer-pack";

// The checker's exit statuses. The runtime itself ends the process with 255
// on some bad files, and an uncaught failure aborts it.
inline constexpr int passed = 0;
inline constexpr int rejected = 1;
inline constexpr int badArguments = 2;
inline constexpr int wrongRuntime = 3;

template <typename Number>
std::string text(Number value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

template <typename Number>
bool parse(const std::string& text, Number& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end && !text.empty();
}

inline std::vector<std::string> arguments(const RecognizerSetup& setup)
{
    return {recognizerKind, setup.model, setup.tokens, setup.language, text(setup.threads)};
}

inline std::vector<std::string> arguments(const DetectorSetup& setup)
{
    return {detectorKind, setup.model, text(setup.threshold), text(setup.minSilence), text(setup.minSpeech),
            text(setup.maxSpeech)};
}

inline std::vector<std::string> arguments(const PackSetup& setup)
{
    if (setup.family == PackSetup::Family::transducer)
        return {transducerPackKind, setup.encoder, setup.decoder, setup.joiner, setup.tokens, text(setup.threads)};
    return {ctcPackKind, setup.model, setup.tokens, text(setup.threads)};
}

inline std::optional<PackSetup> packSetup(const std::vector<std::string>& args)
{
    PackSetup setup;
    if (args.size() == 4 && args[0] == ctcPackKind && parse(args[3], setup.threads)) {
        setup.family = PackSetup::Family::ctc;
        setup.model = args[1];
        setup.tokens = args[2];
        return setup;
    }
    if (args.size() == 6 && args[0] == transducerPackKind && parse(args[5], setup.threads)) {
        setup.family = PackSetup::Family::transducer;
        setup.encoder = args[1];
        setup.decoder = args[2];
        setup.joiner = args[3];
        setup.tokens = args[4];
        return setup;
    }
    return std::nullopt;
}

inline std::optional<RecognizerSetup> recognizerSetup(const std::vector<std::string>& args)
{
    RecognizerSetup setup;
    if (args.size() != 5 || args[0] != recognizerKind || !parse(args[4], setup.threads))
        return std::nullopt;
    setup.model = args[1];
    setup.tokens = args[2];
    setup.language = args[3];
    return setup;
}

inline std::optional<DetectorSetup> detectorSetup(const std::vector<std::string>& args)
{
    DetectorSetup setup;
    if (args.size() != 6 || args[0] != detectorKind || !parse(args[2], setup.threshold)
        || !parse(args[3], setup.minSilence) || !parse(args[4], setup.minSpeech) || !parse(args[5], setup.maxSpeech))
        return std::nullopt;
    setup.model = args[1];
    return setup;
}

} // namespace ModelCheck

} // namespace SherpaOnnx
