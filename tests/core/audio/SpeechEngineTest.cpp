/*
 * Checks how an engine turns loads, sent samples and flushes into events on the main thread, and
 * how the model files are chosen and missing ones listed. Most engine tests run scripted
 * pipelines: a factory numbers the pipelines it makes, a recorder collects the events, and
 * settle() first waits for the engine's queue and then runs the main event loop. Completions and
 * events arrive through that loop, so a test has to wait or settle before it reads a result. The
 * last two tests build the engine with its default factory and load models from a generated
 * folder.
 */
#include "support/SpeechTestSupport.h"
#include "audio/SpeechEngine.h"
#include "audio/SpeechPipeline.h"
#include "audio/WavFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <mutex>

using namespace SpeechTest;
using Kind = SpeechEvent::Kind;

// The files are created empty, so the choice and the list of missing files rest on which names
// exist, not on their contents.
TEST(ASRModelPaths, ChoosesTheModelFileAndListsWhatIsMissing)
{
    struct Case {
        const char* name;
        QStringList present;       // relative to the models folder
        QString expectedModel;     // relative
        QStringList expectedMissing;
    };
    // With both model files present the int8 one wins. With neither, the path falls back to
    // model.onnx, and that is the name reported missing.
    const std::vector<Case> cases = {
        {"complete, int8",
         {"sense-voice/model.int8.onnx", "sense-voice/model.onnx", "sense-voice/tokens.txt", "silero_vad.onnx"},
         "sense-voice/model.int8.onnx", {}},
        {"plain model only", {"sense-voice/model.onnx", "sense-voice/tokens.txt", "silero_vad.onnx"},
         "sense-voice/model.onnx", {}},
        {"no model", {"sense-voice/tokens.txt", "silero_vad.onnx"}, "sense-voice/model.onnx",
         {"sense-voice/model.onnx"}},
        {"nothing", {}, "sense-voice/model.onnx",
         {"sense-voice/model.onnx", "sense-voice/tokens.txt", "silero_vad.onnx"}},
        {"detector only missing", {"sense-voice/model.int8.onnx", "sense-voice/tokens.txt"},
         "sense-voice/model.int8.onnx", {"silero_vad.onnx"}},
    };
    for (const Case& c : cases) {
        // A new folder for each row, so files left by one row cannot satisfy the next.
        QTemporaryDir dir;
        // Opening a file for writing does not create its parent folder, so this has to come first.
        QDir(dir.path()).mkpath(QStringLiteral("sense-voice"));
        for (const QString& f : c.present) {
            QFile file(dir.filePath(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // Built after the files are in place, because which of the two model names is chosen
        // depends on what is on disk.
        const ASRModelPaths paths(dir.path());
        EXPECT_EQ(paths.senseVoiceModel, dir.filePath(c.expectedModel)) << c.name;
        EXPECT_EQ(paths.tokens, dir.filePath(QStringLiteral("sense-voice/tokens.txt"))) << c.name;
        EXPECT_EQ(paths.vad, dir.filePath(QStringLiteral("silero_vad.onnx"))) << c.name;
        // The list comparison is sensitive to order: the model comes first, then the tokens, then
        // the detector.
        QStringList expected;
        for (const QString& f : c.expectedMissing)
            expected << dir.filePath(f);
        EXPECT_EQ(paths.missingFiles(), expected) << c.name;
    }
}

namespace {

// A factory of scripted pipelines: speech on [0, 20000) of every pipeline's
// stream; finals say which pipeline produced them. "fail" in the model path
// makes the load fail.
struct ScriptedFactory {
    std::mutex mutex;
    // Counts the pipelines made. A failing load throws before the increment and takes no number.
    int made = 0;
    std::vector<std::function<void()>> onFeed;   // run on the queue before each feed (by pipeline)

    // The returned function keeps a pointer to this object, so the object must outlive the
    // engine's use of it. The tests declare it before the engine, which destroys it after the
    // engine.
    SpeechEngine::PipelineFactory factory()
    {
        return [this](const ASRModelPaths& paths, const SpeechOptions& options) -> std::unique_ptr<SpeechPipeline> {
            // The message ends in the path it was given: "fail-model" gives "failed fail-model".
            if (paths.senseVoiceModel.contains(QStringLiteral("fail")))
                throw EngineError(QStringLiteral("failed ") + paths.senseVoiceModel);
            int number;
            {
                // The number is copied out under the lock, and the decoder below captures that
                // copy, so a later pipeline cannot change what an earlier one answers.
                std::lock_guard lock(mutex);
                number = ++made;
            }
            // Partials and soft splits are switched off in a copy of the options, which leaves the
            // end of the scripted speech or a flush as the source of events. The pipeline takes
            // windows of 512 samples, so 21000 samples give it 41 windows, or 20992 samples,
            // enough to pass the end at 20000.
            SpeechOptions o = options;
            o.partialInterval = 0;
            o.softSegment = 0;
            return std::make_unique<SpeechPipeline>(
                std::make_unique<ScriptedDetector>(std::vector<ScriptedDetector::Interval>{{0, 20000}}),
                std::make_unique<ScriptedDecoder>(
                    [number](size_t) { return fixed("en", QStringLiteral("pipeline %1").arg(number)); }),
                o);
        };
    }
};

// These names are not files on disk. The scripted factory looks only for "fail" in the model name,
// so the default loads successfully.
ASRModelPaths scriptedPaths(const QString& name = QStringLiteral("model"))
{
    return ASRModelPaths(name, QStringLiteral("tokens"), QStringLiteral("vad"));
}

// The vector needs no lock, because the engine delivers on the main thread and the tests read it
// there.
struct Recorder {
    std::vector<SpeechEvent> events;
    void attach(SpeechEngine& engine)
    {
        engine.onEvent = [this](const SpeechEvent& e) { events.push_back(e); };
    }
};

// Lets the queue finish and the main thread deliver what it posted.
void settle(SpeechEngine& engine)
{
    // The queue has to be done first: until then, what it will post to the main thread may not
    // exist yet.
    engine.waitForQueue();
    QCoreApplication::processEvents();
    // The second pass takes what was posted while the first one ran.
    QCoreApplication::processEvents();
}

} // namespace

TEST(SpeechEngine, LoadsSendsAndDeliversOnTheMainThread)
{
    ScriptedFactory scripted;
    SpeechEngine engine(scripted.factory());
    Recorder recorder;
    recorder.attach(engine);

    // Before any load: samples are dropped, flush gives nothing.
    engine.send(std::vector<float>(30000, 0.1f));
    engine.flush();
    // Without settling, an event still on its way would be missed and the check for no events
    // would prove nothing.
    settle(engine);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_FALSE(engine.isLoaded());

    // Keeping the results in a list shows both how often the completion ran and what it reported.
    // An empty optional means success.
    std::vector<std::optional<EngineError>> completions;
    engine.load(scriptedPaths(), {}, [&](std::optional<EngineError> e) { completions.push_back(e); });
    // The main thread has not returned to its event loop since load(), so the completion has not
    // run and the engine does not yet count as loaded.
    EXPECT_FALSE(engine.isLoaded());
    // Sent before the completion ran: still reaches the new pipeline.
    engine.send(std::vector<float>(21000, 0.1f));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !recorder.events.empty(); }));
    // The wait above looked only for an event, so this also shows that the load's completion was
    // delivered no later than the first event of its pipeline.
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_FALSE(completions[0]);
    EXPECT_TRUE(engine.isLoaded());
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].kind, Kind::Final);
    EXPECT_EQ(recorder.events[0].text, "pipeline 1");
    // The final holds the 20000 samples of scripted speech, not the 21000 that were sent.
    EXPECT_EQ(recorder.events[0].samples.size(), 20000u);

    // Nothing in progress: flush gives nothing.
    engine.flush();
    settle(engine);
    EXPECT_EQ(recorder.events.size(), 1u);

    // After an unload, samples are dropped.
    engine.unload();
    // Checked without settling: the engine counts as unloaded as soon as unload() returns.
    EXPECT_FALSE(engine.isLoaded());
    engine.send(std::vector<float>(30000, 0.1f));
    settle(engine);
    EXPECT_EQ(recorder.events.size(), 1u);
}

// A working pipeline is loaded first, so the test shows that a failed load also removes what was
// there before.
TEST(SpeechEngine, FailedLoadLeavesNoPipeline)
{
    ScriptedFactory scripted;
    SpeechEngine engine(scripted.factory());
    Recorder recorder;
    recorder.attach(engine);
    bool loaded = false;
    engine.load(scriptedPaths(), {}, [&](std::optional<EngineError>) { loaded = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return loaded; }));
    ASSERT_TRUE(engine.isLoaded());

    std::optional<EngineError> error;
    // An empty error could mean success or not finished yet, so a separate flag marks the
    // completion.
    bool done = false;
    engine.load(scriptedPaths(QStringLiteral("fail-model")), {}, [&](std::optional<EngineError> e) {
        error = e;
        done = true;
    });
    // Sent while the failing load is queued: dropped with it.
    engine.send(std::vector<float>(21000, 0.1f));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done; }));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "failed fail-model");
    EXPECT_FALSE(engine.isLoaded());
    // Gives a late event from either pipeline the chance to arrive before the recorder is checked.
    settle(engine);
    EXPECT_TRUE(recorder.events.empty());
}

TEST(SpeechEngine, TwoLoadsCompleteInOrderAndOnlyTheSecondPipelineRemains)
{
    ScriptedFactory scripted;
    SpeechEngine engine(scripted.factory());
    Recorder recorder;
    recorder.attach(engine);
    std::vector<int> order;
    // A negative number would mark a load that failed, so one comparison checks both order and
    // success.
    engine.load(scriptedPaths(), {}, [&](std::optional<EngineError> e) { order.push_back(e ? -1 : 1); });
    engine.load(scriptedPaths(), {}, [&](std::optional<EngineError> e) { order.push_back(e ? -2 : 2); });
    // Queued behind both loads, so the samples reach the second pipeline. Had the first one taken
    // them, the text would read "pipeline 1".
    engine.send(std::vector<float>(21000, 0.1f));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return order.size() == 2 && !recorder.events.empty(); }));
    EXPECT_EQ(order, std::vector<int>({1, 2}));
    EXPECT_TRUE(engine.isLoaded());
    // The two loads have taken the generation to 2.
    EXPECT_EQ(engine.generation(), 2);
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(recorder.events[0].text, "pipeline 2");
}

TEST(SpeechEngine, LoadFollowedAtOnceByUnloadStaysUnloaded)
{
    ScriptedFactory scripted;
    SpeechEngine engine(scripted.factory());
    Recorder recorder;
    recorder.attach(engine);
    bool completed = false;
    // The load itself still succeeds and says so. The unload that follows does not turn its result
    // into an error.
    engine.load(scriptedPaths(), {}, [&](std::optional<EngineError> e) {
        EXPECT_FALSE(e);
        completed = true;
    });
    // Called before the main thread can run the load's completion. That completion must not mark
    // the engine as loaded again when it arrives later.
    engine.unload();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return completed; }));
    settle(engine);
    EXPECT_FALSE(engine.isLoaded());
    engine.send(std::vector<float>(21000, 0.1f));
    settle(engine);
    EXPECT_TRUE(recorder.events.empty());
}

TEST(SpeechEngine, BatchesFromBeforeALoadOrUnloadAreDropped)
{
    // Both ways of replacing the pipeline are tried: false unloads it, true loads another.
    for (bool reload : {false, true}) {
        ScriptedFactory scripted;
        SpeechEngine engine(scripted.factory());
        Recorder recorder;
        recorder.attach(engine);
        bool loaded = false;
        engine.load(scriptedPaths(), {}, [&](std::optional<EngineError>) { loaded = true; });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return loaded; }));

        // The flush's batch is posted to the main thread, but a reload or an
        // unload runs on the queue before the main thread delivers it.
        engine.send(std::vector<float>(10000, 0.1f));
        // At 10000 samples the scripted speech is still going on, so the flush ends it and
        // produces a final. This is the batch that has to be dropped.
        engine.flush();
        if (reload)
            engine.load(scriptedPaths(), {}, [](std::optional<EngineError>) {});
        else
            engine.unload();
        // Waits without processing events, so the batch stays undelivered until the reload or
        // unload has run on the queue. Settling at once would not make that order plain.
        engine.waitForQueue();
        settle(engine);
        EXPECT_TRUE(recorder.events.empty()) << reload;
        // The reload's completion ran while settling, so the engine is loaded again in that case
        // and stays unloaded in the other.
        EXPECT_EQ(engine.isLoaded(), reload);
    }
}

TEST(SpeechEngine, PartialScaleReachesTheCurrentAndLaterPipelines)
{
    // Pipelines that would give partials of their speech; scale 0 switches them off.
    std::atomic<int> decodes{0};
    // Unlike the scripted factory, this one leaves the partial interval on. The speech lasts far
    // longer than the samples sent, so no segment ends and the decode count is a count of
    // partials.
    SpeechEngine engine([&](const ASRModelPaths&, const SpeechOptions& options) {
        SpeechOptions o = options;
        o.softSegment = 0;
        return std::make_unique<SpeechPipeline>(
            std::make_unique<ScriptedDetector>(std::vector<ScriptedDetector::Interval>{{0, 1'000'000}}),
            std::make_unique<ScriptedDecoder>([&](size_t) {
                // Atomic because the decoder runs on the engine's queue while the test reads the
                // count on the main thread.
                ++decodes;
                return fixed("en", "words");
            }),
            o);
    });
    // Returns false when the wait runs out, so the caller's assertion stops the test at the failed
    // load.
    const auto load = [&] {
        bool loaded = false;
        engine.load(scriptedPaths(), {}, [&](std::optional<EngineError>) { loaded = true; });
        return TestSupport::waitUntil([&] { return loaded; });
    };
    // Set before the load: the new pipeline takes it.
    engine.setPartialScale(0.0);
    ASSERT_TRUE(load());
    // 40000 samples are 2.5 s of speech, enough for a partial at the default interval, so a count
    // of 0 comes from the scale.
    engine.send(std::vector<float>(40000, 0.1f));
    // The queue is emptied before the scale changes, so these samples are handled at scale 0.
    settle(engine);
    EXPECT_EQ(decodes.load(), 0);
    // Set while loaded: the current pipeline follows.
    engine.setPartialScale(1.0);
    // A short buffer is enough, because the speech gathered at scale 0 still counts towards the
    // partial. One more feed gives one decode.
    engine.send(std::vector<float>(4096, 0.1f));
    settle(engine);
    EXPECT_EQ(decodes.load(), 1);
    // Kept by the engine: a reload makes a pipeline with the same scale.
    engine.setPartialScale(0.0);
    ASSERT_TRUE(load());
    engine.send(std::vector<float>(40000, 0.1f));
    engine.send(std::vector<float>(4096, 0.1f));
    settle(engine);
    // The new pipeline received as much audio as the first did in total, and the count has not
    // moved.
    EXPECT_EQ(decodes.load(), 1);
}

// The real engine: real runtime, real detector, the tiny recogniser model.
TEST(SpeechEngineReal, TurnsAWavIntoAFinalWithTheModelsTextAndLanguage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(makeModelsFolder(dir.path()));
    // Silence before and after the sentence gives the detector a clear start and end.
    std::vector<float> audio = silence(0.5);
    const std::vector<float> speech = speak(QStringLiteral("The meeting will begin in five minutes"));
    audio.insert(audio.end(), speech.begin(), speech.end());
    const auto tail = silence(1.0);
    audio.insert(audio.end(), tail.begin(), tail.end());
    const QString wav = dir.filePath(QStringLiteral("talk.wav"));
    writeWav(wav, audio);

    SpeechEngine engine;
    Recorder recorder;
    recorder.attach(engine);
    std::optional<EngineError> error;
    bool done = false;
    SpeechOptions options;
    options.threads = 1;
    engine.load(ASRModelPaths(dir.path()), options, [&](std::optional<EngineError> e) {
        error = e;
        done = true;
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return done; }, 60000));
    // The message is read only if the assertion fails, which is when the optional holds an error.
    ASSERT_FALSE(error) << error->message.toStdString();
    ASSERT_TRUE(engine.isLoaded());

    const std::vector<float> samples = WavFile::read16k(wav);
    // The last buffer may be shorter than 4096 samples; the minimum keeps its end inside the
    // vector.
    for (size_t at = 0; at < samples.size(); at += 4096)
        engine.send(std::vector<float>(samples.begin() + ptrdiff_t(at),
                                       samples.begin() + ptrdiff_t(std::min(samples.size(), at + 4096))));
    engine.flush();
    // Partials may arrive first, so the wait looks for a final instead of the first event.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            return std::any_of(recorder.events.begin(), recorder.events.end(),
                               [](const SpeechEvent& e) { return e.kind == Kind::Final; });
        },
        30000));
    // Lets a second final arrive, if there is one, before they are counted.
    settle(engine);
    const auto finals = std::count_if(recorder.events.begin(), recorder.events.end(),
                                      [](const SpeechEvent& e) { return e.kind == Kind::Final; });
    EXPECT_EQ(finals, 1);
    // The tiny model answers "hello world" although another sentence was spoken, so partials and
    // the final can be held to the same text.
    for (const SpeechEvent& e : recorder.events) {
        EXPECT_EQ(e.lang, "en");
        EXPECT_EQ(e.text, "hello world");
        if (e.kind == Kind::Final) {
            // The segment's edges are the detector's choice and do not match the spoken samples
            // exactly, hence the tolerance of one second.
            EXPECT_NEAR(e.duration, double(speech.size()) / 16000.0, 1.0);
            EXPECT_GE(e.cost, 0.0);
        }
    }
}

TEST(SpeechEngineReal, LoadFailuresReportTheirMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(makeModelsFolder(dir.path()));
    struct Case {
        const char* name;
        // Applied to a complete folder, so each row has one fault and its message can be matched
        // exactly.
        std::function<void(const QString&)> breakFolder;
        QString expected;   // with %1 for the folder
    };
    const std::vector<Case> cases = {
        {"missing tokens", [](const QString& d) { QFile::remove(d + "/sense-voice/tokens.txt"); },
         QStringLiteral("模型文件缺失：%1/sense-voice/tokens.txt，请重新运行 install.sh")},
        {"detector file holds the recogniser",
         [](const QString& d) {
             // QFile::copy does not overwrite an existing file, so the old one is removed first.
             // Afterwards a file of that name exists again, and the failure comes from loading it
             // instead of from the check for missing files.
             QFile::remove(d + "/silero_vad.onnx");
             QFile::copy(d + "/sense-voice/model.int8.onnx", d + "/silero_vad.onnx");
         },
         QStringLiteral("断句模型加载失败：%1/silero_vad.onnx")},
        {"recogniser file holds the detector",
         [](const QString& d) {
             // The reverse swap: the detector loads, and the recogniser is the one that fails.
             QFile::remove(d + "/sense-voice/model.int8.onnx");
             QFile::copy(vadModelPath(), d + "/sense-voice/model.int8.onnx");
         },
         QStringLiteral("识别模型加载失败：%1/sense-voice/model.int8.onnx")},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        ASSERT_TRUE(makeModelsFolder(folder.path()));
        c.breakFolder(folder.path());
        SpeechEngine engine;
        std::optional<EngineError> error;
        bool done = false;
        engine.load(ASRModelPaths(folder.path()), {}, [&](std::optional<EngineError> e) {
            error = e;
            done = true;
        });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return done; }, 60000)) << c.name;
        ASSERT_TRUE(error) << c.name;
        // The expected text gets this row's folder in place of %1, so the message must name the
        // full path of the file at fault.
        EXPECT_EQ(error->message, c.expected.arg(folder.path())) << c.name;
        EXPECT_FALSE(engine.isLoaded()) << c.name;
    }
}
