/*
 * Implements the scripted engine and audio input that let controller tests run without models or a
 * microphone. Scripts are shared between the test and the threads that load engines or start
 * captures, so their changing state is read and written under a mutex and handed out as copies.
 */
#include "support/ControlTestSupport.h"

#include "audio/SpeechPipeline.h"
#include "support/SpeechTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace ControlTest {

void settle()
{
    EXPECT_TRUE(TestSupport::processPostedEvents());
}

void makeModelFiles(const QString& folder)
{
    // Creates `folder` as well when needed; QFile would not make the missing directories. Opening
    // for writing is enough to create each file, and it empties one that exists.
    QDir(folder).mkpath(QStringLiteral("sense-voice"));
    for (const char* name : {"sense-voice/model.int8.onnx", "sense-voice/tokens.txt", "silero_vad.onnx"}) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        file.open(QIODevice::WriteOnly);
    }
}

SpeechEngine::PipelineFactory EngineScript::factory()
{
    // The factory keeps a pointer to this script, which must outlive every engine using it.
    return [this](const ASRModelPaths&, const SpeechOptions& options) -> std::unique_ptr<SpeechPipeline> {
        std::optional<QString> fail;
        {
            // Held just for the bookkeeping. The load is recorded before the failure is thrown, so
            // failed loads count in loaded() too.
            std::lock_guard lock(mutex);
            loads.push_back(options);
            fail = failure;
        }
        if (fail)
            throw EngineError(*fail);
        // Changes a copy: loaded() still reports the options exactly as the engine passed them.
        SpeechOptions o = options;
        o.partialInterval = 0;
        o.softSegment = 0;
        return std::make_unique<SpeechPipeline>(
            std::make_unique<SpeechTest::ScriptedDetector>(std::vector<SpeechTest::ScriptedDetector::Interval>{}),
            std::make_unique<SpeechTest::ScriptedDecoder>(
                [](size_t) { return SpeechTest::fixed(QStringLiteral("en"), QStringLiteral("hello")); }),
            o);
    };
}

std::vector<SpeechOptions> EngineScript::loaded()
{
    std::lock_guard lock(mutex);
    return loads;
}

std::optional<AudioDevice> InputScript::selected() const
{
    std::lock_guard lock(mutex_);
    return selected_;
}

bool InputScript::started() const
{
    std::lock_guard lock(mutex_);
    return started_;
}

bool InputScript::interrupt()
{
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex_);
        handler = interrupt_;
    }
    // Outside the lock: the handler may ask the input again.
    if (!handler)
        return false;
    handler();
    return true;
}

std::unique_ptr<MicCapture> CaptureScripts::make()
{
    // `next` must hold at least one script. With A and B in it, three calls use A, B, B, and
    // `used` lists B twice.
    std::shared_ptr<InputScript> script = next.size() > 1 ? next.takeFirst() : next.first();
    used.append(script);
    return std::make_unique<MicCapture>(std::make_unique<ScriptedInput>(script));
}

} // namespace ControlTest
