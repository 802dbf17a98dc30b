#pragma once

#include <QSet>
#include <QString>

// Corrects the language the built-in recogniser reports in automatic mode by
// counting the scripts of the recognised text, within the expected languages.
namespace ScriptLanguage {

struct Counts {
    int han = 0;
    int kana = 0;
    int hangul = 0;
    int latinWords = 0;

    bool operator==(const Counts&) const = default;
};

// Counts Han, kana and Hangul scalars and runs of ASCII letters (an apostrophe
// or hyphen inside a run keeps it one word).
Counts count(const QString& text);

// The language code of a recognised sentence: the reported code `detected`
// corrected by the scripts of `text`, then kept within `allowed` (an empty set
// allows every code).
QString refine(const QString& detected, const QString& text, const QSet<QString>& allowed);

} // namespace ScriptLanguage
