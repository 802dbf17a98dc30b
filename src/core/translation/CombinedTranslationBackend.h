#pragma once

#include "translation/TranslationBackend.h"

#include <functional>
#include <memory>
#include <optional>

// Two translation backends as one: the first (the rule-based engine with its
// system packages) serves a pair when it has it installed or can install it;
// the second (the neural models with their downloaded packs) serves the rest.
// When the first can only install a pair the second already has installed,
// the installed one serves it.
//
// A pair that neither serves by itself runs through English across both:
// the source into English by whichever backend serves that leg, then English
// into the target the same way (Chinese → English by a model, English →
// Spanish by the rule-based engine). A pair served by a pack of its own keeps
// it unless only the chain is installed; the second's own chain of two models
// comes before a chain across both. Main thread only; both backends outlive it.
class CombinedTranslationBackend final : public TranslationBackend {
public:
    enum class Choice { first, second, throughEnglish, none };

    CombinedTranslationBackend(TranslationBackend& first, TranslationBackend& second);

    void availability(const QString& source, const std::optional<QString>& target,
                      std::function<void(TranslationAvailability)> done) override;
    // A session that asks which backend serves the pair when its first text
    // arrives, then hands every text to that backend's session (through
    // English: to the session of each leg in turn).
    std::shared_ptr<TranslationSession> makeSession(const std::optional<QString>& source,
                                                    const std::optional<QString>& target) override;

    // Which backend serves the pair and how far; `done` runs once on the main
    // thread, never from inside this call. The pack of a pair that is only
    // supported comes from the chosen backend's kind of packs (through
    // English: each leg's from the backend that serves that leg).
    void choose(const QString& source, const std::optional<QString>& target,
                std::function<void(Choice, TranslationAvailability)> done);

    // Whether a pair may run through English: neither side is English and
    // the two differ.
    static bool canChain(const QString& source, const QString& target);
    static QString english();

    TranslationBackend& first() const { return first_; }
    TranslationBackend& second() const { return second_; }

private:
    // The pair by one backend alone, without a chain across both.
    void chooseOwn(const QString& source, const std::optional<QString>& target,
                   std::function<void(Choice, TranslationAvailability)> done);

    TranslationBackend& first_;
    TranslationBackend& second_;
};
