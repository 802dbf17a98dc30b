#pragma once

#include "audience/AudienceLanguages.h"
#include "base/Clock.h"
#include "language/TargetLang.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

class AppSettings;
class DisplayWindowsPort;
class SubtitleHub;
class TranslationManager;

// Which targets are translated: the one operation that turns a target on or
// off, and the active targets worked out from the open display windows, an
// open transcript and what the audience's event streams ask for. Publishes
// the active set, the watch-page readers per language and the requested
// non-targets on the hub; switches requested languages on when their pack is
// installed and off again after nobody has wanted them for a while.
// Main thread only.
class AudienceDemand : public QObject {
    Q_OBJECT
public:
    // At most this many targets are translated at once.
    static constexpr int maxTargets = 8;
    // A language switched on for viewers goes off this long after the last one left.
    static constexpr qint64 idleRemovalMs = 600'000;
    // The newest on-screen entries a newly active target is translated for.
    static constexpr int backfillEntries = 3;

    // `transcriptActive` says whether a transcript is being written (every
    // target is then active).
    AudienceDemand(AppSettings& settings, SubtitleHub& hub, TranslationManager& translator,
                   DisplayWindowsPort& displays, std::function<bool()> transcriptActive, Clock& clock = Clock::system(),
                   QObject* parent = nullptr);
    ~AudienceDemand() override;

    // Turns a target on or off, in catalogue order; refuses a ninth with a
    // hint. When switching on with `addToDisplays`, every display showing two
    // or more languages gains it at the end of its list.
    void setTarget(const TargetLang& target, bool enabled, bool addToDisplays);

    // Works out the active targets, the viewer counts and the requests again.
    void recomputeActive();
    // A new report of the audience server: what the open streams read.
    void audienceReported(const AudienceLanguages& audience);

    // The languages an interest reads: its display's, its list or the one it
    // wants (codes outside the catalogue and repeats dropped, at most
    // StreamLanguages::maxLangs); none when it names nothing.
    std::optional<QList<TargetLang>> langs(const ViewerInterest& interest) const;
    // Fills in newly active targets on the newest on-screen entries.
    void backfill(const QSet<TargetLang>& newlyActive);
    // Considers the requested non-targets for switching on, most requested first.
    void handleRequests(const QMap<TargetLang, int>& requests);
    // Plans or cancels the switch-off of the languages switched on for viewers.
    void scheduleIdleRemoval(const QSet<TargetLang>& wanted);

    const AudienceLanguages& audience() const { return audience_; }
    // The languages the last working-out went through for the audience (a
    // display's count once per language it shows): bounded by the catalogue
    // and the displays, whatever the number of streams.
    int languagesCounted() const { return languagesCounted_; }
    const QSet<TargetLang>& autoAdded() const { return autoAdded_; }
    const QSet<TargetLang>& requestChecked() const { return requestChecked_; }
    // The languages whose switch-off is planned.
    QList<TargetLang> idleRemovals() const { return idleRemovals_.keys(); }

private:
    void tryRequest(const TargetLang& lang, QStringList sources);
    void requestInstalled(const TargetLang& lang);
    void idleEnded(const TargetLang& lang);

    AppSettings& settings_;
    SubtitleHub& hub_;
    TranslationManager& translator_;
    DisplayWindowsPort& displays_;
    std::function<bool()> transcriptActive_;
    Clock& clock_;

    AudienceLanguages audience_;
    int languagesCounted_ = 0;
    QSet<TargetLang> autoAdded_;
    QSet<TargetLang> requestChecked_;
    // Planned switch-offs by language (a cancelled timer never runs).
    QHash<TargetLang, Clock::TimerId> idleRemovals_;
};
