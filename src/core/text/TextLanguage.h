#pragma once

#include <QString>

#include <optional>

// The most likely language of a text with how sure the estimate is.
struct LanguageGuess {
    QString code;        // a BCP 47 style code such as "en", "pt", "zh-Hant"
    double probability;  // 0 … 1
};

// Estimates the language of a short text. Implementations are stateless and
// callable from any thread.
class TextLanguage {
public:
    virtual ~TextLanguage() = default;
    // The single most likely language, or nothing when no language stands out.
    virtual std::optional<LanguageGuess> dominantLanguage(const QString& text) const = 0;
};
