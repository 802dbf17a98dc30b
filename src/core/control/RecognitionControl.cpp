/*
 * Runs live recognition of the main input from start to pause and releases the engine after a long
 * pause. start() checks the model files, then raises the running flag, loads the engine and opens
 * the capture, whose samples go straight to the engine. Loading, opening the capture and looking
 * up language packs report back through callbacks, which first check that this object still
 * exists. A failed load or capture ends in pause(), which also starts the unload timer. The hub's
 * running flag decides whether delayed steps still apply.
 */
#include "control/RecognitionControl.h"

#include "settings/ASRModelPaths.h"
#include "audio/MicCapture.h"
#include "audio/SpeechEngine.h"
#include "base/Localized.h"
#include "control/SpeechRules.h"
#include "audio/SpeechLanguagesPort.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "settings/BuiltInModel.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

RecognitionControl::RecognitionControl(AppSettings& settings, SubtitleHub& hub, SpeechEngine& engine,
                                       SpeechLanguagesPort& speechLangs, TranslationManager& translator,
                                       Clock& clock, QString modelsFolder, CaptureFactory makeCapture,
                                       QObject* parent)
    : QObject(parent),
      settings_(settings),
      hub_(hub),
      engine_(engine),
      speechLangs_(speechLangs),
      translator_(translator),
      clock_(clock),
      modelsFolder_(std::move(modelsFolder)),
      makeCapture_(std::move(makeCapture))
{
}

RecognitionControl::~RecognitionControl()
{
    // The pending unload is cancelled and the capture stopped here, so neither goes on working for
    // an object that is being destroyed.
    if (idleTimer_)
        clock_.cancel(*idleTimer_);
    if (mic_)
        mic_->stop();
}

QString RecognitionControl::loadingHint()
{
    // Built once and kept, because loadEngineIfNeeded() later compares the hub's hint with this
    // text to recognise its own hint.
    static const QString hint = Localized::text("正在加载识别模型…");
    return hint;
}

QString RecognitionControl::downloadHint(const QString& languageTitle)
{
    return Localized::text("说话语言「%1」还没有下载语音数据：设置 › 识别 › 说话语言 旁边点「下载」", languageTitle);
}

std::optional<QString> RecognitionControl::missingModelHint(const QString& modelsFolder)
{
    const ASRModelPaths paths(modelsFolder);
    const QStringList missing = paths.missingFiles();
    if (missing.isEmpty())
        return std::nullopt;
    const BuiltInModel& model = BuiltInModel::pinned();
    const QStringList published = model.addresses();
    QStringList modelNames;
    QStringList addresses;
    // The voice activity file is left out of this list, since it is not one of the downloadable
    // model files and gets its own sentence below.
    for (const QString& path : missing) {
        if (path == paths.vad)
            continue;
        // The run command fetches the 8-bit model; the full one is only taken when present.
        const QString name = path == paths.senseVoiceModel ? QStringLiteral("model.int8.onnx") : QFileInfo(path).fileName();
        modelNames << name;
        // Many models ship files of these names: the addresses are those of
        // the one the run command fetches, and only of the files missing.
        if (const qsizetype at = model.files.indexOf(name); at >= 0)
            addresses << published.value(at);
    }
    QStringList parts;
    if (missing.contains(paths.vad)) {
        // Not part of the recognition model: the set-up brings it, and the
        // run command copies it into the models folder.
        parts << Localized::text("语音活动检测模型缺失（%1，应在 %2）。它随安装准备一起提供，运行 scripts/run 会把它放好。",
                                 QFileInfo(paths.vad).fileName(),
                                 QDir::toNativeSeparators(QFileInfo(paths.vad).absolutePath()));
    }
    if (!modelNames.isEmpty()) {
        parts << Localized::text("识别模型缺失（%1，应在 %2）。运行 scripts/run 会自动下载；也可以下载 %3（版本 %4）的这些文件，放进 %2：%5",
                                 modelNames.join(QStringLiteral(", ")),
                                 QDir::toNativeSeparators(QFileInfo(paths.tokens).absolutePath()), model.repository,
                                 model.revision, addresses.join(u' '));
    }
    return parts.join(u'\n');
}

bool RecognitionControl::showMissingModel()
{
    const std::optional<QString> hint = missingModelHint(modelsFolder_);
    if (!hint)
        return false;
    hub_.setHint(*hint);
    hub_.setHintTab(std::nullopt);
    return true;
}

void RecognitionControl::start()
{
    // Checked before anything changes, so a refused start leaves the running flag and a pending
    // unload timer as they were.
    if (showMissingModel()) {
        // Said beside the Start that was clicked too: the notice may be the
        // one shown since launch, unchanged by the click.
        hub_.setStatus(Localized::text("未能开始：识别模型缺失"));
        return;
    }
    // A start within five minutes of the pause cancels the unload, so a loaded engine and an open
    // transcript carry on.
    if (idleTimer_) {
        clock_.cancel(*idleTimer_);
        idleTimer_.reset();
    }
    // Raised before the steps below because capture restarts and the language pack notice do
    // nothing while the flag is down.
    hub_.setRunning(true);
    hub_.setStatus(Localized::text("● 正在启动…"));
    loadEngineIfNeeded(false);
    startCapture();
    if (hooks.startExtraTracks)
        hooks.startExtraTracks();
    prepareRecognition(settings_.mainLanguage());
    checkTranslationPacks();
    // A transcript left open by a short pause is continued, not begun anew. An unset
    // transcriptActive hook counts as no open transcript.
    const bool active = hooks.transcriptActive && hooks.transcriptActive();
    if (settings_.transcriptEnabled() && !active && hooks.beginTranscript)
        hooks.beginTranscript();
}

void RecognitionControl::pause()
{
    // The flag drops first, so a capture restart still waiting on the clock finds it down and does
    // nothing. The flush comes after the inputs are stopped, so that it covers the last samples
    // they sent.
    hub_.setRunning(false);
    hub_.setStatus(Localized::text("已暂停"));
    stopCapture();
    if (hooks.stopExtraTracks)
        hooks.stopExtraTracks();
    engine_.flush();
    hub_.fadePartial(1.5);
    // pause() can run again while already paused, for instance from a failed load. The old timer
    // is replaced, so the five minutes count from the latest pause.
    if (idleTimer_)
        clock_.cancel(*idleTimer_);
    idleTimer_ = clock_.schedule(this, idleUnloadMs, [this] {
        // Cleared first, so that a later start or the destructor does not cancel a timer that has
        // already fired.
        idleTimer_.reset();
        if (hub_.running())
            return;
        engine_.unload();
        speechLangs_.clearCache();
        if (hooks.endTranscript)
            hooks.endTranscript();
    });
}

void RecognitionControl::stopCapture()
{
    // Emptying the pointer, and not just stopping, makes capturing() false and lets a start result
    // that is still on its way be ignored.
    if (mic_) {
        mic_->stop();
        mic_.reset();
    }
}

void RecognitionControl::loadEngineIfNeeded(bool force)
{
    // An ordinary start reuses an engine that is loaded or already loading; force loads again so
    // that changed settings take effect.
    if (!force && (engine_.isLoaded() || engineLoading_))
        return;
    engineLoading_ = true;
    hub_.setHint(loadingHint());
    hub_.setHintTab(std::nullopt);
    QPointer<RecognitionControl> self(this);
    engine_.load(ASRModelPaths(modelsFolder_), speechOptions(settings_.mainLanguage()),
                 [self](std::optional<EngineError> error) {
                     if (!self)
                         return;
                     self->engineLoading_ = false;
                     // pause() leaves the hint alone, so the reason for the failure stays on
                     // screen after recognition has stopped.
                     if (error) {
                         self->hub_.setHint(Localized::text("识别引擎加载失败：%1", error->message));
                         self->hub_.setHintTab(std::nullopt);
                         self->pause();
                     } else if (self->hub_.hint() == loadingHint()) {
                         self->hub_.setHint(std::nullopt);
                     }
                 });
}

void RecognitionControl::startCapture()
{
    if (mic_)
        mic_->stop();
    mic_ = makeCapture_();
    // Each capture gets its own number. If capture 1 reports its start after capture 2 has
    // replaced it, 1 no longer equals the current 2 and the result is dropped.
    const quint64 generation = ++captureGeneration_;
    // The callback holds a plain pointer to the engine, so the engine must outlive the capture.
    SpeechEngine* engine = &engine_;
    mic_->setOnSamples([engine](std::vector<float> samples) { engine->send(std::move(samples)); });
    QPointer<RecognitionControl> self(this);
    mic_->setOnInterrupted([self] {
        if (self)
            self->captureInterrupted();
    });
    const std::optional<QString> deviceUID = settings_.inputDeviceUID();
    mic_->start(deviceUID, settings_.inputChannel(), settings_.voiceProcessing(),
                [self, generation](CaptureStart result) {
                    if (!self || !self->mic_ || self->captureGeneration_ != generation)
                        return;
                    if (result.ok()) {
                        self->hub_.setStatus(Localized::text("● 正在识别 · %1", result.deviceName));
                    } else {
                        self->hub_.setHint(result.errorDescription());
                        self->hub_.setHintTab(std::nullopt);
                        self->pause();
                    }
                });
}

void RecognitionControl::captureInterrupted()
{
    // The flag is tested now and again after the 600 ms wait, because the operator may pause in
    // between and the input must then stay closed.
    if (!hub_.running())
        return;
    clock_.schedule(this, restartDelayMs, [this] {
        if (hub_.running())
            startCapture();
    });
}

void RecognitionControl::prepareRecognition(const QString& language)
{
    const Recognition route = speechLangs_.recognition(language);
    switch (route.kind()) {
    case Recognition::Kind::needsDownload: {
        // The route alone does not settle it: the hint appears only if sentencePath() still needs
        // the download with cloud access counted in, and that takes both online mode and cloud
        // recognition.
        const bool cloudAccess = settings_.onlineMode() && settings_.cloudASR();
        if (SpeechLanguagesPort::sentencePath(route, language, cloudAccess)
            == SpeechLanguagesPort::SentencePath::needsDownload) {
            hub_.setHint(downloadHint(route.lang().title()));
            hub_.setHintTab(std::nullopt);
        }
        break;
    }
    case Recognition::Kind::extended:
        // Loaded ahead of the first sentence; the routing keeps it cached.
        speechLangs_.recognizer(route.lang(), [](std::shared_ptr<ExtraRecognizer>) {});
        break;
    case Recognition::Kind::builtIn:
    case Recognition::Kind::cloud:
        break;
    }
}

SpeechOptions RecognitionControl::speechOptions(const QString& language) const
{
    return SpeechRules::speechOptions(settings_, speechLangs_, language);
}

void RecognitionControl::engineSettingsChanged()
{
    // While paused with the engine unloaded nothing needs reloading, since the next start reads
    // the settings anyway. The main capture is not reopened here; it goes on feeding the same
    // engine.
    if (hub_.running() || engine_.isLoaded())
        loadEngineIfNeeded(true);
    if (hub_.running()) {
        if (hooks.startExtraTracks)
            hooks.startExtraTracks();
        prepareRecognition(settings_.mainLanguage());
    }
}

std::optional<QString> RecognitionControl::missingPackNotice(const QList<LangPair>& missing)
{
    if (missing.isEmpty())
        return std::nullopt;
    // At most two titles are named. Two missing packs use the first text with both titles; three
    // use the second, with the count 3 and the first two titles.
    QStringList titles;
    for (qsizetype i = 0; i < missing.size() && i < 2; ++i)
        titles.append(missing[i].title);
    const QString joined = titles.join(QStringLiteral("、"));
    if (missing.size() <= 2)
        return Localized::text("离线翻译语言包还没下载（%1），这个方向不会显示译文", joined);
    return Localized::text("还有 %1 个离线翻译语言包没下载（%2 等），这些方向不会显示译文", qint64(missing.size()), joined);
}

void RecognitionControl::checkTranslationPacks()
{
    if (settings_.onlineMode())
        return;
    const std::optional<QString> source = TargetLang::sourceLanguage(settings_.mainLanguage());
    QPointer<RecognitionControl> self(this);
    translator_.missingPairs(settings_.targets(), source, [self](const QList<LangPair>& missing) {
        if (!self)
            return;
        const std::optional<QString> notice = missingPackNotice(missing);
        // The answer may arrive after a pause, when the notice no longer applies. A hint already
        // showing, the loading hint included, keeps its place and the notice is dropped.
        if (notice && self->hub_.running() && !self->hub_.hint())
            self->hub_.showHint(*notice, SettingsTab::translation);
    });
}

float RecognitionControl::level() const
{
    return mic_ ? mic_->level() : 0.0f;
}
