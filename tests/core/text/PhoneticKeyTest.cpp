/*
 * These tests cover the building blocks of phonetic matching. Han characters get a pinyin reading,
 * which normalize folds into a syllable key for near; Latin words get a rewritten key, which
 * skeleton reduces to consonants and similar compares by edit distance. latinKey joins both worlds
 * by passing the reading of a Han character through wordKey. Readings are cached for the whole
 * process, so the cache tests compare sizes before and after and not against fixed numbers.
 */
#include "text/PhoneticKey.h"

#include <gtest/gtest.h>

#include <optional>

using namespace PhoneticKey;

// No value means that the text is not one readable Han character. It is kept apart from an empty
// reading, so a caller has to check before using the result.
TEST(PhoneticKey, PinyinIsTonelessLowerCaseOrAbsent)
{
    const struct {
        const char16_t* character;
        std::optional<QString> reading;
    } cases[] = {
        {u"中", QStringLiteral("zhong")},
        {u"绿", QStringLiteral("lu")},      // the diaeresis of ü goes with the tone mark
        {u"果", QStringLiteral("guo")},
        {u"㐀", QStringLiteral("qiu")},     // CJK extension A
        {u"a", std::nullopt},
        {u"7", std::nullopt},
        {u"テ", std::nullopt},
        {u"가", std::nullopt},
        {u"\U00020000", std::nullopt},     // Han, but outside the two blocks
        {u"中\u0301", std::nullopt},       // two scalars are not one Han character
        {u"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pinyin(QString::fromUtf16(c.character)), c.reading) << QString::fromUtf16(c.character).toStdString();
}

TEST(PhoneticKey, NonHanCharactersNeverReachTheCache)
{
    const CacheSize before = cacheSize();
    // The first test asks for other letters, kana and Hangul, so a wrongly cached entry could not
    // already be there from it and hide the growth.
    for (const char16_t* c : {u"b", u"ア", u"한", u"😀", u"\U00020001"})
        EXPECT_FALSE(pinyin(QString::fromUtf16(c)));
    const CacheSize after = cacheSize();
    EXPECT_EQ(after.readings, before.readings);
    EXPECT_EQ(after.unreadable, before.unreadable);
}

TEST(PhoneticKey, UnreadableHanCharacterIsRememberedOnce)
{
    // U+3403 has no Mandarin reading in the transliteration tables (and no
    // other test here asks for it).
    const QString unreadable = QString(QChar(0x3403));
    // The cache is shared with the other tests in the process, so only the growth since this point
    // means anything.
    const CacheSize before = cacheSize();
    EXPECT_FALSE(pinyin(unreadable));
    const CacheSize once = cacheSize();
    EXPECT_FALSE(pinyin(unreadable));
    EXPECT_EQ(once.unreadable, before.unreadable + 1);
    // The second question finds the failure already recorded, so the count does not rise again.
    EXPECT_EQ(cacheSize().unreadable, once.unreadable);
}

TEST(PhoneticKey, NormalizeFoldsInitialsAndNasalEndings)
{
    // zh, ch and sh lose their h, an initial l becomes n, and ang, eng and ing lose their g. Both
    // ends can change at once, as in ling to nin. The ending ong is left alone: long gives nong.
    const struct {
        const char* reading;
        const char* key;
    } cases[] = {
        {"zhang", "zan"}, {"ling", "nin"}, {"sheng", "sen"}, {"long", "nong"}, {"an", "an"},
        {"ying", "yin"},  {"chi", "ci"},   {"lang", "nan"},  {"shi", "si"},    {"zeng", "zen"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(normalize(QString::fromLatin1(c.reading)), QString::fromLatin1(c.key)) << c.reading;
}

// Each rewrite works on the result of the one before, so moving one changes the keys. In «rare»
// the closing e goes and the r it leaves at the end goes too, giving ra; «very» keeps its r before
// the y.
TEST(PhoneticKey, WordKeyRewritesInOrder)
{
    // Letters that sound alike end up the same: b and v become p, d becomes t, and ph becomes f,
    // so «photo» gives foto. An apostrophe is dropped without splitting the word, and text without
    // letters gives an empty key.
    const struct {
        const char* word;
        const char* key;
    } cases[] = {
        {"phone", "fon"},     {"photo", "foto"},   {"kitchen", "kitcen"}, {"computer", "compute"},
        {"quartz", "kuts"},   {"window", "untu"},  {"three", "tre"},      {"cube", "cup"},
        {"bridge", "pritk"},  {"car", "ca"},       {"park", "pak"},       {"very", "pery"},
        {"Tesla", "tesla"},   {"eBook", "epok"},   {"Xbox", "kspoks"},    {"", ""},
        {"123", ""},          {"don't", "tont"},   {"rare", "ra"},        {"queue", "ku"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wordKey(QString::fromLatin1(c.word)), QString::fromLatin1(c.key)) << c.word;
}

TEST(PhoneticKey, LatinKeyJoinsWordsAndHanReadings)
{
    // Space and case make no difference here: i and fon join to ifon, the key of the single word.
    EXPECT_EQ(latinKey(QStringLiteral("i phone")), latinKey(QStringLiteral("iPhone")));
    // Unlike in wordKey, the apostrophe ends a word here, and each part gets its own key.
    EXPECT_EQ(latinKey(QStringLiteral("don't")), wordKey(QStringLiteral("don")) + wordKey(QStringLiteral("t")));
    // Han characters add the word key of their unfolded reading.
    EXPECT_EQ(latinKey(QStringLiteral("苹果phone")), wordKey(QStringLiteral("ping")) + wordKey(QStringLiteral("guo"))
                                                         + wordKey(QStringLiteral("phone")));
    // The expected key is built from pinyin itself, so the test does not depend on which of the
    // character's readings is chosen.
    EXPECT_EQ(latinKey(QStringLiteral("長")), wordKey(*pinyin(QStringLiteral("長"))));
    // Accented letters, digits, emoji and kana add nothing and split words.
    EXPECT_EQ(latinKey(QStringLiteral("tésla")), QStringLiteral("t") + wordKey(QStringLiteral("sla")));
    EXPECT_EQ(latinKey(QStringLiteral("😀 12 テスラ")), QString());
    EXPECT_EQ(latinKey(QString()), QString());
}

TEST(PhoneticKey, SkeletonKeepsConsonants)
{
    EXPECT_EQ(skeleton(QStringLiteral("kitcen")), QStringLiteral("ktcn"));
    EXPECT_EQ(skeleton(QStringLiteral("linko")), QStringLiteral("lnk"));
    // A closing nk counts as a plain n, while in «linko» a vowel follows and the k stays.
    EXPECT_EQ(skeleton(QStringLiteral("sonk")), QStringLiteral("sn"));
    // y is treated as a vowel, so nothing remains.
    EXPECT_EQ(skeleton(QStringLiteral("aeiouy")), QString());
    EXPECT_EQ(skeleton(QString()), QString());
}

TEST(PhoneticKey, LevenshteinCountsUnitEdits)
{
    // Swapping two neighbours costs two edits, as in ab and ba; there is no cheaper step for it.
    const struct {
        const char* a;
        const char* b;
        int distance;
    } cases[] = {
        {"", "", 0},      {"", "abc", 3},        {"abc", "", 3},    {"kitten", "sitting", 3},
        {"ifon", "ifhon", 1}, {"abc", "abc", 0}, {"ab", "ba", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(levenshtein(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.distance) << c.a << " " << c.b;
        // The distance must be the same in both directions, so each pair is also tried reversed.
        EXPECT_EQ(levenshtein(QString::fromLatin1(c.b), QString::fromLatin1(c.a)), c.distance) << c.b << " " << c.a;
    }
}

TEST(PhoneticKey, NearNeedsSameInitialOrSameFinal)
{
    // The inputs are syllable keys as normalize returns them. pen and pin share the initial, tu
    // and du the final; zan and cen share neither. Two syllables without an initial count as
    // having the same one, so an and ou are near.
    const struct {
        const char* a;
        const char* b;
        bool near;
    } cases[] = {
        {"an", "zan", true},  {"zan", "zen", true}, {"zan", "cen", false}, {"tu", "du", true},
        {"qi", "xi", true},   {"pen", "pin", true}, {"an", "ou", true},    // both without an initial
        {"nin", "an", false}, {"", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(near(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.near) << c.a << " " << c.b;
}

TEST(PhoneticKey, SimilarComparesFirstLetterFirstVowelAndDistance)
{
    // The first letters and the first vowels must agree before the distance matters. Short keys
    // allow one edit: ifhon passes against ifon, ifhhon with two does not. Two keys without vowels
    // can still match, as pk and pt do, but an empty key matches nothing here.
    const struct {
        const char* heard;
        const char* glossary;
        bool similar;
    } cases[] = {
        {"ifhon", "ifon", true},      {"ifhhon", "ifon", false},     {"ofon", "ifon", false},
        {"pk", "pt", true},           {"tesle", "tesla", true},      {"kitcan", "kitcen", true},
        {"citcen", "kitcen", false},  {"", "ifon", false},           {"ifon", "", false},
        {"pk", "pek", false},         // one key without a vowel
        {"abcdefghkl", "abcdefghij", true},   // 10 characters allow 2 edits
        {"abcdefgxyz", "abcdefghij", false},  // 3 edits
        {"tesula", "tesla", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(similar(QString::fromLatin1(c.heard), QString::fromLatin1(c.glossary)), c.similar)
            << c.heard << " " << c.glossary;
}
