/*
 * Runs one recogniser per active extra track and routes its callbacks to the hub and the hooks.
 * Starting first stops the present set, then creates, wires and registers each runner before it
 * starts. Stopping moves the runners to a second list that keeps them alive until they report
 * being drained, so late events still reach the process hook while late status changes are
 * ignored.
 */
#include "control/TrackRunners.h"

#include "base/Localized.h"
#include "control/SpeechRules.h"
#include "audio/SpeechLanguagesPort.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "translation/TranslationManager.h"

#include <QPointer>

TrackRunners::TrackRunners(AppSettings& settings, SubtitleHub& hub, SpeechLanguagesPort& speechLangs,
                           TranslationManager& translator, QString modelsFolder, TrackRunnerFactory makeRunner,
                           QObject* parent)
    : QObject(parent),
      settings_(settings),
      hub_(hub),
      speechLangs_(speechLangs),
      translator_(translator),
      modelsFolder_(std::move(modelsFolder)),
      makeRunner_(std::move(makeRunner))
{
}

TrackRunners::~TrackRunners()
{
    for (const auto& runner : std::as_const(runners_))
        runner->stop();
}

void TrackRunners::startExtraTracks()
{
    // Comes before the checks, so a call while recognition is off, or with no active track, still
    // clears the old runners and their status.
    stopExtraTracks();
    const QList<InputTrack> tracks = settings_.activeExtraTracks();
    if (!hub_.running() || tracks.isEmpty())
        return;
    const ASRModelPaths paths(modelsFolder_);
    QPointer<TrackRunners> self(this);
    for (int i = 0; i < tracks.size(); ++i) {
        const InputTrack& track = tracks[i];
        const QString name = SpeechRules::trackSpeaker(track, i);
        std::shared_ptr<TrackRunnerPort> runner = makeRunner_(track, speechLangs_.recognition(track.language));
        const QUuid id = track.id;
        const QString language = track.language;
        // There is no isCurrent() test here, unlike in the two callbacks below: a stopped runner
        // that is still draining may deliver its last events. Track id, language and label are
        // captured by value, so they stay those of the runner's start.
        runner->onEvent = [self, id, language, name](TrackRunnerPort&, const SpeechEvent& event) {
            if (self && self->hooks.process)
                self->hooks.process(event, id, language, name);
        };
        runner->onStarted = [self, id](TrackRunnerPort& from, const QString& device) {
            // A runner that was replaced must not overwrite the status of its successor, which is
            // stored under the same track id.
            if (!self || !self->isCurrent(from))
                return;
            QMap<QUuid, QString> status = self->hub_.trackStatus();
            status.insert(id, Localized::text("● 正在识别 · %1", device));
            self->hub_.setTrackStatus(status);
        };
        runner->onError = [self, id, name](TrackRunnerPort& from, const QString& message) {
            if (!self || !self->isCurrent(from))
                return;
            QMap<QUuid, QString> status = self->hub_.trackStatus();
            status.insert(id, message);
            self->hub_.setTrackStatus(status);
            self->hub_.setHint(name + QStringLiteral("：") + message);
            self->hub_.setHintTab(std::nullopt);
        };
        SpeechOptions options = SpeechRules::speechOptions(settings_, speechLangs_, language);
        // Shares the processor among the engines: with normal power, three tracks ask for 3
        // threads in all instead of 6.
        if (tracks.size() >= 2)
            options.threads = 1;
        // Registered before start(), so that a callback arriving during the start already finds
        // the runner current.
        runners_.insert(id, runner);
        runner->start(options, paths);
        if (hooks.prepareRecognition)
            hooks.prepareRecognition(language);
    }
}

void TrackRunners::stopExtraTracks()
{
    // Emptying the map first makes these runners no longer current, so nothing they report while
    // stopping changes the track status.
    const auto runners = std::exchange(runners_, {});
    QPointer<TrackRunners> self(this);
    for (const auto& runner : runners) {
        runner->onDrained = [self](TrackRunnerPort& drained) {
            if (self)
                std::erase_if(self->draining_, [&](const auto& r) { return r.get() == &drained; });
        };
        // Listed, with its callback set, before stop(): a runner that drained during the call
        // would otherwise be added afterwards and never removed. The local map still holds a
        // reference, so removal from the list does not destroy the runner inside its own stop().
        draining_.push_back(runner);
        runner->stop();
    }
    hub_.setTrackStatus({});
}

bool TrackRunners::isCurrent(const TrackRunnerPort& runner) const
{
    // The id alone is not enough, since a restart puts a new runner under the same id; the
    // addresses are compared as well.
    const auto found = runners_.constFind(runner.track().id);
    return found != runners_.constEnd() && found->get() == &runner;
}

std::optional<QString> TrackRunners::mainSpeaker() const
{
    return SpeechRules::mainSpeaker(settings_);
}

float TrackRunners::trackLevel(const QUuid& track) const
{
    const auto found = runners_.constFind(track);
    return found == runners_.constEnd() ? 0.0f : (*found)->level();
}

void TrackRunners::updateExtraSources()
{
    QStringList codes{settings_.mainLanguage()};
    for (const InputTrack& track : settings_.activeExtraTracks())
        codes.append(track.language);
    QList<TargetLang> sources;
    for (const QString& code : std::as_const(codes)) {
        if (SpeechLanguagesPort::builtInCodes().contains(code))
            continue;
        const std::optional<TargetLang> lang = TargetLang::matchAny(code);
        if (lang && !sources.contains(*lang))
            sources.append(*lang);
    }
    // Replaces the whole list, so languages of tracks that were switched off disappear; it is
    // empty when every code is built in or unmatched.
    translator_.extraSources = sources;
}
