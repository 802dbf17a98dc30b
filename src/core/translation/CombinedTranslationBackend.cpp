/*
 * Presents two translation backends as one by asking both how far they serve a pair and, if need
 * be, how far they serve its two legs through English. A session starts without a backend: its
 * first text sets off choose, later texts wait, and the answer fixes the session that takes them
 * all. The decision is a chain of callbacks that hold the backends by reference and copies of the
 * languages, so the combined backend must outlive each question still open.
 */
#include "translation/CombinedTranslationBackend.h"

#include "translation/LocaleLanguage.h"

#include <QList>

#include <utility>

namespace {

// A text through two sessions in turn: the first's translation is the
// second's text. A failure of the first leg is the answer.
class ChainSession final : public TranslationSession {
public:
    ChainSession(std::shared_ptr<TranslationSession> first, std::shared_ptr<TranslationSession> second)
        : first_(std::move(first)), second_(std::move(second))
    {
    }

    void translate(const QString& text, std::function<void(TranslationOutcome)> done) override
    {
        // The callback holds the second session and `done` itself, so it needs nothing from the
        // chain object when the first leg ends. It is mutable so that `done` can be moved out;
        // just one of the two branches does so.
        first_->translate(text, [second = second_, done = std::move(done)](TranslationOutcome outcome) mutable {
            if (!outcome.text) {
                done(std::move(outcome));
                return;
            }
            second->translate(*outcome.text, std::move(done));
        });
    }

private:
    std::shared_ptr<TranslationSession> first_;
    std::shared_ptr<TranslationSession> second_;
};

// Holds texts until the backend is chosen, then forwards them in order.
class ChoosingSession final : public TranslationSession,
                              public std::enable_shared_from_this<ChoosingSession> {
public:
    ChoosingSession(CombinedTranslationBackend& backend, std::optional<QString> source, std::optional<QString> target)
        : backend_(backend), source_(std::move(source)), target_(std::move(target))
    {
    }

    // A text goes straight on once a session is chosen. Before that it is queued, and only the
    // first one asks for a choice.
    void translate(const QString& text, std::function<void(TranslationOutcome)> done) override
    {
        if (chosen_) {
            chosen_->translate(text, std::move(done));
            return;
        }
        waiting_.append({text, std::move(done)});
        if (asked_)
            return;
        asked_ = true;
        if (!source_ || !target_) {
            // Neither backend has a session for half a pair; the first one
            // says so in its own words.
            settle(backend_.first().makeSession(source_, target_));
            return;
        }
        // The callback holds a weak pointer, so an open question does not keep a dropped session
        // alive; the answer is then ignored.
        const std::weak_ptr<ChoosingSession> weak = shared_from_this();
        CombinedTranslationBackend& backend = backend_;
        backend.choose(*source_, target_, [weak, &backend](CombinedTranslationBackend::Choice choice,
                                                           TranslationAvailability) {
            const auto self = weak.lock();
            if (!self)
                return;
            // Each leg is again a session of the combined backend and picks its own server. This
            // cannot go on without end, because a leg has English on one side and canChain refuses
            // such a pair.
            if (choice == CombinedTranslationBackend::Choice::throughEnglish) {
                const QString english = CombinedTranslationBackend::english();
                self->settle(std::make_shared<ChainSession>(backend.makeSession(self->source_, english),
                                                            backend.makeSession(english, self->target_)));
                return;
            }
            // Choice::none also lands on the first backend, whose session then reports the error
            // for each text.
            TranslationBackend& serving =
                choice == CombinedTranslationBackend::Choice::second ? backend.second() : backend.first();
            self->settle(serving.makeSession(self->source_, self->target_));
        });
    }

private:
    void settle(std::shared_ptr<TranslationSession> session)
    {
        // The session is set and the queue emptied before the loop, so a text that arrives during
        // the loop is passed straight on and cannot change the list being walked.
        chosen_ = std::move(session);
        const auto waiting = std::exchange(waiting_, {});
        for (const auto& [text, done] : waiting)
            chosen_->translate(text, done);
    }

    CombinedTranslationBackend& backend_;
    std::optional<QString> source_;
    std::optional<QString> target_;
    std::shared_ptr<TranslationSession> chosen_;
    QList<std::pair<QString, std::function<void(TranslationOutcome)>>> waiting_;
    bool asked_ = false;
};

} // namespace

CombinedTranslationBackend::CombinedTranslationBackend(TranslationBackend& first, TranslationBackend& second)
    : first_(first), second_(second)
{
}

// Reports the status that choose settles on, so a pair usable only through English counts as
// usable here as well.
void CombinedTranslationBackend::availability(const QString& source, const std::optional<QString>& target,
                                              std::function<void(TranslationAvailability)> done)
{
    choose(source, target, [done = std::move(done)](Choice, TranslationAvailability status) { done(status); });
}

std::shared_ptr<TranslationSession> CombinedTranslationBackend::makeSession(const std::optional<QString>& source,
                                                                            const std::optional<QString>& target)
{
    return std::make_shared<ChoosingSession>(*this, source, target);
}

bool CombinedTranslationBackend::canChain(const QString& source, const QString& target)
{
    const std::optional<QString> from = LocaleLanguage::languageCode(source);
    const std::optional<QString> to = LocaleLanguage::languageCode(target);
    const QString en = english();
    // Compares bare language codes: "zh-Hans" to "es" may chain, "zh-Hans" to "zh-Hant" may not
    // (both are "zh"), and "en-GB" counts as English. An identifier without a readable language
    // rules the chain out.
    return from && to && from != to && *from != en && *to != en;
}

QString CombinedTranslationBackend::english()
{
    return QStringLiteral("en");
}

// The legs are asked about only when the pair is not installed by itself and a chain is possible.
// The questions run one after another, so `into` is known by the time `onward` arrives.
void CombinedTranslationBackend::choose(const QString& source, const std::optional<QString>& target,
                                        std::function<void(Choice, TranslationAvailability)> done)
{
    chooseOwn(source, target, [this, source, target, done = std::move(done)](Choice own, TranslationAvailability ownStatus) {
        if (ownStatus == TranslationAvailability::installed || !target || !canChain(source, *target)) {
            done(own, ownStatus);
            return;
        }
        // Each leg by whichever backend serves it; the chain is as far as its
        // farther leg.
        chooseOwn(source, english(), [this, target, own, ownStatus, done](Choice, TranslationAvailability into) {
            chooseOwn(english(), target, [own, ownStatus, into, done](Choice, TranslationAvailability onward) {
                using A = TranslationAvailability;
                // The first match wins. With the pair itself supported, two installed legs still
                // win, but one leg that is merely supported leaves the pair to its own pack. With
                // the pair unsupported, an installed and a supported leg give a chain that is
                // supported; one unsupported leg gives none.
                const auto usable = [](A a) { return a != A::unsupported; };
                if (into == A::installed && onward == A::installed)
                    done(Choice::throughEnglish, A::installed);
                else if (ownStatus == A::supported)
                    done(own, ownStatus);
                else if (usable(into) && usable(onward))
                    done(Choice::throughEnglish, A::supported);
                else
                    done(Choice::none, A::unsupported);
            });
        });
    });
}

// Installed beats supported, and the first backend wins a tie: first supported and second
// installed gives second, both supported gives first. The second backend is not asked when the
// first has the pair installed.
void CombinedTranslationBackend::chooseOwn(const QString& source, const std::optional<QString>& target,
                                           std::function<void(Choice, TranslationAvailability)> done)
{
    first_.availability(source, target, [this, source, target, done = std::move(done)](TranslationAvailability first) {
        if (first == TranslationAvailability::installed) {
            done(Choice::first, first);
            return;
        }
        second_.availability(source, target, [first, done](TranslationAvailability second) {
            if (second == TranslationAvailability::installed)
                done(Choice::second, second);
            else if (first == TranslationAvailability::supported)
                done(Choice::first, first);
            else if (second == TranslationAvailability::supported)
                done(Choice::second, second);
            else
                done(Choice::none, TranslationAvailability::unsupported);
        });
    });
}
