#pragma once

// Helpers of the controller tests: a settings store in a temporary folder, a
// models folder that passes the model check, a speech engine on scripted
// pipelines, scripted audio inputs for captures, scripted track runners, and
// glossary terms.

#include "audio/AudioInputEngine.h"
#include "audio/MicCapture.h"
#include "audio/SpeechEngine.h"
#include "audio/TrackRunnerPort.h"
#include "settings/AppSettings.h"
#include "settings/DefaultsStore.h"
#include "settings/SecretStore.h"
#include "text/Glossary.h"
#include "translation/TranslationManager.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <mutex>
#include <vector>

namespace ControlTest {

// Delivers the events posted so far and those they post in turn, until none
// is left.
void settle();

// Settings saved into a temporary folder.
struct SettingsRig {
    QTemporaryDir dir;
    DefaultsStore store{dir.filePath(QStringLiteral("defaults.json"))};
    MemorySecretStore secrets;
    AppSettings settings{&store, &secrets};
};

// A glossary term with its Simplified and its Traditional Chinese spelling.
inline GlossaryTerm chineseTerm(const QString& hans, const QString& hant)
{
    GlossaryTerm t(hans);
    t.translations.insert(QStringLiteral("zh-Hans"), hans);
    t.translations.insert(QStringLiteral("zh-Hant"), hant);
    return t;
}

// The codes of targets, in order.
inline QStringList codes(const QList<TargetLang>& list)
{
    QStringList out;
    for (const TargetLang& l : list)
        out.append(l.rawValue());
    return out;
}

// The codes of a set of targets, sorted.
inline QStringList codes(const QSet<TargetLang>& set)
{
    QStringList out = codes(QList<TargetLang>(set.begin(), set.end()));
    out.sort();
    return out;
}

// The targets of the translator's lanes, in order.
inline QStringList laneCodes(const TranslationManager& translator)
{
    QList<TargetLang> targets;
    for (TranslationLane* lane : translator.lanes())
        targets.append(lane->target());
    return codes(targets);
}

// A display configuration with a new id, showing `langs`.
inline DisplayConfig display(const QString& name, const QList<TargetLang>& langs)
{
    DisplayConfig d;
    d.name = name;
    d.langs = langs;
    return d;
}

// Makes `folder` hold empty files under every built-in model name.
void makeModelFiles(const QString& folder);

// Speech engines whose pipelines are scripted: every load records its
// options; a load fails with `failure` while that is set.
struct EngineScript {
    std::mutex mutex;
    std::vector<SpeechOptions> loads;
    std::optional<QString> failure;

    SpeechEngine::PipelineFactory factory();
    std::vector<SpeechOptions> loaded();
};

// What one scripted audio input does when a capture starts on it: the test
// sets the first three before a capture starts. What the capture does to the
// input happens on the thread it starts on, and the test looks at it from its
// own: that part is kept under a lock.
class InputScript {
public:
    std::vector<AudioDevice> devices;
    std::optional<AudioDevice> defaultDevice;
    std::optional<AudioEngineError> startError;

    std::optional<AudioDevice> selected() const;
    bool started() const;
    // Calls the capture's configuration-change handler, as the input does on
    // a change; false when no capture installed one.
    bool interrupt();

private:
    friend class ScriptedInput;
    mutable std::mutex mutex_;
    std::optional<AudioDevice> selected_;
    std::function<void()> interrupt_;
    bool started_ = false;
};

class ScriptedInput final : public AudioInputEngine {
public:
    explicit ScriptedInput(std::shared_ptr<InputScript> script) : s_(std::move(script)) {}
    std::unique_ptr<VoiceProcessor> makeVoiceProcessor() override { return nullptr; }
    std::vector<AudioDevice> inputs() override { return s_->devices; }
    std::optional<AudioDevice> defaultInput() override { return s_->defaultDevice; }
    bool hasInputUnit() override { return true; }
    int selectDevice(const AudioDevice& device) override
    {
        std::lock_guard lock(s_->mutex_);
        s_->selected_ = device;
        return 0;
    }
    AudioFormat inputFormat() override { return AudioFormat{16000, 1, true}; }
    void installTap(int, Tap) override {}
    void removeTap() override {}
    void observeConfigurationChanges(std::function<void()> handler) override
    {
        std::lock_guard lock(s_->mutex_);
        s_->interrupt_ = std::move(handler);
    }
    void removeObservation() override {}
    std::optional<AudioEngineError> start() override
    {
        if (s_->startError)
            return s_->startError;
        std::lock_guard lock(s_->mutex_);
        s_->started_ = true;
        return std::nullopt;
    }
    void stop() override
    {
        std::lock_guard lock(s_->mutex_);
        s_->started_ = false;
    }
    std::optional<AudioDevice> currentDevice() override
    {
        std::lock_guard lock(s_->mutex_);
        return s_->selected_ ? s_->selected_ : s_->defaultDevice;
    }

private:
    std::shared_ptr<InputScript> s_;
};

// Hands out captures in turn on the scripts of `next` (the last one is
// reused), keeping every script so the test can look at it afterwards.
struct CaptureScripts {
    QList<std::shared_ptr<InputScript>> next;
    QList<std::shared_ptr<InputScript>> used;

    std::unique_ptr<MicCapture> make();
};

// A track runner that records what its owner does and lets the test play
// its engine and capture.
class FakeTrackRunner final : public TrackRunnerPort {
public:
    FakeTrackRunner(InputTrack track, Recognition recognition)
        : track_(std::move(track)), recognition_(std::move(recognition))
    {
    }

    const InputTrack& track() const override { return track_; }
    const Recognition& recognition() const override { return recognition_; }
    std::optional<QString> deviceName() const override { return deviceName_; }
    void start(const SpeechOptions& options, const ASRModelPaths& paths) override
    {
        starts.append(options);
        startPaths.append(paths.senseVoiceModel);
    }
    void stop() override { ++stops; }
    float level() const override { return currentLevel; }

    void event(const SpeechEvent& e)
    {
        if (onEvent)
            onEvent(*this, e);
    }
    void started(const QString& device)
    {
        deviceName_ = device;
        if (onStarted)
            onStarted(*this, device);
    }
    void failed(const QString& message)
    {
        if (onError)
            onError(*this, message);
    }
    void drained()
    {
        if (const auto call = onDrained)
            call(*this);
    }

    QList<SpeechOptions> starts;
    QStringList startPaths;
    int stops = 0;
    float currentLevel = 0;

private:
    InputTrack track_;
    Recognition recognition_;
    std::optional<QString> deviceName_;
};

// Makes fake runners and keeps every one it made, in order.
struct RunnerFactory {
    QList<std::shared_ptr<FakeTrackRunner>> made;

    TrackRunnerFactory factory()
    {
        return [this](const InputTrack& track, const Recognition& recognition) {
            auto runner = std::make_shared<FakeTrackRunner>(track, recognition);
            made.append(runner);
            return runner;
        };
    }
};

} // namespace ControlTest
