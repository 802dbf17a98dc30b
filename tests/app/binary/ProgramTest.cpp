// The built program itself, as a user runs it: under a virtual X server
// (xvfb-run), on the test's own sound server and session bus, with settings
// prepared in its configuration folder. Recognition starts from the
// status-area menu, reached over the session bus as a desktop's status area
// would reach it; speech becomes a frame on the audience event stream and a
// transcript line, and SIGTERM ends the program cleanly with the files written.
// Quitting (from the menu or by SIGTERM) keeps the open subtitle windows and
// their frames for the next start, and the screens keep their ids.

#include "brand/Brand.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/DisplayConfig.h"
#include "settings/SecretStore.h"
#include "language/TargetLang.h"
#include "FakeSessionManager.h"
#include "StatusWatcher.h"
#include "ProgramSettings.h"
#include "support/AppRunSupport.h"
#include "support/SoundEnvironment.h"
#include "support/SpeechTestSupport.h"
#include "support/TestSupport.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QRegularExpression>
#include <QSet>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace {
const auto* const environment = ::testing::AddGlobalTestEnvironment(new SoundEnvironment);
} // namespace

namespace {

// One entry of a menu exported over the bus, as a status area reads it.
struct MenuEntry {
    int id = 0;
    QString label;
    QList<MenuEntry> children;
};

MenuEntry readEntry(const QDBusArgument& arg)
{
    MenuEntry entry;
    QVariantMap properties;
    arg.beginStructure();
    arg >> entry.id >> properties;
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        entry.children << readEntry(child.variant().value<QDBusArgument>());
    }
    arg.endArray();
    arg.endStructure();
    entry.label = properties.value(QStringLiteral("label")).toString();
    return entry;
}

struct Rig {
    QTemporaryDir dir;
    QString config = dir.filePath(QStringLiteral("config"));
    QString data = dir.filePath(QStringLiteral("data"));
    QString transcripts = dir.filePath(QStringLiteral("transcripts"));
    quint16 port = TestSupport::freePort();
    QProcess bus;
    QString busAddress;
    std::unique_ptr<QDBusConnection> connection;
    StatusWatcher watcher;
    QProcess program;
    QByteArray output;
    QTcpSocket events;
    QByteArray stream;
    // The desktop session's manager, when the test runs one.
    std::unique_ptr<FakeSessionManager> session;

    ~Rig()
    {
        AppRunSupport::killWithChildren(program);
        if (connection)
            QDBusConnection::disconnectFromBus(QStringLiteral("status-area"));
        if (bus.state() != QProcess::NotRunning) {
            bus.kill();
            bus.waitForFinished(5000);
        }
    }

    // The settings the program finds at launch: English speech, Spanish
    // subtitles, both transcripts, the audience server on loopback.
    bool prepareSettings()
    {
        return writeProgramSettings(config, data, transcripts, [&](AppSettings& settings) {
            settings.setTargets({TargetLang(QStringLiteral("es"))});
            settings.setTranscriptSRT(true);
            settings.setObsEnabled(true);
            settings.setObsPort(port);
            settings.setObsAllowLAN(false);
        });
    }

    // A session bus of the test's own, with the status-area watcher on it.
    bool startBus()
    {
        busAddress = AppRunSupport::startOwnSessionBus(bus, dir.path());
        if (busAddress.isEmpty())
            return false;
        connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(busAddress, QStringLiteral("status-area")));
        return connection->isConnected()
               && connection->registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                             QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
               && connection->registerService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    }

    // The program's environment, on the Qt platform `platform`.
    QProcessEnvironment environment(const QString& platform) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), busAddress);   // no logind here
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        if (session)
            env.insert(QStringLiteral("SESSION_MANAGER"), session->address());
        else
            env.remove(QStringLiteral("SESSION_MANAGER"));
        return env;
    }

    void launch()
    {
        program.setProcessEnvironment(environment(QStringLiteral("xcb")));
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral("xvfb-run"), AppRunSupport::xvfbRunArguments({QStringLiteral(TAVRINO_APP_BINARY)}));
    }

    // Real time passes while the program runs; its output is kept for failures.
    // The time is scaled: the program is slower in a build with sanitizers.
    bool run(const std::function<bool()>& done, int timeoutMs)
    {
        return TestSupport::waitUntil(
            [&] {
                output += program.readAll();
                if (events.isOpen())
                    stream += events.readAll();
                return done();
            },
            TestSupport::scaled(timeoutMs));
    }

    // The program's own process: the child of xvfb-run named like it.
    qint64 programPid() const { return AppRunSupport::programPid(program); }

    // The exported menu of the registered item, called by plain method calls
    // as a status area makes them (no introspection).
    struct Menu {
        QDBusConnection& connection;
        QString owner;
        QString path;
        QDBusMessage message(const QString& method, const QVariantList& arguments) const
        {
            QDBusMessage m = QDBusMessage::createMethodCall(owner, path, QStringLiteral("com.canonical.dbusmenu"), method);
            m.setArguments(arguments);
            return m;
        }
        // Events are handled while the answer is awaited: the program may be
        // calling the watcher in this process at that moment, and would
        // wait for it as it waits for the program.
        QDBusMessage call(const QString& method, const QVariantList& arguments) const
        {
            return connection.call(message(method, arguments), QDBus::BlockWithGui);
        }
        // Clicks the entry `id`; true when the program took the click.
        bool click(int id) const
        {
            return call(QStringLiteral("Event"), clicked(id)).type() == QDBusMessage::ReplyMessage;
        }
        // Clicks the entry `id` without waiting for the program's answer, as
        // a status area does: an entry that asks a question answers the call
        // only once the question is closed. True once the click is sent.
        bool clickWithoutWaiting(int id) const
        {
            return connection.send(message(QStringLiteral("Event"), clicked(id)));
        }
        static QVariantList clicked(int id)
        {
            return {id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u};
        }
    };

    // Opens the status-area menu of the registered item, as a status area
    // does when the user clicks it, and calls `act` with the menu and its
    // top-level entries; false when there is no menu to open.
    bool openMenu(const std::function<bool(const Menu& menu, const QList<MenuEntry>& entries)>& act)
    {
        if (watcher.owners.isEmpty())
            return false;
        const QString owner = watcher.owners.last();
        QDBusMessage get =
            QDBusMessage::createMethodCall(owner, QStringLiteral("/StatusNotifierItem"),
                                           QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get.setArguments({QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Menu")});
        const QDBusReply<QDBusVariant> menuProperty = connection->call(get, QDBus::BlockWithGui);   // as Menu::call
        if (!menuProperty.isValid())
            return false;
        const Menu menu{*connection, owner, menuProperty.value().variant().value<QDBusObjectPath>().path()};
        if (menu.path.isEmpty())
            return false;
        menu.call(QStringLiteral("AboutToShow"), {0}); // the menu is rebuilt as it opens
        const QDBusMessage layout = menu.call(QStringLiteral("GetLayout"), {0, -1, QStringList{}});
        if (layout.type() != QDBusMessage::ReplyMessage || layout.arguments().size() < 2)
            return false;
        return act(menu, readEntry(layout.arguments().at(1).value<QDBusArgument>()).children);
    }

    static QString plain(const MenuEntry& entry) { return QString(entry.label).remove(u'_'); }

    // Clicks the top-level entry `label` of the status-area menu.
    bool click(const QString& label)
    {
        return openMenu([&](const Menu& menu, const QList<MenuEntry>& entries) {
            for (const MenuEntry& entry : entries) {
                if (plain(entry) == label)
                    return menu.click(entry.id);
            }
            return false;
        });
    }

    // The entry `item` of the submenu `submenu`, as the user picks it in the
    // status-area menu; with `answered`, true once the program took the click,
    // else once the click is sent.
    bool choose(const QString& submenu, const QString& item, bool answered = true)
    {
        return run(
            [&] {
                return openMenu([&](const Menu& menu, const QList<MenuEntry>& entries) {
                    for (const MenuEntry& entry : entries)
                        if (plain(entry) == submenu)
                            for (const MenuEntry& child : entry.children)
                                if (plain(child) == item)
                                    return answered ? menu.click(child.id) : menu.clickWithoutWaiting(child.id);
                    return false;
                });
            },
            10'000);
    }
    bool openAllScreens() { return choose(QStringLiteral("输出屏幕"), QStringLiteral("全部打开")); }

    // Whether the status-area menu has a top-level entry `label`.
    bool offers(const QString& label)
    {
        return openMenu([&](const Menu&, const QList<MenuEntry>& entries) {
            return std::any_of(entries.begin(), entries.end(),
                               [&](const MenuEntry& entry) { return plain(entry) == label; });
        });
    }

    // The interface language the settings file holds now.
    QString storedLanguage() const
    {
        const QByteArray file = TestSupport::readFile(config + QStringLiteral("/Tavrino/defaults.json"));
        return QJsonDocument::fromJson(file).object().value(QStringLiteral("uiLanguage")).toString();
    }

    // The program's subtitle screens, as the settings file holds them now.
    struct Stored {
        QList<DisplayConfig> displays;
        QList<QUuid> open;
        std::optional<QJsonValue> frame(const QUuid& id) const { return frames.value(id); }
        QHash<QUuid, QJsonValue> frames;
    };
    // Read from a copy: the settings read a file as the program does and
    // write what they lack (a first start's key; a file they cannot read is
    // moved aside), which must never reach the file of the program running.
    Stored stored() const
    {
        QTemporaryDir copy;
        const QString file = copy.filePath(QStringLiteral("defaults.json"));
        const QString live = config + QStringLiteral("/Tavrino/defaults.json");
        if (QFile::exists(live) && !TestSupport::writeFile(file, TestSupport::readFile(live)))
            return {};
        DefaultsStore store(file);
        MemorySecretStore secrets;
        AppSettings settings(&store, &secrets);
        Stored out{settings.displays(), settings.openDisplays(), {}};
        for (const DisplayConfig& d : out.displays)
            if (const auto frame =
                    store.value(QStringLiteral("Tavrino.display.") + d.id.toString(QUuid::WithoutBraces).toUpper()))
                out.frames.insert(d.id, *frame);
        return out;
    }
    // The address a streaming program shows a screen at.
    QString streamingAddress(const QUuid& id) const
    {
        return QStringLiteral("http://127.0.0.1:%1/view?display=%2")
            .arg(port)
            .arg(id.toString(QUuid::WithoutBraces).toUpper());
    }

    // xdotool on the program's own X display, as a user's pointer would act.
    QString xdotool(const QStringList& arguments)
    {
        return programPid() > 0 ? AppRunSupport::xdotool(programPid(), arguments) : QString();
    }
    // The X window of the subtitle window titled `title`, once it is shown.
    QString window(const QString& title)
    {
        QString id;
        run(
            [&] {
                id = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                              QLatin1Char('^') + title + QLatin1Char('$')})
                         .section(u'\n', 0, 0);
                return !id.isEmpty();
            },
            20'000);
        return id;
    }
    std::optional<QPoint> position(const QString& window)
    {
        return AppRunSupport::windowPosition(programPid(), window);
    }
    bool moveWindow(const QString& window, QPoint to)
    {
        xdotool({QStringLiteral("windowmove"), window, QString::number(to.x()), QString::number(to.y())});
        return run([&] { return position(window) == to; }, 10'000);
    }

    // Two subtitle screens in the settings, "大厅屏" and "直播屏", both closed.
    std::pair<DisplayConfig, DisplayConfig> twoClosedScreens()
    {
        DefaultsStore store(config + QStringLiteral("/Tavrino/defaults.json"));
        MemorySecretStore secrets;
        AppSettings settings(&store, &secrets);
        DisplayConfig hall, stream;
        hall.name = QStringLiteral("大厅屏");
        hall.langs = {TargetLang(QStringLiteral("es"))};
        stream.name = QStringLiteral("直播屏");
        stream.langs = {TargetLang(QStringLiteral("es"))};
        settings.setDisplays({hall, stream});
        settings.setOpenDisplays({});
        store.flush();
        return {hall, stream};
    }

    // Starts the program and waits for its status-area item (a new one at every start).
    bool launchAndWait()
    {
        const qsizetype before = watcher.owners.size();
        launch();
        return program.waitForStarted(TestSupport::scaled(10'000))
            && run([&] { return watcher.owners.size() > before; }, 30'000);
    }
    // Ends the program the way `how` says and waits until it is gone.
    bool quit(const char* how)
    {
        if (std::strcmp(how, "menu") == 0) {
            // The item is registered a moment before its menu is exported.
            if (!run([&] { return click(QStringLiteral("退出 ") + Brand::current().appName); }, 10'000))
                return false;
        } else if (std::strcmp(how, "logout") == 0) {
            // The desktop's logout: save for shutdown, then the end of the session.
            if (!session || !run([&] { return session->clients() == 1; }, 10'000))
                return false;
            session->logout(FakeSessionManager::Finish::die);
        } else {
            const qint64 pid = programPid();
            if (pid <= 0 || ::kill(pid_t(pid), SIGTERM) != 0)
                return false;
        }
        return run([&] { return program.state() == QProcess::NotRunning; }, 30'000)
            && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
    }

    void listen()
    {
        ASSERT_TRUE(run([&] { return AppRunSupport::openEventStream(events, port, "vid=program1"); }, 20'000))
            << output.toStdString();
    }

    QString transcript(const QString& suffix) const { return AppRunSupport::transcript(transcripts, suffix); }

    // Whether the program records from `sound`.
    bool capturing(SoundServer& sound) const { return sound.recordsFor(programPid()); }
};

// How the program is told to end: SIGTERM (a session's stop, kill), SIGHUP
// (the terminal it was started from closes; a session's stop after SIGTERM).
class ProgramSignal : public ::testing::TestWithParam<int> {};

TEST_P(ProgramSignal, SpeechBecomesAnAudienceFrameAndATranscriptLineAndTheSignalWritesTheFiles)
{
    SoundServer* sound = SoundEnvironment::server();
    ASSERT_TRUE(sound && sound->error().isEmpty()) << qPrintable(sound ? sound->error() : QString());
    Rig rig;
    ASSERT_TRUE(rig.dir.isValid());
    ASSERT_TRUE(rig.prepareSettings());
    ASSERT_TRUE(rig.startBus()) << rig.bus.readAllStandardError().toStdString();
    rig.launch();
    ASSERT_TRUE(rig.program.waitForStarted(TestSupport::scaled(10'000)));

    // The program puts its item into the status area and serves the audience page.
    ASSERT_TRUE(rig.run([&] { return !rig.watcher.owners.isEmpty(); }, 30'000)) << rig.output.toStdString();
    rig.listen();
    ASSERT_TRUE(rig.offers(QStringLiteral("开始"))) << rig.output.toStdString();
    ASSERT_TRUE(rig.click(QStringLiteral("开始"))) << rig.output.toStdString();
    // Running: the menu now offers the pause, and the transcript has begun.
    ASSERT_TRUE(rig.run([&] { return !rig.transcript(QStringLiteral(".md")).isEmpty(); }, 30'000))
        << rig.output.toStdString();
    EXPECT_TRUE(rig.offers(QStringLiteral("暂停")));
    EXPECT_FALSE(rig.offers(QStringLiteral("开始")));
    // The capture records from the sound server (the engine loads its model
    // before it reads what the capture sends).
    ASSERT_TRUE(rig.run([&] { return rig.capturing(*sound); }, 30'000)) << rig.output.toStdString();

    const QString recording = sound->speechRecording(1);
    ASSERT_FALSE(recording.isEmpty());
    QProcess player;
    player.start(QStringLiteral("paplay"), SoundServer::playArguments(recording));
    ASSERT_TRUE(rig.run([&] { return player.state() == QProcess::NotRunning; }, 30'000));
    ASSERT_EQ(player.exitCode(), 0);

    // The tiny model hears "hello world": first the live line on the audience
    // stream, then the finished sentence with its Spanish translation by apertium.
    ASSERT_TRUE(rig.run([&] { return rig.stream.contains("\"livePartial\":\"Hello world\""); }, 30'000))
        << rig.stream.toStdString() << "\n" << rig.output.toStdString();
    ASSERT_TRUE(rig.run([&] { return rig.stream.contains("\"original\":\"Hello world\",\"tr\":{\"es\":\"Hola"); },
                        30'000))
        << rig.stream.toStdString() << "\n" << rig.output.toStdString();

    // The signal at once: the program quits through its normal shutdown and
    // the sentence is in both transcripts.
    const qint64 pid = rig.programPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid_t(pid), GetParam()), 0);
    ASSERT_TRUE(rig.run([&] { return rig.program.state() == QProcess::NotRunning; }, 30'000))
        << rig.output.toStdString();
    EXPECT_EQ(rig.program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(rig.program.exitCode(), 0) << rig.output.toStdString();
    EXPECT_TRUE(rig.transcript(QStringLiteral(".md")).contains(QStringLiteral("Hello world")))
        << QDir(rig.transcripts).entryList(QDir::Files).join(u' ').toStdString() << "\n"
        << rig.transcript(QStringLiteral(".md")).toStdString() << "\n" << rig.output.toStdString();
    const QString srt = rig.transcript(QStringLiteral(".es.srt"));
    EXPECT_TRUE(srt.contains(QStringLiteral("Hola"))) << srt.toStdString();
    EXPECT_TRUE(srt.contains(QStringLiteral(" --> "))) << srt.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Quit, ProgramSignal, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGHUP ? "Sighup" : "Sigterm");
                         });

// A first start with no screens stored: the default screen gets its id once,
// its window (open by default) comes back at the next start, and the
// streaming address stays the same.
TEST(Program, TheDefaultScreenKeepsItsIdAndItsWindowFromTheFirstStartOn)
{
    Rig rig;
    ASSERT_TRUE(rig.dir.isValid());
    ASSERT_TRUE(rig.prepareSettings());
    ASSERT_TRUE(rig.startBus()) << rig.bus.readAllStandardError().toStdString();
    ASSERT_TRUE(rig.stored().frames.isEmpty());

    ASSERT_TRUE(rig.launchAndWait()) << rig.output.toStdString();
    ASSERT_TRUE(rig.quit("menu")) << rig.output.toStdString();
    const Rig::Stored first = rig.stored();
    ASSERT_EQ(first.displays.size(), 1);
    const QUuid screen = first.displays.first().id;
    EXPECT_EQ(first.open, QList<QUuid>{screen});
    const QString address = rig.streamingAddress(screen);

    ASSERT_TRUE(rig.launchAndWait()) << rig.output.toStdString();
    EXPECT_FALSE(rig.window(first.displays.first().name).isEmpty()) << "the window open at the first quit is back";
    ASSERT_TRUE(rig.quit("SIGTERM")) << rig.output.toStdString();
    const Rig::Stored second = rig.stored();
    ASSERT_EQ(second.displays.size(), 1);
    EXPECT_EQ(rig.streamingAddress(second.displays.first().id), address);
    EXPECT_EQ(second.open, QList<QUuid>{screen});
}

// The operator picks another interface language in the status-area menu:
// the program stores it and asks whether to reopen now. The next instance,
// started as the relaunch starts it (told the process it replaces), waits
// while that one is slow to quit, neither running nor giving up; once the old
// one has ended it runs in the new language, and a further start hands over
// to it.
TEST(Program, ARelaunchWaitsForTheOldInstanceAndComesBackInTheNewLanguage)
{
    Rig rig;
    ASSERT_TRUE(rig.dir.isValid());
    ASSERT_TRUE(rig.prepareSettings());
    ASSERT_TRUE(rig.startBus()) << rig.bus.readAllStandardError().toStdString();
    ASSERT_TRUE(rig.launchAndWait()) << rig.output.toStdString();
    ASSERT_TRUE(rig.run([&] { return rig.output.contains("running, interface language zh-Hans"); }, 20'000))
        << rig.output.toStdString();
    const qint64 old = rig.programPid();
    ASSERT_GT(old, 0);

    ASSERT_TRUE(rig.choose(QStringLiteral("界面语言 · Language"), QStringLiteral("日本語"), false))
        << rig.output.toStdString();
    // The program has stored the choice (its question stays unanswered).
    ASSERT_TRUE(rig.run([&] { return rig.storedLanguage() == u"ja"; }, 20'000)) << rig.output.toStdString();

    const auto start = [&rig](const QStringList& arguments) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(rig.environment(QStringLiteral("offscreen")));
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(QStringLiteral(TAVRINO_APP_BINARY), arguments);
        EXPECT_TRUE(process->waitForStarted(TestSupport::scaled(5000)));
        return process;
    };
    auto next = start({QStringLiteral("--after-pid"), QString::number(old)});
    QByteArray nextOut;
    ASSERT_TRUE(rig.run([&] { return AppRunSupport::watchesProcess(next->processId(), old); }, 20'000));
    nextOut += next->readAll();
    EXPECT_FALSE(nextOut.contains("running")) << nextOut.toStdString();
    EXPECT_EQ(next->state(), QProcess::Running);

    ASSERT_TRUE(rig.quit("SIGTERM")) << rig.output.toStdString();
    ASSERT_TRUE(AppRunSupport::runProgram(*next, nextOut, [&] { return nextOut.contains("running"); }, 20'000))
        << nextOut.toStdString();
    EXPECT_TRUE(nextOut.contains("running, interface language ja")) << nextOut.toStdString();

    // It is now the instance: a further start hands over to it.
    auto later = start({});
    ASSERT_TRUE(later->waitForFinished(TestSupport::scaled(15'000)));
    EXPECT_EQ(later->exitCode(), 0);
    EXPECT_EQ(next->state(), QProcess::Running);
    ::kill(pid_t(next->processId()), SIGTERM);
    EXPECT_TRUE(AppRunSupport::runProgram(*next, nextOut, [&] { return next->state() == QProcess::NotRunning; },
                                          15'000));
    EXPECT_EQ(next->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(next->exitCode(), 0);
}

// Two subtitle windows opened from the menu and moved: quitting from the menu
// keeps both with their frames, the next start shows them there, and SIGTERM
// after another move keeps them too.
TEST(Program, MovedSubtitleWindowsComeBackWhereTheyWereAfterQuitAndSigterm)
{
    Rig rig;
    ASSERT_TRUE(rig.dir.isValid());
    ASSERT_TRUE(rig.prepareSettings());
    const auto [hall, stream] = rig.twoClosedScreens();
    ASSERT_TRUE(rig.startBus()) << rig.bus.readAllStandardError().toStdString();

    ASSERT_TRUE(rig.launchAndWait()) << rig.output.toStdString();
    // 输出屏幕 › 全部打开, as the user picks it in the status-area menu.
    ASSERT_TRUE(rig.openAllScreens()) << rig.output.toStdString();
    const QString hallWindow = rig.window(hall.name), streamWindow = rig.window(stream.name);
    ASSERT_FALSE(hallWindow.isEmpty()) << rig.output.toStdString();
    ASSERT_FALSE(streamWindow.isEmpty());
    // Places where the windows (as wide as the screen) fit whole: a frame
    // that does not fit is brought inside the screen at the next start.
    ASSERT_TRUE(rig.moveWindow(hallWindow, QPoint(0, 60)));
    ASSERT_TRUE(rig.moveWindow(streamWindow, QPoint(0, 420)));
    // The moves are stored once they stop.
    // Where a screen's stored frame begins; -1, -1 while none is stored.
    const auto storedPlace = [&rig](const QUuid& id) {
        const QJsonObject frame = rig.stored().frame(id).value_or(QJsonValue()).toObject();
        return QPoint(frame.value(QStringLiteral("x")).toInt(-1), frame.value(QStringLiteral("y")).toInt(-1));
    };
    const auto storedAt = [&](const QUuid& id, QPoint at) { return storedPlace(id) == at; };
    // What was stored and where the windows are, when a move was not stored;
    // with the settings file as it is, which tells a place not yet written
    // from one gone from the file.
    const auto frames = [&](const QUuid& id, const QString& window) {
        const QPoint stored = storedPlace(id);
        const std::optional<QPoint> at = rig.position(window);
        return QStringLiteral("stored %1,%2; shown at %3\n%4\n")
            .arg(stored.x())
            .arg(stored.y())
            .arg(at ? QStringLiteral("%1,%2").arg(at->x()).arg(at->y()) : QStringLiteral("?"))
            .arg(QString::fromUtf8(TestSupport::readFile(rig.config + QStringLiteral("/Tavrino/defaults.json"))))
            .toStdString();
    };
    ASSERT_TRUE(rig.run([&] { return storedAt(hall.id, QPoint(0, 60)) && storedAt(stream.id, QPoint(0, 420)); },
                        10'000))
        << frames(hall.id, hallWindow) << frames(stream.id, streamWindow) << rig.output.toStdString();

    ASSERT_TRUE(rig.quit("menu")) << rig.output.toStdString();
    Rig::Stored stored = rig.stored();
    EXPECT_EQ(QSet<QUuid>(stored.open.begin(), stored.open.end()), (QSet<QUuid>{hall.id, stream.id}));
    ASSERT_EQ(stored.displays.size(), 2);
    EXPECT_EQ(stored.displays[0].id, hall.id);

    ASSERT_TRUE(rig.launchAndWait()) << rig.output.toStdString();
    const QString hallAgain = rig.window(hall.name), streamAgain = rig.window(stream.name);
    ASSERT_FALSE(hallAgain.isEmpty()) << rig.output.toStdString();
    ASSERT_FALSE(streamAgain.isEmpty()) << rig.output.toStdString();
    EXPECT_TRUE(rig.run([&] { return rig.position(hallAgain) == QPoint(0, 60); }, 10'000))
        << rig.xdotool({QStringLiteral("getwindowgeometry"), hallAgain}).toStdString();
    EXPECT_TRUE(rig.run([&] { return rig.position(streamAgain) == QPoint(0, 420); }, 10'000))
        << rig.xdotool({QStringLiteral("getwindowgeometry"), streamAgain}).toStdString();

    ASSERT_TRUE(rig.moveWindow(streamAgain, QPoint(0, 380)));
    ASSERT_TRUE(rig.run([&] { return storedAt(stream.id, QPoint(0, 380)); }, 10'000))
        << frames(stream.id, streamAgain) << rig.output.toStdString();
    ASSERT_TRUE(rig.quit("SIGTERM")) << rig.output.toStdString();
    stored = rig.stored();
    EXPECT_EQ(QSet<QUuid>(stored.open.begin(), stored.open.end()), (QSet<QUuid>{hall.id, stream.id}));
    const auto frame = stored.frame(stream.id);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->toObject().value(QStringLiteral("x")).toInt(), 0);
    EXPECT_EQ(frame->toObject().value(QStringLiteral("y")).toInt(), 380);
}

// The desktop session ends: its manager asks the program to save for shutdown
// and then ends it, as a logout does. The open subtitle windows are kept for
// the next start. A logout cancelled after the save leaves the program running.
TEST(Program, ALogoutKeepsTheOpenSubtitleWindowsAndACancelledOneLeavesTheProgramRunning)
{
    Rig rig;
    ASSERT_TRUE(rig.dir.isValid());
    ASSERT_TRUE(rig.prepareSettings());
    const auto [hall, stream] = rig.twoClosedScreens();
    ASSERT_TRUE(rig.startBus()) << rig.bus.readAllStandardError().toStdString();
    rig.session = std::make_unique<FakeSessionManager>();
    ASSERT_FALSE(rig.session->address().isEmpty()) << rig.session->error().toStdString();

    ASSERT_TRUE(rig.launchAndWait()) << rig.output.toStdString();
    ASSERT_TRUE(rig.run([&] { return rig.session->clients() == 1; }, 10'000)) << rig.output.toStdString();
    ASSERT_TRUE(rig.openAllScreens()) << rig.output.toStdString();
    ASSERT_FALSE(rig.window(hall.name).isEmpty()) << rig.output.toStdString();
    ASSERT_FALSE(rig.window(stream.name).isEmpty());

    // The user cancels the logout after the program has saved.
    rig.session->logout(FakeSessionManager::Finish::cancel);
    ASSERT_TRUE(rig.run([&] { return rig.session->saved() == 1; }, 10'000)) << rig.output.toStdString();
    EXPECT_TRUE(rig.session->allSavedWell());
    // The program has handled the cancel (it answers a ping sent after it)
    // and runs on: it still answers its menu.
    rig.session->ping();
    ASSERT_TRUE(rig.run([&] { return rig.session->pongs() == 1; }, 10'000)) << rig.output.toStdString();
    EXPECT_TRUE(rig.offers(QStringLiteral("开始"))) << "the program still answers its menu";
    ASSERT_EQ(rig.program.state(), QProcess::Running) << rig.output.toStdString();
    EXPECT_FALSE(rig.window(stream.name).isEmpty());

    // The next logout goes through.
    ASSERT_TRUE(rig.quit("logout")) << rig.output.toStdString();
    EXPECT_TRUE(rig.session->allSavedWell());
    const Rig::Stored stored = rig.stored();
    EXPECT_EQ(QSet<QUuid>(stored.open.begin(), stored.open.end()), (QSet<QUuid>{hall.id, stream.id}));

    rig.session.reset();
    ASSERT_TRUE(rig.launchAndWait()) << rig.output.toStdString();
    EXPECT_FALSE(rig.window(hall.name).isEmpty()) << rig.output.toStdString();
    EXPECT_FALSE(rig.window(stream.name).isEmpty()) << rig.output.toStdString();
    ASSERT_TRUE(rig.quit("menu")) << rig.output.toStdString();
}

} // namespace

