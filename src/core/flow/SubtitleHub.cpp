/*
 * Keeps recognised sentences from arrival to hand-off and decides what the screens may show. An
 * entry's text belongs to the live line until it settles, which happens when its translations are
 * in or the settle wait ends. onEntryComplete receives entries in order of arrival once nothing is
 * pending and no cloud reply is awaited, so one waiting entry holds back those behind it; pending
 * targets are therefore given up after a time. Timers find their entry again by id, as it may be
 * gone by then. Ages are measured on the continuous clock, dates on the wall clock.
 */
#include "flow/SubtitleHub.h"

#include "base/Localized.h"
#include "base/Text.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The earliest moment the screens can be cleared from: nothing is older.
QDateTime distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

// Seconds to clock milliseconds, for waits: never negative, never overflowing.
qint64 waitMs(double seconds)
{
    // Written this way round so that NaN also gives no wait; `seconds <= 0` would let it through.
    if (!(seconds > 0))
        return 0;
    // The cap keeps even infinity within the integer's range. Adding a half rounds to the nearest
    // millisecond: 0.0006 s becomes 1, 0.0004 s becomes 0.
    return qint64(std::min(seconds, 1e9) * 1000.0 + 0.5);
}

} // namespace

SubtitleHub::SubtitleHub(Clock& clock, QObject* parent)
    : SubtitleHub(clock, QDateTime::fromMSecsSinceEpoch(clock.wallMs(), Qt::UTC), parent)
{
}

// wallAnchor is the date the hub takes as the present. With the anchor at 5000 ms and the clock at
// 2000 the offset is 3000, so a later reading of 2500 makes now() 5500. The smallest possible mark
// for visibleSinceMs_ hides no entry.
SubtitleHub::SubtitleHub(Clock& clock, const QDateTime& wallAnchor, QObject* parent)
    : QObject(parent),
      clock_(clock),
      wallOffsetMs_(wallAnchor.toMSecsSinceEpoch() - clock.wallMs()),
      visibleSinceMs_(std::numeric_limits<qint64>::min()),
      visibleSince_(distantPast()),
      status_(Localized::text("已暂停"))
{
}

SubtitleHub::~SubtitleHub()
{
    if (clearTimer_)
        clock_.cancel(*clearTimer_);
}

QDateTime SubtitleHub::now() const
{
    return QDateTime::fromMSecsSinceEpoch(clock_.wallMs() + wallOffsetMs_, Qt::UTC);
}

// ---- Entries and settling ---------------------------------------------------

int SubtitleHub::indexOf(const QUuid& id) const
{
    // A linear search. The index holds until the list next changes, so look it up again after a
    // signal or callback.
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].id == id)
            return i;
    return -1;
}

std::optional<SubtitleEntry> SubtitleHub::entry(const QUuid& id) const
{
    const int i = indexOf(id);
    if (i < 0)
        return std::nullopt;
    return entries_[i];
}

void SubtitleHub::entriesTouched()
{
    // Directly connected listeners run inside these calls and may call back into the hub. Finish
    // the change first, and do not use references into entries_ afterwards.
    Q_EMIT entriesChanged();
    Q_EMIT changed();
}

void SubtitleHub::assignTargets(SubtitleEntry& entry, const QList<TargetLang>& targets,
                                const std::optional<QSet<TargetLang>>& active) const
{
    // A target ends in one of three ways: text at once, pending, or, when `active` is given and
    // lacks it, neither. Without `active`, each target that needs translating becomes pending.
    for (const TargetLang& target : targets) {
        if (const auto text = untranslated(entry.lang, entry.original, target))
            entry.translations.insert(target.rawValue(), *text);
        else if (!active || active->contains(target))
            entry.pending.insert(target.rawValue());
    }
}

std::optional<QString> SubtitleHub::untranslated(const QString& lang, const QString& text, const TargetLang& target)
{
    // Tested first, so text already in the target language passes unconverted. Other Chinese text
    // for zhHant needs just a change of script; an empty result means a translation is required.
    if (target.isIdentity(lang))
        return text;
    if (target == TargetLang::zhHant && isChinese(lang))
        return toTraditional(text);
    return std::nullopt;
}

void SubtitleHub::after(double seconds, std::function<void()> fn)
{
    // The timer's id is not kept, so these waits cannot be cancelled: each callback must check for
    // itself that it still applies.
    clock_.schedule(this, waitMs(seconds), std::move(fn));
}

SubtitleEntry SubtitleHub::addFinal(const QString& lang, const QString& text, double duration,
                                    const QList<TargetLang>& targets,
                                    const std::optional<QSet<TargetLang>>& active,
                                    const std::optional<QString>& speaker, double lateBy)
{
    SubtitleEntry entry;
    entry.id = QUuid::createUuid();
    entry.time = now();
    entry.lang = lang;
    entry.original = text;
    entry.duration = duration;
    entry.lateBy = lateBy;
    entry.speaker = speaker;
    assignTargets(entry, targets, active);
    // With nothing to wait for, the sentence becomes a line of its own at once.
    entry.settled = entry.pending.isEmpty();

    // Voids a fade started for the previous live line, which could otherwise wipe the text of the
    // next sentence.
    ++fadeToken_;
    const bool waiting = !entry.pending.isEmpty();
    if (waiting)
        scheduleSettle(entry.id);
    // The live line gives way to the entry in one step: whoever hears of
    // either change finds both made (a screen would otherwise draw a moment
    // with neither, the idle hint, and fade from it).
    const bool hadPartial = partial_.has_value();
    partial_.reset();
    // Taken from the continuous clock, so a change of the computer's date does not upset ages,
    // freezing or clearing.
    addedAt_.insert(entry.id, clock_.nowMs());
    entries_.append(entry);
    // Queued before trim() runs, which stops at an entry not yet handed over and so cannot drop
    // this one.
    unwritten_.append(entry.id);
    if (hadPartial)
        Q_EMIT partialChanged(); // `changed` follows with the entries'
    entriesTouched();
    trim();
    bumpClearTimer();
    if (waiting) {
        const QUuid id = entry.id;
        after(giveUpWait, [this, id] { forceComplete(id); });
    }
    // Hands the entry over right away if it has nothing pending and no earlier one is waiting. The
    // returned copy shows the entry as it was added.
    flushCompleted();
    return entry;
}

void SubtitleHub::scheduleSettle(const QUuid& id)
{
    after(settleWait, [this, id] { settle(id); });
}

void SubtitleHub::settle(const QUuid& id)
{
    // The settle timer, the last translation and the give-up may each get here; whichever comes
    // later finds the entry settled and emits nothing.
    const int i = indexOf(id);
    if (i < 0 || entries_[i].settled)
        return;
    entries_[i].settled = true;
    entriesTouched();
}

void SubtitleHub::forceComplete(const QUuid& id)
{
    const int i = indexOf(id);
    // The entry goes on with the translations it has. An awaited cloud reply is left alone and
    // still holds the hand-off.
    if (i >= 0 && !entries_[i].pending.isEmpty()) {
        entries_[i].pending.clear();
        entriesTouched();
    }
    settle(id);
    flushCompleted();
}

void SubtitleHub::dropPending(const QUuid& id, const QSet<QString>& targets)
{
    const int i = indexOf(id);
    if (i < 0)
        return;
    bool removed = false;
    // `|=` does not short-circuit, so each target is removed even after the first hit.
    for (const QString& t : targets)
        removed |= entries_[i].pending.remove(t);
    if (!removed)
        return;
    entriesTouched();
    flushCompleted();
}

void SubtitleHub::setTranslation(const QUuid& id, const TargetLang& target, const std::optional<QString>& text)
{
    const int i = indexOf(id);
    if (i < 0)
        return;
    SubtitleEntry& e = entries_[i];
    // A result counts only while its target is pending, so one that arrives after the give-up or a
    // correction is ignored. An empty or missing text ends the wait without adding a translation.
    if (!e.pending.remove(target.rawValue()))
        return;
    if (text && !text->isEmpty())
        e.translations.insert(target.rawValue(), *text);
    // Read before the signals, since a listener may change the list and leave `e` dangling.
    const bool done = e.pending.isEmpty();
    entriesTouched();
    if (done)
        settle(id);
    flushCompleted();
}

void SubtitleHub::addTranslation(const QUuid& id, const TargetLang& target, const QString& text)
{
    const int i = indexOf(id);
    // The first text stays. The pending set is not touched, so this call does not complete an
    // entry.
    if (i < 0 || entries_[i].translations.contains(target.rawValue()))
        return;
    entries_[i].translations.insert(target.rawValue(), text);
    entriesTouched();
}

bool SubtitleHub::addPending(const QUuid& id, const TargetLang& target)
{
    const int i = indexOf(id);
    if (i < 0)
        return false;
    SubtitleEntry& e = entries_[i];
    if (e.translations.contains(target.rawValue()) || e.pending.contains(target.rawValue()))
        return false;
    // Holds back an entry that is still queued, but one already handed over is not queued again.
    e.pending.insert(target.rawValue());
    entriesTouched();
    after(giveUpWait, [this, id, code = target.rawValue()] { dropPending(id, {code}); });
    return true;
}

void SubtitleHub::markAwaitingCloud(const QUuid& id)
{
    const int i = indexOf(id);
    if (i < 0)
        return;
    // No timer here ends this wait: cloudDone() must follow even when the reply fails, or later
    // entries stay queued.
    entries_[i].awaitingCloud = true;
    entriesTouched();
}

void SubtitleHub::cloudDone(const QUuid& id)
{
    const int i = indexOf(id);
    if (i < 0 || !entries_[i].awaitingCloud)
        return;
    entries_[i].awaitingCloud = false;
    entriesTouched();
    flushCompleted();
}

bool SubtitleHub::differs(const QString& a, const QString& b)
{
    // Drops punctuation, symbols and white space and ignores case: "Hello, world!" and "hello
    // world" both reduce to "helloworld" and count as equal. Going by code points keeps characters
    // outside the basic plane whole.
    const auto reduce = [](const QString& s) {
        QString kept;
        kept.reserve(s.size());
        for (const char32_t c : s.toUcs4()) {
            const int8_t type = u_charType(UChar32(c));
            const bool punctuation = type == U_CONNECTOR_PUNCTUATION || type == U_DASH_PUNCTUATION ||
                                     type == U_START_PUNCTUATION || type == U_END_PUNCTUATION ||
                                     type == U_INITIAL_PUNCTUATION || type == U_FINAL_PUNCTUATION ||
                                     type == U_OTHER_PUNCTUATION;
            const bool symbol = type == U_MATH_SYMBOL || type == U_CURRENCY_SYMBOL ||
                                type == U_MODIFIER_SYMBOL || type == U_OTHER_SYMBOL;
            if (punctuation || symbol || u_isUWhiteSpace(UChar32(c)))
                continue;
            kept.append(QString::fromUcs4(&c, 1));
        }
        return Text::lower(kept);
    };
    return reduce(a) != reduce(b);
}

bool SubtitleHub::applyCorrection(const QUuid& id, const std::optional<QString>& original,
                                  const std::optional<QString>& lang,
                                  const QMap<TargetLang, QString>& translations, double maxAge)
{
    const int i = indexOf(id);
    if (i < 0)
        return false;
    // Works on a copy, so a correction that changes nothing leaves the entry as it was and emits
    // no signal.
    SubtitleEntry e = entries_[i];
    const double age = double(clock_.nowMs() - addedAt(e)) / 1000.0;
    if (age > maxAge)
        return false;

    bool changed = false;
    if (lang && !lang->isEmpty() && *lang != e.lang) {
        e.lang = *lang;
        // Translations made for the old language no longer fit, such as a plain copy of the
        // original. Those the correction brings are added below.
        e.translations.clear();
        changed = true;
    }
    if (original && !original->isEmpty() && differs(*original, e.original)) {
        e.original = *original;
        changed = true;
    }
    for (auto it = translations.constBegin(); it != translations.constEnd(); ++it) {
        if (it.value().isEmpty())
            continue;
        const QString code = it.key().rawValue();
        const auto have = e.translations.constFind(code);
        if (have == e.translations.constEnd() || differs(*have, it.value())) {
            e.translations.insert(code, it.value());
            changed = true;
        }
        // The wait ends even if the text equals what is there. Such a correction is stored, but
        // the call still returns false.
        e.pending.remove(code);
    }

    if (changed)
        e.corrected = true;
    else if (e.pending == entries_[i].pending)
        return false;
    if (e.pending.isEmpty())
        e.settled = true;
    entries_[i] = e;
    entriesTouched();
    flushCompleted();
    return changed;
}

std::optional<SubtitleEntry> SubtitleHub::replaceOriginal(const QUuid& id, const QString& text,
                                                          const QList<TargetLang>& targets,
                                                          const std::optional<QSet<TargetLang>>& active)
{
    const int i = indexOf(id);
    if (i < 0)
        return std::nullopt;
    const SubtitleEntry& old = entries_[i];
    SubtitleEntry e;
    e.id = old.id;
    e.time = old.time;
    e.lang = old.lang;
    e.duration = old.duration;
    e.lateBy = old.lateBy;
    e.original = text;
    assignTargets(e, targets, active);
    // Stays a line of its own while the new translations are awaited, instead of joining the live
    // line.
    e.settled = true;
    entries_[i] = e;
    entriesTouched();

    // The new translations get the same give-up as a new sentence's, so that
    // one lost result cannot hold back the hand-off of every later entry.
    if (!e.pending.isEmpty()) {
        const quint64 token = ++replacements_;
        replacement_.insert(id, token);
        // A second replacement of the same entry stores a newer token, so the first one's timer
        // finds a mismatch and leaves the new wait its full time.
        after(giveUpWait, [this, id, token, codes = e.pending] {
            if (replacement_.value(id) != token)
                return;
            replacement_.remove(id);
            dropPending(id, codes);
        });
    }
    return e;
}

QList<SubtitleEntry> SubtitleHub::waitingEntries() const
{
    QList<SubtitleEntry> waiting;
    for (const QUuid& id : unwritten_) {
        const int i = indexOf(id);
        if (i >= 0)
            waiting.append(entries_[i]);
    }
    return waiting;
}

void SubtitleHub::flushCompleted()
{
    while (!unwritten_.isEmpty()) {
        const int i = indexOf(unwritten_.first());
        if (i < 0) {
            unwritten_.removeFirst();
            continue;
        }
        if (!entries_[i].pending.isEmpty() || entries_[i].awaitingCloud)
            return;
        // Removed before the callback, so a callback that leads back here cannot hand the same
        // entry over twice.
        unwritten_.removeFirst();
        if (onEntryComplete) {
            // A copy, because the callback may change the list while it reads the entry.
            const SubtitleEntry done = entries_[i];
            onEntryComplete(done);
        }
    }
}

void SubtitleHub::trim()
{
    bool removed = false;
    // Stops at the oldest entry not yet handed over, so the list may exceed keptEntries for as
    // long as that one waits.
    while (entries_.size() > keptEntries && !unwritten_.contains(entries_.first().id)) {
        addedAt_.remove(entries_.first().id);
        entries_.removeFirst();
        removed = true;
    }
    if (removed)
        entriesTouched();
}

// ---- Screen state --------------------------------------------------------------

QList<SubtitleEntry> SubtitleHub::screenEntries() const
{
    QList<SubtitleEntry> shown;
    if (blackout_)
        return shown;
    for (const SubtitleEntry& e : entries_) {
        if (!e.settled || !shownSinceClear(e))
            continue;
        // Goes by arrival: a sentence that came before the freeze can still appear when it settles
        // during it.
        if (frozenAtMs_ && addedAt(e) > *frozenAtMs_)
            continue;
        shown.append(e);
    }
    return shown;
}

std::optional<QString> SubtitleHub::screenPartial() const
{
    if (blackout_ || frozenAt_)
        return std::nullopt;
    // Unsettled sentences come first, then the recogniser's text: "Good morning" waiting and
    // "every" live give "Good morning every".
    QStringList parts;
    for (const SubtitleEntry& e : entries_)
        if (!e.settled && shownSinceClear(e) && !e.original.isEmpty())
            parts.append(e.original);
    if (partial_ && !partial_->isEmpty())
        parts.append(*partial_);
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(u' ');
}

QList<SubtitleEntry> SubtitleHub::visibleEntries(const QList<TargetLang>& langs, bool showOriginal, int max) const
{
    QList<SubtitleEntry> shown = screenEntries();
    if (!showOriginal) {
        // Without the original such an entry would be a blank line. It is removed before counting,
        // so it takes no place from a readable one.
        shown.removeIf([&langs](const SubtitleEntry& e) {
            return std::none_of(langs.begin(), langs.end(),
                                [&e](const TargetLang& l) { return e.translations.contains(l.rawValue()); });
        });
    }
    // A negative limit counts as zero and shows nothing. With 5 entries and a limit of 3, the
    // oldest 2 go.
    const qsizetype keep = std::max(max, 0);
    if (shown.size() > keep)
        shown.remove(0, shown.size() - keep);
    return shown;
}

void SubtitleHub::toggleFreeze()
{
    if (frozenAt_) {
        frozenAt_.reset();
        frozenAtMs_.reset();
    } else {
        // Set as a pair: the date is the published state, the clock reading is what arrivals are
        // compared with.
        frozenAt_ = now();
        frozenAtMs_ = clock_.nowMs();
    }
    Q_EMIT frozenAtChanged();
    Q_EMIT changed();
}

void SubtitleHub::clearScreens()
{
    // Moves the visibility mark and keeps the entries, so the history and the hand-off are
    // unaffected.
    setVisibleSince(now());
    setPartial(std::nullopt);
}

void SubtitleHub::bumpClearTimer()
{
    if (clearTimer_) {
        clock_.cancel(*clearTimer_);
        clearTimer_.reset();
    }
    // Zero, negative or NaN turns automatic clearing off; the earlier timer is already cancelled.
    if (!(clearAfter_ > 0))
        return;
    clearTimer_ = clock_.schedule(this, waitMs(clearAfter_), [this] {
        // This timer has fired, so its id must not be cancelled later. While frozen nothing is
        // cleared, and the wait starts anew with the next bumpClearTimer() call.
        clearTimer_.reset();
        if (!frozen())
            clearScreens();
    });
}

void SubtitleHub::fadePartial(double seconds)
{
    if (!partial_)
        return;
    // A later fade or a new final sentence raises the token and so voids this one.
    const quint64 token = ++fadeToken_;
    after(seconds, [this, token] {
        if (fadeToken_ == token)
            setPartial(std::nullopt);
    });
}

void SubtitleHub::showHint(const QString& text, SettingsTab tab)
{
    // The text goes first, because setHint() clears the tab.
    setHint(text);
    setHintTab(tab);
}

// ---- Published members -----------------------------------------------------------

void SubtitleHub::setPartial(const std::optional<QString>& value)
{
    // The recogniser repeats its live text while no new word comes: nothing
    // that shows it has anything new to show.
    if (value == partial_)
        return;
    publish(partial_, value, &SubtitleHub::partialChanged);
}

void SubtitleHub::setVisibleSince(const QDateTime& value)
{
    // The moment on the continuous clock that lies as far from now as `value`
    // lies from the hub's present date; an invalid date hides nothing.
    visibleSinceMs_ = value.isValid() ? clock_.nowMs() - value.msecsTo(now()) : std::numeric_limits<qint64>::min();
    publish(visibleSince_, value, &SubtitleHub::visibleSinceChanged);
}

void SubtitleHub::setBlackout(bool value)
{
    publish(blackout_, value, &SubtitleHub::blackoutChanged);
}

void SubtitleHub::setAnnouncement(const std::optional<QString>& value)
{
    publish(announcement_, value, &SubtitleHub::announcementChanged);
}

void SubtitleHub::setRunning(bool value)
{
    publish(running_, value, &SubtitleHub::runningChanged);
}

void SubtitleHub::setStatus(const QString& value)
{
    publish(status_, value, &SubtitleHub::statusChanged);
}

void SubtitleHub::setHintTab(std::optional<SettingsTab> value)
{
    publish(hintTab_, value, &SubtitleHub::hintTabChanged);
}

void SubtitleHub::setOpenTab(std::optional<SettingsTab> value)
{
    publish(openTab_, value, &SubtitleHub::openTabChanged);
}

void SubtitleHub::setServerStatus(const std::optional<QString>& value)
{
    publish(serverStatus_, value, &SubtitleHub::serverStatusChanged);
}

void SubtitleHub::setTranscriptFile(const std::optional<QString>& value)
{
    publish(transcriptFile_, value, &SubtitleHub::transcriptFileChanged);
}

void SubtitleHub::setLastCost(double value)
{
    publish(lastCost_, value, &SubtitleHub::lastCostChanged);
}

void SubtitleHub::setWebClients(int value)
{
    publish(webClients_, value, &SubtitleHub::webClientsChanged);
}

void SubtitleHub::setTrackStatus(const QMap<QUuid, QString>& value)
{
    publish(trackStatus_, value, &SubtitleHub::trackStatusChanged);
}

void SubtitleHub::setActiveLangs(const QSet<TargetLang>& value)
{
    publish(activeLangs_, value, &SubtitleHub::activeLangsChanged);
}

void SubtitleHub::setViewerLangs(const QMap<TargetLang, int>& value)
{
    publish(viewerLangs_, value, &SubtitleHub::viewerLangsChanged);
}

void SubtitleHub::setRequests(const QMap<TargetLang, int>& value)
{
    publish(requests_, value, &SubtitleHub::requestsChanged);
}

void SubtitleHub::setHint(const std::optional<QString>& text)
{
    // Emits without comparing, so a repeated hint is announced again.
    hint_ = text;
    Q_EMIT hintChanged();
    Q_EMIT changed();
    // The old tab belonged to the previous hint and must not stay attached to this one.
    setHintTab(std::nullopt);
}
