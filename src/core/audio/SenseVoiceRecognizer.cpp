/*
 * Runs a SenseVoice model through the sherpa-onnx C API. The constructor checks the runtime and
 * the model files before it creates the recogniser handle, and throws if any step fails. Each
 * decode then makes its own stream on that handle, copies the result out and passes it through the
 * cleanup.
 */
#include "audio/SenseVoiceRecognizer.h"

#include "audio/EngineError.h"
#include "base/Localized.h"
#include "audio/SherpaOnnxConfig.h"
#include "audio/SherpaOnnxRuntime.h"

#include <QFile>

#include <climits>

namespace {
// The runtime's feature window: shorter audio gives no frames at all.
constexpr size_t minDecodableSamples = 400;
}

SenseVoiceRecognizer::SenseVoiceRecognizer(const QString& model, const QString& tokens, const QString& language,
                                           int threads)
{
    // Held until the constructor ends, so the checks and the creation are one step for everyone
    // who takes this mutex.
    std::lock_guard lock(SherpaOnnx::createMutex());
    if (const QString problem = SherpaOnnx::checkRuntime(); !problem.isEmpty())
        throw EngineError(problem);

    SherpaOnnx::RecognizerSetup setup;
    setup.model = QFile::encodeName(model).toStdString();
    setup.tokens = QFile::encodeName(tokens).toStdString();
    setup.language = language.toStdString();
    setup.threads = threads;
    const QString failed = Localized::text("识别模型加载失败：%1", model);
    SherpaOnnx::checkModelFiles({model, tokens}, SherpaOnnx::ModelCheck::arguments(setup), failed);

    const SherpaOnnxOfflineRecognizerConfig config = SherpaOnnx::recognizerConfig(setup);
    handle_ = SherpaOnnxCreateOfflineRecognizer(&config);
    if (!handle_)
        throw EngineError(failed);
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
    // The star also matches an empty text. "。 !" counts as noise, while "ok!" does not, because of
    // its letters.
    static const QRegularExpression regex(QStringLiteral("^[\\s\\p{P}\\p{S}]*$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    return regex;
}

DecodedText SenseVoiceRecognizer::clean(const QString& rawLang, const QString& rawText)
{
    DecodedText result;
    QString lang = rawLang;
    lang.remove(QStringLiteral("<|")).remove(QStringLiteral("|>"));
    result.lang = lang.trimmed();
    QString text = rawText;
    // Tags go first, since their letters would keep the text from matching as noise: "<|en|>。"
    // becomes "。" and then empty.
    text.remove(tagRegex());
    text = text.trimmed();
    if (noiseRegex().match(text).hasMatch())
        text.clear();
    result.text = text;
    return result;
}

DecodedText SenseVoiceRecognizer::decode(const std::vector<float>& samples)
{
    // The lower bound is 25 ms at 16 kHz; the upper one keeps the cast to int32_t below from
    // overflowing.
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
    // Copy both strings before the result that owns them is destroyed; a null pointer becomes an
    // empty string.
    const QString rawText = result->text ? QString::fromUtf8(result->text) : QString();
    const QString rawLang = result->lang ? QString::fromUtf8(result->lang) : QString();
    SherpaOnnxDestroyOfflineRecognizerResult(result);
    SherpaOnnxDestroyOfflineStream(stream);
    return clean(rawLang, rawText);
}
