/*
 * Checks how RecognitionControl starts, pauses, restarts and reloads speech recognition, and what
 * hint and status it leaves in the subtitle hub. Each test builds a Rig, changes settings or
 * scripts first, calls the control, then settles queued and background work before reading
 * results. Data runs from the scripts through the engine and captures into the hub, while the
 * hooks append their names to one call log that shows order. Time moves by hand on a manual clock,
 * apart from one test on the system clock. Expectations placed before settling cover what a call
 * does at once; those after it cover what arrives later.
 */
#include "control/RecognitionControl.h"

#include "flow/SubtitleHub.h"
#include "translation/TranslationManager.h"

#include "support/ControlTestSupport.h"
#include "support/FakeSpeechLanguages.h"
#include "support/FakeTranslationBackend.h"
#include "support/FlowTestSupport.h"
#include "support/SpeechTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace ControlTest;
using TestSupport::waitUntil;

namespace {

const AudioDevice deskMic{3, QStringLiteral("desk"), QStringLiteral("Desk Mic"), 1};

// Returns a shared script, so a test can still change it after making it, as the superseded start
// does with startError. With the devices left out the list is empty and the capture has just the
// default device to go by.
std::shared_ptr<InputScript> inputWith(std::optional<AudioDevice> defaultDevice, std::vector<AudioDevice> devices = {})
{
    auto script = std::make_shared<InputScript>();
    script->defaultDevice = std::move(defaultDevice);
    script->devices = std::move(devices);
    return script;
}

// Recognition control over a real engine on scripted pipelines, scripted
// captures, the fake routing and a manual clock. The hooks log their calls.
struct Rig {
    // The model files must exist before a start, since a start with one missing is refused. The
    // hooks capture this and read the members when called, so a test may set transcriptActive
    // after construction.
    explicit Rig(Clock& clockToUse) : clock(clockToUse)
    {
        makeModelFiles(models.path());
        captures.next = {inputWith(deskMic, {deskMic})};
        control.hooks.startExtraTracks = [this] { calls << QStringLiteral("startExtraTracks"); };
        control.hooks.stopExtraTracks = [this] { calls << QStringLiteral("stopExtraTracks"); };
        control.hooks.transcriptActive = [this] { return transcriptActive; };
        control.hooks.beginTranscript = [this] { calls << QStringLiteral("beginTranscript"); };
        control.hooks.endTranscript = [this] { calls << QStringLiteral("endTranscript"); };
    }
    // Just the reference is passed on here. manual is declared before the members that receive the
    // clock, so it is constructed by the time the hub, the translator and the control are built
    // with it.
    Rig() : Rig(manual) {}

    // Lets the engine's queue, the capture starts and what they answer finish.
    void settleAll()
    {
        // The engine queue is drained first, then the background work, then the events both have
        // posted. The second round covers engine work that those events queue in turn. A failed
        // ASSERT returns from this helper alone, and the test that called it goes on.
        engine.waitForQueue();
        ASSERT_TRUE(TestSupport::waitForBackgroundWork());
        settle();
        engine.waitForQueue();
        settle();
    }

    // Declaration order matters from here on: the control takes references to the members above
    // it, so they have to be built before it and destroyed after it.
    ManualClock manual;
    Clock& clock;
    SettingsRig s;
    SubtitleHub hub{clock, FlowTest::anchor()};
    EngineScript script;
    SpeechEngine engine{script.factory()};
    FakeSpeechLanguages langs;
    FakeTranslationBackend backend;
    TranslationManager translator{backend, clock};
    // Its folder is removed on destruction. As it stands before the control, the model files
    // outlive everything that might read them.
    QTemporaryDir models;
    CaptureScripts captures;
    RecognitionControl control{s.settings, hub, engine, langs, translator, clock, models.path(),
                               [this] { return captures.make(); }};
    QStringList calls;
    bool transcriptActive = false;
};

// The expected status for a running capture, with the device's display name rather than its id:
// "Desk Mic", not "desk".
QString recognising(const QString& device)
{
    return QStringLiteral("● 正在识别 · ") + device;
}

} // namespace

// The hint names each missing file with the folder it goes in and where it
// comes from: the recognition model's files from the run command, or from the
// addresses of just those files of the pinned model; the voice-activity model
// from the set-up, which the run command puts in place. No website.
TEST(RecognitionControl, MissingModelFileShowsAHintAndTheRefusedStartOnly)
{
    const SpeechTest::PinnedModel pinned = SpeechTest::pinnedModel();
    // The order of the addresses carries meaning: the table below uses entry 0 for model.int8.onnx
    // and entry 1 for tokens.txt.
    const QStringList addresses = pinned.addresses();
    ASSERT_EQ(addresses.size(), 2);
    const auto modelLine = [&](const QString& named, const QString& folder, const QStringList& asked) {
        // All five values go into one arg call, which fills the places in a single pass. A folder
        // name that itself held a "%3" would therefore not be expanded again. The folder stands at
        // both places marked %2.
        return QStringLiteral("识别模型缺失（%1，应在 %2）。运行 scripts/run 会自动下载；也可以下载 %3（版本 %4）的这些文件，放进 %2：%5")
            .arg(named, folder, pinned.repository, pinned.revision, asked.join(u' '));
    };
    const auto detectorLine = [](const QString& folder) {
        return QStringLiteral("语音活动检测模型缺失（silero_vad.onnx，应在 %1）。它随安装准备一起提供，运行 scripts/run 会把它放好。")
            .arg(folder);
    };
    // Each row removes files and says which lines the hint must hold. With tokens.txt gone, for
    // instance, the hint names that file and asks for addresses[1] alone, and the detector line is
    // absent.
    const struct {
        const char* name;
        QStringList removed;
        QString named;       // the model's files named; empty: none
        QStringList asked;   // their addresses
        bool detector;
    } cases[] = {
        {"the voice-activity model only", {"silero_vad.onnx"}, {}, {}, true},
        {"tokens", {"sense-voice/tokens.txt"}, "tokens.txt", {addresses[1]}, false},
        {"the model", {"sense-voice/model.int8.onnx"}, "model.int8.onnx", {addresses[0]}, false},
        {"the model's files", {"sense-voice/model.int8.onnx", "sense-voice/tokens.txt"}, "model.int8.onnx, tokens.txt",
         addresses, false},
        {"all", {"sense-voice/model.int8.onnx", "sense-voice/tokens.txt", "silero_vad.onnx"},
         "model.int8.onnx, tokens.txt", addresses, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        for (const QString& file : c.removed)
            ASSERT_TRUE(QFile::remove(QDir(rig.models.path()).filePath(file)));
        // A tab is set beforehand so that the nullopt expected below proves the new hint cleared
        // it, and not that there never was one.
        rig.hub.setHintTab(SettingsTab::output);
        rig.control.start();
        rig.settleAll();
        // The detector line comes before the model line. When all files are gone the hint is both
        // joined by one line break; with a single line the join adds nothing.
        QStringList lines;
        if (c.detector)
            lines << detectorLine(rig.models.path());
        if (!c.named.isEmpty())
            lines << modelLine(c.named, QDir(rig.models.path()).filePath(QStringLiteral("sense-voice")), c.asked);
        EXPECT_EQ(rig.hub.hint(), lines.join(u'\n'));
        EXPECT_EQ(rig.hub.hintTab(), std::nullopt);
        EXPECT_EQ(rig.hub.status(), QStringLiteral("未能开始：识别模型缺失"));
        EXPECT_FALSE(rig.hub.running());
        // The refusal has to come before any side effect: no capture made, no engine load
        // requested and no hook called, so nothing needs undoing.
        EXPECT_TRUE(rig.captures.used.isEmpty());
        EXPECT_TRUE(rig.script.loaded().empty());
        EXPECT_TRUE(rig.calls.isEmpty());
    }
    // The opposite case: with every file in place there is no hint text, showMissingModel answers
    // false and the hub's hint stays unset.
    Rig complete;
    EXPECT_FALSE(RecognitionControl::missingModelHint(complete.models.path()));
    EXPECT_FALSE(complete.control.showMissingModel());
    EXPECT_FALSE(complete.hub.hint());
}

TEST(RecognitionControl, StartLoadsCapturesAndStartsTracksAndTranscript)
{
    Rig rig;
    rig.s.settings.setTranscriptEnabled(true);
    rig.control.start();
    // Nothing has been settled yet, so these lines pin what start does before it returns: the hub
    // already counts as running while the engine is still loading.
    EXPECT_TRUE(rig.hub.running());
    EXPECT_EQ(rig.hub.status(), QStringLiteral("● 正在启动…"));
    EXPECT_EQ(rig.hub.hint(), RecognitionControl::loadingHint());
    EXPECT_TRUE(rig.control.engineLoading());
    // The whole list is compared, which fixes the order too: extra tracks first, then the
    // transcript, both without waiting for the engine.
    EXPECT_EQ(rig.calls, (QStringList{"startExtraTracks", "beginTranscript"}));

    rig.settleAll();
    EXPECT_TRUE(rig.engine.isLoaded());
    EXPECT_FALSE(rig.control.engineLoading());
    EXPECT_EQ(rig.hub.hint(), std::nullopt);
    EXPECT_EQ(rig.hub.status(), recognising(QStringLiteral("Desk Mic")));
    // ASSERT and not EXPECT, because the next line indexes the list and must not run on an empty
    // one.
    ASSERT_EQ(rig.captures.used.size(), 1);
    EXPECT_TRUE(rig.captures.used[0]->started());
}

TEST(RecognitionControl, TranscriptBeginsOnlyWhenEnabledAndNoneIsOpen)
{
    struct Case {
        bool enabled;
        bool active;
        bool begins;
    };
    // A transcript begins when the setting is on and none is open. The second row has the setting
    // on but one already open, so a second begin would be wrong.
    for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        Rig rig;
        rig.s.settings.setTranscriptEnabled(c.enabled);
        rig.transcriptActive = c.active;
        rig.control.start();
        EXPECT_EQ(rig.calls.contains(QStringLiteral("beginTranscript")), c.begins) << c.enabled << c.active;
        // Lets the load and the capture start finish before this round's rig is destroyed.
        rig.settleAll();
    }
}

TEST(RecognitionControl, EngineLoadFailurePauses)
{
    Rig rig;
    // Set before the start, so the load reports this text. It must reappear after the fixed prefix
    // of the hint.
    rig.script.failure = QStringLiteral("模型损坏");
    rig.control.start();
    rig.settleAll();
    EXPECT_EQ(rig.hub.hint(), QStringLiteral("识别引擎加载失败：模型损坏"));
    EXPECT_FALSE(rig.hub.running());
    EXPECT_EQ(rig.hub.status(), QStringLiteral("已暂停"));
    EXPECT_FALSE(rig.control.engineLoading());
    // The start had already called startExtraTracks before the load failed, so the failure has to
    // stop the tracks again. Checking the last entry shows that it does.
    EXPECT_EQ(rig.calls.last(), QStringLiteral("stopExtraTracks"));
}

TEST(RecognitionControl, ASuccessfulLoadKeepsAHintSetMeanwhile)
{
    Rig rig;
    rig.control.start();
    // Replaces the loading hint while the load is still pending. A finished load may clear its own
    // hint, but clearing whatever is shown would lose this one.
    rig.hub.setHint(QStringLiteral("另一条提示"));
    rig.settleAll();
    EXPECT_TRUE(rig.engine.isLoaded());
    EXPECT_EQ(rig.hub.hint(), QStringLiteral("另一条提示"));
}

TEST(RecognitionControl, CaptureFailurePausesWithTheCaptureMessage)
{
    Rig rig;
    // The rig's one device has the id "desk", so the chosen "gone" matches nothing. The default
    // device must not be used silently in its place.
    rig.s.settings.setInputDeviceUID(QStringLiteral("gone"));
    rig.control.start();
    rig.settleAll();
    EXPECT_EQ(rig.hub.hint(), QStringLiteral("找不到所选的输入设备，请在设置 › 识别 里重新选择"));
    EXPECT_FALSE(rig.hub.running());
    EXPECT_EQ(rig.hub.status(), QStringLiteral("已暂停"));
}

TEST(RecognitionControl, ASupersededCaptureStartChangesNothing)
{
    Rig rig;
    auto failing = inputWith(deskMic);
    // The first capture would fail with "busy" and the second would succeed. Both starts are
    // issued before anything settles, so the first one's failure arrives when it no longer counts;
    // if it were heeded, the hub would stop and show an error.
    failing->startError = AudioEngineError{QStringLiteral("busy")};
    rig.captures.next = {failing, inputWith(deskMic)};
    rig.control.start();
    rig.control.start();
    rig.settleAll();
    EXPECT_EQ(rig.captures.used.size(), 2);
    EXPECT_TRUE(rig.hub.running());
    EXPECT_EQ(rig.hub.status(), recognising(QStringLiteral("Desk Mic")));
    EXPECT_EQ(rig.hub.hint(), std::nullopt);
    EXPECT_EQ(rig.script.loaded().size(), 1u);   // the second start found the engine loading
}

TEST(RecognitionControl, PauseKeepsTheEngineForFiveMinutes)
{
    Rig rig;
    rig.control.start();
    rig.settleAll();
    rig.hub.setPartial(QStringLiteral("半句"));
    // Drops the entries from the start, so the comparison below sees what the pause alone calls.
    rig.calls.clear();

    rig.control.pause();
    EXPECT_FALSE(rig.hub.running());
    EXPECT_EQ(rig.hub.status(), QStringLiteral("已暂停"));
    EXPECT_EQ(rig.calls, QStringList{"stopExtraTracks"});
    EXPECT_FALSE(rig.captures.used[0]->started());
    // The half sentence is expected to be gone 1.5 seconds after the pause; the test makes no
    // demand on the moment of the pause itself.
    rig.manual.advance(1500);
    EXPECT_EQ(rig.hub.partial(), std::nullopt);

    // A start within the five minutes reuses the loaded engine.
    rig.manual.advance(200'000);
    rig.control.start();
    rig.settleAll();
    EXPECT_EQ(rig.hub.hint(), std::nullopt);
    // The first pause is now 1'500 + 200'000 + 200'000 = 401'500 ms old, past five minutes
    // (300'000 ms). The engine is still loaded, so the start in between must have cancelled the
    // pending unload.
    rig.manual.advance(200'000);
    EXPECT_TRUE(rig.engine.isLoaded());
    EXPECT_EQ(rig.script.loaded().size(), 1u);

    // Five minutes of pause unload the engine, the extra recognisers and the transcript.
    rig.calls.clear();
    rig.control.pause();
    // Tests both sides of the limit: one millisecond short of it everything is kept, and the next
    // millisecond unloads.
    rig.manual.advance(RecognitionControl::idleUnloadMs - 1);
    EXPECT_TRUE(rig.engine.isLoaded());
    EXPECT_EQ(rig.langs.cacheClears, 0);
    rig.manual.advance(1);
    EXPECT_FALSE(rig.engine.isLoaded());
    EXPECT_EQ(rig.langs.cacheClears, 1);
    // Ending the transcript belongs to the unload and not to the pause, so a short pause carries
    // on in the same one.
    EXPECT_EQ(rig.calls, (QStringList{"stopExtraTracks", "endTranscript"}));

    // The next start loads again.
    rig.control.start();
    EXPECT_EQ(rig.hub.hint(), RecognitionControl::loadingHint());
    rig.settleAll();
    EXPECT_EQ(rig.script.loaded().size(), 2u);
}

TEST(RecognitionControl, InterruptionRestartsTheCaptureOnlyWhileRunning)
{
    Rig rig;
    rig.control.start();
    rig.settleAll();
    ASSERT_TRUE(rig.captures.used[0]->interrupt());
    // The replacement capture is not made at once. One millisecond before the delay ends there is
    // still one capture, and the second appears when it has passed.
    rig.manual.advance(RecognitionControl::restartDelayMs - 1);
    EXPECT_EQ(rig.captures.used.size(), 1);
    rig.manual.advance(1);
    rig.settleAll();
    EXPECT_EQ(rig.captures.used.size(), 2);
    EXPECT_EQ(rig.hub.status(), recognising(QStringLiteral("Desk Mic")));

    const qsizetype made = rig.captures.used.size();
    rig.control.pause();
    // Called directly, as the paused capture has no interruption of its own to report. It stands
    // for one that arrives late.
    rig.control.captureInterrupted();
    rig.manual.advance(1000);
    rig.settleAll();
    EXPECT_EQ(rig.captures.used.size(), made);

    // Paused while the wait runs: no restart either.
    rig.control.start();
    rig.settleAll();
    // Here the interruption comes while running, so a restart is waiting when the pause arrives.
    // The pause has to win over it.
    rig.control.captureInterrupted();
    rig.control.pause();
    const qsizetype afterPause = rig.captures.used.size();
    rig.manual.advance(1000);
    rig.settleAll();
    EXPECT_EQ(rig.captures.used.size(), afterPause);
}

TEST(RecognitionControl, InterruptionRestartsOnTheRealClock)
{
    Rig rig(Clock::system());
    rig.control.start();
    rig.settleAll();
    rig.control.captureInterrupted();
    // No manual clock can be advanced here, so the test polls until the delay has really passed
    // and the second capture exists.
    EXPECT_TRUE(waitUntil([&] { return rig.captures.used.size() == 2; }));
    rig.settleAll();
    EXPECT_TRUE(rig.hub.running());
}

TEST(RecognitionControl, PrepareRecognitionByRoute)
{
    const QString sv = QStringLiteral("sv");
    const QString svHint = RecognitionControl::downloadHint(TargetLang(sv).title());
    const QString frHint = RecognitionControl::downloadHint(TargetLang(QStringLiteral("fr")).title());
    // One settings combination for a language, with the hint it must lead to. recognizerRequests
    // is how many recognisers are asked for ahead of use.
    struct Case {
        const char* name;
        QString code;
        Recognition route;
        bool online;
        bool cloudASR;
        std::optional<QString> hint;
        int recognizerRequests;
    };
    // The sv and fr rows with cloud on differ in the language alone: sv still gets its download
    // hint, fr gets none because the cloud takes over. Turning cloud recognition off while online
    // brings the fr hint back, so being online is not enough.
    const QList<Case> cases = {
        {"needs download", sv, Recognition::needsDownload(TargetLang(sv)), false, false, svHint, 0},
        // Cloud recognition covers only the speaking modes.
        {"not a mode, cloud on", sv, Recognition::needsDownload(TargetLang(sv)), true, true, svHint, 0},
        {"mode, cloud on", QStringLiteral("fr"), Recognition::needsDownload(TargetLang(QStringLiteral("fr"))), true,
         true, std::nullopt, 0},
        {"mode, online without cloud recognition", QStringLiteral("fr"),
         Recognition::needsDownload(TargetLang(QStringLiteral("fr"))), true, false, frHint, 0},
        {"extended loads ahead", QStringLiteral("fr"), Recognition::extended(TargetLang(QStringLiteral("fr"))), false,
         false, std::nullopt, 1},
        {"built in", QStringLiteral("en"), Recognition::builtIn(QStringLiteral("en")), false, false, std::nullopt, 0},
        {"cloud", QStringLiteral("xx"), Recognition::cloud(QStringLiteral("xx")), false, false, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.langs.routes.insert(c.code, c.route);
        rig.s.settings.setOnlineMode(c.online);
        rig.s.settings.setCloudASR(c.cloudASR);
        // Stale on purpose. A download hint must replace it with no tab; rows without a hint make
        // no claim about it.
        rig.hub.setHintTab(SettingsTab::recognition);
        rig.control.prepareRecognition(c.code);
        EXPECT_EQ(rig.hub.hint(), c.hint) << c.name;
        if (c.hint) {
            EXPECT_EQ(rig.hub.hintTab(), std::nullopt) << c.name;
        }
        // Guards the index below, and shows that a language still to be downloaded asks for no
        // recogniser.
        ASSERT_EQ(rig.langs.recognizerRequests.size(), c.recognizerRequests) << c.name;
        if (c.recognizerRequests) {
            EXPECT_EQ(rig.langs.recognizerRequests[0].lang, TargetLang(QStringLiteral("fr")));
        }
    }
}

TEST(RecognitionControl, StartPreparesTheMainSpeakingLanguage)
{
    Rig rig;
    rig.s.settings.setMainLanguage(QStringLiteral("sv"));
    // The route has to be in place before the start, which looks it up for the main language.
    rig.langs.routes.insert(QStringLiteral("sv"), Recognition::needsDownload(TargetLang(QStringLiteral("sv"))));
    rig.control.start();
    rig.settleAll();
    // The loading hint gave way to the download hint, which the load leaves alone.
    EXPECT_EQ(rig.hub.hint(), RecognitionControl::downloadHint(TargetLang(QStringLiteral("sv")).title()));
    // An extra route loads the engine for segmenting only.
    ASSERT_EQ(rig.script.loaded().size(), 1u);
    // The engine is still needed to cut the sound into segments, so it is loaded, but with its own
    // recognition off and the language left at "auto".
    EXPECT_FALSE(rig.script.loaded()[0].recognizeLocally);
    EXPECT_EQ(rig.script.loaded()[0].language, QStringLiteral("auto"));
}

TEST(RecognitionControl, EngineSettingsChangeReloadsWhenRunningOrLoaded)
{
    Rig rig;
    rig.control.engineSettingsChanged();   // idle and unloaded: nothing
    rig.settleAll();
    EXPECT_TRUE(rig.script.loaded().empty());
    EXPECT_TRUE(rig.calls.isEmpty());

    rig.control.start();
    rig.settleAll();
    rig.calls.clear();
    // Two changes are made before a single notification, and one reload has to pick up both: one
    // thread for low power, and a recogniser requested for the extended route.
    rig.s.settings.setLowPower(true);
    rig.s.settings.setMainLanguage(QStringLiteral("fr"));
    rig.langs.routes.insert(QStringLiteral("fr"), Recognition::extended(TargetLang(QStringLiteral("fr"))));
    rig.control.engineSettingsChanged();
    rig.settleAll();
    ASSERT_EQ(rig.script.loaded().size(), 2u);
    EXPECT_EQ(rig.script.loaded()[1].threads, 1);
    // A reload while running starts the extra tracks again but does not stop them first or begin a
    // transcript.
    EXPECT_EQ(rig.calls, QStringList{"startExtraTracks"});
    EXPECT_EQ(rig.langs.recognizerRequests.size(), 1);

    // Paused with the engine loaded: reload only.
    rig.control.pause();
    // Cleared after the pause, since the pause itself logs stopExtraTracks.
    rig.calls.clear();
    rig.control.engineSettingsChanged();
    rig.settleAll();
    EXPECT_EQ(rig.script.loaded().size(), 3u);
    EXPECT_TRUE(rig.calls.isEmpty());
    // Still the one request from before: a paused reload does not prepare the main language again.
    EXPECT_EQ(rig.langs.recognizerRequests.size(), 1);
}

TEST(RecognitionControl, MissingTranslationPacksAreNoticedOnce)
{
    struct Case {
        QList<TargetLang> targets;
        bool online;
        bool running;
        std::optional<QString> otherHint;
        std::optional<QString> shown;
    };
    // Up to two missing packs are listed by name. With three, the text gives the total and the
    // first two names. The targets are passed as de, fr, yet French is named first, so the order
    // is not that of the list passed in.
    const QString two = QStringLiteral("离线翻译语言包还没下载（英语 → Français、英语 → Deutsch），这个方向不会显示译文");
    const QString three = QStringLiteral(
        "还有 3 个离线翻译语言包没下载（英语 → Français、英语 → Deutsch 等），这些方向不会显示译文");
    const QString other = QStringLiteral("另一条提示");
    using FlowTest::langs;
    const QList<Case> cases = {
        {langs({"de", "fr"}), false, true, std::nullopt, two},
        {langs({"de", "fr", "it"}), false, true, std::nullopt, three},
        {langs({"de", "fr", "it"}), true, true, std::nullopt, std::nullopt},   // online: no check
        {langs({"de", "fr", "it"}), false, false, std::nullopt, std::nullopt}, // stopped meanwhile
        {langs({"de", "fr", "it"}), false, true, other, other},                // another hint stays
        {langs({"es"}), false, true, std::nullopt, std::nullopt},              // installed
    };
    for (const Case& c : cases) {
        Rig rig;
        for (const char* key : {"en>fr", "en>de", "en>it"})
            rig.backend.pairs.insert(QString::fromLatin1(key), TranslationAvailability::supported);
        rig.backend.pairs.insert(QStringLiteral("en>es"), TranslationAvailability::installed);
        rig.s.settings.setMainLanguage(QStringLiteral("en"));
        rig.s.settings.setTargets(c.targets);
        rig.s.settings.setOnlineMode(c.online);
        // Set directly on the hub, without a start, so no engine or capture work can touch the
        // hint under test.
        rig.hub.setRunning(c.running);
        rig.hub.setHint(c.otherHint);
        rig.control.checkTranslationPacks();
        settle();
        EXPECT_EQ(rig.hub.hint(), c.shown);
        if (c.shown && !c.otherHint) {
            EXPECT_EQ(rig.hub.hintTab(), SettingsTab::translation);
        }
        // The backend is asked in every offline row, even when stopped or when another hint is
        // showing. Those two conditions therefore hold back the hint, not the query.
        EXPECT_EQ(rig.backend.availabilityQueries.isEmpty(), c.online);
    }

    // "auto" names no source language: nothing to check against.
    Rig rig;
    rig.backend.pairs.insert(QStringLiteral("en>fr"), TranslationAvailability::supported);
    rig.s.settings.setMainLanguage(QStringLiteral("auto"));
    rig.s.settings.setTargets(FlowTest::langs({"fr"}));
    rig.hub.setRunning(true);
    rig.control.checkTranslationPacks();
    settle();
    EXPECT_EQ(rig.hub.hint(), std::nullopt);
}
