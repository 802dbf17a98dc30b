#pragma once

#include "text/TextLanguage.h"

// The text-language estimate through cld2. cld2 reports the share of the text
// in each language and whether it is sure; the probability given here is that
// share, halved when cld2 calls its answer unreliable (as it does for most
// single words).
class Cld2TextLanguage : public TextLanguage {
public:
    std::optional<LanguageGuess> dominantLanguage(const QString& text) const override;
    double probability(const QString& text, const QString& code) const override;
};
