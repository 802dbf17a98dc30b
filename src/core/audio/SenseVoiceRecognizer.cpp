#include "SenseVoiceRecognizer.h"

#include "EngineError.h"
#include "base/Localized.h"
#include "platform/SherpaOnnx.h"

#include <QFile>

#include <climits>

namespace {
// The runtime's feature window: shorter audio gives no frames at all.
constexpr size_t minDecodableSamples = 400;
}

SenseVoiceRecognizer::SenseVoiceRecognizer(const QString& model, const QString& tokens, const QString& language,
                                           int threads)
{
    std::lock_guard lock(SherpaOnnx::createMutex());
    if (const QString problem = SherpaOnnx::checkRuntime(); !problem.isEmpty())
        throw EngineError(problem);

    const QByteArray modelPath = QFile::encodeName(model);
    const QByteArray tokensPath = QFile::encodeName(tokens);
    const QByteArray languageText = language.toUtf8();
    const QByteArray provider("cpu");
    const QByteArray decoding("greedy_search");
    SherpaOnnxOfflineRecognizerConfig config{};
    config.feat_config.sample_rate = 16000;
    config.feat_config.feature_dim = 80;
    config.model_config.tokens = tokensPath.constData();
    config.model_config.num_threads = threads;
    config.model_config.debug = 0;
    config.model_config.provider = provider.constData();
    config.model_config.sense_voice.model = modelPath.constData();
    config.model_config.sense_voice.language = languageText.constData();
    config.model_config.sense_voice.use_itn = 1;
    config.decoding_method = decoding.constData();

    const bool safe = SherpaOnnx::probeFilesOnce({model, tokens}, [&] {
        const auto* probe = SherpaOnnxCreateOfflineRecognizer(&config);
        if (!probe)
            return 1;
        // One decode of a short silence shows that the model runs and that
        // every id it can emit has a token.
        const std::vector<float> silence(8000, 0.0f);
        const auto* stream = SherpaOnnxCreateOfflineStream(probe);
        SherpaOnnxAcceptWaveformOffline(stream, 16000, silence.data(), int32_t(silence.size()));
        SherpaOnnxDecodeOfflineStream(probe, stream);
        SherpaOnnxDestroyOfflineRecognizerResult(SherpaOnnxGetOfflineStreamResult(stream));
        SherpaOnnxDestroyOfflineStream(stream);
        SherpaOnnxDestroyOfflineRecognizer(probe);
        return 0;
    });
    if (safe)
        handle_ = SherpaOnnxCreateOfflineRecognizer(&config);
    if (!handle_)
        throw EngineError(Localized::text("识别模型加载失败：%1", model));
}

SenseVoiceRecognizer::~SenseVoiceRecognizer()
{
    SherpaOnnxDestroyOfflineRecognizer(handle_);
}

const QRegularExpression& SenseVoiceRecognizer::tagRegex()
{
    static const QRegularExpression regex(QStringLiteral("<\\|[^|]*\\|>"));
    return regex;
}

const QRegularExpression& SenseVoiceRecognizer::noiseRegex()
{
    static const QRegularExpression regex(QStringLiteral("^[\\s\\p{P}\\p{S}]*$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    return regex;
}

Recognition SenseVoiceRecognizer::clean(const QString& rawLang, const QString& rawText)
{
    Recognition result;
    QString lang = rawLang;
    lang.remove(QStringLiteral("<|")).remove(QStringLiteral("|>"));
    result.lang = lang.trimmed();
    QString text = rawText;
    text.remove(tagRegex());
    text = text.trimmed();
    if (noiseRegex().match(text).hasMatch())
        text.clear();
    result.text = text;
    return result;
}

Recognition SenseVoiceRecognizer::decode(const std::vector<float>& samples)
{
    if (samples.size() < minDecodableSamples || samples.size() > size_t(INT32_MAX))
        return {};
    const SherpaOnnxOfflineStream* stream = SherpaOnnxCreateOfflineStream(handle_);
    if (!stream)
        return {};
    SherpaOnnxAcceptWaveformOffline(stream, 16000, samples.data(), int32_t(samples.size()));
    SherpaOnnxDecodeOfflineStream(handle_, stream);
    const SherpaOnnxOfflineRecognizerResult* result = SherpaOnnxGetOfflineStreamResult(stream);
    if (!result) {
        SherpaOnnxDestroyOfflineStream(stream);
        return {};
    }
    const QString rawText = result->text ? QString::fromUtf8(result->text) : QString();
    const QString rawLang = result->lang ? QString::fromUtf8(result->lang) : QString();
    SherpaOnnxDestroyOfflineRecognizerResult(result);
    SherpaOnnxDestroyOfflineStream(stream);
    return clean(rawLang, rawText);
}
