#include "AppController.h"

#include "audience/SubtitleServer.h"
#include "audio/SpeechEngine.h"
#include "control/AppLifecycle.h"
#include "control/CloudControl.h"
#include "control/DisplayWindowsPort.h"
#include "control/GlossaryControl.h"
#include "control/Publishing.h"
#include "control/SentenceFlow.h"
#include "control/SettingsReactions.h"
#include "control/TranscriptControl.h"
#include "control/ports/AccountServicePort.h"
#include "control/ports/CloudCorrectorPort.h"
#include "control/ports/PackStorePort.h"
#include "control/ports/SpeechLanguagesPort.h"
#include "flow/SubtitleHub.h"
#include "flow/TranscriptWriter.h"
#include "settings/AppSettings.h"
#include "translation/TranslationHost.h"
#include "translation/TranslationManager.h"

#include <QPointer>

AppController::AppController(Services services, Shell shell, QObject* parent)
    : QObject(parent), s_(std::move(services)), shell_(std::move(shell))
{
    AppSettings& settings = s_.settings;
    SubtitleHub& hub = s_.hub;

    recognition_ = std::make_unique<RecognitionControl>(settings, hub, s_.engine, s_.speechLangs, s_.translator,
                                                        s_.clock, s_.modelsFolder, s_.makeCapture);
    tracks_ = std::make_unique<TrackRunners>(settings, hub, s_.speechLangs, s_.translator, s_.modelsFolder,
                                             s_.makeRunner);
    transcripts_ = std::make_unique<TranscriptControl>(settings, hub, s_.transcript, s_.clock, s_.deviceName,
                                                       s_.openFolder);
    publishing_ = std::make_unique<Publishing>(settings, hub, s_.server);
    glossary_ = std::make_unique<GlossaryControl>(
        settings, s_.packs, s_.translator, s_.displays,
        SetupEffects{[this] { engineSettingsChanged(); },
                     [this](const TargetLang& target, bool enabled, bool) {
                         // Until audience-driven targets arrive: switch the target and pass the list on.
                         QList<TargetLang> targets = s_.settings.targets();
                         targets.removeAll(target);
                         if (enabled)
                             targets.append(target);
                         s_.settings.setTargets(targets);
                         s_.translator.setTargets(targets);
                     },
                     {}});
    auto glossaryState = [this] { return glossary_->state(); };
    // Sets the account's change callback and keeps its gateway address in step with the setting.
    cloudControl_ = std::make_unique<CloudControl>(settings, hub, s_.translator, s_.cloud, s_.account, glossaryState,
                                                   s_.clock);
    CloudHandOff handOff{
        [this](const SubtitleEntry& entry, const std::vector<float>& samples, const QString& asrLanguage) {
            cloudControl_->sendToCloud(entry, samples, asrLanguage);
        },
        [this](const std::vector<float>& samples, double duration, const QString& code,
               const std::optional<QString>& speaker) {
            cloudControl_->cloudOnlySentence(samples, duration, code, speaker);
        },
    };
    sentences_ = std::make_unique<SentenceFlow>(settings, hub, s_.translator, s_.speechLangs, s_.cloud,
                                                glossaryState, handOff);
    lifecycle_ = std::make_unique<AppLifecycle>(settings, hub, s_.keepAwake, s_.clock);

    wireCallbacks();
    synchronise();

    SettingsReactions::Reactions r;
    r.publishSnapshot = [this] { publishSnapshot(); };
    r.setKeepAwake = [this](bool on) { setKeepAwake(on); };
    r.updateGlossary = [this] { updateGlossary(); };
    r.recomputeActive = [this] { recomputeActive(); };
    r.configureCloud = [this] { configureCloud(); };
    r.refreshAccount = [this] { refreshAccount(); };
    r.accountCheck = [this] { lifecycle_->officialAccountCheck(); };
    r.updateExtraSources = [this] { tracks_->updateExtraSources(); };
    r.startExtraTracks = [this] { tracks_->startExtraTracks(); };
    SettingsReactions::Current current{[this] { return s_.account.userID(); },
                                       [this] { return s_.displays.openIDs(); }};
    reactions_ = std::make_unique<SettingsReactions>(settings, hub, r, current, s_.clock);
    SettingsReactions* reactions = reactions_.get();
    connect(&s_.cloud, &CloudCorrectorPort::changed, reactions, [reactions] { reactions->cloudChanged(); });
    connect(&s_.speechLangs, &SpeechLanguagesPort::changed, reactions,
            [reactions] { reactions->speechLanguagesChanged(); });
    connect(&s_.packs, &PackStorePort::packsChanged, reactions, [reactions] { reactions->packsChanged(); });
    connect(&s_.displays, &DisplayWindowsPort::openIDsChanged, reactions,
            [reactions] { reactions->openDisplaysChanged(); });
    connect(&s_.account, &AccountServicePort::userChanged, reactions,
            [this, reactions] { reactions->accountUserChanged(s_.account.userID()); });

    s_.speechLangs.onReady = [self = QPointer(this)] {
        if (!self)
            return;
        self->tracks_->updateExtraSources();
        if (self->s_.hub.running())
            self->engineSettingsChanged();
        Q_EMIT self->s_.hub.changed();
    };
}

AppController::~AppController()
{
    s_.speechLangs.onReady = nullptr;
    s_.engine.onEvent = nullptr;
    s_.translator.onResult = nullptr;
    s_.translator.onHint = nullptr;
    s_.translator.onMissingPack = nullptr;
    s_.hub.onEntryComplete = nullptr;
    s_.server.onStatus = nullptr;
    s_.server.onClients = nullptr;
    s_.server.onAudience = nullptr;
}

void AppController::wireCallbacks()
{
    SubtitleHub& hub = s_.hub;
    s_.engine.onEvent = [this](const SpeechEvent& event) {
        sentences_->process(event, mainTrackID_, s_.settings.mainLanguage(), tracks_->mainSpeaker());
    };
    tracks_->hooks.process = [this](const SpeechEvent& event, const QUuid& track, const QString& language,
                                    const std::optional<QString>& speaker) {
        sentences_->process(event, track, language, speaker);
    };
    tracks_->hooks.prepareRecognition = [this](const QString& language) {
        recognition_->prepareRecognition(language);
    };
    recognition_->hooks = RecognitionHooks{
        [this] { tracks_->startExtraTracks(); },
        [this] { tracks_->stopExtraTracks(); },
        [this] { return transcripts_->transcriptActive(); },
        [this] { transcripts_->beginTranscript(); },
        [this] { transcripts_->endTranscript(); },
    };
    s_.translator.onResult = [this](const QUuid& id, const TargetLang& target, const std::optional<QString>& text) {
        sentences_->applyTranslation(id, target, text);
    };
    s_.translator.onHint = [&hub](const QString& text) { hub.setHint(text); };
    s_.translator.onMissingPack = [&hub](const QString& text) { hub.showHint(text, SettingsTab::translation); };
    hub.onEntryComplete = [this](const SubtitleEntry& entry) { transcripts_->writeTranscript(entry); };
    s_.server.onStatus = [&hub](const std::optional<QString>& status) { hub.setServerStatus(status); };
    s_.server.onClients = [&hub](int count) { hub.setWebClients(count); };
    s_.server.onAudience = [this](const QList<ViewerInterest>&) { recomputeActive(); };
    // The choice of active languages depends on whether a transcript is written.
    connect(transcripts_.get(), &TranscriptControl::transcriptActiveChanged, this, [this] { recomputeActive(); });

    lifecycle_->setLaunchSteps({
        [this] { translationHost_ = std::make_unique<TranslationHost>(s_.translator, s_.translationBackend); },
        [this] { s_.translator.refreshStatus(); },
        [this] { restartServer(); },
        [this] { s_.displays.reopenSaved(); },
        [this] { configureCloud(); },
        [this] { refreshAccount(); },
        [this] { cloudControl_->startCloudTimer(); },
    });
    lifecycle_->setShutdownSteps({
        s_.haltTunnel,
        [this] { s_.displays.setQuitting(true); },
        [this] { recognition_->pause(); },
        [this] { tracks_->stopExtraTracks(); },
        [this] { s_.engine.unload(); },
        [this] { s_.server.stop(); },
        [this] { return transcripts_->transcriptActive(); },
        [this] { transcripts_->endTranscript(); },
        [this](int timeoutMs) { return s_.transcript.drainFor(timeoutMs); },
    });
    lifecycle_->setLanguageSteps({shell_.askRelaunch, shell_.relaunch});
    lifecycle_->setAccountSteps({[this] { return s_.account.isSignedIn(); }, {}, {}});
}

void AppController::synchronise()
{
    s_.hub.setClearAfter(s_.settings.style().clearAfter);
    s_.translator.setTargets(s_.settings.targets());
    updateGlossary();
}

void AppController::launch() { lifecycle_->launch(); }
void AppController::shutdown() { lifecycle_->shutdown(); }
void AppController::setKeepAwake(bool on) { lifecycle_->setKeepAwake(on); }
void AppController::showAnnouncement(const QString& text) { lifecycle_->showAnnouncement(text); }
void AppController::setInterfaceLanguage(const QString& code) { lifecycle_->setInterfaceLanguage(code); }
void AppController::relaunch() { lifecycle_->relaunch(); }

void AppController::start() { recognition_->start(); }
void AppController::pause() { recognition_->pause(); }
void AppController::startCapture() { recognition_->startCapture(); }
void AppController::engineSettingsChanged() { recognition_->engineSettingsChanged(); }
float AppController::level() const { return recognition_->level(); }

bool AppController::transcriptActive() const { return transcripts_->transcriptActive(); }
void AppController::transcriptSettingChanged(bool restart) { transcripts_->transcriptSettingChanged(restart); }
void AppController::openTranscriptFolder() { transcripts_->openTranscriptFolder(); }
void AppController::updateGlossary() { glossary_->updateGlossary(); }
void AppController::setPack(const QString& id, bool enabled) { glossary_->setPack(id, enabled); }
void AppController::publishSnapshot() { publishing_->publishSnapshot(); }
void AppController::restartServer() { publishing_->restartServer(); }
void AppController::configureCloud() { cloudControl_->configureCloud(); }
void AppController::refreshAccount() { cloudControl_->refreshAccount(); }
void AppController::applicationActivated() { reactions_->applicationActivated(); }

void AppController::recomputeActive()
{
    const QList<TargetLang> targets = s_.settings.targets();
    s_.hub.setActiveLangs(QSet<TargetLang>(targets.begin(), targets.end()));
}

// ---- Glossary tab ----------------------------------------------------------

void AppController::applyPackPreset(const TermPack& pack) { glossary_->applyPackPreset(pack); }

void AppController::packAccessToken(std::function<void(const std::optional<QString>&)> done)
{
    s_.account.validAccessToken(std::move(done));
}
