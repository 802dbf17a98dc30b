/*
 * Joins the speech, translation, cloud, display and audience services to a set of coordinators and
 * offers their operations to the menus, the control panel and the settings window. No coordinator
 * is handed another one: where they need each other, they are given lambdas that come back through
 * this object. Speech events of the main engine and of the extra tracks meet in the sentence flow;
 * translations return to it, and entries the hub reports as complete go on to the transcript. The
 * constructor builds, wires and synchronises in that order, and launch() and shutdown() then hand
 * over to the lifecycle, which holds the steps listed here.
 */
#include "AppController.h"

#include "audience/SubtitleServer.h"
#include "audience/TunnelManager.h"
#include "audio/SpeechEngine.h"
#include "base/Localized.h"
#include "net/HttpClient.h"
#include "control/AppLifecycle.h"
#include "control/AudienceDemand.h"
#include "control/CloudControl.h"
#include "control/DisplayWindowsPort.h"
#include "control/EditLearning.h"
#include "control/GlossaryControl.h"
#include "control/RoomRules.h"
#include "control/Rooms.h"
#include "control/SentenceFlow.h"
#include "control/SettingsReactions.h"
#include "control/TranscriptControl.h"
#include "cloud/AccountServicePort.h"
#include "cloud/CloudCorrectorPort.h"
#include "packs/PackStorePort.h"
#include "audio/SpeechLanguagesPort.h"
#include "flow/SubtitleHub.h"
#include "flow/TranscriptWriter.h"
#include "settings/AppSettings.h"
#include "settings/SecretStore.h"
#include "share/LogoImage.h"
#include "share/Poster.h"
#include "translation/TranslationHost.h"
#include "translation/TranslationManager.h"

#include <QPointer>

// The order of the body matters. A coordinator is made after those its constructor arguments
// dereference, wireCallbacks() needs the coordinators it sets hooks on, and the reactions to later
// changes are connected last, once everything they call exists. The services are held by
// reference, so they must outlive this object.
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
    // From here on tunnel_ points to a supervisor, handed in or owned, so the code below
    // dereferences it without a check.
    if (s_.tunnel) {
        tunnel_ = s_.tunnel;
    } else {
        ownTunnel_ = std::make_unique<TunnelManager>(s_.clock);
        // With its candidates emptied, the private supervisor has no program to run; it stands in
        // so that publishing and rooms need no case for a missing tunnel.
        ownTunnel_->candidates.clear();
        tunnel_ = ownTunnel_.get();
    }
    // Takes the tunnel by dereferencing tunnel_, so it has to follow the choice above.
    publishing_ = std::make_unique<Publishing>(settings, hub, s_.server, *tunnel_, s_.account, s_.rooms, s_.clock);
    publishing_->hooks.logoPNG = &LogoImage::pngFromFile;
    // Whether a transcript is being written is asked through a lambda at the moment it matters,
    // not stored, so the answer cannot go stale.
    demand_ = std::make_unique<AudienceDemand>(
        settings, hub, s_.translator, s_.displays, [this] { return transcripts_->transcriptActive(); }, s_.clock);
    // Lets rooms, glossary and displays change the set-up without knowing who carries it out: the
    // calls come back here and go on to recognition_, demand_ and displayOps_. The last of these
    // is made only further down, so applyTemplate must not be called before the constructor has
    // passed that point.
    SetupEffects effects{[this] { engineSettingsChanged(); },
                         [this](const TargetLang& target, bool enabled, bool addToDisplays) {
                             setTarget(target, enabled, addToDisplays);
                         },
                         [this](const ProTemplate& templ) { applyTemplate(templ); }};
    // Rooms and publishing depend on each other's results. Publishing is made first, and rooms
    // reaches it through these five functions: two questions (the mode in effect, the active cloud
    // room) and three actions. They are matched by position, and the three actions have the same
    // shape, so a swapped pair would still compile.
    rooms_ = std::make_unique<Rooms>(
        settings, s_.server, *tunnel_, s_.rooms,
        LinkSync{[this] { return publishing_->effectivePublicMode(); },
                 [this] { return publishing_->activeCloudRoom(); }, [this] { applyCloudRooms(); },
                 [this] { restartTunnel(); }, [this] { publishSnapshot(); }},
        effects);
    glossary_ = std::make_unique<GlossaryControl>(settings, s_.packs, s_.translator, s_.displays, effects);
    displayOps_ = std::make_unique<DisplayOperations>(settings, hub, s_.displays, s_.translator, s_.packs, effects,
                                                      s_.clock);
    // Asks for the state at every call instead of keeping one, so the cloud control and the
    // sentence flow see a rebuilt glossary the next time they ask.
    auto glossaryState = [this] { return glossary_->state(); };
    // Sets the account's change callback and keeps its gateway address in step with the setting.
    cloudControl_ = std::make_unique<CloudControl>(settings, hub, s_.translator, s_.cloud, s_.account, glossaryState,
                                                   s_.clock);
    // The way from the sentence flow to the cloud: the first function sends an entry that already
    // exists together with its audio, the second a sentence that has only audio, its timing and
    // its language code. Both use cloudControl_, which is why it is made before sentences_.
    CloudHandOff handOff{
        [this](const SubtitleEntry& entry, const std::vector<float>& samples, const QString& asrLanguage) {
            cloudControl_->sendToCloud(entry, samples, asrLanguage);
        },
        [this](const std::vector<float>& samples, double duration, const QString& code,
               const std::optional<QString>& speaker, double lateBy) {
            cloudControl_->cloudOnlySentence(samples, duration, code, speaker, lateBy);
        },
    };
    sentences_ = std::make_unique<SentenceFlow>(settings, hub, s_.translator, s_.speechLangs, s_.cloud,
                                                glossaryState, handOff);
    // A large saved glossary is still being indexed: sentences wait for it.
    sentences_->setGlossaryLoading(glossary_->loading());
    // The loading state is read first, then its end is awaited. With sentences_ as the context
    // object, Qt drops the connection when the sentence flow is destroyed, so the lambda cannot
    // reach it afterwards.
    connect(glossary_.get(), &GlossaryControl::loaded, sentences_.get(),
            [this] { sentences_->setGlossaryLoading(false); });
    lifecycle_ = std::make_unique<AppLifecycle>(settings, hub, s_.keepAwake, s_.clock);
    edits_ = std::make_unique<EditLearning>(settings, hub, s_.translator);

    // Needs the recognition, track, transcript and lifecycle coordinators at once, since it sets
    // hooks on them; the others are only captured for later. Synchronising comes after it, so
    // whatever the translator reports on receiving its targets already finds a callback.
    wireCallbacks();
    synchronise();

    // The actions a changed setting or service can lead to. They are assigned by name, and each
    // goes to the coordinator concerned, directly or through this object's own method.
    SettingsReactions::Reactions r;
    r.publishSnapshot = [this] { publishSnapshot(); };
    r.setKeepAwake = [this](bool on) { setKeepAwake(on); };
    r.updateGlossary = [this] { glossary_->updateGlossaryElsewhere(); };
    r.recomputeActive = [this] { recomputeActive(); };
    r.configureCloud = [this] { configureCloud(); };
    r.refreshAccount = [this] { refreshAccount(); };
    r.accountCheck = [this] { lifecycle_->officialAccountCheck(); };
    r.dropExpiredCloudRooms = [this] { dropExpiredCloudRooms(); };
    r.applyViewerBrand = [this] { applyViewerBrand(); };
    r.updateExtraSources = [this] { tracks_->updateExtraSources(); };
    r.startExtraTracks = [this] { tracks_->startExtraTracks(); };
    // Read when needed: the signed-in user and the open displays can change between two reactions.
    SettingsReactions::Current current{[this] { return s_.account.userID(); },
                                       [this] { return s_.displays.openIDs(); }};
    reactions_ = std::make_unique<SettingsReactions>(settings, hub, r, current, s_.clock);
    // The raw pointer is safe to capture because the same object is the context of the connections
    // below: they end when it is destroyed.
    SettingsReactions* reactions = reactions_.get();
    connect(&s_.cloud, &CloudCorrectorPort::changed, reactions, [reactions] { reactions->cloudChanged(); });
    connect(&s_.speechLangs, &SpeechLanguagesPort::changed, reactions,
            [reactions] { reactions->speechLanguagesChanged(); });
    connect(&s_.packs, &PackStorePort::packsChanged, reactions, [reactions] { reactions->packsChanged(); });
    connect(&s_.displays, &DisplayWindowsPort::openIDsChanged, reactions,
            [reactions] { reactions->openDisplaysChanged(); });
    // The signal's own arguments are not used; the user is read from the account when the lambda
    // runs, so the reaction gets the current one.
    connect(&s_.account, &AccountServicePort::userChanged, reactions,
            [this, reactions] { reactions->accountUserChanged(s_.account.userID()); });
    connect(&s_.account, &AccountServicePort::restored, reactions, [reactions] { reactions->accountRestored(); });
    // State, address and pending text of the tunnel lead to the same reaction, so one change of
    // the tunnel may trigger it several times.
    connect(tunnel_, &TunnelManager::stateChanged, reactions, [reactions] { reactions->tunnelChanged(); });
    connect(tunnel_, &TunnelManager::publicBaseChanged, reactions, [reactions] { reactions->tunnelChanged(); });
    connect(tunnel_, &TunnelManager::pendingTextChanged, reactions, [reactions] { reactions->tunnelChanged(); });

    // The speech-language service outlives this object, so the callback holds a guarded pointer
    // and does nothing once the controller is gone, in addition to being cleared in the
    // destructor.
    s_.speechLangs.onReady = [self = QPointer(this)] {
        if (!self)
            return;
        self->tracks_->updateExtraSources();
        // Only a running recognition is told to take up the new languages; a stopped one is left
        // alone here.
        if (self->s_.hub.running())
            self->engineSettingsChanged();
        // Emits the hub's own signal from outside, so that whoever listens to the hub refreshes
        // even though the hub itself was not altered here.
        Q_EMIT self->s_.hub.changed();
    };
}

// The services live on after this object, and their callbacks capture it or its hub. The
// destructor's body runs before the members are destroyed, so clearing the callbacks here keeps a
// late event from reaching a coordinator that is already gone. A new callback set on a service in
// wireCallbacks() needs its line here too.
AppController::~AppController()
{
    s_.speechLangs.onReady = nullptr;
    tunnel_->onOfficialTokenInvalid = nullptr;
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
    // The main engine's events carry no track of their own, so they are given the id made once per
    // controller. Language and speaker are read for each event, so a change applies from the next
    // event on.
    s_.engine.onEvent = [this](const SpeechEvent& event) {
        sentences_->process(event, mainTrackID_, s_.settings.mainLanguage(), tracks_->mainSpeaker());
    };
    // Extra tracks bring their own id, language and speaker, and end in the same process() call as
    // the main track.
    tracks_->hooks.process = [this](const SpeechEvent& event, const QUuid& track, const QString& language,
                                    const std::optional<QString>& speaker) {
        sentences_->process(event, track, language, speaker);
    };
    tracks_->hooks.prepareRecognition = [this](const QString& language) {
        recognition_->prepareRecognition(language);
    };
    // Matched by position: start and stop of the extra tracks, the question whether a transcript
    // is active, then its begin and end. The members of each pair have the same shape, so a mix-up
    // would compile.
    recognition_->hooks = RecognitionHooks{
        [this] { tracks_->startExtraTracks(); },
        [this] { tracks_->stopExtraTracks(); },
        [this] { return transcripts_->transcriptActive(); },
        [this] { transcripts_->beginTranscript(); },
        [this] { transcripts_->endTranscript(); },
    };
    // A missing text is passed on as it is, so the sentence flow also learns of a translation that
    // brought no result.
    s_.translator.onResult = [this](const QUuid& id, const TargetLang& target, const std::optional<QString>& text) {
        sentences_->applyTranslation(id, target, text);
    };
    // Captures the hub service itself and not the local name, so the callback stays valid after
    // this function returns.
    s_.translator.onHint = [&hub](const QString& text) { hub.setHint(text); };
    s_.translator.onMissingPack = [&hub](const QString& text) { hub.showHint(text, SettingsTab::translation); };
    hub.onEntryComplete = [this](const SubtitleEntry& entry) { transcripts_->writeTranscript(entry); };
    s_.server.onStatus = [&hub](const std::optional<QString>& status) { hub.setServerStatus(status); };
    s_.server.onClients = [&hub](int count) { hub.setWebClients(count); };
    s_.server.onAudience = [this](const AudienceLanguages& audience) { demand_->audienceReported(audience); };
    // The choice of active languages depends on whether a transcript is written.
    connect(transcripts_.get(), &TranscriptControl::transcriptActiveChanged, this, [this] { recomputeActive(); });

    // Only stored here; nothing runs until launch(). The translation host is made by the first
    // step and not by the constructor, so translationHost_ is null until then. The steps are
    // matched by position and share one shape, so their order has to be kept with care.
    lifecycle_->setLaunchSteps({
        [this] { translationHost_ = std::make_unique<TranslationHost>(s_.translator, s_.translationBackend); },
        [this] { s_.translator.refreshStatus(); },
        [this] { restartServer(); },
        [this] { s_.displays.reopenSaved(); },
        [this] { configureCloud(); },
        [this] { refreshAccount(); },
        [this] { cloudControl_->startCloudTimer(); },
        [this] { recognition_->showMissingModel(); },
    });
    tunnel_->onOfficialTokenInvalid = [this] { lifecycle_->officialTokenInvalid(); };
    // Also stored by position. The last three concern the transcript: whether one is active, how
    // to end it, and a wait for its writer that is limited by the timeout the lifecycle passes in.
    lifecycle_->setShutdownSteps({
        [this] {
            tunnel_->lastArgs.reset();
            tunnel_->halt();
        },
        [this] { s_.displays.setQuitting(true); },
        [this] { recognition_->stopCapture(); },
        [this] { tracks_->stopExtraTracks(); },
        [this] { s_.engine.unload(); },
        [this] { s_.server.stop(); },
        [this] { return transcripts_->transcriptActive(); },
        [this] { transcripts_->endTranscript(); },
        [this](int timeoutMs) { return s_.transcript.drainFor(timeoutMs); },
    });
    lifecycle_->setLanguageSteps({shell_.askRelaunch, shell_.relaunch});
    // The lifecycle uses these to judge the official tunnel: signed in, official mode in effect,
    // how to restart, and whether the account is still being restored, which is a different answer
    // from being signed out.
    lifecycle_->setAccountSteps({[this] { return s_.account.isSignedIn(); },
                                 [this] { return effectivePublicMode() == PublicMode::official; },
                                 [this] { restartTunnel(); }, [this] { return s_.account.isRestoring(); }});
}

// Pushes the saved values once; later changes arrive through the reactions connected after it.
void AppController::synchronise()
{
    s_.hub.setClearAfter(s_.settings.style().clearAfter);
    s_.translator.setTargets(s_.settings.targets());
    // The glossary in effect was built when its controller was made.
}

void AppController::launch() { lifecycle_->launch(); }
// Application calls this once, on quitting or in its destructor, whichever comes first; its flag
// keeps the second call away.
void AppController::shutdown()
{
    // The process ends without waiting for a glossary still being built.
    glossary_->stop();
    lifecycle_->shutdown();
}
void AppController::setKeepAwake(bool on) { lifecycle_->setKeepAwake(on); }
void AppController::showAnnouncement(const QString& text) { lifecycle_->showAnnouncement(text); }
void AppController::setInterfaceLanguage(const QString& code) { lifecycle_->setInterfaceLanguage(code); }
void AppController::relaunch() { lifecycle_->relaunch(); }

void AppController::start() { recognition_->start(); }
void AppController::pause() { recognition_->pause(); }
void AppController::startCapture() { recognition_->startCapture(); }
void AppController::engineSettingsChanged() { recognition_->engineSettingsChanged(); }
float AppController::level() const { return recognition_->level(); }
bool AppController::capturing() const { return recognition_->capturing(); }
float AppController::trackLevel(const QUuid& track) const { return tracks_->trackLevel(track); }

bool AppController::transcriptActive() const { return transcripts_->transcriptActive(); }
void AppController::transcriptSettingChanged(bool restart) { transcripts_->transcriptSettingChanged(restart); }
void AppController::openTranscriptFolder() { transcripts_->openTranscriptFolder(); }
void AppController::setPack(const QString& id, bool enabled) { glossary_->setPack(id, enabled); }
void AppController::publishSnapshot() { publishing_->publishSnapshot(); }
void AppController::restartServer() { publishing_->restartServer(); }
void AppController::configureCloud() { cloudControl_->configureCloud(); }
void AppController::refreshAccount() { cloudControl_->refreshAccount(); }
void AppController::applicationActivated()
{
    // Secrets that could not be read are asked for again.
    if (SecretStore* secrets = s_.settings.secrets())
        secrets->recheck();
    // Comes after the recheck, so that reactions needing a secret can already use one that has
    // just become readable.
    reactions_->applicationActivated();
}

void AppController::setTarget(const TargetLang& target, bool enabled, bool addToDisplays)
{
    demand_->setTarget(target, enabled, addToDisplays);
}
// Called when a transcript starts or stops being active as well as by the reactions to settings.
void AppController::recomputeActive() { demand_->recomputeActive(); }

void AppController::addDisplay(NewDisplayKind kind) { displayOps_->addDisplay(kind); }
void AppController::saveTemplate(const QString& name) { displayOps_->saveTemplate(name); }
void AppController::applyTemplate(const ProTemplate& templ) { displayOps_->applyTemplate(templ); }

void AppController::exportTemplate(const ProTemplate& templ)
{
    if (!shell_.chooseExportFile)
        return;
    if (const auto path = shell_.chooseExportFile(DisplayOperations::suggestedFileName(templ)))
        displayOps_->exportTemplate(templ, *path);
}

// Three outcomes share the return value: none when there is no file panel or the choice was
// cancelled, an empty string when the template was imported, and otherwise the reason for the
// refusal.
std::optional<QString> AppController::importTemplate()
{
    if (!shell_.chooseImportFile)
        return std::nullopt;
    const auto path = shell_.chooseImportFile();
    if (!path)
        return std::nullopt;
    QString refusal;
    // The condition is evaluated before either branch, so the refusal has been filled in by the
    // time it is read.
    return displayOps_->importTemplate(*path, &refusal) ? QString() : refusal;
}

void AppController::restartTunnel() { publishing_->restartTunnel(); }
PublicMode AppController::effectivePublicMode() const { return publishing_->effectivePublicMode(); }
QString AppController::obsBase() const { return publishing_->obsBase(); }
QString AppController::obsURL(const std::optional<QList<TargetLang>>& langs) const { return publishing_->obsURL(langs); }
std::optional<QString> AppController::lanWatchURL() const { return publishing_->lanWatchURL(); }
std::optional<QString> AppController::publicWatchURL() const { return publishing_->publicWatchURL(); }
std::optional<QString> AppController::fixedPublicBase() const { return publishing_->fixedPublicBase(); }
void AppController::applyViewerBrand() { publishing_->applyViewerBrand(); }
QString AppController::viewerBrandName() const { return publishing_->viewerBrandName(); }
std::optional<QByteArray> AppController::pngData(const QImage& image, int maxSide)
{
    return LogoImage::pngData(image, maxSide);
}
void AppController::regenerateAccessKey() { rooms_->regenerateAccessKey(); }

void AppController::activateRoom(const std::optional<QUuid>& id) { rooms_->activateRoom(id); }
std::optional<CloudRoom> AppController::activeCloudRoom() const { return publishing_->activeCloudRoom(); }
void AppController::applyCloudRooms() { publishing_->applyCloudRooms(); }
// The time comes from the clock handed in, not from the system directly, so a substituted clock
// also decides which rooms have expired.
void AppController::dropExpiredCloudRooms() { rooms_->dropExpiredCloudRooms(s_.clock.wallMs()); }
void AppController::refreshCloudRooms(RoomDone done) { rooms_->refreshCloudRooms(std::move(done)); }
void AppController::createCloudRoom(const QString& name, const QString& note, const QDateTime& startsAt, int hours,
                                    const std::optional<QUuid>& templateID, RoomDone done)
{
    rooms_->createCloudRoom(name, note, startsAt, hours, templateID, std::move(done));
}
void AppController::activateCloudRoom(const std::optional<QString>& id) { rooms_->activateCloudRoom(id); }
void AppController::regenerateCloudRoomKey(const QString& id, RoomDone done)
{
    rooms_->regenerateCloudRoomKey(id, std::move(done));
}
void AppController::deleteCloudRoom(const QString& id, RoomDone done) { rooms_->deleteCloudRoom(id, std::move(done)); }
QString AppController::roomPeriod(const CloudRoom& room) { return RoomRules::roomPeriod(room, Localized::language()); }

// Does nothing when publishing has no poster to offer at the moment.
void AppController::printQRCode()
{
    if (const std::optional<PosterContent> poster = publishing_->currentPoster())
        Poster::print(*poster);
}

std::optional<QString> AppController::printRoom(const LiveRoom& room, bool saveOnly)
{
    const std::variant<PosterContent, QString> poster = publishing_->roomPoster(room);
    // A string in the variant means that no poster could be made, and it is returned to be shown.
    // Past this point the variant holds a poster, so the std::get calls below cannot throw.
    if (const QString* message = std::get_if<QString>(&poster))
        return *message;
    if (saveOnly)
        return Poster::save(std::get<PosterContent>(poster));
    Poster::print(std::get<PosterContent>(poster));
    return std::nullopt;
}

// Unlike a local room, a cloud room yields its poster directly, so a message can come only from
// saving.
std::optional<QString> AppController::printCloudRoom(const CloudRoom& room, bool saveOnly)
{
    const PosterContent poster = publishing_->cloudRoomPoster(room);
    if (saveOnly)
        return Poster::save(poster);
    Poster::print(poster);
    return std::nullopt;
}

// ---- Menus and control panel ----

std::optional<QString> AppController::correctEntry(const QUuid& id, const QString& newText)
{
    return edits_->correctEntry(id, newText);
}

// The caller shares ownership of the state, so it can go on reading it even if the glossary is
// replaced meanwhile.
std::shared_ptr<const GlossaryState> AppController::glossary() const
{
    return glossary_->state();
}

// ---- Glossary tab ----------------------------------------------------------

void AppController::applyPackPreset(const TermPack& pack) { glossary_->applyPackPreset(pack); }

void AppController::packAccessToken(std::function<void(const std::optional<QString>&)> done)
{
    s_.account.validAccessToken(std::move(done));
}

void AppController::checkPublicLink(const QString& base, const QString& key, QObject* context,
                                    std::function<void(bool ok, const QString& message)> done)
{
    // A client of its own is made at the first test without a supplied one and then reused. It is
    // a member because the result arrives through a callback, possibly after this function has
    // returned.
    if (!s_.http && !ownHttp_)
        ownHttp_ = std::make_unique<HttpClient>(s_.clock);
    HttpClient& http = s_.http ? *s_.http : *ownHttp_;
    // Reduces the result to the two values the settings window takes, so that window need not know
    // the tunnel's result type.
    TunnelManager::check(http, s_.clock, base, key, context,
                         [done = std::move(done)](const TunnelManager::CheckResult& r) { done(r.ok, r.message); });
}
