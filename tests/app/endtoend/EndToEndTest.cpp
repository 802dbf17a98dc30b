// The whole application against the test's own sound server: speech played
// into it becomes a final entry, a translated line, a frame on the audience
// event stream and lines in the Markdown and SRT transcripts. Driven through
// the status-area menu as the operator would.

#include "AppController.h"
#include "Application.h"
#include "audience/SubtitleServer.h"
#include "audience/TunnelManager.h"
#include "audio/SpeechEngine.h"
#include "base/Localized.h"
#include "brand/Brand.h"
#include "cloud/AccountService.h"
#include "control/AudienceDemand.h"
#include "flow/SubtitleHub.h"
#include "flow/TranscriptWriter.h"
#include "packs/PackStore.h"
#include "settings/AppSettings.h"
#include "settingsui/SettingsWindow.h"
#include "support/FakeTranslationBackend.h"
#include "support/FlowTestSupport.h"
#include "support/InProcessApp.h"
#include "support/AppRunSupport.h"
#include "support/EditorSave.h"
#include "support/SoundEnvironment.h"
#include "support/SpeechTestSupport.h"
#include "support/StreamFlood.h"
#include "support/TestSupport.h"
#include "system/TrayIcon.h"
#include "text/Glossary.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const auto* const environment = ::testing::AddGlobalTestEnvironment(new SoundEnvironment);

struct Rig {
    QTemporaryDir dir;
    DefaultsStore store{dir.filePath(QStringLiteral("defaults.json"))};
    MemorySecretStore secrets;
    AppSettings settings{&store, &secrets};
    ManualClock clock;
    FakeTranslationBackend backend;
    QString models = dir.filePath(QStringLiteral("models"));
    QString transcripts = dir.filePath(QStringLiteral("transcripts"));
    quint16 port = TestSupport::freePort();
    std::unique_ptr<Application> app;
    QTcpSocket events;
    QByteArray stream;

    bool start()
    {
        if (!SpeechTest::makeModelsFolder(models))
            return false;
        backend.pairs.insert(QStringLiteral("en>es"), TranslationAvailability::installed);
        settings.setMainLanguage(QStringLiteral("en"));
        settings.setTargets({TargetLang(QStringLiteral("es"))});
        settings.setTranscriptEnabled(true);
        settings.setTranscriptSRT(true);
        settings.setTranscriptFolder(transcripts);
        settings.setObsEnabled(true);
        settings.setObsPort(port);
        settings.setObsAllowLAN(false);
        app = std::make_unique<Application>(settings, InProcessApp::options(models, clock, backend));
        return true;
    }

    SubtitleHub& hub() { return app->controller().hub(); }

    // Real time passes for the sound and the threads; the controller's clock
    // keeps up. The time is scaled: all of it is slower with sanitizers.
    bool run(const std::function<bool()>& done, int timeoutMs)
    {
        return InProcessApp::ClockKeepingUp(clock).waitUntil(
            [&] {
                if (events.isOpen())
                    stream += events.readAll();
                return done();
            },
            TestSupport::scaled(timeoutMs));
    }

    void choose(const char* title)
    {
        if (!InProcessApp::choose(*app, title))
            ADD_FAILURE() << "no menu item " << title;
    }

    // Every sentence comes back in Spanish as "ES " and its English text.
    void translateToSpanish()
    {
        backend.autoReply = [](const QString& text, const QString&) {
            return TranslationOutcome::success(QStringLiteral("ES ") + text);
        };
    }

    // 开始 from the menu, until the engine listens.
    bool begin()
    {
        choose("开始");
        return run([&] { return hub().running() && app->engine().isLoaded(); }, 30'000);
    }

    void listen(const QByteArray& query = "vid=endtoend1")
    {
        ASSERT_TRUE(run([&] { return AppRunSupport::openEventStream(events, port, query); }, 10'000));
    }

    void speak()
    {
        const QString recording = SoundEnvironment::server()->speechRecording(1);
        ASSERT_FALSE(recording.isEmpty());
        QProcess player;
        player.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        player.start(QStringLiteral("paplay"), SoundServer::playArguments(recording));
        ASSERT_TRUE(run([&] { return player.state() == QProcess::NotRunning; }, 30'000));
    }

    std::optional<SubtitleEntry> firstEntry()
    {
        const QList<SubtitleEntry>& entries = hub().entries();
        return entries.isEmpty() ? std::nullopt : std::optional(entries.first());
    }

    QString transcript(const QString& suffix) { return AppRunSupport::transcript(transcripts, suffix); }
};

TEST(EndToEnd, SpeechReachesScreensTranslationAudienceAndTranscripts)
{
    ASSERT_TRUE(SoundEnvironment::server() && SoundEnvironment::server()->error().isEmpty());
    Rig rig;
    rig.translateToSpanish();
    ASSERT_TRUE(rig.start());
    rig.listen();

    ASSERT_TRUE(rig.begin()) << rig.hub().status().toStdString();
    EXPECT_TRUE(rig.app->tray().showsRunning());

    rig.speak();
    ASSERT_TRUE(rig.run([&] { return rig.firstEntry() && rig.firstEntry()->translations.contains("es"); }, 30'000));
    const SubtitleEntry entry = *rig.firstEntry();
    // The tiny model hears "hello world"; spoken-text cleanup capitalises it.
    EXPECT_EQ(entry.original, QStringLiteral("Hello world"));
    EXPECT_EQ(entry.translations.value(QStringLiteral("es")), QStringLiteral("ES Hello world"));

    // The audience stream carries it, and both transcripts have it on disk.
    EXPECT_TRUE(rig.run([&] { return rig.stream.contains("ES Hello world"); }, 10'000)) << rig.stream.toStdString();
    EXPECT_TRUE(rig.run([&] { return rig.transcript(QStringLiteral(".md")).contains("Hello world"); }, 10'000));
    EXPECT_TRUE(rig.run([&] { return rig.transcript(QStringLiteral(".es.srt")).contains("ES Hello world"); }, 10'000));

    // Paused for the idle time: the engine unloads and the transcript ends.
    rig.choose("暂停");
    EXPECT_FALSE(rig.hub().running());
    EXPECT_FALSE(rig.app->tray().showsRunning());
    rig.clock.advance(300'000);
    EXPECT_TRUE(rig.run([&] { return !rig.app->engine().isLoaded(); }, 10'000));
    EXPECT_FALSE(rig.hub().transcriptFile().has_value());
}

// The operator fixes the transcript in an editor while it is written: the
// Markdown file saved by rename, the SRT file saved in place. The next
// sentence goes at the end of each file as saved, once, with no NUL byte and
// the SRT numbering going on; the status line says so.
TEST(EndToEnd, ATranscriptSavedInAnEditorGoesOnInTheFileAsSaved)
{
    ASSERT_TRUE(SoundEnvironment::server() && SoundEnvironment::server()->error().isEmpty());
    Rig rig;
    rig.translateToSpanish();
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.begin()) << rig.hub().status().toStdString();
    rig.speak();
    ASSERT_TRUE(rig.run([&] { return rig.transcript(QStringLiteral(".es.srt")).contains("ES Hello world"); }, 30'000));
    ASSERT_TRUE(rig.hub().transcriptFile());
    const QString md = *rig.hub().transcriptFile();
    const QString srt = md.chopped(3) + QStringLiteral(".es.srt");
    ASSERT_TRUE(rig.run([&] { return TestSupport::readFile(md).contains("Hello world"); }, 10'000));

    QByteArray fixedMd = TestSupport::readFile(md);
    fixedMd.replace("Hello world", "Hello, World");
    QByteArray fixedSrt = TestSupport::readFile(srt);
    fixedSrt.replace("ES Hello world", "Hola, mundo");
    ASSERT_TRUE(EditorSave::save(md, fixedMd, EditorSave::Way::rename));
    ASSERT_TRUE(EditorSave::save(srt, fixedSrt, EditorSave::Way::inPlace));

    rig.speak();
    EXPECT_TRUE(rig.run([&] { return TestSupport::readFile(srt).contains("ES Hello world"); }, 30'000));
    EXPECT_TRUE(rig.run([&] { return rig.hub().hint() == TranscriptWriter::editedHint(srt); }, 10'000))
        << rig.hub().hint().value_or(QString()).toStdString();
    const QByteArray mdText = TestSupport::readFile(md);
    EXPECT_TRUE(mdText.startsWith(fixedMd)) << mdText.toStdString();
    EXPECT_EQ(mdText.mid(fixedMd.size()).count("］Hello world\n"), 1) << mdText.toStdString();
    EXPECT_FALSE(mdText.contains('\0'));
    const QByteArray srtText = TestSupport::readFile(srt);
    EXPECT_TRUE(srtText.startsWith(fixedSrt)) << srtText.toStdString();
    EXPECT_TRUE(srtText.mid(fixedSrt.size()).startsWith("2\n")) << srtText.toStdString();
    EXPECT_TRUE(srtText.endsWith("\nES Hello world\n\n")) << srtText.toStdString();
    EXPECT_FALSE(srtText.contains('\0'));
    rig.choose("暂停");
}

// A correction in the glossary writes a spelling of its own: the subtitle and
// the transcript show it as written, at the start of a sentence too.
TEST(EndToEnd, ASpokenSentenceReadsAsTheGlossaryCorrectsIt)
{
    ASSERT_TRUE(SoundEnvironment::server() && SoundEnvironment::server()->error().isEmpty());
    Rig rig;
    Glossary glossary;
    glossary.corrections.append(Correction(QStringLiteral("hello"), QStringLiteral("iPhone")));
    rig.settings.setGlossary(glossary);
    ASSERT_TRUE(rig.settings.cleanSpoken());
    ASSERT_TRUE(rig.start());

    ASSERT_TRUE(rig.begin()) << rig.hub().status().toStdString();
    rig.speak();
    ASSERT_TRUE(rig.run([&] { return rig.firstEntry().has_value(); }, 30'000));
    EXPECT_EQ(rig.firstEntry()->original.toStdString(), "iPhone world");
    EXPECT_TRUE(rig.run([&] { return rig.transcript(QStringLiteral(".md")).contains("iPhone world"); }, 10'000))
        << rig.transcript(QStringLiteral(".md")).toStdString();
}

// Without the built-in model files the operator learns at launch, before
// pressing 开始, which files are missing, each with the folder it goes in and
// where it comes from: the recognition model's files from the run command, or
// from the addresses of those very files of the pinned model (repository and
// revision) on another machine; the voice-activity model from the set-up,
// which the run command puts in place. A file that is there is not asked for.
TEST(EndToEnd, AMissingModelIsNamedAtLaunch)
{
    const SpeechTest::PinnedModel pinned = SpeechTest::pinnedModel();
    ASSERT_EQ(pinned.files.size(), 2);
    const QStringList addresses = pinned.addresses();
    for (const SpeechTest::MissingModelFiles& c : SpeechTest::missingModelFiles()) {
        SCOPED_TRACE(c.name);
        Rig rig;
        ASSERT_TRUE(rig.dir.isValid());
        ASSERT_TRUE(SpeechTest::makeModelsFolder(rig.models));
        for (const QString& file : c.removed)
            ASSERT_TRUE(QFile::remove(QDir(rig.models).filePath(file)));
        rig.app = std::make_unique<Application>(rig.settings, InProcessApp::options(rig.models, rig.clock, rig.backend));
        const QString hint = rig.hub().hint().value_or(QString());
        EXPECT_TRUE(hint.contains(QStringLiteral("scripts/run"))) << hint.toStdString();
        const bool modelFiles = !c.addresses.isEmpty();
        const QString senseVoice = QDir::toNativeSeparators(rig.models + QStringLiteral("/sense-voice"));
        EXPECT_EQ(hint.contains(QStringLiteral("silero_vad.onnx")), c.detector()) << hint.toStdString();
        if (c.detector()) {
            EXPECT_TRUE(hint.contains(QStringLiteral("silero_vad.onnx，应在 %1）").arg(QDir::toNativeSeparators(rig.models))))
                << hint.toStdString();
            EXPECT_TRUE(hint.contains(QStringLiteral("随安装准备一起提供"))) << hint.toStdString();
        }
        EXPECT_EQ(hint.contains(senseVoice), modelFiles) << hint.toStdString();
        for (const QString& named : {QStringLiteral("model.int8.onnx"), QStringLiteral("tokens.txt")}) {
            const bool missing = c.removed.contains(QStringLiteral("sense-voice/") + named);
            EXPECT_EQ(hint.contains(named), missing) << named.toStdString() << "\n" << hint.toStdString();
        }
        for (const QString& named : {pinned.repository, pinned.revision})
            EXPECT_EQ(hint.contains(named), modelFiles) << named.toStdString() << "\n" << hint.toStdString();
        for (const QString& address : addresses)
            EXPECT_EQ(hint.contains(address), c.addresses.contains(address)) << address.toStdString() << "\n" << hint.toStdString();
        EXPECT_FALSE(rig.hub().running());
    }
}

// "人声增强" processes the main input on the way to recognition: the same
// speech gives the same sentence with it on as with it off.
TEST(EndToEnd, VoiceEnhancementKeepsRecognitionRunningWithTheSameText)
{
    ASSERT_TRUE(SoundEnvironment::server() && SoundEnvironment::server()->error().isEmpty());
    QStringList heard;
    for (const bool enhanced : {false, true}) {
        SCOPED_TRACE(enhanced ? "voice enhancement on" : "voice enhancement off");
        Rig rig;
        rig.settings.setVoiceProcessing(enhanced);
        ASSERT_TRUE(rig.start());
        ASSERT_TRUE(rig.begin()) << rig.hub().status().toStdString();
        // The capture has started: no hint in place of the subtitles.
        ASSERT_TRUE(rig.run([&] { return rig.hub().status() != Localized::text("● 正在启动…"); }, 10'000));
        EXPECT_FALSE(rig.hub().hint().has_value()) << rig.hub().hint().value_or(QString()).toStdString();
        rig.speak();
        ASSERT_TRUE(rig.run([&] { return rig.firstEntry().has_value(); }, 30'000))
            << rig.hub().hint().value_or(QString()).toStdString();
        EXPECT_TRUE(rig.hub().running());
        heard << rig.firstEntry()->original;
    }
    EXPECT_EQ(heard, (QStringList{"Hello world", "Hello world"}));
}

TEST(EndToEnd, QuittingWithASentenceInFlightWritesIt)
{
    ASSERT_TRUE(SoundEnvironment::server() && SoundEnvironment::server()->error().isEmpty());
    Rig rig;   // the translator never answers
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.begin()) << rig.hub().status().toStdString();
    rig.speak();
    ASSERT_TRUE(rig.run([&] { return rig.firstEntry().has_value(); }, 30'000));
    ASSERT_FALSE(rig.firstEntry()->pending.isEmpty()) << "still waiting for its translation";
    EXPECT_FALSE(rig.transcript(QStringLiteral(".md")).contains("Hello world"));

    rig.app.reset();   // the application quits
    EXPECT_TRUE(rig.transcript(QStringLiteral(".md")).contains("Hello world"));
}

// A short sentence, a breath, then a long one: the pipeline cuts the
// utterance at the breath while the speech goes on. In every SRT file the
// parts follow one another in order, each overlapping the next by no more
// than a cue's linger (1.2 s) and the delivery of the sound.
TEST(EndToEnd, APartOfASplitSentenceIsTimedFromItsSpeech)
{
    ASSERT_TRUE(SoundEnvironment::server() && SoundEnvironment::server()->error().isEmpty());
    Rig rig;
    rig.translateToSpanish();
    ASSERT_TRUE(rig.start());
    ASSERT_TRUE(rig.begin()) << rig.hub().status().toStdString();

    // Voice on the first channel only, at the sound server's rate.
    std::vector<float> audio = SpeechTest::silence(1.0);
    for (const char* text : {"Good evening ladies and gentlemen and dear guests",
                             "the committee has reviewed every proposal that arrived before the deadline"}) {
        const std::vector<float> spoken =
            SpeechTest::withoutTrailingSilence(SpeechTest::speak(QString::fromUtf8(text)));
        ASSERT_FALSE(spoken.empty());
        audio.insert(audio.end(), spoken.begin(), spoken.end());
        const std::vector<float> breath = SpeechTest::silence(0.3);
        audio.insert(audio.end(), breath.begin(), breath.end());
    }
    const std::vector<float> tail = SpeechTest::silence(1.5);
    audio.insert(audio.end(), tail.begin(), tail.end());
    const QString mono = rig.dir.filePath(QStringLiteral("split.wav"));
    SpeechTest::writeWav(mono, audio);
    const QString recording = rig.dir.filePath(QStringLiteral("split-4ch.wav"));
    QStringList remix{QStringLiteral("remix"), QStringLiteral("1")};
    for (int c = 2; c <= SoundServer::channels; ++c)
        remix << QStringLiteral("0");
    ASSERT_EQ(QProcess::execute(QStringLiteral("sox"),
                                QStringList{mono, QStringLiteral("-r"), QString::number(SoundServer::rate),
                                            QStringLiteral("-e"), QStringLiteral("floating-point"),
                                            QStringLiteral("-b"), QStringLiteral("32"), recording}
                                    + remix),
              0);
    QProcess player;
    player.start(QStringLiteral("paplay"), SoundServer::playArguments(recording));
    ASSERT_TRUE(rig.run([&] { return player.state() == QProcess::NotRunning; }, 60'000));
    // The tail of silence has ended the last part by now.
    rig.app->engine().waitForQueue();
    ASSERT_TRUE(rig.run([&] { return rig.hub().entries().size() >= 2 && rig.hub().waitingEntries().isEmpty(); },
                        30'000));
    const qsizetype parts = rig.hub().entries().size();
    EXPECT_TRUE(rig.run(
        [&] { return rig.transcript(QStringLiteral(".es.srt")).count(QStringLiteral(" --> ")) == parts; }, 10'000));

    // What the sound's delivery may add to the spacing of two sentences.
    constexpr double jitter = 0.3;
    for (const QString suffix : {QStringLiteral(".原文.srt"), QStringLiteral(".es.srt")}) {
        SCOPED_TRACE(suffix.toStdString());
        const QString srt = rig.transcript(suffix);
        const std::vector<FlowTest::SrtCue> cues = FlowTest::srtCues(srt);
        ASSERT_EQ(qsizetype(cues.size()), parts) << srt.toStdString();
        for (size_t i = 0; i + 1 < cues.size(); ++i) {
            EXPECT_LT(cues[i].start, cues[i + 1].start) << srt.toStdString();
            EXPECT_LT(cues[i].end, cues[i + 1].end) << srt.toStdString();
            EXPECT_LE(cues[i].end - cues[i + 1].start, 1.2 + jitter) << srt.toStdString();
        }
    }
}

TEST(EndToEnd, ViewerBrandAndCloudRoomExpiryReachTheAudienceServer)
{
    Rig rig;
    ASSERT_TRUE(rig.start());
    // GET `path` from the application's server; the body, or none.
    auto get = [&](const QByteArray& path) -> std::optional<QByteArray> {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, rig.port);
        if (!socket.waitForConnected(500))
            return std::nullopt;
        socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        QByteArray reply;
        while (socket.waitForReadyRead(2000))
            reply += socket.readAll();
        if (!reply.startsWith("HTTP/1.1 200"))
            return std::nullopt;
        return reply.mid(reply.indexOf("\r\n\r\n") + 4);
    };

    // A large logo reaches the page re-encoded at 512 pixels at most, after the brand settles.
    const QString logo = rig.dir.filePath(QStringLiteral("logo.png"));
    QImage big(2000, 1000, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    ASSERT_TRUE(big.save(logo));
    ViewerBrand brand;
    brand.name = QStringLiteral("Harbour Talks");
    brand.logoPath = logo;
    rig.settings.setViewerBrand(brand);
    QImage served;
    ASSERT_TRUE(rig.run([&] {
        served = QImage::fromData(get("/logo.png").value_or(QByteArray()), "PNG");
        return served.size() == QSize(512, 256);
    }, 10'000)) << served.width();
    EXPECT_TRUE(get("/brand.json").value_or(QByteArray()).contains("Harbour Talks"));

    // An active cloud room that expires is dropped at the next minute's tick, with its key.
    rig.clock.advance(1000);   // the start-up sign-in check has run (nobody is signed in)
    CloudRoom room;
    room.id = QStringLiteral("room-a");
    room.hostname = QStringLiteral("room-a.rooms.example");
    room.key = QStringLiteral("key-room-a");
    room.startsAt = QStringLiteral("2026-01-01T00:00:00Z");
    room.expiresAt = QDateTime::fromMSecsSinceEpoch(rig.clock.wallMs() + 30'000, Qt::UTC).toString(Qt::ISODate);
    rig.settings.setCloudRooms({room});
    rig.app->controller().activateCloudRoom(room.id);
    ASSERT_EQ(rig.settings.accessKey(), room.key);
    rig.clock.advance(61'000);
    EXPECT_TRUE(rig.settings.cloudRooms().isEmpty());
    EXPECT_EQ(rig.settings.activeCloudRoomID(), std::nullopt);
    EXPECT_NE(rig.settings.accessKey(), room.key);
}

// Only what somebody reads is translated; a language a phone asks for is
// switched on while its pack is installed and off again once nobody wants it.
TEST(EndToEnd, AViewerRequestSwitchesALanguageOnUntilTheViewerHasGone)
{
    Rig rig;
    rig.backend.pairs.insert(QStringLiteral("en>fr"), TranslationAvailability::installed);
    ASSERT_TRUE(rig.start());
    const TargetLang fr(QStringLiteral("fr"));
    ASSERT_TRUE(rig.settings.onDemand());
    EXPECT_TRUE(rig.hub().activeLangs().isEmpty());   // no screen shows es, nobody watches

    rig.listen("vid=phone0001&want=fr&page=watch");
    ASSERT_TRUE(rig.run([&] { return rig.hub().activeLangs().contains(fr); }, 10'000));
    EXPECT_EQ(rig.settings.targets().size(), 2);
    EXPECT_TRUE(rig.settings.targets().contains(TargetLang(QStringLiteral("es"))));
    EXPECT_EQ(rig.hub().viewerLangs(), (QMap<TargetLang, int>{{fr, 1}}));
    EXPECT_EQ(rig.hub().hint(), Localized::text("观众请求了%1，语言包已下载，已自动开启", fr.title()));

    rig.events.abort();
    ASSERT_TRUE(rig.run([&] { return rig.app->controller().audienceDemand().audience().isEmpty(); }, 10'000));
    rig.clock.advance(600'000);
    EXPECT_TRUE(rig.run([&] { return !rig.settings.targets().contains(fr); }, 10'000));
    EXPECT_TRUE(rig.hub().activeLangs().isEmpty());
}

// Streams coming and going change what the operator sees (the viewer counts)
// but not the snapshot: a phone watching meanwhile is sent the snapshot when
// it connects and then only what changes it, here an announcement.
TEST(EndToEnd, StreamsComingAndGoingSendAWatchingPhoneNothingAgain)
{
    Rig rig;
    ASSERT_TRUE(rig.start());
    const auto frames = [&] { return rig.stream.count("\ndata: {"); };
    rig.listen("vid=phone0001&want=es&page=watch");
    ASSERT_TRUE(rig.run([&] { return frames() >= 1; }, 10'000));

    // One view page opened and closed every 50 ms, until the hub has counted
    // its viewers anew twenty times.
    int recounts = 0;
    QObject::connect(&rig.hub(), &SubtitleHub::viewerLangsChanged, [&] { ++recounts; });
    StreamFlood churn(rig.port, 0, "es", 50);
    ASSERT_TRUE(rig.run([&] { return recounts >= 20 || !churn.error().empty(); }, 30'000));
    ASSERT_EQ(churn.error(), "");

    const QString notice = QStringLiteral("Break until ten past");
    rig.app->controller().showAnnouncement(notice);
    ASSERT_TRUE(rig.run([&] { return rig.stream.contains(notice.toUtf8()); }, 10'000));
    EXPECT_EQ(frames(), 2) << rig.stream.toStdString();
}

// The launch and quit steps as the controller wires them. Launch asks for the
// translation pairs and starts the server; at quit each step lets go of what it
// holds, and stopping the capture is not a pause (the hub is not paused).
TEST(EndToEnd, LaunchAndQuitStartAndStopTheEngineCaptureTranscriptAndServer)
{
    ASSERT_TRUE(SoundEnvironment::server() && SoundEnvironment::server()->error().isEmpty());
    Rig rig;
    ASSERT_TRUE(rig.start());
    EXPECT_TRUE(rig.run([&] { return rig.backend.availabilityQueries.contains(QStringLiteral("en>es")); }, 10'000));
    rig.listen();
    rig.choose("开始");
    ASSERT_TRUE(rig.run([&] {
        return rig.hub().running() && rig.app->engine().isLoaded() && rig.app->controller().capturing()
            && rig.hub().transcriptFile().has_value();
    }, 30'000)) << rig.hub().status().toStdString();

    rig.app->controller().shutdown();
    EXPECT_FALSE(rig.app->controller().capturing());
    EXPECT_TRUE(rig.hub().running());
    EXPECT_TRUE(rig.run([&] { return !rig.app->engine().isLoaded(); }, 10'000));
    EXPECT_FALSE(rig.hub().transcriptFile().has_value());
    EXPECT_TRUE(rig.run([&] { return rig.events.state() == QAbstractSocket::UnconnectedState; }, 10'000));
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, rig.port);
    EXPECT_FALSE(late.waitForConnected(1000));
}

// The term-pack store takes the account service's address, now and at every
// change: a pack on that service gets the account's token, nothing else does.
TEST(EndToEnd, TermPackStoreFollowsTheAccountServicesAddress)
{
    Rig rig;
    ASSERT_TRUE(rig.start());
    const PackStore& packs = rig.app->packs();
    const std::optional<QUrl> builtIn = AccountService::baseURL(std::nullopt, Brand::current());
    EXPECT_EQ(packs.config().accountURL, builtIn ? builtIn->toString() : QString());
    rig.settings.setCloudCustomURL(QStringLiteral("https://gateway.example.org/"));
    EXPECT_EQ(packs.config().accountURL, QStringLiteral("https://gateway.example.org"));
    rig.settings.setCloudCustomURL(QString());
    EXPECT_EQ(packs.config().accountURL, builtIn ? builtIn->toString() : QString());
}

TEST(EndToEnd, QuittingStopsTheTunnelAndForgetsItsArguments)
{
    Rig rig;
    ASSERT_TRUE(rig.start());
    TunnelManager& tunnel = rig.app->tunnel();
    qputenv("FAKE_TUNNEL_MODE", "connect");
    qputenv("FAKE_TUNNEL_LOG", rig.dir.filePath(QStringLiteral("tunnel.log")).toLocal8Bit());
    tunnel.candidates = {TestSupport::fixturePath("tunnel/fake-cloudflared")};
    // The own domain: the controller starts the tunnel itself.
    rig.settings.setTunnelToken(QStringLiteral("tok"));
    rig.settings.setPublicHostname(QStringLiteral("https://live.example.org"));
    rig.settings.setPublicMode(PublicMode::named);
    rig.app->controller().restartTunnel();
    ASSERT_TRUE(rig.run([&] { return tunnel.state().status == TunnelManager::Status::connected; }, 10'000));
    ASSERT_TRUE(tunnel.isRunning());

    rig.app->controller().shutdown();
    EXPECT_FALSE(tunnel.isRunning());
    EXPECT_EQ(tunnel.state().status, TunnelManager::Status::stopped);
    EXPECT_FALSE(tunnel.lastArgs.has_value());   // nothing left for a restart to pick up
}

} // namespace

namespace {

TEST(EndToEnd, LaunchOpensOneSettingsWindowAndClosingItLetsTheNextOpeningStartFresh)
{
    Rig rig;
    ASSERT_TRUE(rig.start());
    QPointer<SettingsWindow> first = rig.app->settingsWindow();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->tab(), SettingsTab::recognition);

    rig.hub().setOpenTab(SettingsTab::style);
    rig.app->openSettings();   // brought forward, not made again
    EXPECT_EQ(rig.app->settingsWindow(), first.data());
    EXPECT_EQ(first->tab(), SettingsTab::style);

    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(rig.app->settingsWindow(), nullptr);

    rig.app->openSettings();
    ASSERT_NE(rig.app->settingsWindow(), nullptr);
    EXPECT_EQ(rig.app->settingsWindow()->tab(), SettingsTab::recognition);
}

} // namespace
