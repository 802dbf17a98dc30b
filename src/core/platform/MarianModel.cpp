#include "platform/MarianModel.h"

#include "base/Json.h"
#include "platform/OnnxRuntime.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <sentencepiece_processor.h>

#include <algorithm>
#include <limits>
#include <malloc.h>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The runtime's table, once its version was found to be the one declared.
struct Runtime {
    const OrtApi* api = nullptr;
    QString error;
};

const Runtime& runtime()
{
    static const Runtime found = [] {
        Runtime r;
        const OrtApiBase* base = OrtGetApiBase();
        const char* version = base && base->GetVersionString ? base->GetVersionString() : nullptr;
        const QString text = version ? QString::fromUtf8(version) : QString();
        if (text != QLatin1String(OnnxRuntime::expectedVersion)) {
            r.error = QStringLiteral("translation runtime version %1 (expected %2)")
                          .arg(text.isEmpty() ? QStringLiteral("?") : text, QLatin1String(OnnxRuntime::expectedVersion));
            return r;
        }
        r.api = base->GetApi(OnnxRuntime::apiVersion);
        if (!r.api)
            r.error = QStringLiteral("translation runtime offers no API version %1").arg(OnnxRuntime::apiVersion);
        return r;
    }();
    return found;
}

// The message of a status, which is released; empty for success.
QString take(const OrtApi* api, OrtStatus* status)
{
    if (!status)
        return {};
    const char* message = api->GetErrorMessage(status);
    QString text = QString::fromUtf8(message ? message : "unknown runtime error");
    api->ReleaseStatus(status);
    if (text.isEmpty())
        text = QStringLiteral("unknown runtime error");
    return text;
}

// Thrown inside this file only; load() and translate() turn it into a message.
struct Failure {
    QString message;
};

template <typename T>
struct Releaser {
    void (*release)(T*) = nullptr;
    void operator()(T* p) const
    {
        if (p && release)
            release(p);
    }
};
template <typename T>
using Owned = std::unique_ptr<T, Releaser<T>>;

void check(const OrtApi* api, OrtStatus* status, const char* what)
{
    if (status)
        throw Failure{QString::fromLatin1(what) + QStringLiteral(": ") + take(api, status)};
}

QByteArray readFile(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure{path + QStringLiteral(": ") + file.errorString()};
    if (file.size() > limit)
        throw Failure{path + QStringLiteral(": too large")};
    return file.readAll();
}

} // namespace

class MarianModel::Impl {
public:
    const OrtApi* api = nullptr;
    OrtEnv* env = nullptr;
    Owned<OrtSession> encoder;
    Owned<OrtSession> decoder;
    // The decoder that continues from its past, one token a step, where the
    // model has one: each past input "past_key_values.X" is fed the value of
    // "present.X", from the step before when that step returns it, else
    // (the encoder's part) from the first step.
    Owned<OrtSession> decoderWithPast;
    std::vector<std::string> pastInputs;
    std::vector<std::string> pastSources;      // "present.X", by past input
    std::vector<std::string> pastStepOutputs;  // what the with-past decoder returns besides logits
    // The merged decoder, where the folder has one, in place of the two
    // above: the plain decoder and the with-past one in one graph, the branch
    // chosen by the boolean `use_cache_branch`. Its past inputs are fed zeros
    // at the first step (the plain branch does not read them); the
    // cross-attention part of the past ("….encoder.…") is made at the first
    // step and kept, the rest comes from the step before.
    struct MergedPast {
        std::string input;   // "past_key_values.X"
        std::string source;  // "present.X"
        bool fixed = false;  // made once, at the first step
        std::vector<float> zeros;
        Owned<OrtValue> empty;
    };
    Owned<OrtSession> merged;
    std::vector<MergedPast> mergedPast;
    Owned<OrtRunOptions> runOptions;
    Owned<OrtMemoryInfo> memory;
    sentencepiece::SentencePieceProcessor source;
    // The piece vocabulary, kept compact (a pack holds tens of thousands of
    // pieces): every piece's UTF-8 text back to back in one string, found by
    // id through `pieceById` and by text through `pieceByText`, sorted.
    struct PieceRef {
        uint32_t offset = 0;
        uint32_t length = 0;
        int32_t id = -1;
    };
    std::string pieceText;
    std::vector<PieceRef> pieceById; // an empty piece where the vocabulary has no text for the id
    std::vector<PieceRef> pieceByText; // every entry of the vocabulary

    std::string_view pieceAt(const PieceRef& ref) const
    {
        return std::string_view(pieceText).substr(ref.offset, ref.length);
    }

    int64_t idOf(std::string_view piece, int64_t otherwise) const
    {
        const auto it =
            std::lower_bound(pieceByText.begin(), pieceByText.end(), piece,
                             [this](const PieceRef& ref, std::string_view text) { return pieceAt(ref) < text; });
        return it != pieceByText.end() && pieceAt(*it) == piece ? it->id : otherwise;
    }
    int64_t vocabSize = 0;
    int64_t padId = 0;
    int64_t eosId = 0;
    int64_t startId = 0;
    int64_t unkId = -1;
    int64_t maxLength = 512;
    std::vector<char> banned;   // by token id: never chosen
    int maxNewTokens = 256;
    std::atomic<bool> cancelled{false};

    ~Impl()
    {
        encoder.reset();
        decoder.reset();
        decoderWithPast.reset();
        mergedPast.clear();
        merged.reset();
        runOptions.reset();
        memory.reset();
        if (env)
            api->ReleaseEnv(env);
    }

    void loadConfig(const QString& folder)
    {
        const auto object = Json::parseObject(readFile(folder + QStringLiteral("/config.json"), 1 << 20));
        if (!object)
            throw Failure{QStringLiteral("config.json is not a JSON object")};
        Json::Reader reader(*object);
        vocabSize = reader.integer(u"vocab_size");
        padId = reader.integer(u"pad_token_id");
        eosId = reader.integer(u"eos_token_id");
        startId = reader.optInteger(u"decoder_start_token_id").value_or(padId);
        maxLength = reader.optInteger(u"max_length").value_or(512);
        const QJsonArray bad = reader.optArray(u"bad_words_ids").value_or(QJsonArray());
        if (!reader.ok())
            throw Failure{QStringLiteral("config.json lacks a required entry")};
        if (vocabSize < 2 || vocabSize > 10'000'000)
            throw Failure{QStringLiteral("config.json: implausible vocab_size")};
        for (const int64_t id : {padId, eosId, startId}) {
            if (id < 0 || id >= vocabSize)
                throw Failure{QStringLiteral("config.json: a special id lies outside the vocabulary")};
        }
        if (maxLength < 2)
            maxLength = 2;
        // Single-token bans only (the pad id); longer sequences do not apply to greedy steps.
        banned.assign(size_t(vocabSize), 0);
        for (const QJsonValue& entry : bad) {
            const QJsonArray ids = entry.toArray();
            if (ids.size() != 1 || !ids.first().isDouble())
                continue;
            const double id = ids.first().toDouble();
            if (id >= 0 && id < double(vocabSize))
                banned[size_t(id)] = 1;
        }
        banned[size_t(padId)] = 1;
    }

    void loadVocabulary(const QString& folder)
    {
        const auto object = Json::parseObject(readFile(folder + QStringLiteral("/vocab.json"), 64 << 20));
        if (!object)
            throw Failure{QStringLiteral("vocab.json is not a JSON object")};
        pieceText.clear();
        pieceById.assign(size_t(vocabSize), PieceRef());
        pieceByText.clear();
        pieceByText.reserve(size_t(object->size()));
        for (auto it = object->constBegin(); it != object->constEnd(); ++it) {
            const double value = it.value().toDouble(-1);
            if (!it.value().isDouble() || !Json::isIntegral(value) || value < 0 || value >= double(vocabSize))
                throw Failure{QStringLiteral("vocab.json: an id outside the vocabulary")};
            const QByteArray text = it.key().toUtf8();
            if (pieceText.size() + size_t(text.size()) > std::numeric_limits<uint32_t>::max())
                throw Failure{QStringLiteral("vocab.json is too large")};
            const PieceRef ref{uint32_t(pieceText.size()), uint32_t(text.size()), int32_t(value)};
            pieceText.append(text.constData(), size_t(text.size()));
            pieceByText.push_back(ref);
            pieceById[size_t(ref.id)] = ref; // of several texts for one id, the last
        }
        pieceText.shrink_to_fit();
        std::stable_sort(pieceByText.begin(), pieceByText.end(),
                         [this](const PieceRef& a, const PieceRef& b) { return pieceAt(a) < pieceAt(b); });
        unkId = idOf("<unk>", -1);
    }

    void loadTokeniser(const QString& folder)
    {
        const std::string path = QFile::encodeName(folder + QStringLiteral("/source.spm")).toStdString();
        const auto status = source.Load(path);
        if (!status.ok())
            throw Failure{QStringLiteral("source.spm: ") + QString::fromStdString(status.ToString())};
    }

    // The names of a session's inputs or outputs.
    QStringList names(OrtSession* session, bool outputs)
    {
        size_t count = 0;
        check(api, outputs ? api->SessionGetOutputCount(session, &count) : api->SessionGetInputCount(session, &count),
              "names");
        OrtAllocator* allocator = nullptr;
        check(api, api->GetAllocatorWithDefaultOptions(&allocator), "allocator");
        QStringList found;
        for (size_t i = 0; i < count; ++i) {
            char* name = nullptr;
            check(api, outputs ? api->SessionGetOutputName(session, i, allocator, &name)
                               : api->SessionGetInputName(session, i, allocator, &name),
                  "name");
            found << QString::fromUtf8(name);
            api->AllocatorFree(allocator, name);
        }
        return found;
    }

    Owned<OrtSession> openSession(const QString& path, const Options& options, const QStringList& inputs)
    {
        OrtSessionOptions* raw = nullptr;
        check(api, api->CreateSessionOptions(&raw), "session options");
        const Owned<OrtSessionOptions> sessionOptions(raw, {api->ReleaseSessionOptions});
        check(api, api->SetIntraOpNumThreads(raw, std::max(1, options.threads)), "threads");
        check(api, api->SetInterOpNumThreads(raw, 1), "threads");
        check(api, api->SetSessionGraphOptimizationLevel(raw, OnnxRuntime::graphOptimizeAll), "optimisation");
        // Failures come back as statuses; the runtime need not print them too.
        check(api, api->SetSessionLogSeverityLevel(raw, OnnxRuntime::logFatal), "log level");
        if (!options.allowSpinning)
            check(api, api->AddSessionConfigEntry(raw, "session.intra_op.allow_spinning", "0"), "spinning");
        OrtSession* session = nullptr;
        const QByteArray file = QFile::encodeName(path);
        if (const QString error = take(api, api->CreateSession(env, file.constData(), raw, &session)); !error.isEmpty())
            throw Failure{path.section(QLatin1Char('/'), -1) + QStringLiteral(": ") + error};
        Owned<OrtSession> owned(session, {api->ReleaseSession});
        // Every input the loop feeds must be there, so a wrong file is refused now.
        const QStringList found = names(session, false);
        for (const QString& input : inputs) {
            if (!found.contains(input))
                throw Failure{path.section(QLatin1Char('/'), -1) + QStringLiteral(": no input ") + input};
        }
        return owned;
    }

    // A tensor over `bytes` at `data`, which must outlive it.
    Owned<OrtValue> tensorOver(void* data, size_t bytes, std::vector<int64_t> shape, int elementType)
    {
        OrtValue* value = nullptr;
        check(api, api->CreateTensorWithDataAsOrtValue(memory.get(), data, bytes, shape.data(), shape.size(),
                                                       elementType, &value),
              "tensor");
        return Owned<OrtValue>(value, {api->ReleaseValue});
    }

    Owned<OrtValue> tensor(std::vector<int64_t>& data, std::vector<int64_t> shape)
    {
        return tensorOver(data.data(), data.size() * sizeof(int64_t), std::move(shape), OnnxRuntime::elementInt64);
    }

    std::vector<int64_t> shapeOf(const OrtValue* value)
    {
        OrtTensorTypeAndShapeInfo* info = nullptr;
        check(api, api->GetTensorTypeAndShape(value, &info), "shape");
        const Owned<OrtTensorTypeAndShapeInfo> owned(info, {api->ReleaseTensorTypeAndShapeInfo});
        int type = 0;
        check(api, api->GetTensorElementType(info, &type), "type");
        if (type != OnnxRuntime::elementFloat)
            throw Failure{QStringLiteral("output is not float")};
        size_t rank = 0;
        check(api, api->GetDimensionsCount(info, &rank), "rank");
        std::vector<int64_t> dims(rank);
        check(api, api->GetDimensions(info, dims.data(), rank), "dims");
        return dims;
    }

    std::vector<Owned<OrtValue>> run(OrtSession* session, const std::vector<const char*>& inputNames,
                                     const std::vector<const OrtValue*>& inputs,
                                     const std::vector<const char*>& outputNames)
    {
        if (cancelled.load())
            throw Failure{QStringLiteral("cancelled")};
        std::vector<OrtValue*> results(outputNames.size(), nullptr);
        const QString error = take(api, api->Run(session, runOptions.get(), inputNames.data(), inputs.data(),
                                                 inputs.size(), outputNames.data(), outputNames.size(), results.data()));
        std::vector<Owned<OrtValue>> owned;
        for (OrtValue* value : results)
            owned.emplace_back(value, Releaser<OrtValue>{api->ReleaseValue});
        if (!error.isEmpty())
            throw Failure{cancelled.load() ? QStringLiteral("cancelled") : error};
        return owned;
    }

    Owned<OrtValue> runOne(OrtSession* session, const std::vector<const char*>& inputNames,
                           const std::vector<const OrtValue*>& inputs, const char* output)
    {
        return std::move(run(session, inputNames, inputs, {output}).front());
    }

    // Takes the with-past decoder; false (and nothing set) when it does not
    // fit the plain decoder's outputs.
    bool linkPast(Owned<OrtSession> withPast)
    {
        const QStringList decoderOutputs = names(decoder.get(), true);
        const QStringList stepInputs = names(withPast.get(), false);
        const QStringList stepOutputs = names(withPast.get(), true);
        std::vector<std::string> inputs, sources, outputs;
        for (const QString& input : stepInputs) {
            if (input == u"encoder_attention_mask" || input == u"input_ids")
                continue;
            if (!input.startsWith(u"past_key_values."))
                return false;  // something this loop does not feed
            const QString present = QStringLiteral("present.") + input.mid(16);
            if (!decoderOutputs.contains(present))
                return false;
            inputs.push_back(input.toStdString());
            sources.push_back(present.toStdString());
            if (stepOutputs.contains(present))
                outputs.push_back(present.toStdString());
        }
        if (inputs.empty() || !stepOutputs.contains(u"logits"))
            return false;
        decoderWithPast = std::move(withPast);
        pastInputs = std::move(inputs);
        pastSources = std::move(sources);
        pastStepOutputs = std::move(outputs);
        return true;
    }

    // Takes the merged decoder: every input besides the four the loop feeds
    // is a past "past_key_values.X" of float, with "present.X" among the
    // outputs.
    void linkMerged(Owned<OrtSession> session, const QString& file)
    {
        const QStringList inputs = names(session.get(), false);
        const QStringList outputs = names(session.get(), true);
        if (!outputs.contains(u"logits"))
            throw Failure{file + QStringLiteral(": no output logits")};
        std::vector<MergedPast> past;
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            const QString& input = inputs.at(i);
            if (input == u"encoder_attention_mask" || input == u"input_ids" || input == u"encoder_hidden_states"
                || input == u"use_cache_branch")
                continue;
            const QString present = QStringLiteral("present.") + input.mid(16);
            if (!input.startsWith(u"past_key_values.") || !outputs.contains(present))
                throw Failure{file + QStringLiteral(": input ") + input + QStringLiteral(" is not fed")};
            OrtTypeInfo* type = nullptr;
            check(api, api->SessionGetInputTypeInfo(session.get(), size_t(i), &type), "input type");
            const Owned<OrtTypeInfo> ownedType(type, {api->ReleaseTypeInfo});
            const OrtTensorTypeAndShapeInfo* info = nullptr;
            check(api, api->CastTypeInfoToTensorInfo(type, &info), "input type");
            int element = 0;
            size_t rank = 0;
            if (info) {
                check(api, api->GetTensorElementType(info, &element), "input type");
                check(api, api->GetDimensionsCount(info, &rank), "input rank");
            }
            if (!info || element != OnnxRuntime::elementFloat || rank == 0 || rank > 8)
                throw Failure{file + QStringLiteral(": input ") + input + QStringLiteral(" is not a float tensor")};
            std::vector<int64_t> shape(rank);
            check(api, api->GetDimensions(info, shape.data(), rank), "input dims");
            size_t count = 1;
            for (int64_t& dim : shape) {
                if (dim <= 0)
                    dim = 1;  // batch and lengths: one row of zeros
                if (dim > 1 << 16)
                    throw Failure{file + QStringLiteral(": input ") + input + QStringLiteral(" is too large")};
                count *= size_t(dim);
            }
            MergedPast entry;
            entry.input = input.toStdString();
            entry.source = present.toStdString();
            entry.fixed = input.contains(u".encoder.");
            entry.zeros.assign(count, 0.0f);
            entry.empty = tensorOver(entry.zeros.data(), count * sizeof(float), shape, OnnxRuntime::elementFloat);
            past.push_back(std::move(entry));
        }
        if (past.empty())
            throw Failure{file + QStringLiteral(": no past inputs")};
        merged = std::move(session);
        mergedPast = std::move(past);
    }

    // The greedy choice from the last row of `logits` [1, steps, V].
    int64_t pick(OrtValue* logits, int64_t steps)
    {
        const std::vector<int64_t> dims = shapeOf(logits);
        if (dims.size() != 3 || dims[0] != 1 || dims[1] != steps || dims[2] != vocabSize)
            throw Failure{QStringLiteral("decoder logits do not match the vocabulary")};
        void* data = nullptr;
        check(api, api->GetTensorMutableData(logits, &data), "logits");
        const float* row = static_cast<const float*>(data) + (steps - 1) * vocabSize;
        int64_t best = -1;
        for (int64_t v = 0; v < vocabSize; ++v) {
            if (banned[size_t(v)])
                continue;
            if (best < 0 || row[v] > row[best])
                best = v;
        }
        return best;
    }

    std::vector<int64_t> encode(const QString& text, const QString& targetToken)
    {
        std::vector<int64_t> ids;
        if (!targetToken.isEmpty()) {
            const int64_t id = idOf(targetToken.toStdString(), -1);
            if (id < 0)
                throw Failure{QStringLiteral("unknown target token ") + targetToken};
            ids.push_back(id);
        }
        std::vector<std::string> split;
        const auto status = source.Encode(text.toStdString(), &split);
        if (!status.ok())
            throw Failure{QString::fromStdString(status.ToString())};
        for (const std::string& piece : split) {
            const int64_t id = idOf(piece, unkId);
            if (id >= 0)
                ids.push_back(id);
        }
        // Longer input than the model's positions is cut, keeping room for eos.
        if (int64_t(ids.size()) > maxLength - 1)
            ids.resize(size_t(maxLength - 1));
        ids.push_back(eosId);
        return ids;
    }

    QString decode(const std::vector<int64_t>& ids)
    {
        std::vector<std::string_view> out;
        for (const int64_t id : ids) {
            const std::string_view piece = pieceAt(pieceById[size_t(id)]);
            if (id == eosId || id == padId || id == unkId || piece.empty())
                continue;
            out.push_back(piece);
        }
        return QString::fromStdString(joinPieces(out));
    }

    QString translate(const QString& text, const QString& targetToken)
    {
        std::vector<int64_t> sourceIds = encode(text, targetToken);
        for (const int64_t id : sourceIds) {
            if (id < 0 || id >= vocabSize)
                throw Failure{QStringLiteral("token id outside the vocabulary")};
        }
        const auto length = int64_t(sourceIds.size());
        std::vector<int64_t> mask(sourceIds.size(), 1);
        const Owned<OrtValue> inputIds = tensor(sourceIds, {1, length});
        const Owned<OrtValue> attention = tensor(mask, {1, length});
        const Owned<OrtValue> hidden = runOne(encoder.get(), {"input_ids", "attention_mask"},
                                              {inputIds.get(), attention.get()}, "last_hidden_state");
        const std::vector<int64_t> hiddenShape = shapeOf(hidden.get());
        if (hiddenShape.size() != 3 || hiddenShape[0] != 1 || hiddenShape[1] != length)
            throw Failure{QStringLiteral("encoder output has an unexpected shape")};

        // The cap: the model's length, the configured bound, and a generous
        // multiple of the source so a model that never ends stops soon.
        const int64_t cap = std::min({maxLength - 1, int64_t(maxNewTokens), 2 * length + 16});
        std::vector<int64_t> produced{startId};
        if (merged) {
            decodeMerged(produced, cap, attention.get(), hidden.get());
            produced.erase(produced.begin());
            return decode(produced);
        }
        const std::vector<const char*> decoderInputs{"encoder_attention_mask", "input_ids", "encoder_hidden_states"};
        // The past by name ("present.X"), kept from step to step.
        std::map<std::string, Owned<OrtValue>> past;
        while (int64_t(produced.size()) - 1 < cap) {
            int64_t best = -1;
            if (decoderWithPast && !past.empty()) {
                // One token on top of the past.
                std::vector<int64_t> last{produced.back()};
                const Owned<OrtValue> ids = tensor(last, {1, 1});
                std::vector<const char*> inputNames{"encoder_attention_mask", "input_ids"};
                std::vector<const OrtValue*> inputs{attention.get(), ids.get()};
                for (size_t i = 0; i < pastInputs.size(); ++i) {
                    inputNames.push_back(pastInputs[i].c_str());
                    inputs.push_back(past.at(pastSources[i]).get());
                }
                std::vector<const char*> outputNames{"logits"};
                for (const std::string& name : pastStepOutputs)
                    outputNames.push_back(name.c_str());
                std::vector<Owned<OrtValue>> results = run(decoderWithPast.get(), inputNames, inputs, outputNames);
                best = pick(results[0].get(), 1);
                for (size_t i = 0; i < pastStepOutputs.size(); ++i)
                    past[pastStepOutputs[i]] = std::move(results[i + 1]);
            } else {
                // The whole prefix; with a with-past decoder only at the
                // first step, which also gives the past.
                std::vector<int64_t> decoderIds = produced;
                const auto steps = int64_t(decoderIds.size());
                const Owned<OrtValue> ids = tensor(decoderIds, {1, steps});
                std::vector<const char*> outputNames{"logits"};
                if (decoderWithPast) {
                    for (const std::string& name : pastSources)
                        outputNames.push_back(name.c_str());
                }
                std::vector<Owned<OrtValue>> results =
                    run(decoder.get(), decoderInputs, {attention.get(), ids.get(), hidden.get()}, outputNames);
                best = pick(results[0].get(), steps);
                for (size_t i = 1; i < results.size(); ++i)
                    past[outputNames[i]] = std::move(results[i]);
            }
            if (best < 0 || best == eosId)
                break;
            produced.push_back(best);
        }
        produced.erase(produced.begin());
        return decode(produced);
    }

    // The greedy loop on the merged decoder: the whole prefix (the start
    // token) on the plain branch first, then one token a step on the past.
    void decodeMerged(std::vector<int64_t>& produced, int64_t cap, const OrtValue* attention, const OrtValue* hidden)
    {
        std::map<std::string, Owned<OrtValue>> past;
        while (int64_t(produced.size()) - 1 < cap) {
            const bool first = past.empty();
            std::vector<int64_t> ids = first ? produced : std::vector<int64_t>{produced.back()};
            const auto steps = int64_t(ids.size());
            const Owned<OrtValue> idValue = tensor(ids, {1, steps});
            uint8_t useCache = first ? 0 : 1;
            const Owned<OrtValue> branch = tensorOver(&useCache, 1, {1}, OnnxRuntime::elementBool);
            std::vector<const char*> inputNames{"encoder_attention_mask", "input_ids", "encoder_hidden_states",
                                                "use_cache_branch"};
            std::vector<const OrtValue*> inputs{attention, idValue.get(), hidden, branch.get()};
            std::vector<const char*> outputNames{"logits"};
            for (const MergedPast& entry : mergedPast) {
                inputNames.push_back(entry.input.c_str());
                inputs.push_back(first ? entry.empty.get() : past.at(entry.source).get());
                if (first || !entry.fixed)
                    outputNames.push_back(entry.source.c_str());
            }
            std::vector<Owned<OrtValue>> results = run(merged.get(), inputNames, inputs, outputNames);
            const int64_t best = pick(results[0].get(), steps);
            for (size_t i = 1; i < results.size(); ++i)
                past[outputNames[i]] = std::move(results[i]);
            if (best < 0 || best == eosId)
                break;
            produced.push_back(best);
        }
    }
};

std::string MarianModel::joinPieces(const std::vector<std::string_view>& pieces)
{
    static constexpr std::string_view wordMark = "\xe2\x96\x81"; // U+2581, a space before a word
    std::string text;
    for (std::string_view piece : pieces) {
        // No space opens the text: until something visible is written, a
        // piece's leading mark is dropped.
        if (text.empty() && piece.starts_with(wordMark))
            piece.remove_prefix(wordMark.size());
        for (size_t at = piece.find(wordMark); at != std::string_view::npos; at = piece.find(wordMark)) {
            text.append(piece.substr(0, at));
            text.push_back(' ');
            piece.remove_prefix(at + wordMark.size());
        }
        text.append(piece);
    }
    return text;
}

QString MarianModel::checkRuntime()
{
    return runtime().error;
}

MarianModel::MarianModel(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
MarianModel::~MarianModel() = default;

std::unique_ptr<MarianModel> MarianModel::load(const QString& folder, const Options& options, QString* error)
{
    const Runtime& rt = runtime();
    if (!rt.api) {
        if (error)
            *error = rt.error;
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->api = rt.api;
    impl->maxNewTokens = std::max(1, options.maxNewTokens);
    try {
        impl->loadConfig(folder);
        impl->loadVocabulary(folder);
        impl->loadTokeniser(folder);
        const OrtApi* api = rt.api;
        // One environment per process; the runtime counts the references.
        check(api, api->CreateEnv(OnnxRuntime::logFatal, "tavrino", &impl->env), "environment");
        OrtMemoryInfo* memory = nullptr;
        check(api, api->CreateCpuMemoryInfo(OnnxRuntime::arenaAllocator, OnnxRuntime::memTypeDefault, &memory), "memory");
        impl->memory = Owned<OrtMemoryInfo>(memory, {api->ReleaseMemoryInfo});
        OrtRunOptions* run = nullptr;
        check(api, api->CreateRunOptions(&run), "run options");
        impl->runOptions = Owned<OrtRunOptions>(run, {api->ReleaseRunOptions});
        impl->encoder = impl->openSession(folder + QStringLiteral("/encoder_model.onnx"), options,
                                          {QStringLiteral("input_ids"), QStringLiteral("attention_mask")});
        // The merged decoder, where there is one, serves alone; it must load.
        const QString mergedFile = folder + QStringLiteral("/decoder_model_merged.onnx");
        if (QFile::exists(mergedFile)) {
            impl->linkMerged(impl->openSession(mergedFile, options,
                                               {QStringLiteral("encoder_attention_mask"), QStringLiteral("input_ids"),
                                                QStringLiteral("encoder_hidden_states"),
                                                QStringLiteral("use_cache_branch")}),
                             QStringLiteral("decoder_model_merged.onnx"));
        } else {
            impl->decoder = impl->openSession(folder + QStringLiteral("/decoder_model.onnx"), options,
                                              {QStringLiteral("encoder_attention_mask"), QStringLiteral("input_ids"),
                                               QStringLiteral("encoder_hidden_states")});
            // A with-past decoder that is there must load; one that does not fit
            // the plain decoder is left aside and every step recomputes the prefix.
            const QString withPast = folder + QStringLiteral("/decoder_with_past_model.onnx");
            if (QFile::exists(withPast)) {
                impl->linkPast(impl->openSession(
                    withPast, options, {QStringLiteral("encoder_attention_mask"), QStringLiteral("input_ids")}));
            }
        }
    } catch (const Failure& failure) {
        if (error)
            *error = failure.message;
        return nullptr;
    }
    // Loading parses each graph whole and copies its weights out of it: the
    // parsed graphs (the size of the files) are freed by now, but the C
    // library keeps most of that memory resident in its heaps, scattered
    // between live blocks. Handing the free pages back to the system keeps a
    // loaded pack near the size of its files.
    malloc_trim(0);
    return std::unique_ptr<MarianModel>(new MarianModel(std::move(impl)));
}

std::optional<QString> MarianModel::translate(const QString& text, QString* error, const QString& targetToken)
{
    try {
        return impl_->translate(text, targetToken);
    } catch (const Failure& failure) {
        if (error)
            *error = failure.message;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
    }
    return std::nullopt;
}

void MarianModel::cancel()
{
    impl_->cancelled.store(true);
    if (OrtStatus* status = impl_->api->RunOptionsSetTerminate(impl_->runOptions.get()))
        impl_->api->ReleaseStatus(status);
}

