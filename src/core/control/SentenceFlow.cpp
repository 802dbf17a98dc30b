/*
 * Carries recognition events to finished subtitles. process() picks a route by language: built-in
 * text is polished and entered, an extra recogniser first works through a queue per track, and
 * sentences for the cloud are handed out with their audio. enter() adds the sentence to the hub,
 * asks for translations and offers it for cloud correction; applyTranslation() brings the results
 * back by entry id. The tracks share one partial line with an owner and a time. While the glossary
 * loads, steps wait in one list that setGlossaryLoading(false) runs in order.
 */
#include "control/SentenceFlow.h"

#include "base/Localized.h"
#include "control/SentenceRules.h"
#include "cloud/CloudCorrectorPort.h"
#include "audio/SpeechLanguagesPort.h"
#include "flow/SubtitleHub.h"
#include "language/ScriptLanguage.h"
#include "settings/AppSettings.h"
#include "text/GlossaryEngine.h"
#include "text/SpokenTextCleaner.h"
#include "translation/TranslationManager.h"

#include <QPointer>

#include <utility>

SentenceFlow::SentenceFlow(AppSettings& settings, SubtitleHub& hub, TranslationManager& translator,
                           SpeechLanguagesPort& speechLangs, CloudCorrectorPort& cloud,
                           std::function<std::shared_ptr<const GlossaryState>()> glossary, CloudHandOff handOff,
                           QObject* parent)
    : QObject(parent), settings_(settings), hub_(hub), translator_(translator), speechLangs_(speechLangs),
      cloud_(cloud), glossary_(std::move(glossary)), handOff_(std::move(handOff))
{
}

SentenceFlow::~SentenceFlow() = default;

// Partials and cancellations are dealt with in the first switch; only a final event gets past it
// to the choice of path.
void SentenceFlow::process(const SpeechEvent& event, const QUuid& track, const QString& language,
                           const std::optional<QString>& speaker)
{
    const Recognition route = speechLangs_.recognition(language);

    switch (event.kind) {
    case SpeechEvent::Kind::Partial: {
        // Only the built-in recogniser produces partials worth showing;
        // other routes are recognised sentence by sentence.
        if (!route.isBuiltIn())
            return;
        // Partials do not wait for a loading glossary: they are polished with whatever state is in
        // force now.
        const QString text = polish(event.lang, event.text, language).text;
        showPartial(text.isEmpty() ? std::nullopt : std::optional<QString>(text), track);
        return;
    }
    case SpeechEvent::Kind::CancelPartial:
        // A cancelled sentence fades the line only if this track owns it or nobody does, so
        // another track's text stays.
        fadeIfOwnedBy(track);
        return;
    case SpeechEvent::Kind::Final:
        break;
    }

    // For the extra route this is provisional: recognizeExtended() sets the cost again from its
    // own measured time.
    hub_.setLastCost(event.cost);
    switch (SpeechLanguagesPort::sentencePath(route, language, cloud_.shouldSendAudio())) {
    case SpeechLanguagesPort::SentencePath::cloud:
    case SpeechLanguagesPort::SentencePath::cloudUnavailable:
        // The cloud path itself tells the operator once when it cannot serve.
        // It is given the glossary's terms, so it waits for them too.
        if (handOff_.cloudOnlySentence)
            whenGlossaryLoaded(event, [this, language, speaker](const SpeechEvent& sentence) {
                handOff_.cloudOnlySentence(sentence.samples, sentence.duration, language, speaker,
                                           sentence.lateBy);
            });
        return;
    case SpeechLanguagesPort::SentencePath::needsDownload: {
        const TargetLang lang = route.lang();
        // The key holds the language, so the hint appears once for each language; later sentences
        // in it are dropped without another hint.
        const QString key = QStringLiteral("dl:") + lang.rawValue();
        if (!warnedOnce_.contains(key)) {
            warnedOnce_.insert(key);
            hub_.setHint(Localized::text("说话语言「%1」还没有下载语音数据：设置 › 识别 › 说话语言 旁边点「下载」",
                                         lang.title()));
        }
        return;
    }
    case SpeechLanguagesPort::SentencePath::extra:
        // Recognition starts even while the glossary loads; only the recognised text waits, inside
        // recognizeExtended().
        recognizeExtended(event.samples, event.duration, route.lang(), track, speaker, event.lateBy);
        return;
    case SpeechLanguagesPort::SentencePath::builtIn:
        whenGlossaryLoaded(event, [this, track, language, speaker](const SpeechEvent& sentence) {
            const Polished polished = polish(sentence.lang, sentence.text, language);
            if (polished.text.isEmpty()) {
                fadeIfOwnedBy(track);
                return;
            }
            // `language` is passed on as the speaking language, not the refined `polished.lang`.
            // With "auto" the cloud correction therefore gets an empty language hint.
            enter(polished.lang, polished.text, sentence.duration, sentence.samples, speaker, language,
                  sentence.lateBy);
        });
        return;
    }
}

SentenceFlow::Polished SentenceFlow::polish(const QString& lang, const QString& text, const QString& language) const
{
    QString code = lang;
    // Only "auto" lets the text itself change the code, with the primary languages as candidates.
    // A fixed speaking language keeps the code the event came with.
    if (language == u"auto") {
        const QStringList primary = settings_.primaryLangs();
        code = ScriptLanguage::refine(lang, text, QSet<QString>(primary.begin(), primary.end()));
    }
    // Taken once, so both kinds of correction use the same state even if the glossary is replaced
    // meanwhile. With none, the text goes on uncorrected to the cleanup.
    const std::shared_ptr<const GlossaryState> glossary = glossary_ ? glossary_() : nullptr;
    // What the corrections write is marked, so that the cleanup leaves it as
    // the glossary spells it.
    MarkedText out(text);
    if (glossary) {
        out = GlossaryEngine::correctMarked(text, glossary->corrections);
        if (!glossary->phonetic.isEmpty())
            out = glossary->phonetic.correct(out, code == u"zh");
    }
    if (settings_.cleanSpoken())
        return {code, SpokenTextCleaner::clean(out, code)};
    return {code, out.text()};
}

void SentenceFlow::showPartial(const std::optional<QString>& text, const QUuid& owner)
{
    const qint64 now = hub_.clock().nowMs();
    // With a hold of 2 s, a partial shown by one track at 10000 ms blocks another's at 11500 (1500
    // < 2000) but not at 12000. The owner itself always gets through, and nothing is held once the
    // hub has no partial.
    if (partialOwner_ && *partialOwner_ != owner && hub_.partial()
        && now - partialTimeMs_ < qint64(partialHold * 1000))
        return;   // another track's fresh partial keeps the line
    // An empty text gives up the ownership, so the next partial of any track is shown at once.
    partialOwner_ = text ? std::optional<QUuid>(owner) : std::nullopt;
    partialTimeMs_ = now;
    // A fade begun for the earlier text must not take the new one away.
    hub_.cancelFade();
    hub_.setPartial(text);
    if (text)
        hub_.bumpClearTimer();
}

void SentenceFlow::recognizeExtended(std::vector<float> samples, double duration, const TargetLang& lang,
                                     const QUuid& track, const std::optional<QString>& speaker, double lateBy)
{
    // Each track has its own queue, made at its first sentence, so a slow track does not hold back
    // the others.
    std::shared_ptr<SerialRecognizer>& queue = serial_[track];
    if (!queue) {
        // Bounded: with a recogniser slower than speech, the oldest waiting
        // sentences of the track are skipped rather than piling up with
        // their audio while the subtitles fall further behind.
        queue = std::make_shared<SerialRecognizer>(hub_.clock(), SerialRecognizer::Limits{});
        queue->onFirstDrop = [this] {
            // The key is the same for all queues, so the hint appears once and not once per track.
            const QString key = QStringLiteral("slow recognition");
            if (warnedOnce_.contains(key))
                return;
            warnedOnce_.insert(key);
            hub_.setHint(Localized::text("语音识别跟不上说话的速度，已跳过部分较早的句子"));
        };
    }
    const QString code = SentenceRules::shortCode(lang.rawValue());

    QPointer<SentenceFlow> self(this);
    // A recognition given up by the queue (too slow) never enters: its
    // sentence's place in the track has passed.
    queue->enqueue([self, samples = std::move(samples), duration, lang, code, speaker,
                    lateBy](SerialRecognizer::Done done) {
        // Every way out of these callbacks calls done(), which tells the queue that this sentence
        // is finished; a path without it would hold up the track.
        if (!self)
            return done();
        self->speechLangs_.recognizer(
            lang, [self, samples, duration, code, speaker, lateBy,
                   done](std::shared_ptr<ExtraRecognizer> recognizer) {
                // Without a recogniser the sentence is dropped.
                if (!self || !recognizer || !done.current())
                    return done();
                // The clock starts once the recogniser is there, so the time to obtain it is not
                // counted; 850 ms is reported as 0.85 s.
                const qint64 started = self->hub_.clock().nowMs();
                // `keep` holds the recogniser until its reply has arrived, since the pointer
                // received here goes away when this callback returns.
                recognizer->recognize(
                    samples,
                    [self, samples, duration, code, speaker, lateBy, done, started,
                     keep = recognizer](const QString& text) {
                        if (!self || !done.current())
                            return done();
                        self->hub_.setLastCost(double(self->hub_.clock().nowMs() - started) / 1000.0);
                        // The queue is released right after this even if the text has to wait, so
                        // recognition goes on while the glossary loads. The held list keeps the
                        // sentences in order.
                        self->whenGlossaryLoaded([self, text, samples, duration, code, speaker, lateBy] {
                            if (!self)
                                return;
                            const QString polished = self->polish(code, text, code).text;
                            if (!polished.isEmpty())
                                self->enter(code, polished, duration, samples, speaker, code, lateBy);
                        });
                        done();
                    });
            });
    });
}

void SentenceFlow::enter(const QString& lang, const QString& text, double duration, const std::vector<float>& samples,
                         const std::optional<QString>& speaker, const QString& cloudCode, double lateBy)
{
    // Read once, so that the entry and the translation request work from the same languages.
    const QSet<TargetLang> active = hub_.activeLangs();
    const QList<TargetLang> targets = settings_.targets();
    const SubtitleEntry entry = hub_.addFinal(lang, text, duration, targets, active, speaker, lateBy);
    // A finished sentence of any track frees the partial line, so the next partial need not wait
    // out the hold.
    partialOwner_.reset();
    // Only targets active now are requested, while the hub's entry is given the full list as well.
    translator_.translate(entry.id, text, lang, SentenceRules::activeTargets(targets, active));
    if (handOff_.sendToCloud)
        handOff_.sendToCloud(entry, samples, SentenceRules::cloudASRCode(cloudCode));
}

void SentenceFlow::applyTranslation(const QUuid& id, const TargetLang& target, const std::optional<QString>& text)
{
    const QList<TargetLang> targets = settings_.targets();
    if (target != TargetLang::zhHans) {
        hub_.setTranslation(id, target, text);
        return;
    }
    // The Simplified result is stored only when it is itself a target; otherwise it just serves as
    // the source of the Traditional text. A failed result (none) is passed to both in the same
    // way.
    if (targets.contains(TargetLang::zhHans))
        hub_.setTranslation(id, TargetLang::zhHans, text);
    if (targets.contains(TargetLang::zhHant))
        hub_.setTranslation(id, TargetLang::zhHant,
                            text ? std::optional<QString>(traditionalWithTerms(*text)) : std::nullopt);
}

QString SentenceFlow::traditionalWithTerms(const QString& text) const
{
    return SentenceRules::traditionalWithTerms(text, translator_.terms);
}

QString SentenceFlow::glossaryLoadingHint()
{
    return Localized::text("正在加载术语表，句子稍后显示…");
}

void SentenceFlow::setGlossaryLoading(bool loading)
{
    glossaryLoading_ = loading;
    if (loading)
        return;
    // The list is emptied before the steps run, so holding() is already false for them and a step
    // held from then on starts a new list.
    const QList<std::function<void()>> held = std::exchange(held_, {});
    if (held.isEmpty())
        return;
    // Only the loading hint is removed; a different hint shown in the meantime stays.
    if (hub_.hint() == glossaryLoadingHint())
        hub_.setHint(std::nullopt);
    for (const std::function<void()>& step : held)
        step();
}

void SentenceFlow::whenGlossaryLoaded(std::function<void()> step)
{
    if (!glossaryLoading_) {
        step();
        return;
    }
    // Only the first waiting step sets the hint, so later ones do not overwrite something newer.
    if (held_.isEmpty())
        hub_.setHint(glossaryLoadingHint());
    held_.append(std::move(step));
}

void SentenceFlow::whenGlossaryLoaded(const SpeechEvent& event, std::function<void(const SpeechEvent&)> step)
{
    if (!glossaryLoading_) {
        step(event);
        return;
    }
    whenGlossaryLoaded([event, step = std::move(step)] { step(event); });
}

// The ownership is kept during the fade, so other tracks are still held off until the hold ends or
// the line is gone.
void SentenceFlow::fadeIfOwnedBy(const QUuid& track)
{
    if (!partialOwner_ || *partialOwner_ == track)
        hub_.fadePartial(partialFade);
}
