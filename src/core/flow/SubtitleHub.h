#pragma once

#include "base/Clock.h"
#include "flow/SubtitleEntry.h"
#include "settings/SettingsTab.h"
#include "language/TargetLang.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

// The live subtitle model: the recent sentences with their translations, the
// live partial line, and what the screens show now (clear, freeze, blackout),
// plus the operator-facing status fields the controller publishes through it.
//
// Main thread only. Every wait (settling, giving up, the fade of the partial
// line, the auto clear) runs on the Clock given at construction, holds the hub
// weakly and looks its entry up again when it fires.
//
// Each published member has its own …Changed signal, emitted after every
// assignment (also of an unchanged value), followed by changed().
class SubtitleHub : public QObject {
    Q_OBJECT

public:
    static constexpr double settleWait = 1.5;   // seconds in the live line before settling anyway
    static constexpr double giveUpWait = 10;    // seconds after which pending translations are dropped
    static constexpr int keptEntries = 60;      // entries kept once handed on

    // `wallAnchor` is the date that corresponds to the clock's present
    // reading; entry times and the screen moments are derived from it, so
    // they move with the clock (tests pass a ManualClock and a fixed date).
    // now() and every time the hub sets are in UTC (cheap to compare; show
    // them with toLocalTime()).
    explicit SubtitleHub(Clock& clock = Clock::system(), QObject* parent = nullptr);
    SubtitleHub(Clock& clock, const QDateTime& wallAnchor, QObject* parent = nullptr);
    ~SubtitleHub() override;

    QDateTime now() const;
    Clock& clock() const { return clock_; }

    // ---- Entries and settling ------------------------------------------

    const QList<SubtitleEntry>& entries() const { return entries_; }
    std::optional<SubtitleEntry> entry(const QUuid& id) const;

    // Receives each completed entry exactly once, in the order added.
    std::function<void(const SubtitleEntry&)> onEntryComplete;
    // The entries not yet handed to onEntryComplete, in the order added:
    // those still waiting for a translation or a cloud reply, and any behind them.
    QList<SubtitleEntry> waitingEntries() const;

    // A finished sentence. `active` none stands for every configured target;
    // `lateBy` as SubtitleEntry keeps it.
    SubtitleEntry addFinal(const QString& lang, const QString& text, double duration,
                           const QList<TargetLang>& targets, const std::optional<QSet<TargetLang>>& active,
                           const std::optional<QString>& speaker = std::nullopt, double lateBy = 0);
    // One translation result; none or "" means it failed or was given up.
    void setTranslation(const QUuid& id, const TargetLang& target, const std::optional<QString>& text);
    // The per-target rule of every entry: what `target` reads for a sentence
    // in `lang` without the translator — the text itself in its own language,
    // the Traditional Chinese conversion of Chinese speech — or none when it
    // must be translated. Used for new entries and for targets switched on
    // later alike.
    static std::optional<QString> untranslated(const QString& lang, const QString& text, const TargetLang& target);
    // A translation that needs no translator, for a target switched on later.
    void addTranslation(const QUuid& id, const TargetLang& target, const QString& text);
    // Marks a target pending (the caller then requests it); false when not done.
    bool addPending(const QUuid& id, const TargetLang& target);
    void markAwaitingCloud(const QUuid& id);
    void cloudDone(const QUuid& id);
    // A cloud correction; true when anything visible changed.
    bool applyCorrection(const QUuid& id, const std::optional<QString>& original,
                         const std::optional<QString>& lang, const QMap<TargetLang, QString>& translations,
                         double maxAge);
    // The operator's edit: the entry with a new text and its translations to be.
    std::optional<SubtitleEntry> replaceOriginal(const QUuid& id, const QString& text,
                                                 const QList<TargetLang>& targets,
                                                 const std::optional<QSet<TargetLang>>& active);

    // Whether two texts differ in more than case, punctuation, spacing or symbols.
    static bool differs(const QString& a, const QString& b);

    // ---- Screen state ---------------------------------------------------

    // Settled lines the screens may show now.
    QList<SubtitleEntry> screenEntries() const;
    // The live line of the screens: unsettled sentences since the last clear,
    // then the partial text; none while blacked out or frozen, or when empty.
    std::optional<QString> screenPartial() const;
    // What one display shows: its languages, whether it shows the recognised
    // text, and its number of lines.
    QList<SubtitleEntry> visibleEntries(const QList<TargetLang>& langs, bool showOriginal, int max) const;

    bool frozen() const { return frozenAt_.has_value(); }
    std::optional<QDateTime> frozenAt() const { return frozenAt_; }
    void toggleFreeze();
    // Hides everything said so far: visibleSince = now, partial = none.
    void clearScreens();
    // Restarts the auto-clear countdown of `clearAfter` seconds.
    void bumpClearTimer();
    // Clears the partial line after `seconds` unless it changes meanwhile.
    void fadePartial(double seconds);
    // The controller's partial step: cancels a scheduled fade.
    void cancelFade() { ++fadeToken_; }
    quint64 fadeToken() const { return fadeToken_; }

    void showHint(const QString& text, SettingsTab tab);

    double clearAfter() const { return clearAfter_; }
    void setClearAfter(double seconds) { clearAfter_ = seconds; }
    bool clearTimerRunning() const { return clearTimer_.has_value(); }

    // ---- Published members ------------------------------------------------

    const std::optional<QString>& partial() const { return partial_; }
    void setPartial(const std::optional<QString>& text);
    QDateTime visibleSince() const { return visibleSince_; }
    void setVisibleSince(const QDateTime& t);
    bool blackout() const { return blackout_; }
    void setBlackout(bool on);
    const std::optional<QString>& announcement() const { return announcement_; }
    void setAnnouncement(const std::optional<QString>& text);
    bool running() const { return running_; }
    void setRunning(bool on);
    const QString& status() const { return status_; }
    void setStatus(const QString& text);
    const std::optional<QString>& hint() const { return hint_; }
    void setHint(const std::optional<QString>& text);   // also resets hintTab
    std::optional<SettingsTab> hintTab() const { return hintTab_; }
    void setHintTab(std::optional<SettingsTab> tab);
    std::optional<SettingsTab> openTab() const { return openTab_; }
    void setOpenTab(std::optional<SettingsTab> tab);
    const std::optional<QString>& serverStatus() const { return serverStatus_; }
    void setServerStatus(const std::optional<QString>& text);
    const std::optional<QString>& transcriptFile() const { return transcriptFile_; }
    void setTranscriptFile(const std::optional<QString>& path);
    double lastCost() const { return lastCost_; }
    void setLastCost(double seconds);
    int webClients() const { return webClients_; }
    void setWebClients(int count);
    const QMap<QUuid, QString>& trackStatus() const { return trackStatus_; }
    void setTrackStatus(const QMap<QUuid, QString>& status);
    const QSet<TargetLang>& activeLangs() const { return activeLangs_; }
    void setActiveLangs(const QSet<TargetLang>& langs);
    const QMap<TargetLang, int>& viewerLangs() const { return viewerLangs_; }
    void setViewerLangs(const QMap<TargetLang, int>& counts);
    const QMap<TargetLang, int>& requests() const { return requests_; }
    void setRequests(const QMap<TargetLang, int>& counts);

Q_SIGNALS:
    void changed();
    void entriesChanged();
    void partialChanged();
    void visibleSinceChanged();
    void frozenAtChanged();
    void blackoutChanged();
    void announcementChanged();
    void runningChanged();
    void statusChanged();
    void hintChanged();
    void hintTabChanged();
    void openTabChanged();
    void serverStatusChanged();
    void transcriptFileChanged();
    void lastCostChanged();
    void webClientsChanged();
    void trackStatusChanged();
    void activeLangsChanged();
    void viewerLangsChanged();
    void requestsChanged();

private:
    template <typename T, typename V>
    void publish(T& member, const V& value, void (SubtitleHub::*signal)())
    {
        member = value;
        Q_EMIT(this->*signal)();
        Q_EMIT changed();
    }

    int indexOf(const QUuid& id) const;
    void entriesTouched();
    void assignTargets(SubtitleEntry& entry, const QList<TargetLang>& targets,
                       const std::optional<QSet<TargetLang>>& active) const;
    void after(double seconds, std::function<void()> fn);
    void scheduleSettle(const QUuid& id);
    void settle(const QUuid& id);
    void forceComplete(const QUuid& id);
    void dropPending(const QUuid& id, const QSet<QString>& targets);
    void flushCompleted();
    void trim();
    // The continuous-clock reading when an entry was added.
    qint64 addedAt(const SubtitleEntry& e) const { return addedAt_.value(e.id); }
    bool shownSinceClear(const SubtitleEntry& e) const { return addedAt(e) >= visibleSinceMs_; }

    Clock& clock_;
    // Zero unless a start time was given: entry times then follow the
    // system's wall clock, also across changes of the system time.
    qint64 wallOffsetMs_;

    QList<SubtitleEntry> entries_;
    QList<QUuid> unwritten_;
    // The latest replacement of an entry; an earlier replacement's give-up
    // must not cut short the wait of a later one.
    QHash<QUuid, quint64> replacement_;
    quint64 replacements_ = 0;

    // What the screens show is decided on the continuous clock: a step of the
    // system time moves the dates below, never the moments they stand for.
    QHash<QUuid, qint64> addedAt_;
    qint64 visibleSinceMs_;
    std::optional<qint64> frozenAtMs_;

    std::optional<QString> partial_;
    QDateTime visibleSince_;
    std::optional<QDateTime> frozenAt_;
    bool blackout_ = false;
    std::optional<QString> announcement_;
    bool running_ = false;
    QString status_;
    std::optional<QString> hint_;
    std::optional<SettingsTab> hintTab_;
    std::optional<SettingsTab> openTab_;
    std::optional<QString> serverStatus_;
    std::optional<QString> transcriptFile_;
    double lastCost_ = 0;
    int webClients_ = 0;
    QMap<QUuid, QString> trackStatus_;
    QSet<TargetLang> activeLangs_;
    QMap<TargetLang, int> viewerLangs_;
    QMap<TargetLang, int> requests_;

    double clearAfter_ = 15;
    std::optional<Clock::TimerId> clearTimer_;
    quint64 fadeToken_ = 0;
};
