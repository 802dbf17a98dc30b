/*
 * Decides which chosen targets are translated right now, from the open windows, the transcript and
 * what the audience reads. recomputeActive() is the centre: it publishes viewer counts, requests
 * and the active set on the hub, then backfills newly active targets, considers requested
 * languages and plans switch-offs, in that order. A requested language passes from
 * handleRequests() through tryRequest() to requestInstalled(), which records it in autoAdded_ and
 * turns it on with setTarget(). From then on scheduleIdleRemoval() keeps a timer for it while
 * nobody wants it, and idleEnded() turns it off through setTarget() again.
 */
#include "control/AudienceDemand.h"

#include "base/Localized.h"
#include "control/DisplayWindowsPort.h"
#include "control/SpeechRules.h"
#include "flow/SubtitleHub.h"
#include "settings/AppSettings.h"
#include "translation/LocaleLanguage.h"
#include "translation/TranslationManager.h"

#include <QPointer>

#include <algorithm>
#include <utility>

AudienceDemand::AudienceDemand(AppSettings& settings, SubtitleHub& hub, TranslationManager& translator,
                               DisplayWindowsPort& displays, std::function<bool()> transcriptActive, Clock& clock,
                               QObject* parent)
    : QObject(parent)
    , settings_(settings)
    , hub_(hub)
    , translator_(translator)
    , displays_(displays)
    , transcriptActive_(std::move(transcriptActive))
    , clock_(clock)
{
}

AudienceDemand::~AudienceDemand()
{
    // The planned callbacks capture a bare `this`, so they must not outlive the object.
    for (const Clock::TimerId timer : std::as_const(idleRemovals_))
        clock_.cancel(timer);
}

void AudienceDemand::setTarget(const TargetLang& target, bool enabled, bool addToDisplays)
{
    const QList<TargetLang> current = settings_.targets();
    // The limit stops only additions: with eight targets on, enabling one of those eight again
    // still passes and can add it to the displays below.
    if (enabled && !current.contains(target) && current.size() >= maxTargets) {
        hub_.setHint(Localized::text(LOCALIZED_KEY("最多同时翻译 %1 种语言，请先关掉不用的语言"), maxTargets));
        return;
    }
    // Once switched off, the language no longer counts as added for viewers, so idle switch-offs
    // are not planned for it.
    if (!enabled)
        autoAdded_.remove(target);

    QSet<TargetLang> chosen(current.begin(), current.end());
    if (enabled)
        chosen.insert(target);
    else
        chosen.remove(target);
    // The set has no order of its own; walking the catalogue restores one and leaves out a target
    // the catalogue does not know.
    QList<TargetLang> targets;
    for (const TargetLang& lang : TargetLang::allKnown())
        if (chosen.contains(lang))
            targets.append(lang);
    settings_.setTargets(targets);

    if (enabled && addToDisplays) {
        QList<DisplayConfig> displays = settings_.displays();
        bool grown = false;
        for (DisplayConfig& display : displays) {
            // A display with one language or an empty list keeps it as it is, and one that already
            // lists the target does not get it twice.
            if (display.langs.size() < 2 || display.langs.contains(target))
                continue;
            display.langs.append(target);
            grown = true;
        }
        if (grown)
            settings_.setDisplays(displays);
    }

    translator_.setTargets(targets);
    translator_.refreshStatus();
}

void AudienceDemand::audienceReported(const AudienceLanguages& audience)
{
    audience_ = audience;
    recomputeActive();
}

void AudienceDemand::recomputeActive()
{
    // With on-demand translation off, every target is active. The callback may be empty, so it is
    // tested before it is called.
    bool allActive = !settings_.onDemand() || (transcriptActive_ && transcriptActive_());

    QSet<TargetLang> wanted;
    // An open window whose display is no longer in the settings adds nothing.
    for (const QUuid& id : displays_.openIDs())
        if (const auto display = settings_.display(id))
            for (const TargetLang& lang : settings_.effectiveLangs(*display))
                wanted.insert(lang);

    // What the audience reads arrives counted: the work here depends on the
    // languages and displays there are, not on the streams.
    const QList<TargetLang> targets = settings_.targets();
    // Counts add up across displays and directly named languages. If a display showing English and
    // Japanese has 3 watchers and 2 more read English directly, English gets 5 and Japanese 3, and
    // languagesCounted_ ends at 3.
    QMap<TargetLang, int> viewers;
    QMap<TargetLang, int> requests;
    languagesCounted_ = 0;
    const auto count = [&](const TargetLang& lang, const AudienceLanguages::Readers& readers) {
        ++languagesCounted_;
        wanted.insert(lang);
        // A language with streams but no watchers is still wanted; it is only left out of the
        // viewer counts. Requests count streams instead of watchers.
        if (readers.watchers > 0)
            viewers[lang] += readers.watchers;
        if (!targets.contains(lang))
            requests[lang] += readers.streams;
    };
    // One unstated reader makes every target active, but it adds nothing to `wanted` and so does
    // not hold back an idle switch-off.
    if (audience_.unstated > 0)
        allActive = true;
    // The loop goes over the configured displays, so a count reported for a display that has been
    // removed is ignored.
    if (!audience_.displays.isEmpty())
        for (const DisplayConfig& display : settings_.displays())
            if (const auto it = audience_.displays.constFind(display.id); it != audience_.displays.cend())
                for (const TargetLang& lang : settings_.effectiveLangs(display))
                    count(lang, *it);
    for (auto it = audience_.langs.cbegin(); it != audience_.langs.cend(); ++it)
        count(it.key(), it.value());
    hub_.setViewerLangs(viewers);
    // With viewer requests turned off, an empty map replaces whatever was published before;
    // handleRequests() below works from what the hub holds.
    hub_.setRequests(settings_.viewerRequests() ? requests : QMap<TargetLang, int>());

    // Only chosen targets can become active. A wanted language that is not a target shows up in
    // the requests instead.
    QSet<TargetLang> active;
    for (const TargetLang& lang : targets)
        if (allActive || wanted.contains(lang))
            active.insert(lang);
    // Taken before the hub is updated; afterwards the difference would be empty and nothing would
    // be backfilled.
    const QSet<TargetLang> newlyActive = active - hub_.activeLangs();
    if (active != hub_.activeLangs())
        hub_.setActiveLangs(active);

    if (!newlyActive.isEmpty())
        backfill(newlyActive);
    handleRequests(hub_.requests());
    scheduleIdleRemoval(wanted);
}

std::optional<QList<TargetLang>> AudienceDemand::langs(const ViewerInterest& interest) const
{
    const StreamLanguages stream = StreamLanguages::of(interest);
    switch (stream.source) {
    case StreamLanguages::Source::None: return std::nullopt;
    case StreamLanguages::Source::List: return stream.langs;
    case StreamLanguages::Source::Display: {
        // A null or unknown display gives an empty list, not nullopt: the interest did name
        // something, but there is nothing to read there.
        const auto config = stream.display.isNull() ? std::nullopt : settings_.display(stream.display);
        return config ? settings_.effectiveLangs(*config) : QList<TargetLang>();
    }
    }
    return std::nullopt;
}

void AudienceDemand::backfill(const QSet<TargetLang>& newlyActive)
{
    const QList<SubtitleEntry> shown = hub_.screenEntries();
    const QList<TargetLang> targets = settings_.targets();
    // Takes the end of the list: of 5 entries it starts at index 2, and of 2 entries the max()
    // keeps the start at 0.
    for (const SubtitleEntry& entry : shown.mid(std::max<qsizetype>(0, shown.size() - backfillEntries))) {
        QList<TargetLang> ask;
        for (const TargetLang& target : targets) {
            if (!newlyActive.contains(target) || entry.translation(target))
                continue;
            // The same rule as for a new entry, so earlier lines read like later ones.
            if (const auto text = SubtitleHub::untranslated(entry.lang, entry.original, target))
                hub_.addTranslation(entry.id, target, *text);
            else if (hub_.addPending(entry.id, target))
                ask.append(target);
        }
        // One request per entry carries all its missing targets.
        if (!ask.isEmpty())
            translator_.translate(entry.id, entry.original, entry.lang, ask);
    }
}

void AudienceDemand::handleRequests(const QMap<TargetLang, int>& requests)
{
    // A language nobody requests any more is forgotten, so a later request is checked afresh. This
    // happens even while automatic switching is off.
    for (auto it = requestChecked_.begin(); it != requestChecked_.end();)
        it = requests.contains(*it) ? std::next(it) : requestChecked_.erase(it);
    if (!settings_.autoEnableRequested())
        return;

    QList<std::pair<TargetLang, int>> order;
    for (auto it = requests.begin(); it != requests.end(); ++it)
        order.append({it.key(), it.value()});
    // Being stable, the sort leaves languages with equal counts in the map's key order.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second > b.second; });

    for (const auto& [lang, count] : order) {
        if (requestChecked_.contains(lang))
            continue;
        // Marked before any source is asked, so a recompute that runs while answers are pending
        // does not start the same questions again.
        requestChecked_.insert(lang);
        if (settings_.targets().size() >= maxTargets)
            break;
        tryRequest(lang, SpeechRules::likelySources(settings_));
    }
}

// Asks the sources one after another whether translating into the language
// works offline; the first that says so switches it on.
void AudienceDemand::tryRequest(const TargetLang& lang, QStringList sources)
{
    const auto code = LocaleLanguage::languageCode(lang.language());
    // Sources in the requested language itself say nothing about translating into it. Only leading
    // ones are dropped here; the recursion handles those further back.
    while (!sources.isEmpty() && LocaleLanguage::languageCode(sources.first()) == code)
        sources.removeFirst();
    if (sources.isEmpty())
        return;
    const QString source = sources.takeFirst();
    // The answer may come after this object is gone, hence the guarded pointer. The callback
    // carries the remaining sources, and each answer other than `installed` moves on to the next
    // until none are left.
    translator_.backend().availability(source, lang.engineTarget().language(),
                                       [self = QPointer(this), lang, sources](TranslationAvailability status) {
                                           if (!self)
                                               return;
                                           if (status == TranslationAvailability::installed)
                                               self->requestInstalled(lang);
                                           else
                                               self->tryRequest(lang, sources);
                                       });
}

void AudienceDemand::requestInstalled(const TargetLang& lang)
{
    const QList<TargetLang> targets = settings_.targets();
    // Things may have changed while the sources were being asked: the request may have ended, the
    // language may be on already, or the last place may be taken.
    if (!hub_.requests().contains(lang) || targets.contains(lang) || targets.size() >= maxTargets)
        return;
    autoAdded_.insert(lang);
    // The displays stay as they are, because the language is wanted by viewers and not by the
    // screens.
    setTarget(lang, true, false);
    hub_.setHint(Localized::text(LOCALIZED_KEY("观众请求了%1，语言包已下载，已自动开启"), lang.title()));
}

void AudienceDemand::scheduleIdleRemoval(const QSet<TargetLang>& wanted)
{
    // Only languages in autoAdded_ are looked at, so a target the operator switched on is not
    // timed out.
    for (const TargetLang& lang : std::as_const(autoAdded_)) {
        if (wanted.contains(lang)) {
            // take() gives a zero id when no switch-off was planned, and then there is nothing to
            // cancel.
            if (const Clock::TimerId timer = idleRemovals_.take(lang))
                clock_.cancel(timer);
        } else if (!idleRemovals_.contains(lang)) {
            // A running timer is left alone, so repeated recomputes do not push back the end of
            // the ten minutes (600,000 ms).
            idleRemovals_.insert(lang, clock_.schedule(this, idleRemovalMs, [this, lang] { idleEnded(lang); }));
        }
    }
}

void AudienceDemand::idleEnded(const TargetLang& lang)
{
    // The timer has fired, so its id is dropped first; otherwise the language would still look
    // planned and could not be timed again.
    idleRemovals_.remove(lang);
    if (!autoAdded_.contains(lang))
        return;
    setTarget(lang, false, true);
}
