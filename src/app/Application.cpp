#include "Application.h"

#include "AppController.h"
#include "audience/SubtitleServer.h"
#include "audience/TunnelManager.h"
#include "audio/AudioDevices.h"
#include "audio/AudioInputEngine.h"
#include "audio/MicCapture.h"
#include "audio/SpeechEngine.h"
#include "audio/SpeechLanguages.h"
#include "audio/TrackRunner.h"
#include "base/Localized.h"
#include "brand/Brand.h"
#include "cloud/AccountService.h"
#include "cloud/CloudCorrector.h"
#include "display/DisplayWindowManager.h"
#include "display/TemplateFilePanels.h"
#include "flow/SubtitleHub.h"
#include "flow/TranscriptWriter.h"
#include "net/HttpClient.h"
#include "packs/PackStore.h"
#include "panel/ControlPanelController.h"
#include "panel/PanelContext.h"
#include "control/StorageTrouble.h"
#include "packs/SpeechPackCatalog.h"
#include "packs/SpeechPackStore.h"
#include "packs/TranslationPackStore.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "system/AppIcon.h"
#include "system/AppMenus.h"
#include "system/AppShortcuts.h"
#include "system/DesktopEntry.h"
#include "settingsui/SettingsContext.h"
#include "settingsui/SettingsWindow.h"
#include "system/Appearance.h"
#include "system/KeepAwakeLocks.h"
#include "system/LogindInhibitor.h"
#include "system/RelaunchQuestion.h"
#include "system/RunningNotice.h"
#include "system/ScreenSaverInhibitor.h"
#include "system/SleepWatcher.h"
#include "system/TrayIcon.h"
#include "system/WindowRaise.h"
#include "translation/TranslationManager.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>

namespace {

// Keep-awake without a system bus: nothing is held.
class NoKeepAwake final : public KeepAwakePort {
public:
    void hold(const QString&) override {}
    void release() override {}
};

} // namespace

// Declared in the order the controller's services are made.
struct Application::Parts {
    AppSettings& settings;
    Clock& clock;
    HttpClient http{clock};
    SubtitleHub hub{clock};
    TranslationBackend& backend;
    TranslationManager translator{backend, clock};
    // The stored account belongs to the gateway address the settings hold as the program starts.
    AccountService account{http, *settings.secrets(), *settings.store(), Brand::current(), clock,
                           settings.cloudCustomURL()};
    SpeechPackStore speechPacks{Brand::current().speechPackURL, http, clock};
    SpeechLanguages speechLangs{speechPacks, clock, SpeechLanguages::sherpaBuilder(),
                                SpeechPackCatalog::deviceMemoryGB(), QLocale(Localized::language())};
    PackStore packs{PackStoreConfig::defaults(), http};
    TunnelManager tunnel{clock};
    SubtitleServer server;
    TranscriptWriter transcript;
    SpeechEngine engine;
    DisplayWindowManager displays{hub, settings, clock};
    CloudCorrector cloud{http, Brand::current().cloudRegions};
    StorageTrouble storage{settings};
    std::unique_ptr<KeepAwakePort> keepAwake;
    std::unique_ptr<AppController> controller;
    std::unique_ptr<TrayIcon> tray;
    std::unique_ptr<AppMenus::Context> menus;
    std::unique_ptr<AppShortcuts> shortcuts;
    std::unique_ptr<ControlPanelController> panel;
    std::unique_ptr<SleepWatcher> sleep;
    std::unique_ptr<LastWindowWatch> lastWindow;   // without a status area
    QPointer<SettingsWindow> settingsWindow;   // while open; deleted when closed
    QList<QPointer<QWidget>> minimizedAll;      // what the minimise-all key minimised
    LanguagePackInstaller* packInstaller = nullptr;
    const TextLanguage* textLanguage = nullptr;
    QString entryFolder;
    QString program;
    bool statusArea = true;   // the desktop has a status area

    Parts(AppSettings& s, Clock& c, TranslationBackend* b)
        : settings(s),
          clock(c),
          backend(*b)
    {
    }
};

Application::Application(AppSettings& settings, Options options, QObject* parent)
    : QObject(parent),
      p_(std::make_unique<Parts>(settings, options.clock ? *options.clock : Clock::system(),
                                 options.translationBackend))
{
    Parts& p = *p_;
    AppIcon::install();

    // The default screen is stored at the first launch: its id is part of the
    // streaming address and of the saved set of open windows.
    if (!settings.store()->value(QStringLiteral("displays")))
        settings.setDisplays(settings.displays());

    // A new translation pack changes what the pairs report.
    if (options.translationPacks)
        connect(options.translationPacks, &TranslationPackStore::installed, this, [&p] { p.translator.refreshStatus(); });
    p.packs.followAccount(p.account);
    if (options.networkPath)
        p.speechPacks.watchNetwork(options.networkPath());
    p.packInstaller = options.packInstaller;
    p.translator.setPackInstaller(options.packInstaller);
    p_->textLanguage = options.textLanguage;
    // The account's failed keychain writes reach the status line too.
    p.storage.watch(p.account);
    if (options.useSystemBus) {
        std::vector<std::unique_ptr<KeepAwakePort>> locks;
        locks.push_back(std::make_unique<ScreenSaverInhibitor>());
        locks.push_back(std::make_unique<LogindInhibitor>());
        p.keepAwake = std::make_unique<KeepAwakeLocks>(std::move(locks));
    } else
        p.keepAwake = std::make_unique<NoKeepAwake>();

    AppController::Services services{
        settings, p.hub, p.translator, p.backend, p.account, p.speechLangs, p.packs, p.displays, p.cloud,
        p.server, p.transcript, p.engine, *p.keepAwake, p.clock, options.modelsFolder,
        [audioInput = options.audioInput] { return std::make_unique<MicCapture>(audioInput()); },
        [audioInput = options.audioInput, &clock = p.clock](const InputTrack& track, const Recognition& route) {
            return std::make_shared<TrackRunner>(
                track, route, std::make_unique<SpeechEngine>(),
                [audioInput] { return std::make_unique<MicCapture>(audioInput()); }, clock);
        },
        [](const std::optional<QString>& uid) { return AudioDevices::name(uid); },
        [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); },
        &p.tunnel,
        &p.account,
        &p.http,
    };
    AppController::Shell shell{&RelaunchQuestion::ask, [start = options.startNextInstance] {
                                   // A next instance that cannot be started is not reported.
                                   if (start)
                                       start();
                                   quit();
                               },
                               &TemplateFilePanels::chooseExport, &TemplateFilePanels::chooseImport};
    p.controller = std::make_unique<AppController>(std::move(services), shell);
    AppController& c = *p.controller;

    // Appearance, now and at every change.
    connect(&settings, &AppSettings::appearanceChanged, this, [](const QString& a) { Appearance::apply(a); });

    // The status-area item follows recognition; its menu is built each time it opens.
    // (There is no dock or global menu bar here: the dock menu's three items
    // are in the status-area menu as well.)
    p.menus = std::make_unique<AppMenus::Context>(AppMenus::Context{
        c, settings, p.hub, p.displays, [] { return AudioDevices::inputs(); },
        [self = QPointer(this)] {
            if (self)
                self->showControlPanel();
        },
        [self = QPointer(this)] {
            if (self)
                self->openSettings();
        },
        [](const QUrl& url) { QDesktopServices::openUrl(url); },
        &Application::quit,
    });
    p.tray = std::make_unique<TrayIcon>([this](QMenu& menu) { AppMenus::fillStatusMenu(menu, p_->menus.get()); });
    p.tray->setRunning(c.hub().running());
    connect(&p.hub, &SubtitleHub::runningChanged, this, [this] { p_->tray->setRunning(p_->hub.running()); });
    p.tray->show();

    // The main menu's keys in every window.
    p.shortcuts = std::make_unique<AppShortcuts>(AppMenus::MainMenuActions{
        [self = QPointer(this)] {
            if (self)
                self->openSettings();
        },
        [self = QPointer(this)] {
            if (self)
                self->showControlPanel();
        },
        [self = QPointer(this)] {
            if (self)
                self->minimizeWindows();
        },
        &Application::quit,
    });

    // The launcher: the desktop entry follows `showInDock`. Without a status
    // area the entry is the only way in besides a second start, so it stays
    // shown, and the operator is told once.
    p.entryFolder = options.desktopEntryFolder;
    p.program = options.program;
    p.statusArea = !options.statusAreaAvailable || options.statusAreaAvailable();
    p.displays.setStatusArea(p.statusArea);
    keepDesktopEntry();
    connect(&settings, &AppSettings::showInDockChanged, this, [this] { keepDesktopEntry(); });
    if (!p.statusArea && !settings.showInDock()) {
        const QString text = Localized::text("这个桌面没有状态栏，%1 的图标不会出现在那里。请从应用程序列表打开 %1："
                                             "它的右键菜单可以开始或暂停识别、打开现场控制台和设置。",
                                             Brand::current().appName);
        QMessageBox* box = RunningNotice::make(QStringLiteral("noStatusArea"), text);
        box->setStandardButtons(QMessageBox::Ok);
        QMetaObject::invokeMethod(box, &QWidget::show, Qt::QueuedConnection);
    }
    // Nor is there an icon once the operator has closed every window while
    // the application goes on: that is said once too, with a way to quit. A
    // quit, or a session that ends, closes the windows itself.
    if (!p.statusArea)
        p.lastWindow = std::make_unique<LastWindowWatch>(
            [this] { return !shutDown_ && !p_->displays.quitting(); },
            [this] { RunningNotice::windowsClosed(p_->hub.running(), &Application::quit)->show(); });

    if (options.useSystemBus)
        p.sleep = std::make_unique<SleepWatcher>(
            SleepWatcher::Recognition{[&c] { return c.hub().running(); }, [&c] { c.start(); }, [&c] { c.pause(); }});

    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            p_->controller->applicationActivated();
    });
    // The session may be ending: the desktop may close the windows before the
    // application is told to quit, and those closes must not change the saved
    // set of open screens. A cancelled logout gives the closes back after a
    // while. (The quit itself, also the session manager's, tells the display
    // manager by itself.)
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { p_->displays.sessionMayEnd(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (!std::exchange(shutDown_, true))
            p_->controller->shutdown();
    });

    c.launch();
    openSettings();
}

Application::~Application()
{
    // What the application object says from now on (its state, the session,
    // the quit) must not reach parts that are going.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->disconnect(this);
    delete p_->settingsWindow.data();
    if (!std::exchange(shutDown_, true))
        p_->controller->shutdown();
}

AppController& Application::controller() { return *p_->controller; }
TrayIcon& Application::tray() { return *p_->tray; }
SubtitleServer& Application::server() { return p_->server; }
SpeechEngine& Application::engine() { return p_->engine; }
TunnelManager& Application::tunnel() { return p_->tunnel; }
PackStore& Application::packs() { return p_->packs; }
DisplayWindowManager& Application::displays() { return p_->displays; }

void Application::openSettings()
{
    Parts& p = *p_;
    if (!p.settingsWindow) {
        SettingsContext context{p.settings, p.hub, *p.controller};
        context.speechLanguages = &p.speechLangs;
        context.translator = &p.translator;
        context.cloud = &p.cloud;
        context.account = &p.account;
        context.packs = &p.packs;
        context.displays = &p.displays;
        context.tunnel = &p.tunnel;
        context.packInstaller = p.packInstaller;
        context.textLanguage = p.textLanguage;
        context.storage = &p.storage;
        context.clock = &p.clock;
        p.settingsWindow = new SettingsWindow(context);
        p.settingsWindow->placeAtSavedFrame();
    }
    restoreMinimizedAll();
    WindowRaise::bringForward(*p.settingsWindow);
}

SettingsWindow* Application::settingsWindow() const
{
    return p_->settingsWindow;
}

ControlPanelController& Application::controlPanel()
{
    Parts& p = *p_;
    if (!p.panel) {
        PanelContext context{*p.controller, p.settings, p.hub, p.displays,
                             [&cloud = p.cloud] {
                                 return PanelCloud{cloud.isHealthy(), cloud.statusText(), cloud.corrections()};
                             },
                             &p.cloud,
                             [self = QPointer(this)] {
                                 if (self)
                                     self->openSettings();
                             },
                             &p.tunnel, &p.storage, &p.clock};
        p.panel = std::make_unique<ControlPanelController>(context);
    }
    return *p.panel;
}

void Application::showControlPanel()
{
    restoreMinimizedAll();
    controlPanel().show();
}

void Application::perform(const QString& action)
{
    AppController& c = *p_->controller;
    if (action == DesktopEntry::start) {
        if (!c.hub().running())
            c.start();
    } else if (action == DesktopEntry::pause) {
        if (c.hub().running())
            c.pause();
    } else if (action == DesktopEntry::controlPanel) {
        showControlPanel();
    } else {
        openSettings();
    }
}

bool Application::inLauncher() const
{
    return p_->settings.showInDock() || !p_->statusArea;
}

void Application::keepDesktopEntry()
{
    if (p_->entryFolder.isEmpty() || p_->program.isEmpty())
        return;
    if (!DesktopEntry::install(p_->entryFolder, p_->program, inLauncher()))
        qWarning("%s: the desktop entry could not be written under %s", qPrintable(Brand::current().appName),
                 qPrintable(p_->entryFolder));
}

void Application::minimizeWindows()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !window->isMinimized() && window->windowType() != Qt::Popup) {
            p_->minimizedAll << window;
            window->showMinimized();
        }
    }
}

void Application::restoreMinimizedAll()
{
    // Like showing a hidden application again: what the key minimised comes
    // back; a window minimised by itself stays so.
    for (const QPointer<QWidget>& window : std::exchange(p_->minimizedAll, {})) {
        if (window && window->isVisible())
            WindowRaise::restore(*window);
    }
}

void Application::quit()
{
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}
