/*
 * Reduces Han characters and Latin words to coarse sound spellings and compares them. Han text
 * goes through pinyin() and normalize(), one key per syllable, and is compared with near(). Latin
 * or mixed text goes through latinKey(), which calls wordKey() for each word or reading, and is
 * compared with similar(), with skeleton() as a coarser key for lookups. Both sides of a
 * comparison must be made by the same steps, so a changed rule also changes which glossary terms
 * match. Readings are cached for the whole process behind one mutex.
 */
#include "text/PhoneticKey.h"

#include "base/Graphemes.h"
#include "base/Text.h"
#include "base/TextSpace.h"

#include <QHash>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <vector>

namespace PhoneticKey {
namespace {

// Readings of Han characters, and characters known to have none. Entries are
// never removed. No lock is held while ICU computes a reading, so two threads
// may compute the same one and both store it.
struct KeyCache {
    QMutex lock;
    QHash<char16_t, QString> pinyin;
    QSet<char16_t> none;
};

KeyCache& store()
{
    // Never destroyed: a worker may still be reading keys while the process ends.
    static KeyCache& cache = *new KeyCache;
    return cache;
}

bool isAsciiLetter(QStringView c)
{
    if (c.size() != 1)
        return false;
    const char16_t u = c[0].unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

void replaceAll(QString& s, const char* from, const char* to)
{
    s.replace(QLatin1StringView(from), QLatin1StringView(to));
}

} // namespace

// "l" is absent because normalize() has already turned a leading "l" into "n". One letter is
// enough, since "zh", "ch" and "sh" have been shortened by then as well.
bool isInitial(QChar c)
{
    switch (c.unicode()) {
    case u'z': case u'c': case u's': case u'b': case u'p': case u'm': case u'f':
    case u'd': case u't': case u'n': case u'g': case u'k': case u'h': case u'j':
    case u'q': case u'x': case u'r': case u'y': case u'w':
        return true;
    default:
        return false;
    }
}

bool isVowel(QChar c)
{
    switch (c.unicode()) {
    case u'a': case u'e': case u'i': case u'o': case u'u': case u'y':
        return true;
    default:
        return false;
    }
}

// Accepts a single UTF-16 unit only, so Han characters stored as surrogate pairs are not
// recognised. pinyin() relies on this when it uses the unit as its cache key.
bool isHan(QStringView character)
{
    if (character.size() != 1)
        return false;
    const char16_t u = character[0].unicode();
    return (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF);
}

std::optional<QString> pinyin(QStringView character)
{
    if (!isHan(character))
        return std::nullopt;
    const char16_t c = character[0].unicode();
    KeyCache& cache = store();
    {
        QMutexLocker locker(&cache.lock);
        const auto it = cache.pinyin.constFind(c);
        if (it != cache.pinyin.constEnd())
            return *it;
        if (cache.none.contains(c))
            return std::nullopt;
    }
    const QString one(QChar{c});
    QString reading = Text::transform(QStringLiteral("Han-Latin"), one);
    // Output equal to the input means the transliteration found no reading.
    bool usable = !reading.isEmpty() && reading != one;
    if (usable) {
        reading = TextSpace::trimHorizontal(Text::lower(Text::stripMarks(reading)));
        // Anything left outside a to z makes the reading unusable, so callers can count on plain
        // lower-case letters.
        usable = !reading.isEmpty()
            && std::all_of(reading.cbegin(), reading.cend(), [](QChar ch) { return ch >= u'a' && ch <= u'z'; });
    }
    QMutexLocker locker(&cache.lock);
    if (!usable) {
        // Failures are remembered too, so a character without a reading is transliterated once
        // rather than at each lookup.
        cache.none.insert(c);
        return std::nullopt;
    }
    cache.pinyin.insert(c, reading);
    return reading;
}

// Merges syllables that are easily confused: "zhang" becomes "zan", "shi" becomes "si" and "ling"
// becomes "nin". At most one ending is shortened.
QString normalize(const QString& reading)
{
    QString s = reading;
    if (s.startsWith(u"zh") || s.startsWith(u"ch") || s.startsWith(u"sh"))
        s.remove(1, 1);
    else if (s.startsWith(u'l'))
        s[0] = u'n';
    for (const char16_t* ending : {u"ang", u"eng", u"ing"}) {
        if (s.endsWith(QStringView(ending))) {
            s.chop(1);
            break;
        }
    }
    return s;
}

// Spells a word roughly as it sounds: "Kubernetes" turns into "kupernetes", loses the "r" before
// "n" and ends as "kupenetes". Characters other than a to z are dropped first, so the result may
// be empty.
QString wordKey(const QString& word)
{
    QString s;
    s.reserve(word.size());
    for (const QChar c : word.toLower()) {
        if (c >= u'a' && c <= u'z')
            s += c;
    }
    // Drops a silent final "e": "cute" becomes "cut", while "the" is too short and "free" has a
    // vowel before it.
    if (s.size() > 3 && s.endsWith(u'e') && !isVowel(s[s.size() - 2]))
        s.chop(1);

    // The order matters. Letter pairs are replaced before single letters, because the later rules
    // create new "p" and "t": if "b" became "p" first, "bh" would be read as "ph" and end up as
    // "f".
    replaceAll(s, "ph", "f");
    replaceAll(s, "ck", "k");
    replaceAll(s, "sh", "s");
    replaceAll(s, "ch", "c");
    replaceAll(s, "th", "t");
    replaceAll(s, "q", "k");
    replaceAll(s, "x", "ks");
    replaceAll(s, "w", "u");
    replaceAll(s, "g", "k");
    replaceAll(s, "d", "t");
    replaceAll(s, "b", "p");
    replaceAll(s, "v", "p");
    replaceAll(s, "z", "s");

    // A vowel-following "r" not followed by a vowel is silent ("car", "park");
    // decided on the text as it stands before any removal.
    QString spoken;
    spoken.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'r' && i > 0 && isVowel(s[i - 1]) && (i + 1 >= s.size() || !isVowel(s[i + 1])))
            continue;
        spoken += s[i];
    }

    // A run of vowels becomes one ("u" when it holds one, else its first);
    // a consonant repeating the last written letter is dropped.
    QString out;
    out.reserve(spoken.size());
    for (qsizetype i = 0; i < spoken.size();) {
        if (isVowel(spoken[i])) {
            const QChar first = spoken[i];
            bool hasU = false;
            while (i < spoken.size() && isVowel(spoken[i])) {
                // "w" has become "u" by now and so joins the vowels around it: "tower" turns into
                // "touer", then "toue", and ends as "tu".
                hasU = hasU || spoken[i] == u'u';
                ++i;
            }
            out += hasU ? QChar(u'u') : first;
        } else {
            if (out.isEmpty() || out.back() != spoken[i])
                out += spoken[i];
            ++i;
        }
    }
    return out;
}

QString latinKey(const QString& text)
{
    QString key;
    QString word;
    auto endWord = [&] {
        if (!word.isEmpty()) {
            // Each word is keyed on its own, so equal letters meeting at a joint both stay: "hot
            // tea" gives "hotte", but "hottea" gives "hote".
            key += wordKey(word);
            word.clear();
        }
    };
    const QList<qsizetype> b = Graphemes::boundaries(text);
    for (qsizetype i = 0; i + 1 < b.size(); ++i) {
        const QStringView c = QStringView(text).mid(b[i], b[i + 1] - b[i]);
        if (isAsciiLetter(c)) {
            word += c;
        } else if (const auto reading = pinyin(c)) {
            // The pending Latin word has to be written before the syllable, or the key would be
            // out of order.
            endWord();
            key += wordKey(*reading);
        } else {
            endWord();
        }
    }
    endWord();
    return key;
}

QString skeleton(const QString& key)
{
    QString s = key;
    // wordKey() turns "ng" into "nk". Dropping that final "k" gives "ping" (key "pink") and "pin"
    // the same skeleton "pn".
    if (s.endsWith(u"nk"))
        s.chop(1);
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        if (!isVowel(c))
            out += c;
    }
    return out;
}

int levenshtein(QStringView a, QStringView b)
{
    if (a.isEmpty())
        return int(b.size());
    if (b.isEmpty())
        return int(a.size());
    std::vector<int> row(size_t(b.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // One row is enough: diagonal holds the value from the previous row and column, which the
        // assignment below would otherwise have overwritten.
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[size_t(j)];
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[size_t(j)] = std::min({above + 1, row[size_t(j - 1)] + 1, diagonal + cost});
            diagonal = above;
        }
    }
    return row.back();
}

// Two normalized syllables are near if they share the initial or the rest: "zan" is near "zen" and
// also "fan". Syllables without an initial, such as "an" and "en", share the empty one and are
// near too.
bool near(const QString& a, const QString& b)
{
    auto split = [](const QString& key) {
        if (!key.isEmpty() && isInitial(key[0]))
            return std::pair{QStringView(key).left(1), QStringView(key).mid(1)};
        return std::pair{QStringView(), QStringView(key)};
    };
    const auto [initialA, finalA] = split(a);
    const auto [initialB, finalB] = split(b);
    return initialA == initialB || finalA == finalB;
}

bool similar(const QString& heard, const QString& glossary)
{
    if (heard.isEmpty() || glossary.isEmpty())
        return false;
    if (heard[0] != glossary[0])
        return false;
    auto firstVowel = [](const QString& key) -> QChar {
        for (const QChar c : key) {
            if (isVowel(c))
                return c;
        }
        return QChar();
    };
    if (firstVowel(heard) != firstVowel(glossary))
        return false;
    // One edit for keys of up to 9 letters, two from 10, three from 15. The glossary key sets the
    // limit, so swapping the arguments can change the answer.
    const int allowance = glossary.size() >= 5 ? int(glossary.size() / 5) : 1;
    // The distance is at least the difference in length.
    if (std::abs(int(heard.size()) - int(glossary.size())) > allowance)
        return false;
    return levenshtein(heard, glossary) <= allowance;
}

CacheSize cacheSize()
{
    KeyCache& cache = store();
    QMutexLocker locker(&cache.lock);
    return {int(cache.pinyin.size()), int(cache.none.size())};
}

} // namespace PhoneticKey
