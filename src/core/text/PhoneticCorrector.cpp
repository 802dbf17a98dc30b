/*
 * Replaces text that sounds like a glossary term with the term's own spelling. The constructor
 * sorts the terms into all-Han entries, keyed by syllable, and Latin-letter entries, keyed by a
 * coarse sound spelling, and builds hash tables of positions into both lists. correct() runs the
 * Han pass first and the Latin pass on its result. Each pass walks the sentence from left to
 * right, finds candidates through the tables, applies its vetoes, and builds a new marked text
 * from copied pieces and replacements. Candidates are held in glossary order, which settles ties
 * between terms that sound alike.
 */
#include "text/PhoneticCorrector.h"

#include "text/PhoneticKey.h"
#include "text/Words.h"
#include "base/Graphemes.h"
#include "base/Text.h"

#include <algorithm>

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isSingleAsciiLetter(QStringView character)
{
    return character.size() == 1 && isAsciiLetter(character[0]);
}

// The code point a character starts with; combining marks after it are ignored. An empty view
// gives 0, which lies in none of the ranges tested here.
char32_t firstScalar(QStringView character)
{
    if (character.isEmpty())
        return 0;
    if (character.size() > 1 && character[0].isHighSurrogate() && character[1].isLowSurrogate())
        return QChar::surrogateToUcs4(character[0], character[1]);
    return character[0].unicode();
}

// The first range also holds the long-vowel mark "ー", so a word containing it stays one run. The
// second range is the half-width forms.
bool isKatakana(char32_t c)
{
    return (c >= 0x30A0 && c <= 0x30FF) || (c >= 0xFF66 && c <= 0xFF9F);
}

bool isHangulSyllable(char32_t c)
{
    return c >= 0xAC00 && c <= 0xD7AF;
}

} // namespace

PhoneticCorrector::PhoneticCorrector(const QStringList& terms, const QStringList& protectedWords, const Words* words,
                                     std::stop_token stop)
    : m_words(words)
{
    for (const QString& term : Text::distinctTrimmed(terms)) {
        if (stop.stop_requested())
            return;
        const QStringList chars = Graphemes::split(term);
        // all_of is also true for no characters at all; the length check below drops that case
        // along with single characters.
        const bool allHan = std::all_of(chars.cbegin(), chars.cend(),
                                        [](const QString& c) { return PhoneticKey::isHan(c); });
        if (allHan) {
            if (chars.size() < 2 || chars.size() > 12)
                continue;
            QStringList keys;
            bool readable = true;
            for (const QString& c : chars) {
                const auto reading = PhoneticKey::pinyin(c);
                if (!reading) {
                    readable = false;
                    break;
                }
                keys.append(PhoneticKey::normalize(*reading));
            }
            // mismatch() compares syllables position by position, so a term with even one
            // character without a reading cannot take part.
            if (!readable)
                continue;
            const int index = int(m_entries.size());
            m_entries.append({term, chars, keys});
            m_byFirst[keys[0]].append(index);
            // In terms of four or more characters mismatch() accepts one syllable that is merely
            // near. If that is the first one, m_byFirst does not lead to the term, so it is filed
            // under its second syllable as well.
            if (chars.size() >= 4)
                m_bySecond[keys[1]].append(index);
        } else if (isLatinTerm(term)) {
            const QString key = PhoneticKey::latinKey(term);
            // matchLatin() turns away spans with keys under 3 letters too. The check also makes
            // key[0] below valid.
            if (key.size() >= 3) {
                const int index = int(m_latin.size());
                m_latin.append({term, key, PhoneticKey::skeleton(key)});
                const QString folded = term.toCaseFolded();
                // The first term with a given text or key keeps the slot, so glossary order
                // decides between duplicates.
                if (!m_latinByText.contains(folded))
                    m_latinByText.insert(folded, index);
                if (!m_latinByKey.contains(key))
                    m_latinByKey.insert(key, index);
                m_latinByInitial[key[0]].append(index);
                m_latinBySkeleton[m_latin.last().skeleton].append(index);
            }
        }
    }
    for (const QString& word : protectedWords) {
        if (Graphemes::boundaries(word).size() > 2)  // more than one character
            m_protected.insert(word);
    }
}

void PhoneticCorrector::preload()
{
    Words::preload();
}

// Digits and punctuation are allowed but do not count: "GPT-4" has three letters and is refused,
// "GPT-4o" has four and passes.
bool PhoneticCorrector::isLatinTerm(const QString& text)
{
    // Judged per character: a letter with a combining accent («e» + U+0301)
    // is an accented letter, not an ASCII one.
    int asciiLetters = 0;
    for (const QString& character : Graphemes::split(text)) {
        const char32_t c = firstScalar(character);
        if ((c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF))
            return false;
        if (isSingleAsciiLetter(character))
            ++asciiLetters;
        else if (QChar::isLetter(c))
            return false;
    }
    return asciiLetters >= 4;
}

const Words& PhoneticCorrector::words() const
{
    return m_words ? *m_words : Words::shared();
}

QString PhoneticCorrector::correct(const QString& sentence, bool chinese) const
{
    return correct(MarkedText(sentence), chinese).text();
}

MarkedText PhoneticCorrector::correct(const MarkedText& sentence, bool chinese) const
{
    if (isEmpty() || sentence.text().isEmpty())
        return sentence;
    MarkedText text = sentence;
    if (chinese && !m_entries.isEmpty())
        text = correctHan(text);
    if (!m_latin.isEmpty())
        text = correctLatin(text);
    return text;
}

// ---------------------------------------------------------------------------
// Chinese forms

MarkedText PhoneticCorrector::correctHan(const MarkedText& marked) const
{
    // Compares syllable keys, not characters. With the term "苹果", the text "平果" has the same keys
    // "pin" and "guo" and is replaced unless breaksWords() objects. An empty key stands for a
    // character without a reading, and a sentence with no readings at all is returned as it is.
    const QString& sentence = marked.text();
    const QStringList chars = Graphemes::split(sentence);
    QStringList keys;
    keys.reserve(chars.size());
    bool anyKey = false;
    for (const QString& c : chars) {
        const auto reading = PhoneticKey::pinyin(c);
        keys.append(reading ? PhoneticKey::normalize(*reading) : QString());
        anyKey = anyKey || reading.has_value();
    }
    if (!anyKey)
        return marked;
    const qsizetype n = chars.size();
    auto keyAt = [&](qsizetype i) -> const QString* { return keys[i].isEmpty() ? nullptr : &keys[i]; };

    MarkedText out;
    out.reserve(sentence.size());
    bool changed = false;
    qsizetype at = 0;   // where character i begins in the sentence
    QList<int> candidates;
    QList<const QString*> segmentKeys;
    for (qsizetype i = 0; i < n;) {
        candidates.clear();
        // Terms that may start at character i: those whose first syllable is heard here, then the
        // longer ones whose second syllable is heard at i + 1. A term can be listed through both
        // tables, which merely tests it again.
        if (const QString* key = keyAt(i))
            candidates += m_byFirst.value(*key);
        if (i + 1 < n) {
            if (const QString* key = keyAt(i + 1))
                candidates += m_bySecond.value(*key);
        }
        const Entry* best = nullptr;
        for (const int index : std::as_const(candidates)) {
            const Entry& entry = m_entries[index];
            const qsizetype length = entry.chars.size();
            if (i + length > n)
                continue;
            // The longest term wins; at equal length the candidate accepted earlier stays.
            if (best && best->chars.size() >= length)
                continue;
            const QStringList segment = chars.mid(i, length);
            // A term already spelled right skips the sound test and the word vetoes, since nothing
            // would change. Accepting it still matters: it claims its characters, so no shorter
            // term can rewrite part of them.
            if (segment == entry.chars) {
                best = &entry;
                continue;
            }
            segmentKeys.clear();
            for (qsizetype k = 0; k < length; ++k)
                segmentKeys.append(keyAt(i + k));
            const std::optional<int> differing = mismatch(segment, segmentKeys, entry);
            // A result of 0 means that all syllables have equal keys, which breaksWords() checks
            // against a different word list than a near match.
            if (!differing || breaksWords(chars, i, length, entry, *differing == 0))
                continue;
            best = &entry;
        }
        if (best) {
            const qsizetype length = best->chars.size();
            // i counts characters while at and end count UTF-16 units. The two differ once a
            // character takes more than one unit, so the width is summed from the characters.
            qsizetype end = at;
            for (qsizetype k = i; k < i + length; ++k)
                end += chars[k].size();
            if (chars.mid(i, length) != best->chars) {
                out.append(best->text, true);
                changed = true;
            } else {
                out.append(marked, at, end);
            }
            // Moves past the whole term, so text just written is not examined again in this pass.
            i += length;
            at = end;
        } else {
            out.append(marked, at, at + chars[i].size());
            at += chars[i].size();
            ++i;
        }
    }
    return changed ? out : marked;
}

// The number of syllables whose keys differ (0 or 1), or nothing when the segment does not sound
// like the term. A difference is accepted only in terms of four or more characters, only once,
// only between near keys, and only if at least half the characters (rounded down) are literally
// the same. A four-character term with two literal characters, one of equal sound and one near,
// gives 1; in a three-character term any differing key gives nothing.
std::optional<int> PhoneticCorrector::mismatch(const QStringList& segment, const QList<const QString*>& segmentKeys,
                                               const Entry& entry)
{
    const qsizetype length = entry.chars.size();
    int literal = 0;
    int differing = 0;
    qsizetype differingAt = -1;
    for (qsizetype k = 0; k < length; ++k) {
        if (!segmentKeys[k])
            return std::nullopt;
        if (segment[k] == entry.chars[k])
            ++literal;
        if (*segmentKeys[k] != entry.keys[k]) {
            if (!PhoneticKey::near(*segmentKeys[k], entry.keys[k]))
                return std::nullopt;
            ++differing;
            differingAt = k;
        }
    }
    if (differing == 0)
        return 0;
    if (length > 3 && differing == 1 && literal >= length / 2
        && PhoneticKey::near(*segmentKeys[differingAt], entry.keys[differingAt]))
        return differing;
    return std::nullopt;
}

// True when the replacement would damage ordinary words: the segment is itself protected or a
// frequent word, or one of its edge characters forms a frequent word with its neighbours.
// Equal-sounding segments are looked up in list.core, near ones in list.full.
bool PhoneticCorrector::breaksWords(const QStringList& chars, qsizetype at, qsizetype length, const Entry& entry,
                                    bool exact) const
{
    const QString segment = chars.mid(at, length).join(QString());
    if (m_protected.contains(segment))
        return true;
    const Words& list = words();
    if (Words::isFrequent(segment, exact ? list.core : list.full))
        return true;
    const qsizetype n = chars.size();
    const qsizetype last = at + length - 1;
    // Looks at the words of 2 and 3 characters that end at the first character or begin at the
    // last one. With at = 5 these are characters 4 to 5 and 3 to 5. An edge character that the
    // term leaves unchanged needs no test, because the word around it survives. The bounds tests
    // skip windows that would reach outside the sentence.
    for (const qsizetype width : {2, 3}) {
        if (chars[at] != entry.chars.first() && at - (width - 1) >= 0) {
            if (Words::isFrequent(chars.mid(at - (width - 1), width).join(QString()), list.full))
                return true;
        }
        if (chars[last] != entry.chars.last() && last + width <= n) {
            if (Words::isFrequent(chars.mid(last, width).join(QString()), list.full))
                return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Latin forms, katakana and Hangul

MarkedText PhoneticCorrector::correctLatin(const MarkedText& marked) const
{
    // Cuts the sentence into tokens, then tries windows of up to three neighbouring tokens against
    // the Latin terms. b holds the UTF-16 offsets of the character boundaries, one more than there
    // are characters, so b[j] is valid even for a token that ends the sentence.
    const QString& sentence = marked.text();
    const QList<qsizetype> b = Graphemes::boundaries(sentence);
    const qsizetype n = b.size() - 1;
    auto charAt = [&](qsizetype i) { return QStringView(sentence).mid(b[i], b[i + 1] - b[i]); };

    QList<Token> tokens;
    bool anyLatinOrKana = false;
    for (qsizetype i = 0; i < n;) {
        const QStringView c = charAt(i);
        const char32_t scalar = firstScalar(c);
        Token token;
        token.firstChar = i;
        qsizetype j = i + 1;
        // A straight apostrophe continues a Latin token but cannot start one, so "it's" is one
        // token. A Han character passes through all the branches and becomes a one-character token
        // with neither flag set.
        if (isSingleAsciiLetter(c)) {
            while (j < n && (isSingleAsciiLetter(charAt(j)) || charAt(j) == u"'"))
                ++j;
            token.isLatin = true;
        } else if (isKatakana(scalar)) {
            while (j < n && isKatakana(firstScalar(charAt(j))))
                ++j;
            token.isKana = true;
        } else if (isHangulSyllable(scalar)) {
            while (j < n && isHangulSyllable(firstScalar(charAt(j))))
                ++j;
            token.isKana = true;
        } else if (!PhoneticKey::isHan(c)) {
            // Spaces, punctuation, digits and other letters make no token. They remain as the gap
            // between two tokens, which is tested below.
            ++i;
            continue;
        }
        token.endChar = j;
        token.start = b[i];
        token.end = b[j];
        tokens.append(token);
        anyLatinOrKana = anyLatinOrKana || token.isLatin || token.isKana;
        i = j;
    }
    if (!anyLatinOrKana)
        return marked;

    MarkedText out;
    // Everything before cursor is already in out. Unchanged text is copied only when a replacement
    // or a recognised term follows it, or at the very end.
    qsizetype cursor = 0;
    bool changed = false;
    for (qsizetype w = 0; w < tokens.size();) {
        const Token& token = tokens[w];
        if (token.isKana) {
            const QString text = sentence.mid(token.start, token.end - token.start);
            if (const auto match = matchKana(text)) {
                out.append(marked, cursor, token.start);
                out.append(match->second, true);
                // The match may cover fewer characters than the run. If it takes four of five
                // Hangul syllables, cursor stops before the fifth, which is then copied with the
                // text that follows.
                cursor = b[token.firstChar + match->first];
                changed = true;
            }
            ++w;
            continue;
        }
        bool matched = false;
        // Wide windows go first, so a term heard as three pieces is found before one of the pieces
        // is matched alone.
        for (qsizetype size = 3; size >= 1 && !matched; --size) {
            if (w + size > tokens.size())
                continue;
            const QList<Token> window = tokens.mid(w, size);
            bool acceptable = true;
            for (qsizetype k = 0; k < size && acceptable; ++k) {
                const Token& t = window[k];
                // A Han character may open a window of two or three tokens but not stand alone or
                // come later. Thus "库bernetes" is tried as one span, and its key "kupenetes"
                // equals that of "Kubernetes".
                if (t.isKana || (k > 0 && !t.isLatin) || (size == 1 && !t.isLatin))
                    acceptable = false;
                else if (k > 0) {
                    const QStringView gap = QStringView(sentence).mid(window[k - 1].end, t.start - window[k - 1].end);
                    if (!gap.isEmpty() && gap != u" ")
                        acceptable = false;
                }
            }
            if (!acceptable || insideURL(sentence, b, window.first().firstChar, window.last().endChar))
                continue;
            const qsizetype start = window.first().start;
            const qsizetype end = window.last().end;
            const QString span = sentence.mid(start, end - start);
            if (const auto replacement = matchLatin(span, window, sentence)) {
                out.append(marked, cursor, start);
                // A span already spelled like the term keeps its own marks and does not count as a
                // change, but its tokens are used up, so narrower windows cannot rewrite parts of
                // it.
                if (*replacement != span) {
                    out.append(*replacement, true);
                    changed = true;
                } else {
                    out.append(marked, start, end);
                }
                cursor = end;
                w += size;
                matched = true;
            }
        }
        if (!matched)
            ++w;
    }
    if (!changed)
        return marked;
    out.append(marked, cursor, sentence.size());
    return out;
}

// Tells whether the characters touching the span suggest an address, path or identifier, where a
// replacement would break it. A full stop after the span counts only when a letter or digit
// follows: "kubernetis.io" is left alone, while "kubernetis." at the end of a sentence can still
// be corrected.
bool PhoneticCorrector::insideURL(const QString& sentence, const QList<qsizetype>& b, qsizetype firstChar,
                                  qsizetype endChar)
{
    const qsizetype n = b.size() - 1;
    auto charAt = [&](qsizetype i) { return QStringView(sentence).mid(b[i], b[i + 1] - b[i]); };
    if (firstChar > 0) {
        const QStringView before = charAt(firstChar - 1);
        for (const char16_t* mark : {u".", u"/", u"@", u"_", u"-", u":"}) {
            if (before == QStringView(mark))
                return true;
        }
    }
    if (endChar < n) {
        const QStringView after = charAt(endChar);
        for (const char16_t* mark : {u"/", u"@", u"_", u"-"}) {
            if (after == QStringView(mark))
                return true;
        }
        if (after == u"." && endChar + 1 < n && QChar::isLetterOrNumber(firstScalar(charAt(endChar + 1))))
            return true;
    }
    return false;
}

// The term to write for a span, or nothing. A span that equals a term apart from case is answered
// first, ahead of the protected words and the English-word test, so "kubernetes" becomes
// "Kubernetes" whatever those say.
std::optional<QString> PhoneticCorrector::matchLatin(const QString& span, const QList<Token>& tokens,
                                                     const QString& sentence) const
{
    if (const auto it = m_latinByText.constFind(span.toCaseFolded()); it != m_latinByText.constEnd())
        return m_latin[*it].text;
    if (m_protected.contains(span))
        return std::nullopt;
    const QString key = PhoneticKey::latinKey(span);
    if (key.size() < 3)
        return std::nullopt;

    // True only if all tokens are Latin and listed as English words. Leaving the loop early leaves
    // wordsLongEnough unfinished, which does no harm because it is read only when english holds.
    bool english = true;
    bool wordsLongEnough = true;
    for (const Token& token : tokens) {
        const QString word = sentence.mid(token.start, token.end - token.start);
        if (!token.isLatin || !Words::isEnglishWord(word)) {
            english = false;
            break;
        }
        wordsLongEnough = wordsLongEnough && word.size() >= 3;
    }
    // A single real English word is never replaced on sound alone.
    if (english && tokens.size() == 1)
        return std::nullopt;

    if (english) {
        // Two or three real English words: only an exact key of 5 or more
        // letters, every word at least 3 letters long.
        if (key.size() >= 5 && wordsLongEnough) {
            // "java script" has the key "japa" + "script", equal to that of "JavaScript". It is
            // accepted with 10 letters and words of 4 and 6.
            if (const auto it = m_latinByKey.constFind(key); it != m_latinByKey.constEnd())
                return m_latin[*it].text;
        }
        return std::nullopt;
    }
    // Similar keys share their first letter.
    for (const int index : m_latinByInitial.value(key[0])) {
        if (PhoneticKey::similar(key, m_latin[index].key))
            return m_latin[index].text;
    }
    return std::nullopt;
}

// Returns how many characters of the run were matched and the term to write. Runs of three or more
// Hangul syllables are tried a second time without the last one, since Korean particles are
// attached to the word before them.
std::optional<std::pair<int, QString>> PhoneticCorrector::matchKana(const QString& text) const
{
    const QStringList chars = Graphemes::split(text);
    QStringList candidates{text};
    if (chars.size() > 2 && isHangulSyllable(firstScalar(chars.first())))
        candidates.append(chars.mid(0, chars.size() - 1).join(QString()));

    for (const QString& candidate : candidates) {
        QString latin = Text::stripMarks(Text::transform(QStringLiteral("Any-Latin"), candidate));
        // With "r" turned into "l" beforehand, the silent-r rule of wordKey() finds nothing to
        // remove here.
        latin = latin.toLower().replace(u'r', u'l');
        const QString key = PhoneticKey::wordKey(latin);
        const QString shape = PhoneticKey::skeleton(key);
        // At least three consonants are required. "アップル" becomes "appuru", then the key "apulu"
        // and the skeleton "pl", which is too short to judge by.
        if (shape.size() <= 2)
            continue;
        // The bucket demands the same consonants in the same order; similar() then limits how far
        // the vowels may stray.
        for (const int index : m_latinBySkeleton.value(shape)) {
            if (PhoneticKey::similar(key, m_latin[index].key))
                return std::pair{int(Graphemes::boundaries(candidate).size() - 1), m_latin[index].text};
        }
    }
    return std::nullopt;
}
