#pragma once

#include "base/Clock.h"
#include "base/Debouncer.h"
#include "settings/InputTrack.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class AppSettings;
class SubtitleHub;

// The controller's change pipelines: each one takes its sources, maybe drops
// the first value or repeated values, waits (debounce, throttle or one turn of
// the event loop) and calls one reaction. Built once, right after the
// controller's initial synchronisation, and kept for the controller's life.
//
// Settings and hub are connected here; changes of services owned elsewhere
// (tunnel, cloud corrector, speech routing, term packs, account, display
// windows, application activation) arrive through the input slots below,
// connected by whoever owns those services.
//
// Our signals fire after the value is stored and never on connect, so the
// value every source would hand over on subscription is reproduced here:
// glossary rebuild (50 ms), active languages (at once and after 100 ms), cloud
// configuration and the official-mode account check (400 ms) and the
// extra-track restart (600 ms) each run once shortly after construction; the
// keep-awake state is delivered on the next turn of the event loop; the
// viewer brand and the snapshot wait for a change.
class SettingsReactions : public QObject {
public:
    // Every reaction is optional: a missing one is skipped.
    struct Reactions {
        std::function<void()> publishSnapshot;               // 1: hub or settings changed, 60 ms
        std::function<void(bool on)> setKeepAwake;           // 3
        std::function<void()> updateGlossary;                // 4: 50 ms
        std::function<void()> recomputeActive;               // 5: 100 ms
        std::function<void()> configureCloud;                // 6: 400 ms
        std::function<void()> accountCheck;                  // 7: 400 ms
        std::function<void()> dropExpiredCloudRooms;         // 8: every 60 s
        std::function<void()> updateExtraSources;            // 10, and once at construction
        std::function<void()> startExtraTracks;              // 10 while recognition runs
        std::function<void()> refreshAccount;                // 13: throttled 5 s
        std::function<void()> applyViewerBrand;              // 14: 300 ms
    };
    // Current values of sources owned elsewhere, read when the pipelines start.
    struct Current {
        std::function<std::optional<QString>()> userID;      // signed-in user, none when signed out
        std::function<QSet<QUuid>()> openDisplays;           // ids of open display windows
    };

    static constexpr qint64 snapshotDelayMs = 60;
    static constexpr qint64 glossaryDelayMs = 50;
    static constexpr qint64 activeDelayMs = 100;
    static constexpr qint64 cloudDelayMs = 400;
    static constexpr qint64 accountCheckDelayMs = 400;
    static constexpr qint64 cloudRoomTickMs = 60'000;
    static constexpr qint64 extraTracksDelayMs = 600;
    static constexpr qint64 activationThrottleMs = 5'000;
    static constexpr qint64 viewerBrandDelayMs = 300;

    SettingsReactions(AppSettings& settings, SubtitleHub& hub, Reactions reactions, Current current,
                      Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~SettingsReactions() override;

    // Inputs from services that are not connected here.
    void tunnelChanged();                                     // 2
    void cloudChanged();                                      // 9
    void speechLanguagesChanged();                            // 11
    void packsChanged();                                      // 4
    void openDisplaysChanged();                               // 3 and 5
    void accountUserChanged(const std::optional<QString>& id); // 6 and 7
    // The account's start-up restore ended: the official-mode check (7),
    // which waited for it, runs now.
    void accountRestored();
    void applicationActivated();                              // 13

    // The key that decides whether the extra tracks must restart: per track
    // id|deviceUID|channel|language|enabled, tracks joined by ",". The
    // speaker name is left out, so renaming a speaker restarts nothing.
    static QString extraTrackKey(const QList<InputTrack>& tracks);

private:
    void post(std::function<void()> fn);
    void sendHubChange();
    void deliverKeepAwake();
    void userID(const std::optional<QString>& id);
    void scheduleCloudRoomTick();
    void activationIntervalEnded();
    static void call(const std::function<void()>& fn);

    AppSettings& settings_;
    SubtitleHub& hub_;
    Reactions r_;
    Current current_;
    Clock& clock_;

    Debouncer snapshot_;
    // The hub's change at hand is one of the audience's counts, which the
    // snapshot does not carry.
    bool countsOnly_ = false;
    Debouncer glossary_;
    Debouncer active_;
    Debouncer cloud_;
    Debouncer accountCheck_;
    Debouncer extraTracks_;
    Debouncer viewerBrand_;

    RemoveDuplicates<std::optional<QString>> cloudUser_;
    RemoveDuplicates<std::optional<QString>> checkUser_;
    RemoveDuplicates<QString> trackKey_;

    Clock::TimerId roomTick_ = 0;
    Clock::TimerId activationTimer_ = 0;
    bool activationWaiting_ = false;
};
