#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Sound keys for comparing what the recogniser wrote with glossary spellings
// by how they sound: folded toneless pinyin syllables for Han characters, and
// consonant-skeleton keys for Latin words and romanised kana and Hangul.
// Every function may be called from any thread; Han readings are cached for
// the life of the process.
namespace PhoneticKey {

// Letters that can begin a folded syllable key ("l" is folded into "n",
// "zh", "ch", "sh" into "z", "c", "s").
bool isInitial(QChar c);
// "a", "e", "i", "o", "u" and "y".
bool isVowel(QChar c);

// One character (grapheme) made of exactly one scalar in U+3400–U+4DBF or
// U+4E00–U+9FFF.
bool isHan(QStringView character);

// The toneless reading of one Han character, "a"–"z" only; nothing for other
// characters and for Han characters without a usable reading.
std::optional<QString> pinyin(QStringView character);

// Folds a reading into the syllable key used for Han matching:
// "zh"/"ch"/"sh" lose their second letter, otherwise "l" becomes "n"; then the
// first of "ang", "eng", "ing" ending is shortened by its "g".
QString normalize(const QString& reading);

// The sound key of one word.
QString wordKey(const QString& word);

// The sound key of a text of Latin words and Han characters (each Han
// character contributes the word key of its reading).
QString latinKey(const QString& text);

// The consonants of a sound key (a final "nk" loses its "k" first).
QString skeleton(const QString& key);

// Edit distance with unit costs.
int levenshtein(QStringView a, QStringView b);

// Two syllable keys with the same initial or the same final.
bool near(const QString& a, const QString& b);

// Whether the key `heard` (from the recognised text) is close enough to
// `glossary` (a glossary form's key): same first letter, same first vowel and
// an edit distance within glossary.size() / 5 (at least 1).
bool similar(const QString& heard, const QString& glossary);

// Number of readings and of known unreadable characters in the process-wide
// cache (for tests and measurements).
struct CacheSize {
    int readings = 0;
    int unreadable = 0;
};
CacheSize cacheSize();

} // namespace PhoneticKey
