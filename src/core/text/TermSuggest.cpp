/*
 * Finds glossary terms that a sentence holds in another spelling, swaps a chosen one in, and ranks
 * terms by how often recent texts contain them. A term of Han characters only is compared with a
 * sliding window by character and sound key; a term with ASCII letters is sought in joined chunks
 * of the sentence; a term mixing the two gets no fix. The text found becomes `wrong`, which is
 * later located again by its content, so no offset is carried between the two steps. Nothing is
 * kept between calls.
 */
#include "text/TermSuggest.h"

#include "text/GlossaryIndex.h"
#include "base/Graphemes.h"
#include "base/Text.h"
#include "base/TextSpace.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

namespace TermSuggest {
namespace {

bool isHanScalar(char32_t c)
{
    // Scalars above U+FFFF do not count as Han, so a term holding such an ideograph takes the
    // Latin path and is dropped there.
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}

// A character is Han when every scalar of it is.
bool isHanCharacter(const QString& character)
{
    // all_of is true for an empty range, so without this test an empty string would pass as Han.
    if (character.isEmpty())
        return false;
    const QList<uint> scalars = character.toUcs4();
    return std::all_of(scalars.cbegin(), scalars.cend(), [](uint c) { return isHanScalar(c); });
}

// At least 3 letters, every letter a single-scalar ASCII letter; digits,
// spaces and punctuation allowed. Judged per character: a letter with a
// combining accent («e» + U+0301) is not an ASCII letter.
bool isLatinTerm(const QString& term)
{
    int letters = 0;
    for (const QString& character : Graphemes::split(term)) {
        const uint c = character.toUcs4().value(0);
        if (!QChar::isLetter(c))
            continue;
        // The size is in UTF-16 units, so a letter with a combining mark fails here even though
        // its first scalar is ASCII. One such letter rejects the whole term, while "GPT-4" passes
        // with exactly three letters.
        if (character.size() != 1 || !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
        ++letters;
    }
    return letters >= 3;
}

// Whole characters, so that an accent written as a combining mark stays with
// its letter: «cafe\u0301» and «café» give the same text.
QString lettersAndDigits(const QString& text)
{
    QString out;
    for (const QString& character : Graphemes::split(Text::lower(text))) {
        const uint c = character.toUcs4().value(0);
        if (QChar::isLetter(c) || QChar::isDigit(c))
            out += character;
    }
    return out;
}

// Works on scalars so that a surrogate pair is tested and cut as one. Punctuation inside the text
// stays, and text made only of punctuation becomes empty.
QString trimPunctuation(const QString& text)
{
    const QList<uint> scalars = text.toUcs4();
    qsizetype begin = 0, end = scalars.size();
    while (begin < end && QChar::isPunct(scalars[begin]))
        ++begin;
    while (end > begin && QChar::isPunct(scalars[end - 1]))
        --end;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(scalars.constData() + begin), end - begin);
}

// Tries single chunks first, then pairs, then triples, each from left to right, and returns the
// first whose letters and digits equal the term's. For "GitHub" in "push to git hub, now" no
// single chunk fits; the pair "git hub," is trimmed to "git hub", whose key "github" matches.
std::optional<QString> latinMatch(const QString& term, const QString& sentence)
{
    const QString key = lettersAndDigits(term);
    if (key.size() < 3)
        return std::nullopt;
    const QStringList chunks = sentence.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype size = 1; size <= 3 && size <= chunks.size(); ++size) {
        for (qsizetype start = 0; start + size <= chunks.size(); ++start) {
            const QString candidate = trimPunctuation(chunks.mid(start, size).join(u' '));
            // A candidate already spelled like the term is passed over and the search goes on, so
            // a different spelling later in the sentence is still found.
            if (candidate != term && lettersAndDigits(candidate) == key)
                return candidate;
        }
    }
    return std::nullopt;
}

} // namespace

QString Replacement::id() const
{
    // The separator keeps pairs apart that would join to the same text, such as "ab" + "c" and "a"
    // + "bc".
    return wrong + QChar(0x1F) + right;
}

size_t qHash(const Replacement& replacement, size_t seed)
{
    // Must cover the same fields as operator==, so that equal replacements hash alike.
    return qHashMulti(seed, replacement.wrong, replacement.right);
}

QList<Replacement> replacements(const QString& sentence, const QStringList& terms, int limit)
{
    QList<Replacement> fixes;
    if (limit < 1 || sentence.isEmpty() || terms.isEmpty())
        return fixes;

    // Keys per character value, computed once per call.
    QHash<QString, QString> keyCache;
    // Returns a copy, so a later insertion that rehashes the cache cannot invalidate a key already
    // handed out.
    auto keyOf = [&keyCache](const QString& character) {
        auto it = keyCache.constFind(character);
        if (it == keyCache.constEnd())
            it = keyCache.insert(character, isHanCharacter(character) ? GlossaryIndex::sound(character)
                                                                      : Text::lower(character));
        return *it;
    };

    const QStringList chars = Graphemes::split(sentence);
    QStringList sentenceKeys;
    bool keysReady = false;
    QSet<QString> used;
    for (const QString& term : Text::distinctTrimmed(terms)) {
        if (fixes.size() >= limit)
            break;
        const QStringList termChars = Graphemes::split(term);
        const bool han = std::all_of(termChars.cbegin(), termChars.cend(), isHanCharacter);
        if (!han) {
            if (!isLatinTerm(term))
                continue;
            const std::optional<QString> wrong = latinMatch(term, sentence);
            if (wrong && *wrong != term && !used.contains(*wrong)) {
                used.insert(*wrong);
                fixes.append({*wrong, term});
            }
            continue;
        }

        const qsizetype length = termChars.size();
        // A single Han character is too little evidence for a fix, and a sentence that already
        // holds the term gets none for it.
        if (length < 2 || length > 12 || chars.size() < length || sentence.contains(term))
            continue;
        // Computed at the first Han term that gets this far and shared by the later ones; entries
        // run parallel to `chars`.
        if (!keysReady) {
            for (const QString& c : chars)
                sentenceKeys.append(keyOf(c));
            keysReady = true;
        }
        QStringList termKeys;
        for (const QString& c : termChars)
            termKeys.append(keyOf(c));

        for (qsizetype start = 0; start + length <= chars.size(); ++start) {
            int differentChars = 0;
            int differentKeys = 0;
            bool allHan = true;
            // Stops at the first character that is not Han; the counts are then incomplete, but
            // the window is rejected anyway.
            for (qsizetype k = 0; k < length && allHan; ++k) {
                allHan = isHanCharacter(chars[start + k]);
                differentChars += chars[start + k] != termChars[k];
                differentKeys += sentenceKeys[start + k] != termKeys[k];
            }
            if (!allHan || differentChars == 0)
                continue;
            // Up to three characters, every key must agree. From four on, one key may differ if at
            // most two characters do: in a five-character term, two wrong characters with one
            // wrong key pass, three with one wrong key do not.
            const bool keysAgree = length <= 3 ? differentKeys == 0
                                               : differentKeys == 0 || (differentKeys == 1 && differentChars <= 2);
            if (!keysAgree)
                continue;
            const QString wrong = chars.mid(start, length).join(QString());
            if (!used.contains(wrong)) {
                used.insert(wrong);
                fixes.append({wrong, term});
            }
            // The first window that agrees ends the search even when its text was already used, so
            // a term yields at most one fix.
            break;
        }
    }
    if (fixes.size() > limit)
        fixes.resize(limit);
    return fixes;
}

QString apply(const Replacement& fix, const QString& sentence)
{
    if (fix.wrong.isEmpty())
        return sentence;
    const QString wanted = Text::nfc(fix.wrong);
    // Counted in characters because equivalent spellings can differ in code units: "café" has four
    // or five, but always four characters. Stepping by boundaries also keeps a match from starting
    // or ending inside a character.
    const qsizetype length = Graphemes::boundaries(fix.wrong).size() - 1;
    const QList<qsizetype> b = Graphemes::boundaries(sentence);
    for (qsizetype i = 0; i + length < b.size(); ++i) {
        const qsizetype start = b[i];
        const qsizetype end = b[i + length];
        if (Text::nfc(sentence.mid(start, end - start)) == wanted)
            return sentence.left(start) + fix.right + sentence.mid(end);
    }
    return sentence;
}

QStringList frequent(const QList<GlossaryTerm>& terms, const QStringList& recent, int limit)
{
    if (limit < 1 || terms.isEmpty())
        return {};

    struct Ranked {
        QString source;
        qsizetype count = 0;
    };
    QList<Ranked> ranked;
    ranked.reserve(terms.size());
    QSet<QString> seen;
    seen.reserve(terms.size());
    // Every counted form (lower-cased, 2 or more characters) with the terms it
    // belongs to. Occurrences are found by looking up each substring of each
    // recent text of a form's length, instead of searching every text for every
    // form: the cost follows the length of the texts, not the glossary's size.
    QStringList forms;
    std::unordered_map<std::u16string_view, qsizetype> formIndex;
    formIndex.reserve(size_t(terms.size()) * 2);
    QList<QList<qsizetype>> owners;
    std::set<qsizetype> lengths;
    for (const GlossaryTerm& term : terms) {
        const QString source = TextSpace::trimHorizontal(term.source);
        if (source.isEmpty())
            continue;
        const QString lowered = Text::lower(source);
        // The first spelling wins; a later term differing only in case adds neither an entry nor
        // its forms.
        if (seen.contains(lowered))
            continue;
        seen.insert(lowered);
        const qsizetype rank = ranked.size();
        ranked.append({source, 0});
        for (const QString& form : term.forms()) {
            const QString needle = Text::lower(form);
            // The minimum is in characters, whereas `lengths` below holds UTF-16 units, as the
            // substring scan needs.
            if (Graphemes::boundaries(needle).size() - 1 < 2)
                continue;
            const std::u16string_view key(reinterpret_cast<const char16_t*>(needle.utf16()), size_t(needle.size()));
            auto it = formIndex.find(key);
            if (it == formIndex.end()) {
                // The view keys point into `forms`, whose strings keep their
                // character buffers when the list grows.
                forms.append(needle);
                const QString& stored = forms.last();
                const std::u16string_view storedKey(reinterpret_cast<const char16_t*>(stored.utf16()),
                                                    size_t(stored.size()));
                // The index stored is the place the next line fills, so the emplace must come
                // before the append.
                it = formIndex.emplace(storedKey, owners.size()).first;
                owners.append(QList<qsizetype>());
                lengths.insert(needle.size());
            }
            owners[it->second].append(rank);
        }
    }

    if (!formIndex.empty()) {
        // Non-overlapping occurrences: scanning left to right, an occurrence
        // counts when it starts at or after the end of the last one counted
        // for the same form in the same text.
        QList<qsizetype> lastEnd(owners.size(), 0);
        // Holds the text in which `lastEnd` was last set, which saves clearing `lastEnd` for each
        // text; -1 matches no text. With the form "haha", "hahaha" counts once: the hit at 0 sets
        // the end to 4, and the one at 2 is skipped.
        QList<qsizetype> stamp(owners.size(), -1);
        for (qsizetype t = 0; t < recent.size(); ++t) {
            const QString text = Text::lower(recent[t]);
            const std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
            for (const qsizetype length : lengths) {
                for (qsizetype at = 0; at + length <= text.size(); ++at) {
                    const auto it = formIndex.find(view.substr(size_t(at), size_t(length)));
                    if (it == formIndex.end())
                        continue;
                    const qsizetype f = it->second;
                    if (stamp[f] == t && at < lastEnd[f])
                        continue;
                    stamp[f] = t;
                    lastEnd[f] = at + length;
                    // A form shared by several terms credits each of them.
                    for (const qsizetype rank : std::as_const(owners[f]))
                        ++ranked[rank].count;
                }
            }
        }
    }

    // Needs a stable sort, since `ranked` is in glossary order and equal counts must stay so.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) { return a.count > b.count; });
    QStringList out;
    for (qsizetype i = 0; i < ranked.size() && out.size() < limit; ++i)
        out.append(ranked[i].source);
    return out;
}

} // namespace TermSuggest
