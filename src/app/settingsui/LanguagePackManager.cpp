/*
 * Requests language packs from the installer one at a time and follows each accepted one until it
 * is installed, fails or takes too long. download() passes a pair to the installer, prepared()
 * takes the answer, refreshes the translator's status and starts the next queued pair. Accepted
 * pairs stay in downloading_, so several can be under way while only one is being prepared. A
 * timer drives poll(), which settles them against the refreshed status, and changed() tells
 * listeners to read the state again.
 */
#include "settingsui/LanguagePackManager.h"

#include "base/Localized.h"
#include "settings/AppSettings.h"

#include <QPointer>

LanguagePackManager::LanguagePackManager(AppSettings& settings, TranslationManager& translator,
                                         LanguagePackInstaller* installer, Clock& clock, QObject* parent)
    : QObject(parent),
      settings_(settings),
      translator_(translator),
      installer_(installer),
      clock_(clock)
{
    // The system's installer may come up after the rows were first drawn.
    if (installer_)
        installer_->watch(this, [this] { Q_EMIT changed(); });
}

LanguagePackManager::~LanguagePackManager()
{
    stopPolling();
}

std::optional<TranslationAvailability> LanguagePackManager::status(const LangPair& pair) const
{
    const auto found = translator_.status().constFind(pair.id);
    if (found == translator_.status().constEnd())
        return std::nullopt;
    return *found;
}

// A pair whose status is not known yet is left out, because an empty optional does not equal
// `supported`.
QList<LangPair> LanguagePackManager::missing(const QList<LangPair>& pairs) const
{
    QList<LangPair> out;
    for (const LangPair& pair : pairs)
        if (status(pair) == TranslationAvailability::supported && refusal(pair).isEmpty())
            out.append(pair);
    return out;
}

// Empty means not refused. Without an installer nothing is refused, so such pairs still count as
// missing and download() reports the failure.
QString LanguagePackManager::refusal(const LangPair& pair) const
{
    return installer_ ? installer_->refusal(pair) : QString();
}

QList<LangPair> LanguagePackManager::missingPairs() const
{
    return missing(translator_.pairs(settings_.targets()));
}

QList<LangPair> LanguagePackManager::relevantPairs(const TargetLang& target) const
{
    const QList<LangPair> all = translator_.pairs({target});
    const std::optional<QString> source = TargetLang::sourceLanguage(settings_.mainLanguage());
    if (!source)
        return all;
    QList<LangPair> kept;
    for (const LangPair& pair : all)
        if (pair.source == *source)
            kept.append(pair);
    // If no pair starts from the main language, all of them are returned rather than an empty
    // list.
    return kept.isEmpty() ? all : kept;
}

bool LanguagePackManager::isQueued(const QString& id) const
{
    for (const LangPair& pair : queue_)
        if (pair.id == id)
            return true;
    return false;
}

std::optional<qint64> LanguagePackManager::startedAtMs(const QString& id) const
{
    const auto found = downloading_.constFind(id);
    return found == downloading_.constEnd() ? std::nullopt : std::optional<qint64>(*found);
}

// Skips pairs already downloading, queued or repeated in the list: given A, B, A, C with B
// downloading, A starts and C is queued.
void LanguagePackManager::downloadPairs(const QList<LangPair>& pairs)
{
    QList<LangPair> fresh;
    for (const LangPair& pair : pairs) {
        if (downloading_.contains(pair.id) || isQueued(pair.id))
            continue;
        bool repeated = false;
        for (const LangPair& f : fresh)
            repeated = repeated || f.id == pair.id;
        if (!repeated)
            fresh.append(pair);
    }
    if (fresh.isEmpty())
        return;
    if (preparing_) {
        queue_.append(fresh);
        Q_EMIT changed();
        return;
    }
    // Queued before download(), which can reach prepared() synchronously and from there may
    // already advance the queue.
    queue_.append(fresh.mid(1));
    download(fresh.first());
}

void LanguagePackManager::download(const LangPair& pair)
{
    preparing_ = true;
    downloadError_.remove(pair.id);
    downloading_.insert(pair.id, clock_.nowMs());
    requested_.insert(pair.id, pair);
    startPolling();
    Q_EMIT changed();

    const QString id = pair.id;
    if (!installer_) {
        prepared(id, {LanguagePackInstaller::Outcome::Kind::failed, Localized::text("这台电脑不能自动安装语言包")});
        return;
    }
    QPointer<LanguagePackManager> self(this);
    installer_->install(pair, [self, id](const LanguagePackInstaller::Outcome& outcome) {
        if (self)
            self->prepared(id, outcome);
    });
}

// Accepted does not mean installed: the pair stays in downloading_ for poll() to settle. Any other
// outcome ends it here with an error text.
void LanguagePackManager::prepared(const QString& id, const LanguagePackInstaller::Outcome& outcome)
{
    using Kind = LanguagePackInstaller::Outcome::Kind;
    if (outcome.kind != Kind::accepted) {
        downloading_.remove(id);
        downloadError_.insert(id, outcome.kind == Kind::cancelled
                                      ? Localized::text("已取消")
                                      : Localized::text("没有下载成功：%1", outcome.message));
    }
    Q_EMIT changed();
    QPointer<LanguagePackManager> self(this);
    translator_.refreshStatus([self] {
        if (!self)
            return;
        self->translator_.clearWarnings();
        // Held until the refresh returned, so requests made meanwhile were queued. Cleared before
        // advanceQueue(), whose download() sets it again.
        self->preparing_ = false;
        self->advanceQueue();
        Q_EMIT self->changed();
    });
}

void LanguagePackManager::advanceQueue()
{
    while (!queue_.isEmpty()) {
        const LangPair next = queue_.takeFirst();
        // Checked again because a pair may have been installed or refused while it waited; such a
        // pair is dropped silently.
        if (!missing({next}).isEmpty()) {
            download(next);
            return;
        }
    }
}

void LanguagePackManager::startPolling()
{
    if (poller_)
        return;
    // The number ties the callback to this start; stopPolling() raises it, so a late timer or a
    // refresh still under way does nothing.
    const quint64 generation = ++generation_;
    poller_ = clock_.schedule(this, pollMs, [this, generation] {
        if (generation == generation_)
            poll();
    });
}

void LanguagePackManager::stopPolling()
{
    if (poller_)
        clock_.cancel(poller_);
    poller_ = 0;
    ++generation_;
}

// Start times survive a stop, so the time spent stopped counts towards giving up.
void LanguagePackManager::resumePolling()
{
    if (!downloading_.isEmpty())
        startPolling();
}

void LanguagePackManager::poll()
{
    const quint64 generation = generation_;
    QPointer<LanguagePackManager> self(this);
    translator_.refreshStatus([self, generation] {
        if (!self || generation != self->generation_)
            return;   // stopped meanwhile
        const qint64 now = self->clock_.nowMs();
        // A copy is walked because the loop removes entries from downloading_.
        const QHash<QString, qint64> copy = self->downloading_;
        for (auto it = copy.constBegin(); it != copy.constEnd(); ++it) {
            // Accepted, then refused (a pack whose file did not match): the
            // row says why at once instead of waiting out the give-up time.
            const QString failure =
                self->installer_ ? self->installer_->failure(self->requested_.value(it.key())) : QString();
            // Installed is tested first, so a pack that is there wins over a reported failure or a
            // passed time limit.
            if (self->translator_.status().value(it.key(), TranslationAvailability::unsupported)
                    == TranslationAvailability::installed
                && self->translator_.status().contains(it.key())) {
                self->downloading_.remove(it.key());
                self->translator_.clearWarnings();
            } else if (!failure.isEmpty()) {
                self->downloading_.remove(it.key());
                self->downloadError_.insert(it.key(), Localized::text("没有下载成功：%1", failure));
            } else if (now - it.value() > giveUpMs) {
                // Giving up only ends the watching; the installer is not told to stop.
                self->downloading_.remove(it.key());
                self->downloadError_.insert(it.key(), Localized::text("下载时间较长，可以在软件管理器里查看进度"));
            }
        }
        // startPolling() returns at once while poller_ is set, so it is cleared first. Until here
        // it also kept download() from arming a second timer.
        self->poller_ = 0;
        if (!self->downloading_.isEmpty())
            self->startPolling();
        Q_EMIT self->changed();
    });
}

