#pragma once

#include "base/MarkedText.h"
#include "text/Glossary.h"

#include <QList>
#include <QString>

#include <optional>

// A sentence with its glossary terms replaced by numbered placeholders
// (" [T1] ", " [T2] ", ...) for machine translation, and what each number
// stands for in the target language.
struct ProtectedText {
    struct Token {
        int token = 0;          // 1, 2, 3 ... in list order
        QString replacement;    // the text to put back for it
        friend bool operator==(const Token&, const Token&) = default;
    };

    QString text;
    QList<Token> tokens;

    bool isProtected() const { return !tokens.isEmpty(); }
    friend bool operator==(const ProtectedText&, const ProtectedText&) = default;
};

// Glossary text operations: recognition corrections and term shielding around
// translation. Pure functions over value inputs, safe on any thread, never
// throwing and never changing their inputs.
//
// Matching: a text made only of ASCII letters, digits, spaces and hyphens
// matches only where no ASCII letter or digit touches it on either side; any
// other text matches anywhere. Matching ignores letter case; glossary texts are
// always taken literally, in patterns and in replacements.
//
// Compiled forms of a correction list or a term list (per target) are kept for
// the few most recent lists, so a glossary costs its preparation once per
// version rather than on every sentence.
namespace GlossaryEngine {

// Applies the corrections, longest `wrong` first (stable), each on the result
// of the previous one. Corrections with an empty `wrong` are ignored. A match
// where `right` already stands as whole words (a word edge at both outer ends,
// none needed next to scripts written without spaces; letter case, full- and
// half-width forms, white space and invisible format characters aside) only
// takes the spelling `right` gives the matched part, so a correction whose
// `right` holds its `wrong` (gpt → ChatGPT) applies once. `right` spelt
// exactly as written stands also where it runs on into other letters, as far
// as the match itself may (助手 → AI助手 in «用SiriAI助手»), so that what a
// correction wrote is left alone by the next pass.
QString correct(const QString& text, const QList<Correction>& corrections);

// The same, with the parts the corrections wrote marked: each `right` (or the
// part of it a match took, where `right` already stood) as it was put in.
MarkedText correctMarked(const QString& text, const QList<Correction>& corrections);

// Replaces every occurrence of a term form by its target text's placeholder;
// then turns each run of two spaces into one (one pass) and trims both ends.
ProtectedText protect(const QString& text, const QList<GlossaryTerm>& terms, const TargetLang& target);

// Writes the terms' target texts straight into the text (no placeholders).
// (Named so because `inline` is a keyword.)
QString inlineTerms(const QString& text, const QList<GlossaryTerm>& terms, const TargetLang& target);

// Puts each token's replacement where its placeholder came back, tolerating
// other brackets, spaces and a lower-case t. With `compact` the spaces and
// tabs next to a placeholder are consumed too (for scripts written without
// spaces). Nothing when any placeholder is missing.
std::optional<QString> restore(const QString& translated, const ProtectedText& protectedText, bool compact);

} // namespace GlossaryEngine
