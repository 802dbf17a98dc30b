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
    // How likely the text is in the language of a target code ("en", "pt-PT",
    // "fil"), 0 … 1: the estimate's figure for languageKey(code) among its few
    // likeliest languages, 0 when that language is not among them.
    virtual double probability(const QString& text, const QString& code) const = 0;

    // The language a target code is looked up as: "fil" as "tl", any other code
    // as its language part ("zh-Hant" → "zh", "pt-PT" → "pt").
    static QString languageKey(const QString& code)
    {
        if (code == u"fil")
            return QStringLiteral("tl");
        return code.section(QLatin1Char('-'), 0, 0);
    }
};
