/*
 * Picks the engine targets a finished sentence needs, queues it on one lane per target and hands
 * the outcomes to onResult. translate() looks at the cached pair status or asks the backend; then
 * send() shields glossary terms and queues the text, or refuse() answers with nothing and gives a
 * notice. laneResult() receives what a lane reports, puts the terms back and may queue the
 * sentence one more time. The pair queries fill the same status_ map through askInTurn().
 * Callbacks may destroy the manager, which is why QPointer checks follow several of them.
 */
#include "translation/TranslationManager.h"

#include "base/Localized.h"
#include "translation/LanguagePackInstaller.h"
#include "translation/LocaleLanguage.h"

#include <memory>

namespace {

// Matches the bare codes only, so "zh-Hans" is not Chinese here. "yue" counts, which keeps
// Cantonese speech from being translated into Chinese.
bool isChineseCode(const QString& code)
{
    return code == u"zh" || code == u"yue";
}

// Two absent language codes count as the same.
bool sameLanguageCode(const QString& a, const QString& b)
{
    return LocaleLanguage::languageCode(a) == LocaleLanguage::languageCode(b);
}

} // namespace

TranslationManager::TranslationManager(TranslationBackend& backend, Clock& clock, QObject* parent)
    : QObject(parent)
    , backend_(backend)
    , clock_(clock)
{
}

TranslationManager::~TranslationManager()
{
    // The lanes are QObject children and are deleted only in the base destructor, after this
    // class's members are gone. Cutting the callbacks first keeps an outcome from reaching a
    // half-destroyed manager.
    for (TranslationLane* lane : std::as_const(lanes_))
        lane->onResult = nullptr;
}

TranslationLane* TranslationManager::lane(const TargetLang& target) const
{
    for (TranslationLane* lane : lanes_) {
        if (lane->target() == target)
            return lane;
    }
    return nullptr;
}

QList<TargetLang> TranslationManager::engineTargets(const QList<TargetLang>& targets)
{
    // The set folds duplicates and "zh-Hant"; walking the catalogue afterwards gives the order and
    // drops unknown codes. Given en, zh-Hant and zh-Hans, the set holds two entries and the result
    // has two targets.
    QSet<QString> wanted;
    for (const TargetLang& target : targets)
        wanted.insert(target.engineTarget().rawValue());
    QList<TargetLang> result;
    for (const TargetLang& code : TargetLang::allKnown()) {
        if (wanted.contains(code.rawValue()))
            result.append(code);
    }
    return result;
}

void TranslationManager::setTargets(const QList<TargetLang>& targets)
{
    QList<TranslationLane*> next;
    for (const TargetLang& code : engineTargets(targets)) {
        TranslationLane* existing = lane(code);
        // A kept lane retains its waiting jobs and its current run; only a target without a lane
        // gets a new one.
        if (!existing) {
            existing = new TranslationLane(code, clock_, this);
            QPointer<TranslationManager> self(this);
            existing->onResult = [self, code](const QUuid& id, const std::optional<QString>& text) {
                if (self)
                    self->laneResult(id, code, text);
            };
        }
        next.append(existing);
    }
    const QList<TranslationLane*> previous = lanes_;
    lanes_ = next;
    for (TranslationLane* old : previous) {
        if (!lanes_.contains(old)) {
            // Jobs still in a removed lane end without an outcome. deleteLater() leaves the object
            // in place until the event loop gets to it, so a lane function still on the stack can
            // return.
            old->onResult = nullptr;
            old->deleteLater();
        }
    }
    // Kept lanes are the same pointers in catalogue order, so passing the same targets in another
    // order emits nothing.
    if (previous != lanes_)
        Q_EMIT lanesChanged();
}

QString TranslationManager::pairKey(const QString& sourceLanguage, const QString& targetCode)
{
    return LocaleLanguage::minimalIdentifier(sourceLanguage) + u'>' + LocaleLanguage::minimalIdentifier(targetCode);
}

// One sentence goes to several lanes under the same id, so the id alone would mix up their
// shielded texts.
QString TranslationManager::guardKey(const QUuid& id, const TargetLang& target)
{
    return id.toString(QUuid::WithoutBraces).toUpper() + u'|' + target.rawValue();
}

void TranslationManager::translate(const QUuid& id, const QString& text, const QString& detected,
                                   const QList<TargetLang>& targets)
{
    const bool chinese = isChineseCode(detected);
    QList<TargetLang> needed;
    for (const TargetLang& target : targets) {
        TargetLang engine = target;
        // Both Chinese targets need the same engine output, so they share one zh-Hans job. With
        // "en" detected and the targets zh-Hans, zh-Hant and en, the first two give a single
        // entry, en is skipped as the spoken language, and one job remains.
        if (target == TargetLang::zhHans || target == TargetLang::zhHant) {
            if (chinese)
                continue;
            engine = TargetLang::zhHans;
        } else {
            if (target.rawValue() == detected)
                continue;
            if (!detected.isEmpty() && !chinese && TargetLang::match(detected) == target)
                continue;
        }
        if (!needed.contains(engine))
            needed.append(engine);
    }
    // A sentence that needs no engine gets no onResult call at all, unlike a refused one, which
    // gets an empty outcome per target.
    if (needed.isEmpty())
        return;

    const std::optional<QString> source = TargetLang::sourceLanguage(detected);
    QPointer<TranslationManager> self(this);
    if (!source) {
        for (const TargetLang& target : needed) {
            if (!self)
                return;
            if (onResult)
                onResult(id, target, std::nullopt);
        }
        return;
    }

    for (const TargetLang& target : needed) {
        if (!self)
            return;
        const QString key = pairKey(*source, target.rawValue());
        const auto known = status_.constFind(key);
        // Only "installed" is taken from the cache. Any other stored status is asked again for
        // each sentence, so a pack installed in the meantime is noticed at the next one.
        if (known != status_.constEnd() && *known == TranslationAvailability::installed) {
            if (lane(target))
                send(id, target, text, *source);
            else
                refuse(id, target, *source, key, TranslationAvailability::installed);
            continue;
        }
        // Not known to be usable: ask (again) and act on this answer.
        backend_.availability(*source, target.language(),
                              [self, id, target, text, source = *source, key](TranslationAvailability answer) {
                                  if (!self)
                                      return;
                                  self->storeStatus(key, answer);
                                  // The answer may come after setTargets() has changed the lanes,
                                  // so the lane is looked up now and not captured when the
                                  // question is asked.
                                  if (answer == TranslationAvailability::installed && self->lane(target))
                                      self->send(id, target, text, source);
                                  else
                                      self->refuse(id, target, source, key, answer);
                              });
    }
}

void TranslationManager::send(const QUuid& id, const TargetLang& target, const QString& text, const QString& source)
{
    TranslationLane* lane = this->lane(target);
    if (!lane)
        return;
    ProtectedText shielded = GlossaryEngine::protect(text, terms, target);
    if (shielded.isProtected()) {
        // Copied out before the shielded record is moved into the map. The record must be stored
        // before enqueue(), which can report outcomes before it returns; laneResult() would
        // otherwise find no entry and pass placeholders on.
        const QString shieldedText = shielded.text;
        guarded_.insert(guardKey(id, target), GuardedJob{text, std::move(shielded), source, false});
        lane->enqueue(id, shieldedText, source);
    } else {
        lane->enqueue(id, text, source);
    }
}

void TranslationManager::refuse(const QUuid& id, const TargetLang& target, const QString& source, const QString& key,
                                TranslationAvailability status)
{
    QPointer<TranslationManager> self(this);
    // The empty outcome goes out for each refused sentence, but the notice only once per pair key
    // until clearWarnings(). Three sentences refused for "en>zh" give three outcomes and one
    // notice.
    if (onResult)
        onResult(id, target, std::nullopt);
    if (!self || warned_.contains(key))
        return;
    warned_.insert(key);
    if (status == TranslationAvailability::supported
        && !refusal({key, source, target.language(), QString()}).isEmpty()) {
        // No download of its pack can be made: the settings have none to offer.
        if (onHint)
            onHint(Localized::text("离线翻译语言包（%1）在这个版本没有经过验证的下载地址，这个方向不会显示译文",
                                   pairTitle(source, target)));
        return;
    }
    if (status == TranslationAvailability::supported) {
        const QString notice = Localized::text("缺少离线语言包（%1），请在 设置 › 翻译 里下载", pairTitle(source, target));
        if (onMissingPack)
            onMissingPack(notice);
        else if (onHint)
            onHint(notice);
        return;
    }
    if (onHint)
        onHint(Localized::text("系统不支持这个翻译方向（%1）", pairTitle(source, target)));
}

void TranslationManager::laneResult(const QUuid& id, const TargetLang& target, const std::optional<QString>& text)
{
    const QString key = guardKey(id, target);
    // Taking the entry removes it, so each record serves one outcome and the retry below has to
    // insert its own.
    const std::optional<GuardedJob> job = guarded_.contains(key) ? std::optional(guarded_.take(key)) : std::nullopt;
    // Unshielded texts and failures pass straight through. A failed translation is not retried;
    // only a lost placeholder is.
    if (!job || !job->shielded.isProtected() || !text) {
        if (onResult)
            onResult(id, target, text);
        return;
    }
    if (auto restored = GlossaryEngine::restore(*text, job->shielded, target.isCompactScript())) {
        if (onResult)
            onResult(id, target, restored);
        return;
    }
    // A placeholder was lost: once, translate the sentence with the terms
    // written in place instead.
    TranslationLane* lane = this->lane(target);
    // The retried flag limits a sentence to two translations per target. The second job joins the
    // end of the lane's queue and can be dropped there like any other when more than maxWaiting
    // jobs wait.
    if (!job->retried && lane) {
        const QString inlined = GlossaryEngine::inlineTerms(job->raw, terms, target);
        guarded_.insert(key, GuardedJob{job->raw, ProtectedText{inlined, {}}, job->source, true});
        lane->enqueue(id, inlined, job->source);
        return;
    }
    if (onResult)
        onResult(id, target, text);
}

void TranslationManager::storeStatus(const QString& key, TranslationAvailability status)
{
    // A first answer for a key counts as a change too; a repeated one emits nothing.
    const auto it = status_.constFind(key);
    if (it != status_.constEnd() && *it == status)
        return;
    status_.insert(key, status);
    Q_EMIT statusChanged();
}

// --- Availability and pairs ------------------------------------------------

QList<TranslationSource> TranslationManager::sources()
{
    return {
        {QStringLiteral("zh-Hans"), Localized::text("中文")},
        {QStringLiteral("en"), Localized::text("英语")},
        {QStringLiteral("ja"), Localized::text("日语")},
        {QStringLiteral("ko"), Localized::text("韩语")},
    };
}

QList<TranslationSource> TranslationManager::allSources() const
{
    QList<TranslationSource> all = sources();
    for (const TargetLang& extra : extraSources)
        all.append({extra.language(), extra.title()});
    return all;
}

QList<LangPair> TranslationManager::pairs(const QList<TargetLang>& targets) const
{
    const QList<TranslationSource> all = allSources();
    QList<LangPair> result;
    for (const TargetLang& target : engineTargets(targets)) {
        const QString targetLanguage = target.language();
        for (const TranslationSource& source : all) {
            // A language is not paired with itself, whatever the script. With only the built-in
            // sources, the target zh-Hans yields three pairs: from en, ja and ko.
            if (sameLanguageCode(source.language, targetLanguage))
                continue;
            result.append({pairKey(source.language, target.rawValue()), source.language, targetLanguage,
                           source.label + QStringLiteral(" → ") + target.title()});
        }
    }
    return result;
}

void TranslationManager::missingPairs(const QList<TargetLang>& targets, const std::optional<QString>& source,
                                      std::function<void(const QList<LangPair>&)> done)
{
    QList<LangPair> considered;
    const std::optional<QString> sourceCode = source ? LocaleLanguage::languageCode(*source) : std::nullopt;
    for (const LangPair& pair : pairs(targets)) {
        // Comparing language codes lets a regional source such as "en-US" find the pairs listed
        // under "en".
        if ((source && pair.source == *source) || LocaleLanguage::languageCode(pair.source) == sourceCode)
            considered.append(pair);
    }

    // Shared by both callbacks, because the answers can arrive after this function has returned.
    auto missing = std::make_shared<QList<LangPair>>();
    askInTurn(
        considered,
        [this, missing](const LangPair& pair, TranslationAvailability answer) {
            if (answer == TranslationAvailability::supported && refusal(pair).isEmpty())
                missing->append(pair);
        },
        [missing, done = std::move(done)] {
            if (done)
                done(*missing);
        });
}

QString TranslationManager::refusal(const LangPair& pair) const
{
    return installer_ ? installer_->refusal(pair) : QString();
}

void TranslationManager::refreshStatus(std::function<void()> done)
{
    QList<LangPair> queries;
    const QList<TranslationSource> all = allSources();
    for (const TranslationLane* lane : std::as_const(lanes_)) {
        const QString targetLanguage = lane->target().language();
        for (const TranslationSource& source : all) {
            // The title stays empty because askInTurn() needs only the key and the two languages.
            if (!sameLanguageCode(source.language, targetLanguage))
                queries.append({pairKey(source.language, lane->target().rawValue()), source.language, targetLanguage, {}});
        }
    }

    askInTurn(queries, {}, [done = std::move(done)] {
        if (done)
            done();
    });
}

void TranslationManager::askInTurn(QList<LangPair> pending,
                                   std::function<void(const LangPair&, TranslationAvailability)> each,
                                   std::function<void()> done)
{
    // One question at a time: the state keeps itself alive through `step`
    // until the last answer, and dies with the manager.
    struct State {
        QList<LangPair> pending;
        std::function<void(const LangPair&, TranslationAvailability)> each;
        std::function<void()> done;
        std::function<void()> step;
    };
    auto state = std::make_shared<State>();
    state->pending = std::move(pending);
    state->each = std::move(each);
    state->done = std::move(done);
    QPointer<TranslationManager> self(this);
    // step holds the state weakly, while the callback given to the backend holds it strongly, so
    // the pending question is what keeps the state alive between answers.
    std::weak_ptr<State> weak = state;
    state->step = [self, weak]() {
        auto state = weak.lock();
        if (!state || !self)
            return;
        // An empty list runs done before askInTurn() returns. If the manager is destroyed midway,
        // done is never called.
        if (state->pending.isEmpty()) {
            auto finish = std::move(state->done);
            state->step = nullptr;   // ends the cycle that keeps the state alive
            if (finish)
                finish();
            return;
        }
        const LangPair pair = state->pending.takeFirst();
        self->backend_.availability(pair.source, pair.target, [self, state, pair](TranslationAvailability answer) {
            if (!self)
                return;
            self->storeStatus(pair.id, answer);
            if (state->each)
                state->each(pair, answer);
            // The next question is asked only after this answer is stored and seen by each. A
            // backend that answers within the call makes step recurse, one level per pair.
            if (state->step)
                state->step();
        });
    };
    state->step();
}

QString TranslationManager::pairTitle(const QString& sourceLanguage, const TargetLang& target) const
{
    QString label;
    for (const TranslationSource& source : allSources()) {
        // Matched by language code, so a regional source shows the label of its base language.
        // Without a match, the localized name is used, and failing that the identifier itself, so
        // the title still names the source.
        if (sameLanguageCode(source.language, sourceLanguage)) {
            label = source.label;
            break;
        }
    }
    if (label.isEmpty()) {
        const QString minimal = LocaleLanguage::minimalIdentifier(sourceLanguage);
        label = LocaleLanguage::localizedName(minimal).value_or(minimal);
    }
    return label + QStringLiteral(" → ") + target.title();
}

