/*
 * Loads a speech pack's model into a runtime handle and turns buffers of samples into cleaned
 * text. make() collects the pack's files, has them checked and creates the handle under the
 * process-wide creation mutex. recognize() queues a job that runs decode() off the caller's thread
 * and posts the text to the main thread, so completions arrive only while the application object's
 * event loop runs.
 */
#include "audio/SherpaExtraRecognizer.h"

#include "audio/EngineError.h"
#include "audio/SenseVoiceRecognizer.h"
#include "base/Localized.h"
#include "audio/SherpaOnnxConfig.h"
#include "audio/SherpaOnnxRuntime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>

std::shared_ptr<SherpaExtraRecognizer> SherpaExtraRecognizer::make(SpeechPackInfo::Engine engine,
                                                                   const QString& directory, int threads)
{
    const QDir folder(directory);
    // Positions matter: the paths keep the order of engineFiles(), with the tokens file last, and
    // encoder, decoder and joiner at 0, 1 and 2 for parakeet. Any other engine takes its model
    // from position 0.
    QStringList paths;
    for (const QString& name : SpeechPackInfo::engineFiles(engine)) {
        const QString path = folder.filePath(name);
        if (!QFileInfo(path).isFile())
            throw EngineError(Localized::text("模型文件缺失：%1", name));
        paths << path;
    }
    const auto encoded = [](const QString& path) { return QFile::encodeName(path).toStdString(); };
    SherpaOnnx::PackSetup setup;
    setup.threads = threads;
    setup.tokens = encoded(paths.last());
    if (engine == SpeechPackInfo::Engine::parakeet) {
        setup.family = SherpaOnnx::PackSetup::Family::transducer;
        setup.encoder = encoded(paths[0]);
        setup.decoder = encoded(paths[1]);
        setup.joiner = encoded(paths[2]);
    } else {
        setup.family = SherpaOnnx::PackSetup::Family::ctc;
        setup.model = encoded(paths[0]);
    }

    // Held until make() returns or throws, so a second load waits through the first one's check
    // and creation.
    std::lock_guard lock(SherpaOnnx::createMutex());
    if (const QString problem = SherpaOnnx::checkRuntime(); !problem.isEmpty())
        throw EngineError(problem);
    const QString failed = Localized::text("识别模型加载失败：%1", QFileInfo(QDir::cleanPath(directory)).fileName());
    // A malformed model can end the whole process inside the runtime: the
    // checker opens and decodes it in a process of its own first.
    SherpaOnnx::checkModelFiles(paths, SherpaOnnx::ModelCheck::arguments(setup), failed);
    // config holds pointers into setup's strings, so setup must outlive the create call.
    const SherpaOnnxOfflineRecognizerConfig config = SherpaOnnx::packConfig(setup);
    const SherpaOnnxOfflineRecognizer* handle = SherpaOnnxCreateOfflineRecognizer(&config);
    if (!handle)
        throw EngineError(failed);
    return std::make_shared<SherpaExtraRecognizer>(Private{}, handle);
}

// The Private tag is there because make_shared needs a public constructor; code outside the class
// cannot name the type.
SherpaExtraRecognizer::SherpaExtraRecognizer(Private, const SherpaOnnxOfflineRecognizer* handle) : handle_(handle) {}

SherpaExtraRecognizer::~SherpaExtraRecognizer()
{
    // The queue holds no job any more: each one keeps this object alive.
    SherpaOnnxDestroyOfflineRecognizer(handle_);
}

void SherpaExtraRecognizer::recognize(std::vector<float> samples, std::function<void(QString)> completion)
{
    auto self = shared_from_this();
    queue_.async([self, samples = std::move(samples), completion = std::move(completion)]() mutable {
        QString text = self->decode(samples);
        // The last reference is let go on the main thread, never on the
        // queue's own thread (which the queue's end waits for).
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self = std::move(self), completion = std::move(completion), text = std::move(text)]() mutable {
                // Dropped before the callback, so this may run the destructor, and completion must
                // not count on the recogniser still existing.
                self.reset();
                completion(text);
            },
            Qt::QueuedConnection);
    });
}

QString SherpaExtraRecognizer::decode(const std::vector<float>& samples) const
{
    // The runtime takes the count as int32_t, so a longer buffer would not survive the cast below;
    // at 16 kHz the bound is about 37 hours.
    if (samples.empty() || samples.size() > size_t(INT32_MAX))
        return {};
    const SherpaOnnxOfflineStream* stream = SherpaOnnxCreateOfflineStream(handle_);
    if (!stream)
        return {};
    SherpaOnnxAcceptWaveformOffline(stream, SherpaOnnx::sampleRate, samples.data(), int32_t(samples.size()));
    SherpaOnnxDecodeOfflineStream(handle_, stream);
    const SherpaOnnxOfflineRecognizerResult* result = SherpaOnnxGetOfflineStreamResult(stream);
    if (!result) {
        SherpaOnnxDestroyOfflineStream(stream);
        return {};
    }
    // fromUtf8 copies the text, which must happen before the result that owns it is destroyed.
    const QString raw = result->text ? QString::fromUtf8(result->text) : QString();
    SherpaOnnxDestroyOfflineRecognizerResult(result);
    SherpaOnnxDestroyOfflineStream(stream);
    return SenseVoiceRecognizer::clean(QString(), raw).text;
}
