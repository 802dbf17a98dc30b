#include "control/SettingsReactions.h"

#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"

#include <QStringList>

#include <utility>

SettingsReactions::SettingsReactions(AppSettings& settings, SubtitleHub& hub, Reactions reactions,
                                     Current current, Clock& clock, QObject* parent)
    : QObject(parent),
      settings_(settings),
      hub_(hub),
      r_(std::move(reactions)),
      current_(std::move(current)),
      clock_(clock),
      snapshot_(snapshotDelayMs, [this] { call(r_.publishSnapshot); }, this, clock),
      glossary_(glossaryDelayMs, [this] { call(r_.updateGlossary); }, this, clock),
      active_(activeDelayMs, [this] { call(r_.recomputeActive); }, this, clock),
      cloud_(cloudDelayMs, [this] { call(r_.configureCloud); }, this, clock),
      accountCheck_(accountCheckDelayMs, [this] { call(r_.accountCheck); }, this, clock),
      extraTracks_(extraTracksDelayMs,
                   [this] {
                       call(r_.updateExtraSources);
                       if (hub_.running())
                           call(r_.startExtraTracks);
                   },
                   this, clock),
      viewerBrand_(viewerBrandDelayMs, [this] { call(r_.applyViewerBrand); }, this, clock)
{
    const auto user = current_.userID ? current_.userID() : std::nullopt;

    // 1: any change of the hub or the settings republishes the snapshot, but
    // for the audience's counts, which it does not carry: streams coming and
    // going hundreds of times a second would otherwise hold back every
    // snapshot (each change restarts the wait) and rebuild the same one.
    // The hub announces each of them just before its `changed`.
    for (auto signal : {&SubtitleHub::viewerLangsChanged, &SubtitleHub::requestsChanged,
                        &SubtitleHub::webClientsChanged, &SubtitleHub::activeLangsChanged})
        connect(&hub_, signal, this, [this] { countsOnly_ = true; });
    connect(&hub_, &SubtitleHub::changed, this, [this] {
        if (!std::exchange(countsOnly_, false))
            snapshot_.trigger();
    });
    connect(&settings_, &AppSettings::changed, this, [this] { snapshot_.trigger(); });

    // 3: keep-awake from recognition, open displays and the setting; the
    // current combination arrives on the next turn of the event loop.
    connect(&hub_, &SubtitleHub::runningChanged, this, [this] { deliverKeepAwake(); });
    connect(&settings_, &AppSettings::keepAwakeChanged, this, [this] { deliverKeepAwake(); });
    deliverKeepAwake();

    // 4: glossary, enabled packs (installed packs through packsChanged()).
    connect(&settings_, &AppSettings::glossaryChanged, this, [this] { glossary_.trigger(); });
    connect(&settings_, &AppSettings::enabledPacksChanged, this, [this] { glossary_.trigger(); });
    glossary_.trigger();

    // 5: what decides the active languages (open displays through openDisplaysChanged()).
    for (auto signal : {&AppSettings::onDemandChanged, &AppSettings::viewerRequestsChanged,
                        &AppSettings::autoEnableRequestedChanged})
        connect(&settings_, signal, this, [this] { active_.trigger(); });
    connect(&settings_, &AppSettings::targetsChanged, this, [this] { active_.trigger(); });
    connect(&settings_, &AppSettings::displaysChanged, this, [this] { active_.trigger(); });
    active_.trigger();
    call(r_.recomputeActive);

    // 6: the cloud settings and the signed-in user; of the values every source
    // hands over at once only the first is dropped, so the rest start the wait.
    for (auto signal : {&AppSettings::onlineModeChanged, &AppSettings::cloudASRChanged})
        connect(&settings_, signal, this, [this] { cloud_.trigger(); });
    connect(&settings_, &AppSettings::cloudRegionIDChanged, this, [this] { cloud_.trigger(); });
    connect(&settings_, &AppSettings::cloudCustomURLChanged, this, [this] { cloud_.trigger(); });
    cloudUser_.accept(user);
    cloud_.trigger();

    // 7: the signed-in user, its current value included.
    checkUser_.accept(user);
    accountCheck_.trigger();

    // 8: expired cloud rooms, every 60 s.
    scheduleCloudRoomTick();

    // 10: the extra tracks (by their key) and the main speaking language.
    trackKey_.accept(extraTrackKey(settings_.extraTracks()));
    connect(&settings_, &AppSettings::extraTracksChanged, this, [this](const QList<InputTrack>& tracks) {
        if (trackKey_.accept(extraTrackKey(tracks)))
            extraTracks_.trigger();
    });
    connect(&settings_, &AppSettings::sourceModeChanged, this, [this] { extraTracks_.trigger(); });
    connect(&settings_, &AppSettings::sourceExtendedChanged, this, [this] { extraTracks_.trigger(); });
    extraTracks_.trigger();

    call(r_.updateExtraSources);

    // 12: the custom gateway address reaches the account service through the
    // cloud coordinator, as it is stored: when the operator's editing ends.

    // 14: the audience-page brand, after a change only.
    connect(&settings_, &AppSettings::viewerBrandChanged, this, [this] { viewerBrand_.trigger(); });
}

SettingsReactions::~SettingsReactions()
{
    clock_.cancel(roomTick_);
    clock_.cancel(activationTimer_);
}

void SettingsReactions::tunnelChanged() { post([this] { sendHubChange(); }); }
void SettingsReactions::cloudChanged() { post([this] { sendHubChange(); }); }
void SettingsReactions::speechLanguagesChanged() { post([this] { sendHubChange(); }); }
void SettingsReactions::packsChanged() { glossary_.trigger(); }

void SettingsReactions::openDisplaysChanged()
{
    deliverKeepAwake();
    active_.trigger();
}

void SettingsReactions::accountUserChanged(const std::optional<QString>& id)
{
    if (cloudUser_.accept(id))
        cloud_.trigger();
    if (checkUser_.accept(id))
        accountCheck_.trigger();
}

void SettingsReactions::accountRestored()
{
    accountCheck_.trigger();
}

void SettingsReactions::applicationActivated()
{
    if (activationTimer_) {
        activationWaiting_ = true;
        return;
    }
    call(r_.refreshAccount);
    activationTimer_ = clock_.schedule(this, activationThrottleMs, [this] { activationIntervalEnded(); });
}

void SettingsReactions::activationIntervalEnded()
{
    activationTimer_ = 0;
    if (!std::exchange(activationWaiting_, false))
        return;
    call(r_.refreshAccount);
    activationTimer_ = clock_.schedule(this, activationThrottleMs, [this] { activationIntervalEnded(); });
}

QString SettingsReactions::extraTrackKey(const QList<InputTrack>& tracks)
{
    QStringList parts;
    for (const InputTrack& t : tracks) {
        parts << QStringList{t.id.toString(QUuid::WithoutBraces), t.deviceUID.value_or(QString()),
                             QString::number(t.channel), t.language,
                             t.enabled ? QStringLiteral("true") : QStringLiteral("false")}
                     .join(u'|');
    }
    return parts.join(u',');
}

void SettingsReactions::post(std::function<void()> fn)
{
    QMetaObject::invokeMethod(this, std::move(fn), Qt::QueuedConnection);
}

void SettingsReactions::sendHubChange()
{
    Q_EMIT hub_.changed();
}

void SettingsReactions::deliverKeepAwake()
{
    post([this] {
        if (!r_.setKeepAwake)
            return;
        const bool windows = current_.openDisplays && !current_.openDisplays().isEmpty();
        r_.setKeepAwake(settings_.keepAwake() && (hub_.running() || windows));
    });
}

void SettingsReactions::scheduleCloudRoomTick()
{
    roomTick_ = clock_.schedule(this, cloudRoomTickMs, [this] {
        call(r_.dropExpiredCloudRooms);
        scheduleCloudRoomTick();
    });
}

void SettingsReactions::call(const std::function<void()>& fn)
{
    if (fn)
        fn();
}
