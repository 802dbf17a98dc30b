#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class AppController;
class AudioInputEngine;
class AppSettings;
class Clock;
class ControlPanelController;
class DisplayWindowManager;
class LanguagePackInstaller;
class NetworkPathMonitor;
class PackStore;
class SettingsWindow;
class SpeechEngine;
class SubtitleServer;
class TextLanguage;
class TranslationBackend;
class TranslationPackStore;
class TrayIcon;
class TunnelManager;

// The running application once this process is the instance: every service
// in the controller's order, the controller, the status-area item, the
// appearance, sleep and wake, and shutdown at quit. Built by main() (and by
// the tests, with their own folders and buses).
class Application : public QObject {
    Q_OBJECT
public:
    // Every member has an initialiser, so a designated initialiser may leave any out.
    struct Options {
        QString modelsFolder{}; // the built-in model files
        bool useSystemBus = true;             // logind; off: keep-awake and sleep watching do nothing
        // Starts the next instance, which waits for this one to end.
        std::function<bool()> startNextInstance{};
        Clock* clock = nullptr;                        // default: the system's
        TranslationBackend* translationBackend = nullptr;   // required: the translation binding
        // Required: makes the audio-input binding of each new capture.
        std::function<std::unique_ptr<AudioInputEngine>()> audioInput{};
        TranslationPackStore* translationPacks = nullptr;   // the downloadable translation packs, if any
        // Installs offline translation packs through the system; none: not offered.
        LanguagePackInstaller* packInstaller = nullptr;
        // The language estimate of the glossary import; none: only the script decides.
        const TextLanguage* textLanguage = nullptr;
        // The data folder whose desktop entry (and icon) the application keeps
        // in step with `showInDock`, pointing at `program`; empty: none kept.
        QString desktopEntryFolder{};
        QString program{};
        // Whether the desktop has a status area; none: taken as present.
        std::function<bool()> statusAreaAvailable{};
        // Makes the watch of the network path whose metered state the speech
        // packs publish; none: the network counts as not metered.
        std::function<std::unique_ptr<NetworkPathMonitor>()> networkPath{};
    };

    Application(AppSettings& settings, Options options, QObject* parent = nullptr);
    ~Application() override;

    AppController& controller();
    TrayIcon& tray();
    SubtitleServer& server();
    SpeechEngine& engine();
    TunnelManager& tunnel();
    PackStore& packs();
    DisplayWindowManager& displays();

    // Shows the settings window, made afresh when none is open; also brings
    // the application forward after a second start. Either window comes back
    // from being minimised, with the windows the minimise-all key minimised.
    void openSettings();
    // Shows the control panel, made on first use.
    void showControlPanel();
    // One of the desktop entry's actions (DesktopEntry::actions()); an unknown
    // name opens the settings window.
    void perform(const QString& action);
    // Whether the launcher shows the application: `showInDock`, or always
    // when the desktop has no status area.
    bool inLauncher() const;
    ControlPanelController& controlPanel();
    SettingsWindow* settingsWindow() const;
    // Quits through the normal termination, which runs shutdown() once.
    static void quit();

private:
    void keepDesktopEntry();
    void minimizeWindows();
    void restoreMinimizedAll();

    struct Parts;
    std::unique_ptr<Parts> p_;
    bool shutDown_ = false;
};
