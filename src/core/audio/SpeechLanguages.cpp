/*
 * Routes speaking languages to a recogniser and builds the ones that come from speech packs.
 * speak() makes the basic decision from the language, the pack catalogue and the store's state,
 * and the routing, preparation and choice lists build on it. recognizer() answers from the cache,
 * joins a running build or starts one on a worker, whose result returns to finishBuild() on the
 * main thread. The cache, the waiting callers and the failures are all keyed by pack id, so
 * languages served by one pack share them.
 */
#include "audio/SpeechLanguages.h"

#include "audio/EngineError.h"
#include "audio/SherpaExtraRecognizer.h"
#include "base/BackgroundWork.h"
#include "packs/SpeechPackCatalog.h"
#include "packs/SpeechPackStore.h"

#include <QCollator>
#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

SpeechLanguages::Builder SpeechLanguages::sherpaBuilder()
{
    return [](const SpeechPackInfo& info, const QString& folder) -> std::shared_ptr<ExtraRecognizer> {
        return SherpaExtraRecognizer::make(info.engine, folder, 2);
    };
}

SpeechLanguages::SpeechLanguages(SpeechPackStore& packs, Clock& clock, Builder builder, double memoryGB,
                                 QLocale collation, QObject* parent)
    : SpeechLanguagesPort(parent)
    , packs_(packs)
    , clock_(clock)
    , builder_(std::move(builder))
    , memoryGB_(memoryGB)
    , collation_(std::move(collation))
{
    // The callback is stored in the pack store, which this object does not own, so it checks that
    // the object still exists before using it.
    const QPointer<SpeechLanguages> self(this);
    packs_.onInstalled = [self](const QString& id) {
        if (!self)
            return;
        // A new version of a pack that failed gets a fresh chance at once.
        self->failures_.remove(id);
        Q_EMIT self->changed();
        if (self->onReady)
            self->onReady();
    };
    packs_.rescan();
}

SpeechLanguages::~SpeechLanguages()
{
    // The store is only referenced here and must not keep a callback into this object.
    packs_.onInstalled = nullptr;
    // Callers still waiting for a build get their answer: nothing.
    const auto waiting = std::exchange(loading_, {});
    for (const auto& completions : waiting)
        for (const RecognizerCompletion& completion : completions)
            completion(nullptr);
}

SpeakSupport SpeechLanguages::speak(const TargetLang& lang) const
{
    if (lang.canSpeak())
        return SpeakSupport::builtIn();
    // Memory takes part in the choice, so the same language can get a different pack, or none, on
    // another machine.
    if (const auto pack = SpeechPackCatalog::pack(lang, memoryGB_))
        return SpeakSupport::pack(pack->id, packs_.state(pack->id).kind() == SpeechPackStore::State::Kind::installed);
    return SpeakSupport::none();
}

Recognition SpeechLanguages::recognition(const QString& code) const
{
    // Built-in codes are settled before any language lookup or pack check, so "yue" never depends
    // on what is installed.
    if (builtInCodes().contains(code))
        return Recognition::builtIn(code);
    const auto lang = TargetLang::matchAny(code);
    if (!lang)
        return Recognition::cloud(code);
    const SpeakSupport support = speak(*lang);
    if (support.isReady())
        return Recognition::extended(*lang);
    if (support.canSpeak())
        return Recognition::needsDownload(*lang);
    return Recognition::cloud(code);
}

void SpeechLanguages::recognizer(const TargetLang& lang, RecognizerCompletion completion)
{
    // Moves the completion out, so it can be used once per call; each branch that uses it returns
    // immediately.
    const auto answer = [this, &completion](std::shared_ptr<ExtraRecognizer> recognizer) {
        // Always later, never inside the caller's own call.
        QMetaObject::invokeMethod(
            this, [completion = std::move(completion), recognizer = std::move(recognizer)] { completion(recognizer); },
            Qt::QueuedConnection);
    };
    const SpeakSupport support = speak(lang);
    if (support.kind() != SpeakSupport::Kind::pack || !support.installed())
        return answer(nullptr);
    const QString id = support.packId();
    if (const auto it = cache_.constFind(id); it != cache_.constEnd())
        return answer(*it);
    // The pack is already being built, so this caller waits for the same result and no second copy
    // of the model is loaded.
    if (const auto it = loading_.find(id); it != loading_.end()) {
        it->push_back(std::move(completion));
        return;
    }
    // Once the wait is over the entry stays, and a further failure then doubles the old wait
    // instead of starting over.
    if (const auto it = failures_.constFind(id); it != failures_.constEnd() && clock_.nowMs() < it->retryAtMs)
        return answer(nullptr);
    const auto info = SpeechPackCatalog::byId(id);
    const QString folder = packs_.directory(id);
    if (!info || folder.isEmpty())
        return answer(nullptr);

    // This entry marks the build as under way, and finishBuild() later takes it to answer everyone
    // who joined.
    loading_[id].push_back(std::move(completion));
    const QPointer<SpeechLanguages> self(this);
    // The worker gets copies of all it needs and only carries `self` along; it is looked at again
    // on the main thread.
    BackgroundWork::startAwaited([self, id, info = *info, folder, builder = builder_] {
        std::shared_ptr<ExtraRecognizer> recognizer;
        QString error;
        try {
            recognizer = builder(info, folder);
        } catch (const EngineError& e) {
            error = e.message;
        } catch (...) {
            // Whatever is thrown has to end as a failed build, or the waiting completions would
            // never be answered.
            error = QStringLiteral("?");
        }
        // Posted to the application object because this one may be destroyed during the build.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, id, recognizer = std::move(recognizer), error]() mutable {
                if (self)
                    self->finishBuild(id, std::move(recognizer), error);
            },
            Qt::QueuedConnection);
    });
}

void SpeechLanguages::finishBuild(const QString& packId, std::shared_ptr<ExtraRecognizer> recognizer,
                                  const QString& error)
{
    // Taken out before the completions run, so a completion that asks for the same pack again does
    // not join a finished build.
    const std::vector<RecognizerCompletion> waiting = loading_.take(packId);
    // A builder that returns null without throwing counts as a failure too, with an empty message.
    if (recognizer) {
        failures_.remove(packId);
        cache_.insert(packId, recognizer);
    } else {
        // Remembered, so that a broken pack is not rebuilt for every sentence.
        const bool first = !failures_.contains(packId);
        Failure& failure = failures_[packId];
        // Repeated failures wait 30, 60, 120, 240 and 480 seconds, then 600 each time. A success
        // or a newly installed version of the pack removes the entry and starts again at 30.
        failure.backOffMs = first ? firstBackOffMs : std::min(failure.backOffMs * 2, longestBackOffMs);
        failure.retryAtMs = clock_.nowMs() + failure.backOffMs;
        // Only the first failure in a row is reported; later ones just extend the wait.
        if (first) {
            setLastError(error);
            if (onBuildFailure)
                onBuildFailure(error);
        }
    }
    // Runs last, when the cache or the failure entry is up to date, so a completion that asks
    // again gets a consistent answer.
    for (const RecognizerCompletion& completion : waiting)
        completion(recognizer);
}

bool SpeechLanguages::isPreparing(const TargetLang& lang) const
{
    const SpeakSupport support = speak(lang);
    return support.kind() == SpeakSupport::Kind::pack && !support.installed() && packs_.isDownloading(support.packId());
}

void SpeechLanguages::prepare(const TargetLang& lang)
{
    // Clears the old error even when the language turns out to need no download.
    setLastError(std::nullopt);
    const SpeakSupport support = speak(lang);
    if (support.kind() != SpeakSupport::Kind::pack || support.installed())
        return;
    if (const auto info = SpeechPackCatalog::byId(support.packId()))
        packs_.download(*info);
}

void SpeechLanguages::clearCache()
{
    // Recognisers still held by callers live on through their shared pointers. A build under way
    // is not stopped and enters the cache when it finishes.
    cache_.clear();
}

QList<TargetLang> SpeechLanguages::extendedChoices() const
{
    QList<TargetLang> choices;
    // Includes languages whose pack is not installed yet; those the built-in recogniser handles
    // are left out.
    for (const TargetLang& lang : TargetLang::allKnown())
        if (!lang.canSpeak() && speak(lang).canSpeak())
            choices << lang;
    QCollator collator(collation_);
    std::stable_sort(choices.begin(), choices.end(), [&collator](const TargetLang& a, const TargetLang& b) {
        return collator.compare(a.title(), b.title()) < 0;
    });
    return choices;
}

QList<SourceMode> SpeechLanguages::cloudOnlyChoices() const
{
    QList<SourceMode> modes;
    for (const SourceMode& mode : SourceMode::allCases()) {
        if (!mode.needsCloud())
            continue;
        const auto lang = TargetLang::matchAny(mode.rawValue());
        // A mode that matches no known language counts as cloud-only, since no pack can be looked
        // up for it.
        if (!lang || !speak(*lang).canSpeak())
            modes << mode;
    }
    return modes;
}

std::optional<qint64> SpeechLanguages::downloadMB(const TargetLang& lang) const
{
    const SpeakSupport support = speak(lang);
    if (support.kind() != SpeakSupport::Kind::pack || support.installed())
        return std::nullopt;
    const auto info = SpeechPackCatalog::byId(support.packId());
    if (!info)
        return std::nullopt;
    // Rounds down: 157,286,400 bytes give 150, and anything under 1,048,576 bytes gives 0.
    return packs_.downloadSize(*info) / 1'048'576;
}

void SpeechLanguages::setLastError(std::optional<QString> error)
{
    // The signal is sent only for a real change, so setting the same error twice notifies once.
    if (lastError_ == error)
        return;
    lastError_ = std::move(error);
    Q_EMIT lastErrorChanged();
}
