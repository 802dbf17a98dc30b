/*
 * These tests feed sentences to a corrector built from glossary terms and check which heard
 * variants it replaces and which text it leaves alone. Han text is compared syllable by syllable,
 * Latin text by word keys, and katakana and Hangul by consonant skeletons. The second argument of
 * correct switches the Han pass on or off. Common words, protected words and anything that looks
 * like an address hold a replacement back. Most tests pass a word list of their own, so the
 * outcome does not depend on the shared one.
 */
#include "text/PhoneticCorrector.h"
#include "text/Words.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

QStringList list(std::initializer_list<const char16_t*> items)
{
    QStringList out;
    for (const char16_t* item : items)
        out.append(QString::fromUtf16(item));
    return out;
}

// Core words go into both sets, so core stays a subset of full. The rare words are in full alone,
// which lets a test tell the two lookups apart.
Words wordList(std::initializer_list<const char16_t*> core, std::initializer_list<const char16_t*> rare = {})
{
    Words words;
    for (const char16_t* w : core) {
        words.core.insert(QString::fromUtf16(w));
        words.full.insert(QString::fromUtf16(w));
    }
    for (const char16_t* w : rare)
        words.full.insert(QString::fromUtf16(w));
    return words;
}

// The corrector is given a pointer to its word list, so the list must outlive it; a static one
// does. It holds no words and so vetoes nothing, unlike leaving the argument out, which brings in
// the shared list.
const Words& noWords()
{
    static const Words empty;
    return empty;
}

// An initializer_list does not own its elements, so a Case belongs inside the call to runCases and
// should not be kept after it.
struct Case {
    const char* name;
    std::initializer_list<const char16_t*> terms;
    const char16_t* sentence;
    const char16_t* expected;
};

// Builds a new corrector for each case, so no case can affect the next.
void runCases(const std::initializer_list<Case>& cases, const Words& words, bool chinese = true,
              std::initializer_list<const char16_t*> protectedWords = {})
{
    for (const Case& c : cases) {
        const PhoneticCorrector corrector(list(c.terms), list(protectedWords), &words);
        EXPECT_EQ(corrector.correct(QString::fromUtf16(c.sentence), chinese), QString::fromUtf16(c.expected))
            << c.name;
    }
}

} // namespace

// Terms of two or three characters need every syllable key to be equal. At four characters one
// syllable may be merely near, provided enough characters are literally the same. Terms of one
// character or of thirteen are not indexed, although «过» and «…伞» sound exactly like theirs.
TEST(PhoneticCorrector, ChineseTermsReplaceSoundAlikes)
{
    // Syllables are compared after folding: 赞真 (zan zhen) and 战争 (zhan zheng) both become zan zen.
    // 盆果 fails because pen is only near pin. In 深土学习 only tu and du differ, which is near enough;
    // in 深土学器 qi and xi differ as well, one syllable too many. In 申土雪习 the keys would do, but just
    // 习 is the same character.
    runCases({
        {"misheard brand", {u"苹果手机"}, u"我的平果手机很好用", u"我的苹果手机很好用"},
        {"two characters, folded nasal ending", {u"苹果"}, u"品果很甜", u"苹果很甜"},
        {"folded retroflex initials", {u"战争"}, u"赞真片", u"战争片"},
        {"three characters, every key equal", {u"特斯拉"}, u"特思拉的车", u"特斯拉的车"},
        {"two characters need every syllable", {u"苹果"}, u"盆果很甜", u"盆果很甜"},
        {"four characters, one near syllable", {u"深度学习"}, u"深土学习很难", u"深度学习很难"},
        {"four characters, first syllable misheard", {u"深度学习"}, u"真度学习很难", u"深度学习很难"},
        {"four characters, two syllables off", {u"深度学习"}, u"深土学器很难", u"深土学器很难"},
        {"four characters, too few literal matches", {u"深度学习"}, u"申土雪习很难", u"申土雪习很难"},
        {"longest term wins", {u"苹果", u"苹果手机"}, u"平果手机", u"苹果手机"},
        {"earlier term wins at equal length", {u"萍果", u"苹果"}, u"平果", u"萍果"},
        {"already right", {u"苹果手机"}, u"我的苹果手机", u"我的苹果手机"},
        {"one-character term never indexed", {u"果"}, u"过", u"过"},
        {"thirteen characters never indexed", {u"一二三四五六七八九十一二三"}, u"一二三四五六七八九十一二伞",
         u"一二三四五六七八九十一二伞"},
        {"term with an unreadable character skipped", {u"苹\u3402"}, u"平\u3402", u"平\u3402"},
        {"several replacements", {u"苹果", u"特斯拉"}, u"平果和特思拉", u"苹果和特斯拉"},
    }, noWords());
}

// A replacement must not destroy a word that was right. In 和平果 it would turn 和平 into 和苹, so it is
// held back; in 平果然 the shared 果 stays as it is and 果然 survives.
TEST(PhoneticCorrector, CommonAndProtectedWordsVetoReplacements)
{
    // The segment itself is a common word: core for an exact sound match.
    runCases({{"core word", {u"苹果"}, u"平果很甜", u"平果很甜"}}, wordList({u"平果"}));
    // 平果 is in the full list alone, and an exact sound match is checked against core, so the
    // replacement goes ahead.
    runCases({{"rare word does not veto an exact match", {u"苹果"}, u"平果很甜", u"苹果很甜"}},
             wordList({}, {u"平果"}));
    // A near (not exact) match is vetoed by the full list.
    runCases({{"rare word vetoes a near match", {u"深度学习"}, u"深土学习", u"深土学习"}},
             wordList({}, {u"深土学习"}));
    // A common word across an edge whose character would change.
    runCases({
        {"word across the changed first character", {u"苹果"}, u"和平果", u"和平果"},
        {"word across an unchanged last character", {u"苹果"}, u"平果然", u"苹果然"},
    }, wordList({u"和平", u"果然"}));
    // 界和平 is in the full list but not in core, and still vetoes: three-character words across an
    // edge need not be core words.
    runCases({
        {"three-character word across the edge", {u"苹果"}, u"世界和平果", u"世界和平果"},
    }, wordList({}, {u"界和平"}));
    // Traditional spellings are looked up in their Simplified form.
    runCases({{"traditional common word", {u"蘋果"}, u"評果", u"評果"}}, wordList({u"评果"}));
    // The right side of a correction is never replaced.
    runCases({{"protected", {u"苹果"}, u"平果县", u"平果县"}}, noWords(), true, {u"平果"});
}

TEST(PhoneticCorrector, HanPassOnlyForChinese)
{
    // The same sentence is corrected to 苹果手机 in the first test, where the Chinese flag is on.
    runCases({{"not Chinese", {u"苹果手机"}, u"平果手机", u"平果手机"}}, noWords(), false);
}

// Words are compared by key, and a known English word is harder to replace than an unknown one.
// One English word stays even when its key equals that of a term; two in a row can be joined, but
// only on an exact key.
TEST(PhoneticCorrector, LatinTermsReplaceSoundAlikes)
{
    // «photo» and «fotto» share the key foto with «Fotor», but only «photo» is English and stays.
    // «tesler» has the key tesle, one edit from tesla, which is enough for an unknown word.
    // «果phone» is read as guo and phone together, so the Han character is replaced along with the
    // letters.
    runCases({
        {"case restored", {u"eBook"}, u"I read an ebook daily", u"I read an eBook daily"},
        {"unknown word", {u"Tesla"}, u"I like tesler cars", u"I like Tesla cars"},
        {"first similar term wins", {u"Teslo", u"Tesla"}, u"I like tesler cars", u"I like Teslo cars"},
        {"first spelling wins the case", {u"TESLA", u"Tesla"}, u"my tesla", u"my TESLA"},
        {"two words joined", {u"Tesla"}, u"I like tess la cars", u"I like Tesla cars"},
        {"real English word stays", {u"Fotor"}, u"a photo of me", u"a photo of me"},
        {"unknown word with the same key", {u"Fotor"}, u"I use fotto daily", u"I use Fotor daily"},
        {"two English words, exact key", {u"Redhat"}, u"we run red hat here", u"we run Redhat here"},
        {"two English words, only similar", {u"Redhat"}, u"we run red hot here", u"we run red hot here"},
        {"English word shorter than 3 letters", {u"Gohome"}, u"we go home now", u"we go home now"},
        {"comma keeps words apart", {u"Redhat"}, u"red, hat", u"red, hat"},
        {"Han character leads the window", {u"Guofon"}, u"果phone", u"Guofon"},
        {"terms with fewer than 4 letters dropped", {u"Abc"}, u"abc", u"abc"},
        {"accented terms dropped", {u"Teslá"}, u"tesla", u"tesla"},
    }, noWords());
}

// A word that touches a dot, slash, colon, at sign, underscore or hyphen may be part of a name
// that must be kept letter for letter. A full stop followed by a space or the end of the text does
// not protect the word before it.
TEST(PhoneticCorrector, AddressesAreLeftAlone)
{
    runCases({
        {"host name", {u"Tesla"}, u"visit tesla.com today", u"visit tesla.com today"},
        {"after a dot", {u"Tesla"}, u"visit www.tesler today", u"visit www.tesler today"},
        {"e-mail", {u"Tesla"}, u"mail tesler@example.com now", u"mail tesler@example.com now"},
        {"path", {u"Tesla"}, u"open /home/tesler/notes", u"open /home/tesler/notes"},
        {"scheme", {u"Tesla"}, u"see https://tesler.example", u"see https://tesler.example"},
        {"snake case", {u"Tesla"}, u"call tesler_x", u"call tesler_x"},
        {"after a colon", {u"Tesla"}, u"mailto:tesler", u"mailto:tesler"},
        {"before a hyphen", {u"Tesla"}, u"tesler-like", u"tesler-like"},
        {"full stop ends the sentence", {u"Tesla"}, u"I like tesler.", u"I like Tesla."},
        {"full stop and space", {u"Tesla"}, u"tesler. Next", u"Tesla. Next"},
    }, noWords());
}

// These run with the Chinese flag off, so the matching does not depend on the Han pass. Tesla has
// the consonants t, s and l; テレビ (terebi) has no s and stays. The particle 는 is not part of the
// match and is kept after the replaced word.
TEST(PhoneticCorrector, KanaAndHangulMatchBySkeleton)
{
    runCases({
        {"katakana", {u"Tesla"}, u"テスラの車", u"Teslaの車"},
        {"halfwidth katakana", {u"Tesla"}, u"ﾃｽﾗの車", u"Teslaの車"},
        {"Hangul with a particle", {u"Tesla"}, u"테슬라는 좋다", u"Tesla는 좋다"},
        {"Hangul without a particle", {u"Tesla"}, u"테슬라", u"Tesla"},
        {"different skeleton", {u"Tesla"}, u"テレビ", u"テレビ"},
        {"hiragana is not matched", {u"Tesla"}, u"てすら", u"てすら"},
    }, noWords(), false);
}

TEST(PhoneticCorrector, BadInputNeverBreaksText)
{
    // A high surrogate without its partner is not valid UTF-16, but a QString can hold it.
    const QString lone = QString(QChar(0xD800));
    // A combining mark belongs to the character before it, so 平 with an accent is no longer the
    // plain 平 that the key would match, and the text stays as it is.
    runCases({
        {"empty sentence", {u"苹果手机", u"Tesla"}, u"", u""},
        {"emoji around a term", {u"苹果手机", u"iPhone"}, u"🍎 iPhone 平果手机 👍🏽", u"🍎 iPhone 苹果手机 👍🏽"},
        {"combining mark splits a word", {u"Tesla"}, u"te\u0301sla", u"te\u0301sla"},
        {"combining mark on a Han character", {u"苹果"}, u"平\u0301果", u"平\u0301果"},
        {"only punctuation", {u"苹果", u"Tesla"}, u"，。！？…", u"，。！？…"},
        {"mixed scripts", {u"苹果", u"Tesla"}, u"平果とテスラ和tesler", u"苹果とTesla和Tesla"},
        {"empty and blank terms", {u"", u"  ", u"\n"}, u"平果", u"平果"},
    }, noWords());
    // A damaged word list vetoes nothing; real English words still stay.
    const Words damaged = Words::fromCompressed(QByteArray("not a word list"));
    runCases({{"damaged word list", {u"苹果", u"Fotor"}, u"平果的photo", u"苹果的photo"}}, damaged);

    const PhoneticCorrector corrector(list({u"苹果", u"Tesla"}), {}, &noWords());
    // The stray surrogates have to come out unchanged on both sides while the term between them is
    // still corrected.
    EXPECT_EQ(corrector.correct(lone + QStringLiteral("平果") + lone, true), lone + QStringLiteral("苹果") + lone);
}

TEST(PhoneticCorrector, EmptinessAndTermFiltering)
{
    // A corrector made without terms is usable: it reports itself empty and hands the sentence
    // back.
    EXPECT_TRUE(PhoneticCorrector().isEmpty());
    EXPECT_EQ(PhoneticCorrector().correct(QStringLiteral("平果"), true), QStringLiteral("平果"));
    // isEmpty tells whether a term was taken in, without needing a sentence. Han terms need at
    // least two characters and Latin ones at least four letters, where digits and spaces may stand
    // between them. Kana, accents and a mix of Han and Latin rule a term out.
    const struct {
        const char* name;
        std::initializer_list<const char16_t*> terms;
        bool empty;
    } cases[] = {
        {"nothing", {}, true},
        {"one Han character", {u"果"}, true},
        {"three letters", {u"Abc"}, true},
        {"kana", {u"テスラ"}, true},
        {"mixed Han and Latin", {u"苹果X"}, true},
        {"combining accent", {u"Cafe\u0301 Bar"}, true},
        {"two Han characters", {u"苹果"}, false},
        {"four letters", {u"Abcd"}, false},
        {"letters with digits and spaces", {u"Win 11 Pro"}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhoneticCorrector(list(c.terms), {}, &noWords()).isEmpty(), c.empty) << c.name;
}

// «teslor» is corrected or kept depending on the thread that asks, so callers must not expect the
// same result from a background thread.
TEST(PhoneticCorrector, OffTheMainThreadSingleWordsCountAsEnglish)
{
    const PhoneticCorrector corrector(list({u"Tesla"}), {}, &noWords());
    const QString sentence = QStringLiteral("I like teslor cars");
    QString background;
    std::thread worker([&] { background = corrector.correct(sentence, false); });
    // The join must come before the result is read, because the worker writes to it by reference.
    worker.join();
    EXPECT_EQ(background, sentence);
    // The same corrector now makes the replacement, so the difference comes from the thread, and
    // the earlier call left nothing behind in the object.
    EXPECT_EQ(corrector.correct(sentence, false), QStringLiteral("I like Tesla cars"));
}

TEST(PhoneticCorrector, UsesTheSharedWordListByDefault)
{
    // «因为» is a core common word: a term sounding like it never takes its place.
    const PhoneticCorrector corrector(list({u"音维"}), {});
    // 音维 and 因为 are both read yin wei, an exact match that would go through if the word list did
    // not hold it back.
    EXPECT_EQ(corrector.correct(QStringLiteral("因为下雨"), true), QStringLiteral("因为下雨"));
    // The shared list must not block a true mishearing, so the ordinary brand case is repeated
    // with it.
    const PhoneticCorrector brand(list({u"苹果手机"}), {});
    EXPECT_EQ(brand.correct(QStringLiteral("我的平果手机"), true), QStringLiteral("我的苹果手机"));
}
