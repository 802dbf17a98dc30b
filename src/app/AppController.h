#pragma once

#include "base/Clock.h"
#include "control/RecognitionControl.h"
#include "control/TrackRunners.h"
#include "settingsui/SettingsActions.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class AccountServicePort;
class AppLifecycle;
class AppSettings;
class CloudControl;
class CloudCorrectorPort;
class DisplayWindowsPort;
class GlossaryControl;
class KeepAwakePort;
class PackStorePort;
class Publishing;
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

// The one central object: it wires the services built by the composition root
// to the coordinators that hold the operations, brings them in line with the
// saved settings and keeps them there. Each operation is a short call into
// its coordinator. Main thread only.
class AppController : public QObject, public SettingsActions {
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
        // Forgets the tunnel's stored arguments and stops it; none: no tunnel.
        std::function<void()> haltTunnel = {};
    };
    // What the shell supplies: the relaunch question and the relaunch itself.
    struct Shell {
        std::function<bool(const QString& message, const QString& informative)> askRelaunch;
        std::function<void()> relaunch;
    };

    AppController(Services services, Shell shell, QObject* parent = nullptr);
    ~AppController() override;

    AppSettings& settings() const { return s_.settings; }
    SubtitleHub& hub() const { return s_.hub; }
    const QUuid& mainTrackID() const { return mainTrackID_; }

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

    // Transcripts, glossary, audience.
    bool transcriptActive() const;
    void transcriptSettingChanged(bool restart);
    void openTranscriptFolder();
    void updateGlossary();
    void setPack(const QString& id, bool enabled) override;
    void publishSnapshot();
    void restartServer();
    // Every target is active until the audience-driven choice arrives.
    void recomputeActive();

    // Cloud.
    void configureCloud();
    void refreshAccount();

    // The application became active (pipeline of the account refresh).
    void applicationActivated();

    // Glossary tab.
    void applyPackPreset(const TermPack& pack) override;
    void packAccessToken(std::function<void(const std::optional<QString>&)> done) override;

private:
    void wireCallbacks();
    void synchronise();

    Services s_;
    Shell shell_;
    const QUuid mainTrackID_ = QUuid::createUuid();
    std::unique_ptr<RecognitionControl> recognition_;
    std::unique_ptr<TrackRunners> tracks_;
    std::unique_ptr<TranscriptControl> transcripts_;
    std::unique_ptr<Publishing> publishing_;
    std::unique_ptr<GlossaryControl> glossary_;
    std::unique_ptr<CloudControl> cloudControl_;
    std::unique_ptr<SentenceFlow> sentences_;
    std::unique_ptr<AppLifecycle> lifecycle_;
    std::unique_ptr<SettingsReactions> reactions_;
    std::unique_ptr<TranslationHost> translationHost_;
};
