/*
 * Gives C++ code the records and functions of the speech runtime and stops the build when a
 * record's layout differs from the expected one. For recognition, a filled config creates a
 * recogniser, each utterance gets a stream of its own, and the stream is fed samples, decoded and
 * then asked for its result. For voice activity, a detector is fed samples and queues finished
 * segments, which are read with Front and removed with Pop. Whatever a Create,
 * GetOfflineStreamResult or Front function returns goes back through its matching Destroy
 * function.
 */
#pragma once

// Our declarations of the speech runtime's C API (sherpa-onnx 1.13.8 on
// x86_64 Linux). The library has no versioned symbols and its records change
// between releases, so these layouts hold for exactly that version: the
// static_asserts below pin every record size and the offsets we rely on, and
// SherpaOnnx::checkRuntime() (SherpaOnnxRuntime.h) and the model checker compare
// the library's version string before any record is handed over.
//
// Records are plain C structs: zero-fill them (T x{}) and set only what is used.
// This header needs nothing but the C++ standard library: the model checker
// program includes it too.

#include <cstddef>
#include <cstdint>

extern "C" {

// Opaque handles: the types stay incomplete here, so code can hold and pass pointers to them but
// cannot copy, size or delete them.
struct SherpaOnnxOfflineRecognizer;
struct SherpaOnnxOfflineStream;
struct SherpaOnnxVoiceActivityDetector;

// Two 4-byte fields and no pointer, so this record aligns to 4 rather than 8 and has its own
// assert below instead of the macro.
struct SherpaOnnxFeatureConfig {
    int32_t sample_rate;
    int32_t feature_dim;
};

// The three files of a transducer pack. packConfig() fills these together with model_type and
// leaves them null for a CTC pack.
struct SherpaOnnxOfflineTransducerModelConfig {
    const char* encoder;
    const char* decoder;
    const char* joiner;
};

// The single-path records from here on share one shape, a lone 8-byte pointer. They stay separate
// types because SherpaOnnxOfflineModelConfig tells the model kinds apart by which member is set,
// so a path in the wrong one selects the wrong kind.
struct SherpaOnnxOfflineParaformerModelConfig { const char* model; };
struct SherpaOnnxOfflineNemoEncDecCtcModelConfig { const char* model; };
struct SherpaOnnxOfflineTdnnModelConfig { const char* model; };
// The record packConfig() uses for every pack that is not a transducer.
struct SherpaOnnxOfflineDolphinModelConfig { const char* model; };
struct SherpaOnnxOfflineZipformerCtcModelConfig { const char* model; };
struct SherpaOnnxOfflineWenetCtcModelConfig { const char* model; };
struct SherpaOnnxOfflineOmnilingualAsrCtcModelConfig { const char* model; };
struct SherpaOnnxOfflineMedAsrCtcModelConfig { const char* model; };
struct SherpaOnnxOfflineFireRedAsrCtcModelConfig { const char* model; };

// Four pointers take 32 bytes and three int32_t 12 more; the 44 bytes are padded to 48 so that the
// record stays a multiple of 8.
struct SherpaOnnxOfflineWhisperModelConfig {
    const char* encoder;
    const char* decoder;
    const char* language;
    const char* task;
    int32_t tail_paddings;
    int32_t enable_token_timestamps;
    int32_t enable_segment_timestamps;
};

// The built-in recogniser's model, filled by recognizerConfig(). use_itn sits at 16 after the two
// pointers, and 4 bytes of padding bring the size to 24.
struct SherpaOnnxOfflineSenseVoiceModelConfig {
    const char* model;
    const char* language;
    int32_t use_itn;
};

struct SherpaOnnxOfflineMoonshineModelConfig {
    const char* preprocessor;
    const char* encoder;
    const char* uncached_decoder;
    const char* cached_decoder;
    const char* merged_decoder;
};

struct SherpaOnnxOfflineFireRedAsrModelConfig {
    const char* encoder;
    const char* decoder;
};

// Four pointers and one int32_t make 36 bytes, padded to 40.
struct SherpaOnnxOfflineCanaryModelConfig {
    const char* encoder;
    const char* decoder;
    const char* src_lang;
    const char* tgt_lang;
    int32_t use_pnc;
};

// The members are not grouped by type, so the order must be kept exactly: six pointers end at 48,
// four 4-byte values end at 64, where language starts, and itn at 72 is followed by 4 bytes of
// padding before hotwords at 80.
struct SherpaOnnxOfflineFunASRNanoModelConfig {
    const char* encoder_adaptor;
    const char* llm;
    const char* embedding;
    const char* tokenizer;
    const char* system_prompt;
    const char* user_prompt;
    int32_t max_new_tokens;
    float temperature;
    float top_p;
    int32_t seed;
    const char* language;
    int32_t itn;
    const char* hotwords;
};

// Four pointers end at 32 and five 4-byte values at 52; 4 bytes of padding then put hotwords at
// 56.
struct SherpaOnnxOfflineQwen3ASRModelConfig {
    const char* conv_frontend;
    const char* encoder;
    const char* decoder;
    const char* tokenizer;
    int32_t max_total_len;
    int32_t max_new_tokens;
    float temperature;
    float top_p;
    int32_t seed;
    const char* hotwords;
};

// The two flags fill 8 bytes together, so 24 + 8 gives 32 with no padding.
struct SherpaOnnxOfflineCohereTranscribeModelConfig {
    const char* encoder;
    const char* decoder;
    const char* language;
    int32_t use_punct;
    int32_t use_itn;
};

// Holds a slot for every model kind at once, embedded by value; a caller fills one slot and leaves
// the others zero. Because the slots are embedded, a size change in one moves all that follow:
// whisper's 48 bytes at 40, then tdnn's 8, put tokens at 96.
struct SherpaOnnxOfflineModelConfig {
    SherpaOnnxOfflineTransducerModelConfig transducer;
    SherpaOnnxOfflineParaformerModelConfig paraformer;
    SherpaOnnxOfflineNemoEncDecCtcModelConfig nemo_ctc;
    SherpaOnnxOfflineWhisperModelConfig whisper;
    SherpaOnnxOfflineTdnnModelConfig tdnn;
    const char* tokens;
    int32_t num_threads;
    int32_t debug;
    const char* provider;
    const char* model_type;
    const char* modeling_unit;
    const char* bpe_vocab;
    const char* telespeech_ctc;
    SherpaOnnxOfflineSenseVoiceModelConfig sense_voice;
    SherpaOnnxOfflineMoonshineModelConfig moonshine;
    SherpaOnnxOfflineFireRedAsrModelConfig fire_red_asr;
    SherpaOnnxOfflineDolphinModelConfig dolphin;
    SherpaOnnxOfflineZipformerCtcModelConfig zipformer_ctc;
    SherpaOnnxOfflineCanaryModelConfig canary;
    SherpaOnnxOfflineWenetCtcModelConfig wenet_ctc;
    SherpaOnnxOfflineOmnilingualAsrCtcModelConfig omnilingual;
    SherpaOnnxOfflineMedAsrCtcModelConfig medasr;
    SherpaOnnxOfflineFunASRNanoModelConfig funasr_nano;
    SherpaOnnxOfflineFireRedAsrCtcModelConfig fire_red_asr_ctc;
    SherpaOnnxOfflineQwen3ASRModelConfig qwen3_asr;
    SherpaOnnxOfflineCohereTranscribeModelConfig cohere_transcribe;
};

struct SherpaOnnxOfflineLMConfig {
    const char* model;
    float scale;
};

struct SherpaOnnxHomophoneReplacerConfig {
    const char* dict_dir;
    const char* lexicon;
    const char* rule_fsts;
};

// The full input of SherpaOnnxCreateOfflineRecognizer. Its strings are borrowed pointers, so their
// owners must live through the create call. The 8 bytes of feat_config put model_config at 8, and
// its 504 bytes put lm_config at 512.
struct SherpaOnnxOfflineRecognizerConfig {
    SherpaOnnxFeatureConfig feat_config;
    SherpaOnnxOfflineModelConfig model_config;
    SherpaOnnxOfflineLMConfig lm_config;
    const char* decoding_method;
    int32_t max_active_paths;
    const char* hotwords_file;
    float hotwords_score;
    const char* rule_fsts;
    const char* rule_fars;
    float blank_penalty;
    SherpaOnnxHomophoneReplacerConfig hr;
};

// Strings and arrays in here belong to the runtime and go away with
// SherpaOnnxDestroyOfflineRecognizerResult, so copy what is needed first. text can be tested for
// null, as SherpaExtraRecognizer::decode() does.
struct SherpaOnnxOfflineRecognizerResult {
    const char* text;
    float* timestamps;
    int32_t count;
    const char* tokens;
    const char* const* tokens_arr;
    const char* json;
    const char* lang;
    const char* emotion;
    const char* event;
    float* durations;
    float* ys_log_probs;
    const float* segment_timestamps;
    const float* segment_durations;
    const char* segment_texts;
    const char* const* segment_texts_arr;
    int32_t segment_count;
};

// detectorConfig() fills this one. The fields end at 28 and are padded to 32, which is where
// sample_rate follows in SherpaOnnxVadModelConfig.
struct SherpaOnnxSileroVadModelConfig {
    const char* model;
    float threshold;
    float min_silence_duration;
    float min_speech_duration;
    int32_t window_size;
    float max_speech_duration;
};

// Same layout as the Silero record. detectorConfig() leaves it zeroed, so its model path is null.
struct SherpaOnnxTenVadModelConfig {
    const char* model;
    float threshold;
    float min_silence_duration;
    float min_speech_duration;
    int32_t window_size;
    float max_speech_duration;
};

// debug at 48 is followed by 4 bytes of padding, since ten_vad starts with a pointer and must
// begin at 56.
struct SherpaOnnxVadModelConfig {
    SherpaOnnxSileroVadModelConfig silero_vad;
    int32_t sample_rate;
    int32_t num_threads;
    const char* provider;
    int32_t debug;
    SherpaOnnxTenVadModelConfig ten_vad;
};

// A stretch of speech cut out by the detector: start is a sample index, not a time, and samples
// holds n values. At 16 kHz a start of 32000 means two seconds in.
struct SherpaOnnxSpeechSegment {
    int32_t start;
    float* samples;
    int32_t n;
};

// Returns null when the recogniser cannot be created, so the result needs a test before use.
const SherpaOnnxOfflineRecognizer* SherpaOnnxCreateOfflineRecognizer(const SherpaOnnxOfflineRecognizerConfig* config);
void SherpaOnnxDestroyOfflineRecognizer(const SherpaOnnxOfflineRecognizer* recognizer);
const SherpaOnnxOfflineStream* SherpaOnnxCreateOfflineStream(const SherpaOnnxOfflineRecognizer* recognizer);
void SherpaOnnxDestroyOfflineStream(const SherpaOnnxOfflineStream* stream);
// n counts samples, not bytes, and is 32 bits wide; a size_t length has to be range-checked before
// the cast.
void SherpaOnnxAcceptWaveformOffline(const SherpaOnnxOfflineStream* stream, int32_t sample_rate,
                                     const float* samples, int32_t n);
void SherpaOnnxDecodeOfflineStream(const SherpaOnnxOfflineRecognizer* recognizer,
                                   const SherpaOnnxOfflineStream* stream);
// Meaningful once the stream has been decoded. The result is a separate object, to be destroyed in
// addition to the stream.
const SherpaOnnxOfflineRecognizerResult* SherpaOnnxGetOfflineStreamResult(const SherpaOnnxOfflineStream* stream);
void SherpaOnnxDestroyOfflineRecognizerResult(const SherpaOnnxOfflineRecognizerResult* result);

// The buffer length is in seconds, not samples: 30 seconds at 16000 samples a second hold 480000
// samples.
const SherpaOnnxVoiceActivityDetector* SherpaOnnxCreateVoiceActivityDetector(const SherpaOnnxVadModelConfig* config,
                                                                             float buffer_size_in_seconds);
void SherpaOnnxDestroyVoiceActivityDetector(const SherpaOnnxVoiceActivityDetector* vad);
void SherpaOnnxVoiceActivityDetectorAcceptWaveform(const SherpaOnnxVoiceActivityDetector* vad,
                                                   const float* samples, int32_t n);
// Non-zero when no finished segment is waiting; test it before Front or Pop.
int32_t SherpaOnnxVoiceActivityDetectorEmpty(const SherpaOnnxVoiceActivityDetector* vad);
int32_t SherpaOnnxVoiceActivityDetectorDetected(const SherpaOnnxVoiceActivityDetector* vad);
void SherpaOnnxVoiceActivityDetectorPop(const SherpaOnnxVoiceActivityDetector* vad);
void SherpaOnnxVoiceActivityDetectorClear(const SherpaOnnxVoiceActivityDetector* vad);
// Leaves the segment in the queue. Pop removes it from there, while the returned record still
// needs SherpaOnnxDestroySpeechSegment.
const SherpaOnnxSpeechSegment* SherpaOnnxVoiceActivityDetectorFront(const SherpaOnnxVoiceActivityDetector* vad);
void SherpaOnnxDestroySpeechSegment(const SherpaOnnxSpeechSegment* segment);
void SherpaOnnxVoiceActivityDetectorReset(const SherpaOnnxVoiceActivityDetector* vad);
// Closes speech still in progress at the end of the input, so that the last segment reaches the
// queue without trailing silence.
void SherpaOnnxVoiceActivityDetectorFlush(const SherpaOnnxVoiceActivityDetector* vad);

// The string belongs to the library and must not be freed.
const char* SherpaOnnxGetVersionStr();
const char* SherpaOnnxGetGitSha1();

} // extern "C"

// Layout of version 1.13.8. A failure here means the declarations drifted.
#define TAVRINO_RECORD(T, size) static_assert(sizeof(T) == (size) && alignof(T) == 8, #T)
// The macro also demands an alignment of 8, which holds for each record listed because each
// contains a pointer; the failing type's name becomes the message.
TAVRINO_RECORD(SherpaOnnxOfflineTransducerModelConfig, 24);
TAVRINO_RECORD(SherpaOnnxOfflineWhisperModelConfig, 48);
TAVRINO_RECORD(SherpaOnnxOfflineSenseVoiceModelConfig, 24);
TAVRINO_RECORD(SherpaOnnxOfflineMoonshineModelConfig, 40);
TAVRINO_RECORD(SherpaOnnxOfflineFireRedAsrModelConfig, 16);
TAVRINO_RECORD(SherpaOnnxOfflineCanaryModelConfig, 40);
TAVRINO_RECORD(SherpaOnnxOfflineFunASRNanoModelConfig, 88);
TAVRINO_RECORD(SherpaOnnxOfflineQwen3ASRModelConfig, 64);
TAVRINO_RECORD(SherpaOnnxOfflineCohereTranscribeModelConfig, 32);
TAVRINO_RECORD(SherpaOnnxOfflineDolphinModelConfig, 8);
TAVRINO_RECORD(SherpaOnnxOfflineModelConfig, 504);
TAVRINO_RECORD(SherpaOnnxOfflineLMConfig, 16);
TAVRINO_RECORD(SherpaOnnxHomophoneReplacerConfig, 24);
TAVRINO_RECORD(SherpaOnnxOfflineRecognizerConfig, 608);
TAVRINO_RECORD(SherpaOnnxOfflineRecognizerResult, 128);
TAVRINO_RECORD(SherpaOnnxSileroVadModelConfig, 32);
TAVRINO_RECORD(SherpaOnnxTenVadModelConfig, 32);
TAVRINO_RECORD(SherpaOnnxVadModelConfig, 88);
TAVRINO_RECORD(SherpaOnnxSpeechSegment, 24);
#undef TAVRINO_RECORD
static_assert(sizeof(SherpaOnnxFeatureConfig) == 8 && alignof(SherpaOnnxFeatureConfig) == 4);

// Sizes alone would miss two members of equal size changing places, so the members that are read
// or written are pinned by offset as well.
static_assert(offsetof(SherpaOnnxOfflineRecognizerConfig, model_config) == 8);
static_assert(offsetof(SherpaOnnxOfflineRecognizerConfig, lm_config) == 512);
static_assert(offsetof(SherpaOnnxOfflineRecognizerConfig, decoding_method) == 528);
static_assert(offsetof(SherpaOnnxOfflineRecognizerConfig, hr) == 584);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, transducer) == 0);
static_assert(offsetof(SherpaOnnxOfflineTransducerModelConfig, decoder) == 8);
static_assert(offsetof(SherpaOnnxOfflineTransducerModelConfig, joiner) == 16);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, whisper) == 40);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, tokens) == 96);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, num_threads) == 104);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, provider) == 112);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, model_type) == 120);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, sense_voice) == 152);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, dolphin) == 232);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, funasr_nano) == 312);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, qwen3_asr) == 408);
static_assert(offsetof(SherpaOnnxOfflineModelConfig, cohere_transcribe) == 472);
static_assert(offsetof(SherpaOnnxOfflineSenseVoiceModelConfig, use_itn) == 16);
static_assert(offsetof(SherpaOnnxOfflineFunASRNanoModelConfig, language) == 64);
static_assert(offsetof(SherpaOnnxOfflineQwen3ASRModelConfig, hotwords) == 56);
// lang comes after text, timestamps, count with its padding, tokens, tokens_arr and json: six
// times 8 bytes.
static_assert(offsetof(SherpaOnnxOfflineRecognizerResult, lang) == 48);
static_assert(offsetof(SherpaOnnxOfflineRecognizerResult, segment_count) == 120);
static_assert(offsetof(SherpaOnnxVadModelConfig, sample_rate) == 32);
static_assert(offsetof(SherpaOnnxVadModelConfig, provider) == 40);
static_assert(offsetof(SherpaOnnxVadModelConfig, ten_vad) == 56);
static_assert(offsetof(SherpaOnnxSileroVadModelConfig, max_speech_duration) == 24);
static_assert(offsetof(SherpaOnnxSpeechSegment, samples) == 8);
static_assert(offsetof(SherpaOnnxSpeechSegment, n) == 16);

namespace SherpaOnnx {

// The runtime version these declarations describe.
inline constexpr const char* expectedVersion = "1.13.8";

} // namespace SherpaOnnx
