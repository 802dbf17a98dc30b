#pragma once

#include "audio/SpeechOptions.h"
#include "base/Clock.h"
#include "translation/TranslationManager.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class MicCapture;
class SpeechEngine;
class SpeechLanguagesPort;
class SubtitleHub;

// What starting and pausing recognition does to the other inputs and to the
// transcript; filled in where the coordinators are wired together.
struct RecognitionHooks {
    std::function<void()> startExtraTracks;
    std::function<void()> stopExtraTracks;
    std::function<bool()> transcriptActive;
    std::function<void()> beginTranscript;
    // After the long pause: ends an open transcript.
    std::function<void()> endTranscript;
};

// Starting and pausing live recognition of the main input: the model check,
// loading the main engine with options made from the settings, the main
// capture and its restarts, the operator's status and hints, preparing the
// speaking language's extra recogniser, and unloading everything after five
// minutes of pause. Main thread only; every wait runs on the given clock.
class RecognitionControl : public QObject {
    Q_OBJECT
public:
    using CaptureFactory = std::function<std::unique_ptr<MicCapture>()>;

    static constexpr qint64 idleUnloadMs = 300'000;
    static constexpr qint64 restartDelayMs = 600;

    RecognitionControl(AppSettings& settings, SubtitleHub& hub, SpeechEngine& engine,
                       SpeechLanguagesPort& speechLangs, TranslationManager& translator, Clock& clock,
                       QString modelsFolder, CaptureFactory makeCapture, QObject* parent = nullptr);
    ~RecognitionControl() override;

    RecognitionHooks hooks;

    void start();
    void pause();
    // Shows the missing-model hint when a built-in model file is missing
    // (at launch and at every start); true when one is missing.
    bool showMissingModel();
    // Stops the main capture only (at quit): the hub's state, the extra tracks
    // and the engine are left to their own steps.
    void stopCapture();
    bool capturing() const { return mic_ != nullptr; }
    void loadEngineIfNeeded(bool force);
    void startCapture();
    void captureInterrupted();
    void prepareRecognition(const QString& language);
    SpeechOptions speechOptions(const QString& language) const;
    void engineSettingsChanged();
    // Tells the operator which on-device translation packs for the main
    // speaking language and the targets are missing (offline mode only).
    void checkTranslationPacks();

    bool engineLoading() const { return engineLoading_; }
    // The main capture's smoothed level; 0 without a capture.
    float level() const;

    // "正在加载识别模型…", shown while the main engine loads.
    static QString loadingHint();
    // The notice for missing translation packs, naming the first two;
    // nothing when none is missing.
    static std::optional<QString> missingPackNotice(const QList<LangPair>& missing);
    // The hint naming the missing built-in model files, the folder they go
    // in and the command that fetches them; nothing when none is missing.
    static std::optional<QString> missingModelHint(const QString& modelsFolder);
    // The hint for a speaking language whose speech data is not installed.
    static QString downloadHint(const QString& languageTitle);

private:
    AppSettings& settings_;
    SubtitleHub& hub_;
    SpeechEngine& engine_;
    SpeechLanguagesPort& speechLangs_;
    TranslationManager& translator_;
    Clock& clock_;
    QString modelsFolder_;
    CaptureFactory makeCapture_;

    bool engineLoading_ = false;
    std::unique_ptr<MicCapture> mic_;
    quint64 captureGeneration_ = 0;
    std::optional<Clock::TimerId> idleTimer_;
};
