#pragma once

#include "audio/SpeechEvent.h"
#include "audio/TrackRunnerPort.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppSettings;
class SpeechLanguagesPort;
class SubtitleHub;
class TranslationManager;

// The extra input tracks while recognition runs: one runner per enabled
// track, its events labelled with the track's speaker, its state shown per
// track, its level for the meters, and the source languages the translator
// should expect. Main thread only.
class TrackRunners : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Every event of a track: event, track id, the track's speaking
        // language, the speaker label.
        std::function<void(const SpeechEvent&, const QUuid&, const QString&, const std::optional<QString>&)> process;
        // Makes a track's route ready or hints what is missing.
        std::function<void(const QString& language)> prepareRecognition;
    };

    TrackRunners(AppSettings& settings, SubtitleHub& hub, SpeechLanguagesPort& speechLangs,
                 TranslationManager& translator, QString modelsFolder, TrackRunnerFactory makeRunner,
                 QObject* parent = nullptr);
    ~TrackRunners() override;

    Hooks hooks;

    // Stops every runner, then (while recognition runs) starts one per
    // active extra track.
    void startExtraTracks();
    void stopExtraTracks();
    // The label of the main input's sentences; none with no active extra track.
    std::optional<QString> mainSpeaker() const;
    // The level of a track's capture; 0 without a runner.
    float trackLevel(const QUuid& track) const;
    // The translator's extra source languages: the non-built-in speaking
    // languages of the main input and the active extra tracks.
    void updateExtraSources();

    bool isRunning(const QUuid& track) const { return runners_.contains(track); }

private:
    bool isCurrent(const TrackRunnerPort& runner) const;

    AppSettings& settings_;
    SubtitleHub& hub_;
    SpeechLanguagesPort& speechLangs_;
    TranslationManager& translator_;
    QString modelsFolder_;
    TrackRunnerFactory makeRunner_;
    QHash<QUuid, std::shared_ptr<TrackRunnerPort>> runners_;
    // Stopped runners whose engines are still draining.
    std::vector<std::shared_ptr<TrackRunnerPort>> draining_;
};
