// The composition root: the settings store and its keychain, the interface
// language, one instance per user, then the application with every service.

#include "Application.h"
#include "base/Localized.h"
#include "brand/Brand.h"
#include "audio/AudioDevices.h"
#include "net/HttpClient.h"
#include "packs/TranslationPackInstaller.h"
#include "packs/TranslationPackStore.h"
#include "platform/ApertiumBackend.h"
#include "platform/MarianBackend.h"
#include "platform/AptLineInstaller.h"
#include "platform/Cld2TextLanguage.h"
#include "platform/KeychainSecretStore.h"
#include "platform/NetworkManagerPathMonitor.h"
#include "platform/PackageKitInstaller.h"
#include "platform/QtAudioInputDevices.h"
#include "platform/QtAudioInputEngine.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/Paths.h"
#include "system/Appearance.h"
#include "system/CommandLine.h"
#include "system/DesktopEntry.h"
#include "system/InterfaceLanguage.h"
#include "system/ProcessWait.h"
#include "system/SingleInstance.h"
#include "system/WheelGuard.h"
#include "translation/CombinedTranslationBackend.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QTranslator>

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How long a relaunched instance waits for the one it replaces, per round.
constexpr qint64 kPreviousInstanceWaitMs = 60'000;
// How long the keychain writes given last may take at quit.
constexpr int kKeychainWritesWaitMs = 3000;

// SIGTERM, SIGINT and SIGHUP (the terminal it was started from closes, or the
// session ends) quit through the normal termination, so shutdown runs.
int signalPipe[2] = {-1, -1};

void onQuitSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

void quitOnSignals(QObject* context)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
        Application::quit();
    });
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // Started under nohup, SIGHUP stays ignored as asked.
    struct sigaction hangUp {};
    if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN)
        sigaction(SIGHUP, &action, nullptr);
}

qint64 previousInstance(const QStringList& arguments)
{
    const qsizetype i = arguments.indexOf(CommandLine::afterPid);
    return i >= 0 && i + 1 < arguments.size() ? arguments.at(i + 1).toLongLong() : 0;
}

// The next instance is this program again, told to wait for this process:
// no shell and no command text, so no path can change what runs.
bool startNextInstance()
{
    return QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                   {CommandLine::afterPid, QString::number(QCoreApplication::applicationPid())});
}

} // namespace

int main(int argc, char** argv)
{
    // --help, --version and a command line the program does not understand
    // are answered here, before a display is opened or an instance reached.
    if (const std::optional<int> status = CommandLine::answer(argc, argv))
        return *status;
    std::signal(SIGPIPE, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(Brand::current().appName);
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(DesktopEntry::id());
    quitOnSignals(&app);
    // The wheel scrolls forms; only a focused control takes it.
    WheelGuard::install();

    DefaultsStore store(DefaultsStore::defaultFilePath());
    // The interface language before the settings: they name their defaults in it.
    const QString language = InterfaceLanguage::startUp(store);
    // Qt's own dialogs (file panels, standard buttons, printing) in the same language.
    QTranslator qtTexts;
    if (InterfaceLanguage::loadQtTexts(qtTexts, language))
        QCoreApplication::installTranslator(&qtTexts);
    // The keychain and the settings (which ask it for their secrets) are made
    // by the instance that runs: a start that hands over to a running one
    // never waits for the keychain.
    std::unique_ptr<KeychainSecretStore> secrets;
    std::unique_ptr<AppSettings> settings;

    // The bindings of outside libraries, chosen here and handed to the services.
    // On-device translation: apertium where a system package serves the pair,
    // else the Marian models of the downloaded translation packs, else the
    // two through English.
    ApertiumBackend apertium;
    HttpClient translationHttp;
    TranslationPackStore translationPacks(translationHttp, &MarianBackend::checkPack);
    MarianBackend marian(translationPacks);
    CombinedTranslationBackend translation(apertium, marian);
    const Cld2TextLanguage textLanguage;
    // Language packs install through PackageKit when the system bus has it
    // (running or started on demand); otherwise the rows show the apt-get line.
    AptLineInstaller aptInstaller;
    std::unique_ptr<PackageKitInstaller> packageKit;
    LanguagePackInstaller* packInstaller = &aptInstaller;
    // A pair no package serves installs its translation packs instead.
    std::unique_ptr<TranslationPackInstaller> packRouting;
    AudioDevices::setSource(std::make_shared<QtAudioInputDevices>());
    const auto audioInput = [] { return std::make_unique<QtAudioInputEngine>(); };

    SingleInstance instance;
    std::unique_ptr<Application> running;
    const qint64 previous = previousInstance(QApplication::arguments());
    // An action of the desktop entry goes to the running instance, or is done
    // by this one once it runs.
    const std::optional<QString> action = DesktopEntry::actionIn(QApplication::arguments());
    instance.setRequest(action);

    std::function<void()> claim = [&] {
        instance.claim([&](SingleInstance::Outcome outcome) {
            if (outcome == SingleInstance::Outcome::owner) {
                qInfo("%s: running, interface language %s", qPrintable(Brand::current().appName),
                      qPrintable(language));
                secrets = std::make_unique<KeychainSecretStore>(QStringLiteral("Tavrino.settings"));
                settings = std::make_unique<AppSettings>(&store, secrets.get());
                Appearance::apply(settings->appearance());
                Application::Options options{
                    .modelsFolder = Paths::models(),
                    .useSystemBus = true,
                    .startNextInstance = &startNextInstance,
                    .clock = nullptr,
                    .translationBackend = &translation,
                    .audioInput = audioInput,
                    .translationPacks = &translationPacks,
                    .packInstaller = packRouting.get(),
                    .textLanguage = &textLanguage,
                    .desktopEntryFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                    .program = QCoreApplication::applicationFilePath(),
                    .statusAreaAvailable = &QSystemTrayIcon::isSystemTrayAvailable,
                    .networkPath = [] { return std::make_unique<NetworkManagerPathMonitor>(QDBusConnection::systemBus()); },
                };
                running = std::make_unique<Application>(*settings, std::move(options));
                QObject::connect(&instance, &SingleInstance::activationRequested, running.get(),
                                 [&running] { running->openSettings(); });
                QObject::connect(&instance, &SingleInstance::actionRequested, running.get(),
                                 [&running](const QString& name) {
                                     if (DesktopEntry::actions().contains(name))
                                         running->perform(name);
                                 });
                if (action)
                    running->perform(*action);
                QObject::connect(&app, &QCoreApplication::aboutToQuit, &instance, [&instance] {
                    // A start from now on waits for this process instead of handing over to it.
                    instance.stopListening();
                });
                return;
            }
            if (outcome == SingleInstance::Outcome::failed && previous > 0) {
                // The previous instance is still ending: wait for it again.
                ProcessWait::untilExit(previous, kPreviousInstanceWaitMs, &app, [&](bool) { claim(); });
                return;
            }
            QCoreApplication::exit(outcome == SingleInstance::Outcome::handedOver ? 0 : 1);
        });
    };
    // The bus daemon answers at once; the application starts after its answer.
    PackageKitInstaller::findService(QDBusConnection::systemBus(), PackageKitInstaller::kService, &app, [&](bool present) {
        if (present) {
            packageKit = std::make_unique<PackageKitInstaller>(QDBusConnection::systemBus());
            packInstaller = packageKit.get();
        }
        packRouting = std::make_unique<TranslationPackInstaller>(
            translationPacks, *packInstaller,
            [&apertium](const LangPair& pair) { return apertium.installedMode(pair.source, pair.target).has_value(); });
        if (previous > 0)
            ProcessWait::untilExit(previous, kPreviousInstanceWaitMs, &app, [&](bool) { claim(); });
        else
            claim();
    });

    const int status = app.exec();
    running.reset();
    packageKit.reset();
    settings.reset();
    // The keychain writes given last (at most a few seconds for a keychain
    // that does not answer), in a loop of their own now that the
    // application's has ended.
    if (secrets) {
        QEventLoop writes;
        secrets->whenWritten(
            &writes, [&writes] { QMetaObject::invokeMethod(&writes, &QEventLoop::quit, Qt::QueuedConnection); });
        QTimer::singleShot(kKeychainWritesWaitMs, &writes, &QEventLoop::quit);
        writes.exec();
    }
    return status;
}
