/*
 * Sends finished sentences to the cloud corrector, merges the replies into the hub's entries, and
 * keeps the corrector supplied with settings, tokens and balance refreshes. sendToCloud() works on
 * an entry that already exists: it marks it as awaiting, encodes audio if allowed, and passes the
 * reply to applyCloud(). cloudOnlySentence() has no entry yet; it creates one from the reply, runs
 * applyCloud() on it and leaves the remaining targets to the local translator. Replies, tokens and
 * encoded audio arrive later, so those callbacks hold a guarded pointer and check it before
 * touching the object.
 */
#include "control/CloudControl.h"

#include "base/BackgroundWork.h"
#include "base/Localized.h"
#include "cloud/AccountServicePort.h"
#include "cloud/CloudCorrectorPort.h"
#include "control/SentenceRules.h"
#include "flow/SubtitleHub.h"
#include "language/SourceMode.h"
#include "settings/AppSettings.h"
#include "translation/TranslationManager.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

QStringList codesOf(const QList<TargetLang>& targets)
{
    QStringList out;
    for (const TargetLang& t : targets)
        out.append(t.rawValue());
    return out;
}

} // namespace

CloudControl::Encoder CloudControl::backgroundEncoder()
{
    // The result is posted to the application object's thread, so `done` does not run on the
    // worker. It is called with an empty optional when encoding fails, and not at all when the
    // application object is already gone.
    return [](std::vector<float> samples, std::function<void(std::optional<AudioEncoder::Encoded>)> done) {
        QPointer<QCoreApplication> app(QCoreApplication::instance());
        BackgroundWork::startAwaited([app, samples = std::move(samples), done = std::move(done)] {
            std::optional<AudioEncoder::Encoded> encoded = AudioEncoder::encode(samples, 16000);
            if (app)
                QMetaObject::invokeMethod(
                    app, [done, encoded = std::move(encoded)] { done(encoded); }, Qt::QueuedConnection);
        });
    };
}

CloudControl::CloudControl(AppSettings& settings, SubtitleHub& hub, TranslationManager& translator,
                           CloudCorrectorPort& cloud, AccountServicePort& account,
                           std::function<std::shared_ptr<const GlossaryState>()> glossary, Clock& clock,
                           Encoder encoder, QObject* parent)
    : QObject(parent), settings_(settings), hub_(hub), translator_(translator), cloud_(cloud), account_(account),
      glossary_(std::move(glossary)), clock_(clock), encoder_(std::move(encoder))
{
    QPointer<CloudControl> self(this);
    // The account service may outlive this object and still hold the callback, hence the guarded
    // pointer. The constructor does not configure the corrector itself; that takes an account
    // change or a call to configureCloud().
    account_.onChange = [self] {
        if (self)
            self->configureCloud();
    };
    // The account service and the corrector share the custom gateway: the
    // current address now, every new one at once.
    copyOverrideBaseURL(settings_.cloudCustomURL());
    connect(&settings_, &AppSettings::cloudCustomURLChanged, this, &CloudControl::copyOverrideBaseURL);
    connect(&account_, &AccountServicePort::restored, this, [this] {
        // Clearing the flag while reading it makes several refreshes asked for during one restore
        // end in a single refresh.
        if (std::exchange(refreshAfterRestore_, false))
            refreshAccount();
    });
}

CloudControl::~CloudControl()
{
    stopCloudTimer();
}

void CloudControl::copyOverrideBaseURL(const QString& url)
{
    account_.setOverrideBaseURL(url);
}

void CloudControl::configureCloud()
{
    const bool signedIn = account_.isSignedIn();
    if (signedIn) {
        QPointer<CloudControl> self(this);
        // The corrector asks for a token when it needs one, so no token is stored here. `done` is
        // answered even when this object is gone, so that the asker is not left waiting.
        cloud_.setTokenProvider([self](CloudCorrectorPort::TokenCallback done) {
            if (!self)
                return done(std::nullopt);
            self->account_.validAccessToken(std::move(done));
        });
        cloud_.setOnUnauthorized([self] {
            if (self)
                self->account_.invalidateAccessToken();
        });
    } else {
        // After signing out both callbacks are cleared, so the corrector cannot go on asking for
        // the former account's token.
        cloud_.setTokenProvider({});
        cloud_.setOnUnauthorized({});
    }
    // This is a copy of the settings at this moment; a later change reaches the corrector only
    // when this method runs again.
    CloudConfig config;
    config.enabled = settings_.onlineMode();
    config.signedIn = signedIn;
    config.regionID = settings_.cloudRegionID();
    config.customURL = settings_.cloudCustomURL();
    config.cloudASR = settings_.cloudASR();
    cloud_.configure(config);
}

void CloudControl::refreshAccount()
{
    if (account_.isRestoring()) {
        refreshAfterRestore_ = true;
        return;
    }
    if (!account_.isSignedIn())
        return;
    QPointer<CloudControl> self(this);
    account_.refresh([self] {
        // Online mode is read when the account refresh finishes, so switching it off meanwhile
        // also skips the balance.
        if (self && self->settings_.onlineMode())
            self->cloud_.refreshAccount([] {});
    });
}

void CloudControl::startCloudTimer()
{
    // Stopping first keeps a second start from running two chains of ticks. The first refresh
    // comes one interval after the start, not at once.
    stopCloudTimer();
    scheduleCloudTick();
}

void CloudControl::stopCloudTimer()
{
    if (cloudTimer_)
        clock_.cancel(*cloudTimer_);
    cloudTimer_.reset();
}

void CloudControl::scheduleCloudTick()
{
    // Each timer fires once and plans its successor, here after 300,000 ms. The chain goes on
    // while offline, so returning to online mode needs no restart of the timer.
    cloudTimer_ = clock_.schedule(this, qint64(refreshInterval * 1000), [this] {
        scheduleCloudTick();
        if (settings_.onlineMode())
            cloud_.refreshAccount([] {});
    });
}

QString CloudControl::cloudASRCode(const QString& code)
{
    return SentenceRules::cloudASRCode(code);
}

QList<TargetLang> CloudControl::cloudTargets(const QString& code) const
{
    const QSet<TargetLang>& active = hub_.activeLangs();
    QList<TargetLang> out;
    for (const TargetLang& target : settings_.targets()) {
        // Leaves out targets nobody needs now and those the sentence already satisfies, so the
        // cloud is not asked for work that would go unused.
        if (!active.contains(target) || target.isIdentity(code))
            continue;
        if (target == TargetLang::zhHant && isChinese(code))
            continue;   // made here from the Chinese text
        const TargetLang engine = target.engineTarget();
        // Targets sharing an engine target are requested once; applyCloud() derives Traditional
        // Chinese from a zh-Hans reply.
        if (!out.contains(engine))
            out.append(engine);
    }
    return out;
}

QStringList CloudControl::cloudContext(const QDateTime& before, const std::optional<QUuid>& excluding) const
{
    QStringList kept;
    for (const SubtitleEntry& e : hub_.entries()) {
        // An entry with exactly the time `before` passes the time test, so the sentence being sent
        // has to be left out by its id.
        if ((excluding && e.id == *excluding) || e.time > before || e.original.isEmpty())
            continue;
        kept.append(e.original);
    }
    // With 5 kept sentences this starts at index 2; with fewer than 3 it returns them all.
    return kept.mid(std::max<qsizetype>(0, kept.size() - 3));
}

QList<CloudCorrectRequest::Term> CloudControl::cloudTerms(const QString& text) const
{
    // Holding the shared pointer keeps this glossary state alive during the loop, even if it is
    // replaced elsewhere. Without a callback or a state, the sentence simply goes out without
    // terms.
    const std::shared_ptr<const GlossaryState> glossary = glossary_ ? glossary_() : nullptr;
    QList<CloudCorrectRequest::Term> out;
    if (!glossary)
        return out;
    for (const GlossaryTerm& term : glossary->termIndex.relevant(text, 30))
        out.append({term.source, term.translations});
    return out;
}

void CloudControl::sendToCloud(const SubtitleEntry& entry, const std::vector<float>& samples,
                               const QString& asrLanguage)
{
    if (!cloud_.canSend())
        return;
    // Read once, so that the time-out chosen below and the path taken agree even if the answer
    // would change meanwhile.
    const bool withAudio = cloud_.shouldSendAudio();

    CloudCorrectRequest request;
    request.source = entry.lang;
    request.text = entry.original;
    request.duration = entry.duration;
    request.targets = codesOf(cloudTargets(entry.lang));
    request.context = cloudContext(entry.time, entry.id);
    request.glossary = cloudTerms(entry.original);

    const QUuid id = entry.id;
    // Marked before anything is sent, so a quick reply cannot release the entry before it was
    // held.
    hub_.markAwaitingCloud(id);

    // However the request goes, the sentence stops holding back the
    // transcript shortly after its time-out.
    const double timeout = withAudio ? CloudCorrectorPort::audioRequestTimeout : CloudCorrectorPort::requestTimeout;
    // This timer is not cancelled by a reply, so cloudDone() can run twice for one sentence. It
    // starts before encoding, which therefore counts towards the limit: a time-out of 10 seconds
    // would give 11,500 ms.
    clock_.schedule(this, qint64((timeout + safetyMargin) * 1000), [this, id] { hub_.cloudDone(id); });

    QPointer<CloudControl> self(this);
    const QString lang = entry.lang;
    const QString sent = entry.original;
    // The id, language and text are copied because the callbacks can run after `entry` is gone;
    // the text is what applyCloud() later compares to detect an edit.
    auto correct = [self, id, lang, sent](const CloudCorrectRequest& request) {
        if (!self)
            return;
        self->cloud_.correct(request, [self, id, lang, sent](const std::optional<CloudCorrection>& reply) {
            if (!self)
                return;
            // The correction goes in before the entry is released, so whatever was waiting finds
            // the corrected text. A failed request releases it unchanged.
            if (reply)
                self->applyCloud(id, lang, sent, *reply);
            self->hub_.cloudDone(id);
        });
    };
    if (!withAudio)
        return correct(request);
    encoder_(samples, [request, asrLanguage, correct](std::optional<AudioEncoder::Encoded> encoded) mutable {
        // If the audio cannot be encoded, the request still goes out with its text alone.
        if (encoded)
            request.audio = CloudCorrectRequest::Audio(encoded->format, encoded->data, asrLanguage);
        correct(request);
    });
}

void CloudControl::applyCloud(const QUuid& id, const QString& lang, const QString& sent, const CloudCorrection& reply)
{
    const std::optional<SubtitleEntry> entry = hub_.entry(id);
    if (!entry || entry->original != sent)
        return;   // gone, or the operator corrected it meanwhile

    // An empty original in the reply means the recognised text stays as it was.
    const QString text = reply.original.isEmpty() ? sent : reply.original;
    // The language changes only when the reply reports its recognition as "ok" and names a source.
    // An entry sent as "en" with asr "ok" and source "ja" becomes "ja"; with any other asr value
    // it stays "en".
    const QString newLang =
        reply.asr == u"ok" && reply.source && !reply.source->isEmpty() ? *reply.source : lang;

    QMap<TargetLang, QString> translations;
    for (const TargetLang& target : settings_.targets()) {
        std::optional<QString> value;
        // Uses the language after correction, so a target that now matches the sentence gets the
        // text itself instead of a translation.
        if (target.isIdentity(newLang)) {
            value = text;
        } else if (target == TargetLang::zhHant) {
            // Converting comes first because it applies the local terms: from Chinese text, else
            // from the zh-Hans translation. A zh-Hant translation in the reply is used only when
            // neither is there.
            if (isChinese(newLang))
                value = SentenceRules::traditionalWithTerms(text, translator_.terms);
            else if (reply.translations.contains(QStringLiteral("zh-Hans")))
                value = SentenceRules::traditionalWithTerms(reply.translations.value(QStringLiteral("zh-Hans")),
                                                            translator_.terms);
            else if (reply.translations.contains(QStringLiteral("zh-Hant")))
                value = reply.translations.value(QStringLiteral("zh-Hant"));
        } else if (reply.translations.contains(target.rawValue())) {
            value = reply.translations.value(target.rawValue());
        }
        // A target the reply says nothing about stays out of the map, which cloudOnlySentence()
        // relies on to find what is still missing.
        if (value)
            translations.insert(target, *value);
    }
    // The language is passed only when it changed.
    hub_.applyCorrection(id, text, newLang != lang ? std::optional<QString>(newLang) : std::nullopt, translations,
                         correctionMaxAge);
}

void CloudControl::cloudOnlySentence(const std::vector<float>& samples, double duration, const QString& code,
                                     const std::optional<QString>& speaker, double lateBy)
{
    // Without audio there is nothing to recognise the sentence from, so it is dropped. The hint
    // appears once, and again only after a sentence has got past this check in between.
    if (!cloud_.shouldSendAudio()) {
        hub_.fadePartial(0.7);
        if (warnedCloudOnly_)
            return;
        warnedCloudOnly_ = true;
        QString name = code;
        // Prefers the title of a source mode, then that of a catalogue language, and falls back to
        // the bare code.
        if (const auto mode = SourceMode::fromRawValue(code))
            name = mode->title();
        else if (const auto lang = TargetLang::matchAny(code))
            name = lang->title();
        hub_.setHint(Localized::text("说话语言「%1」需要在线模式并开启云端识别（设置 › 翻译 › 翻译模式）", name));
        return;
    }
    warnedCloudOnly_ = false;

    CloudCorrectRequest request;
    request.source = code;
    request.duration = duration;
    request.targets = codesOf(cloudTargets(code));
    // The sentence has no entry yet, so there is none to exclude and the current time serves as
    // the limit.
    request.context = cloudContext(hub_.now(), std::nullopt);
    // There is no text to match terms against before recognition, so the empty string asks for the
    // general selection.
    request.glossary = cloudTerms(QString());

    QPointer<CloudControl> self(this);
    encoder_(samples, [self, request, code, duration, speaker,
                       lateBy](std::optional<AudioEncoder::Encoded> encoded) mutable {
        if (!encoded || !self)
            return;   // cannot be encoded: the sentence is dropped
        request.audio = CloudCorrectRequest::Audio(encoded->format, encoded->data, code);
        self->cloud_.correct(request, [self, code, duration, speaker,
                                       lateBy](const std::optional<CloudCorrection>& reply) {
            // Nothing was entered or marked as awaiting, so a failed or empty reply needs no
            // tidying up.
            if (!self || !reply || reply->original.isEmpty())
                return;
            const QString lang = reply->source && !reply->source->isEmpty() ? *reply->source : code;
            SubtitleHub& hub = self->hub_;
            const QList<TargetLang> targets = self->settings_.targets();
            const SubtitleEntry added =
                hub.addFinal(lang, reply->original, duration, targets, hub.activeLangs(), speaker, lateBy);
            // The reply's own text serves as the sent text, since the entry was just made from it;
            // applyCloud() then adds the translations that came along.
            self->applyCloud(added.id, lang, reply->original, *reply);
            if (!self)
                return;
            // `added` is a copy from before the correction, so the entry is read again to see
            // which translations it has now.
            const std::optional<SubtitleEntry> entry = hub.entry(added.id);
            if (!entry)
                return;
            QList<TargetLang> missing;
            // Active targets the cloud did not cover go to the translator, in one request and with
            // the corrected text.
            for (const TargetLang& target : SentenceRules::activeTargets(self->settings_.targets(), hub.activeLangs()))
                if (!entry->translations.contains(target.rawValue()))
                    missing.append(target);
            if (!missing.isEmpty())
                self->translator_.translate(entry->id, entry->original, lang, missing);
        });
    });
}
