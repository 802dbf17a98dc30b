#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One neural translation model of the Marian family in a folder of its own:
// the encoder and decoder graphs (ONNX, run through onnxruntime), the source
// SentencePiece model, the piece vocabulary and the model's config. The
// decoder's pieces are joined into text straight from the vocabulary
// (joinPieces), so a target SentencePiece model beside them is not read. Translation is greedy, one token at a time, with a length cap; where
// the folder also holds the decoder that continues from its past
// (decoder_with_past_model.onnx), every step after the first feeds it the past
// instead of recomputing the whole prefix. A folder with the merged decoder
// (decoder_model_merged.onnx: both decoders in one graph behind the input
// `use_cache_branch`, their weights stored once) is run through that one
// graph instead, at about half the memory.
//
// Every failure the runtime reports (a file it cannot open, a graph that does
// not fit, an id out of range) comes back as a message; ids are checked
// against the vocabulary before they reach the runtime. One model serves one
// thread at a time; cancel() may be called from any thread.
class MarianModel {
public:
    struct Options {
        int threads = 1;           // intra-op threads of each graph
        int maxNewTokens = 256;    // hard cap on the tokens of one translation
        bool allowSpinning = true; // let idle runtime threads spin (faster, more CPU)
    };

    // Loads the folder; nothing (and `error` set) when any part cannot be used.
    static std::unique_ptr<MarianModel> load(const QString& folder, const Options& options, QString* error);
    static std::unique_ptr<MarianModel> load(const QString& folder, QString* error) { return load(folder, {}, error); }
    ~MarianModel();

    MarianModel(const MarianModel&) = delete;
    MarianModel& operator=(const MarianModel&) = delete;

    // Translates one text. `targetToken` ("">>cmn_Hans<<") leads the source in
    // models that serve several target languages. Nothing (and `error` set) on
    // failure, also when cancel() ended it.
    std::optional<QString> translate(const QString& text, QString* error, const QString& targetToken = {});

    // Ends a translation in flight (and every later one) as soon as the
    // runtime notices.
    void cancel();

    // The text of the decoder's pieces (UTF-8, the end, padding and unknown
    // pieces already left out), as a SentencePiece model trained with its
    // default whitespace handling writes it: every U+2581 becomes a space,
    // except the one leading each piece until some text is written. Pieces
    // are plain text here: a vocabulary with byte pieces ("<0x41>") would
    // need the model that declares them.
    static std::string joinPieces(const std::vector<std::string_view>& pieces);

    // Empty when the runtime library is the version our declarations
    // describe, else the message saying what was found.
    static QString checkRuntime();

    class Impl;

private:
    explicit MarianModel(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};
