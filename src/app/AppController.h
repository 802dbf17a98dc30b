#pragma once

#include "base/Clock.h"
#include "control/DisplayOperations.h"
#include "control/RecognitionControl.h"
#include "control/Publishing.h"
#include "control/TrackRunners.h"
#include "settingsui/SettingsActions.h"
#include "cloud/AccountError.h"
#include "panel/PanelActions.h"
#include "settings/CloudRoom.h"
#include "settings/LiveRoom.h"
#include "system/MenuActions.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class AccountServicePort;
class AppLifecycle;
class AppSettings;
class AudienceDemand;
class CloudControl;
class CloudCorrectorPort;
class DisplayWindowsPort;
class EditLearning;
class GlossaryControl;
class HttpClient;
class KeepAwakePort;
class PackStorePort;
class RoomServicePort;
class Rooms;
class SentenceFlow;
class SettingsReactions;
class SpeechEngine;
class SpeechLanguagesPort;
class SubtitleHub;
class SubtitleServer;
class TranscriptControl;
class TranscriptWriter;
class TranslationBackend;
class TranslationHost;
class TranslationManager;
class TunnelManager;

// The one central object: it wires the services built by the composition root
// to the coordinators that hold the operations, brings them in line with the
// saved settings and keeps them there. Each operation is a short call into
// its coordinator. Main thread only.
class AppController : public QObject, public MenuActions, public PanelActions, public SettingsActions {
    Q_OBJECT
public:
    struct Services {
        AppSettings& settings;
        SubtitleHub& hub;
        TranslationManager& translator;
        TranslationBackend& translationBackend;
        AccountServicePort& account;
        SpeechLanguagesPort& speechLangs;
        PackStorePort& packs;
        DisplayWindowsPort& displays;
        CloudCorrectorPort& cloud;
        SubtitleServer& server;
        TranscriptWriter& transcript;
        SpeechEngine& engine;
        KeepAwakePort& keepAwake;
        Clock& clock;
        QString modelsFolder;
        RecognitionControl::CaptureFactory makeCapture;
        TrackRunnerFactory makeRunner;
        std::function<QString(const std::optional<QString>& uid)> deviceName;
        std::function<void(const QString& folder)> openFolder;
        // The public tunnel's supervisor; none: a private one that finds no program.
        TunnelManager* tunnel = nullptr;
        // The cloud account's rooms and official tunnel; none: no cloud account.
        RoomServicePort* rooms = nullptr;
        // The client of the public-link test; none: the test reports no connection.
        HttpClient* http = nullptr;
    };
    // What the shell supplies: the relaunch question and the relaunch itself.
    struct Shell {
        std::function<bool(const QString& message, const QString& informative)> askRelaunch;
        std::function<void()> relaunch;
        // The file panels of template export and import: the chosen path, none when cancelled.
        std::function<std::optional<QString>(const QString& suggestedName)> chooseExportFile = {};
        std::function<std::optional<QString>()> chooseImportFile = {};
    };

    AppController(Services services, Shell shell, QObject* parent = nullptr);
    ~AppController() override;

    AppSettings& settings() const { return s_.settings; }
    SubtitleHub& hub() const { return s_.hub; }

    // Life.
    void launch();
    void shutdown();
    void setKeepAwake(bool on);
    void showAnnouncement(const QString& text);
    void setInterfaceLanguage(const QString& code);
    void relaunch();

    // Recognition.
    void start();
    void pause();
    void startCapture();
    void engineSettingsChanged();
    float level() const;
    // Whether the main capture runs.
    bool capturing() const;
    float trackLevel(const QUuid& track) const;

    // Transcripts, glossary, audience.
    bool transcriptActive() const;
    void transcriptSettingChanged(bool restart);
    void openTranscriptFolder();
    void setPack(const QString& id, bool enabled) override;
    void publishSnapshot();
    void restartServer();

    // Targets and audience demand.
    void recomputeActive();
    const AudienceDemand& audienceDemand() const { return *demand_; }

    // Displays and set-up templates.
    using NewDisplayKind = DisplayOperations::NewDisplayKind;
    void addDisplay(NewDisplayKind kind);
    void saveTemplate(const QString& name);
    // Asks for the file, then writes or reads it; failures go to the hint line.
    void exportTemplate(const ProTemplate& templ);
    std::optional<QString> importTemplate();

    // Cloud.
    void configureCloud();
    void refreshAccount();

    // The application became active (pipeline of the account refresh).
    void applicationActivated();

    // Menus and control panel (which also use start, pause, startCapture,
    // engineSettingsChanged, level, showAnnouncement, setInterfaceLanguage,
    // openTranscriptFolder, restartServer, the public-link and poster
    // operations below, setTarget and applyTemplate).
    void setTarget(const TargetLang& target, bool enabled, bool addToDisplays) override;
    void applyTemplate(const ProTemplate& tmpl) override;
    std::optional<QString> correctEntry(const QUuid& id, const QString& newText) override;
    std::shared_ptr<const GlossaryState> glossary() const override;

    // Public link: server, tunnel, addresses, brand and access key.
    TunnelManager& tunnel() const { return *tunnel_; }
    void restartTunnel();
    PublicMode effectivePublicMode() const;
    QString obsBase() const;
    QString obsURL(const std::optional<QList<TargetLang>>& langs = std::nullopt) const;
    std::optional<QString> lanWatchURL() const;
    std::optional<QString> publicWatchURL() const;
    std::optional<QString> fixedPublicBase() const;
    void applyViewerBrand();
    QString viewerBrandName() const;
    static std::optional<QByteArray> pngData(const QImage& image, int maxSide);
    void regenerateAccessKey();

    // Rooms. The cloud calls report the account's error, none on success.
    using RoomDone = std::function<void(const std::optional<AccountError>&)>;
    void activateRoom(const std::optional<QUuid>& id);
    std::optional<CloudRoom> activeCloudRoom() const;
    void applyCloudRooms();
    void dropExpiredCloudRooms();
    void refreshCloudRooms(RoomDone done = {});
    void createCloudRoom(const QString& name, const QString& note, const QDateTime& startsAt, int hours,
                         const std::optional<QUuid>& templateID, RoomDone done = {});
    void activateCloudRoom(const std::optional<QString>& id);
    void regenerateCloudRoomKey(const QString& id, RoomDone done = {});
    void deleteCloudRoom(const QString& id, RoomDone done = {});
    static QString roomPeriod(const CloudRoom& room);

    // QR posters: printed (print dialog) or saved (file dialog).
    void printQRCode();
    // A message when the room has no fixed public address or its saved
    // poster could not be written, else none.
    std::optional<QString> printRoom(const LiveRoom& room, bool saveOnly);
    std::optional<QString> printCloudRoom(const CloudRoom& room, bool saveOnly);
    // Glossary tab.
    void applyPackPreset(const TermPack& pack) override;
    void packAccessToken(std::function<void(const std::optional<QString>&)> done) override;

    // Settings window: the public-link test.
    void checkPublicLink(const QString& base, const QString& key, QObject* context,
                         std::function<void(bool ok, const QString& message)> done) override;

private:
    void wireCallbacks();
    void synchronise();

    Services s_;
    Shell shell_;
    const QUuid mainTrackID_ = QUuid::createUuid();
    std::unique_ptr<RecognitionControl> recognition_;
    std::unique_ptr<TrackRunners> tracks_;
    std::unique_ptr<TranscriptControl> transcripts_;
    std::unique_ptr<AudienceDemand> demand_;
    std::unique_ptr<DisplayOperations> displayOps_;
    std::unique_ptr<Publishing> publishing_;
    std::unique_ptr<GlossaryControl> glossary_;
    std::unique_ptr<CloudControl> cloudControl_;
    std::unique_ptr<SentenceFlow> sentences_;
    std::unique_ptr<AppLifecycle> lifecycle_;
    std::unique_ptr<SettingsReactions> reactions_;
    std::unique_ptr<TranslationHost> translationHost_;
    std::unique_ptr<HttpClient> ownHttp_;   // the public-link test's client when none is handed in
    std::unique_ptr<TunnelManager> ownTunnel_;
    TunnelManager* tunnel_ = nullptr;
    std::unique_ptr<Rooms> rooms_;
    std::unique_ptr<EditLearning> edits_;
};
