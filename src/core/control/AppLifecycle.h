#pragma once

#include "base/Clock.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppSettings;
class SubtitleHub;
class KeepAwakePort;

// The controller's life: what launch() starts and in which order, what
// shutdown() stops before the process exits, the keep-awake activity, the
// announcement line, the interface language with its relaunch, and the
// account checks of the official public mode. The steps are the other
// coordinators' operations, handed in as callbacks; a missing step is skipped.
class AppLifecycle : public QObject {
public:
    struct LaunchSteps {
        std::function<void()> buildTranslationHost;
        std::function<void()> refreshTranslationStatus;
        std::function<void()> restartServer;
        std::function<void()> reopenDisplays;
        std::function<void()> configureCloud;
        std::function<void()> refreshAccount;
        // The repeating refresh of the cloud usage and allowance.
        std::function<void()> startCloudTimer;
        // Tells the operator at once when the built-in model is missing.
        std::function<void()> checkModel;
    };
    struct ShutdownSteps {
        std::function<void()> haltTunnel;          // forgets the stored arguments, then halts
        std::function<void()> setDisplaysQuitting;
        std::function<void()> stopCapture;
        std::function<void()> stopExtraTracks;
        std::function<void()> unloadEngine;
        std::function<void()> stopServer;
        std::function<bool()> transcriptActive;
        // Writes the sentences still waiting for translations, closes the
        // files, clears the hub's file and recomputes the active languages.
        std::function<void()> endTranscript;
        // Waits, at most the given time, until the transcript files are written.
        std::function<bool(int timeoutMs)> drainTranscript;
    };
    struct LanguageSteps {
        // Asks whether to reopen now: true for "立即重新打开", false for "稍后".
        std::function<bool(const QString& message, const QString& informative)> askRelaunch;
        // Starts the new instance (it waits for this one to end) and quits
        // through the normal termination, which runs shutdown().
        std::function<void()> relaunch;
    };
    struct AccountSteps {
        std::function<bool()> isSignedIn;
        std::function<bool()> officialInEffect;    // the public mode in effect is official
        std::function<void()> restartTunnel;
        // The account is still being restored: nothing is decided until it ends.
        std::function<bool()> isRestoring = {};
    };

    static constexpr qint64 tokenRetryGapMs = 120'000;
    static constexpr int transcriptDrainLimitMs = 5'000;

    AppLifecycle(AppSettings& settings, SubtitleHub& hub, KeepAwakePort& keepAwake,
                 Clock& clock = Clock::system(), QObject* parent = nullptr);

    void setLaunchSteps(LaunchSteps steps) { launch_ = std::move(steps); }
    void setShutdownSteps(ShutdownSteps steps) { shutdown_ = std::move(steps); }
    void setLanguageSteps(LanguageSteps steps) { language_ = std::move(steps); }
    void setAccountSteps(AccountSteps steps) { account_ = std::move(steps); }

    void launch();
    void shutdown();
    void setKeepAwake(bool on);
    bool keepingAwake() const { return awake_; }
    void showAnnouncement(const QString& text);
    void setInterfaceLanguage(const QString& code);
    void relaunch();

    // Reaction to a change of the signed-in user: in the official public mode
    // a signed-out user loses the official-room token and the cloud rooms;
    // then the tunnel restarts. Does nothing while the account is restoring
    // (it runs again when the restore ends).
    void officialAccountCheck();
    // The tunnel's report that the cloud refused the official-room token:
    // at most one new token per 120 s.
    void officialTokenInvalid();

    // The reason shown for the keep-awake activity.
    static QString keepAwakeReason();

private:
    static void call(const std::function<void()>& fn);

    AppSettings& settings_;
    SubtitleHub& hub_;
    KeepAwakePort& keepAwake_;
    Clock& clock_;
    LaunchSteps launch_;
    ShutdownSteps shutdown_;
    LanguageSteps language_;
    AccountSteps account_;

    bool awake_ = false;
    std::optional<qint64> lastTokenRetryMs_;
};
