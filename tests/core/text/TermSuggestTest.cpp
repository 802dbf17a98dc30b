/*
 * Tests of the glossary helpers in TermSuggest. replacements() looks in a sentence for text that
 * sounds or is spelled like a term and returns wrong/right pairs. apply() puts one such pair into
 * a sentence, and id() turns it into a single key. frequent() is separate: it ranks glossary terms
 * by how often recent texts mention them. The helpers strings() and fixes() build the expected
 * lists from UTF-16 literals.
 */
#include "text/TermSuggest.h"

#include <gtest/gtest.h>

using TermSuggest::Replacement;

namespace {

// The literals are read up to their terminating zero, so an item cannot contain a zero character.
// Spaces and line breaks are kept, which the trimming row needs.
QStringList strings(std::initializer_list<const char16_t*> items)
{
    QStringList out;
    for (const char16_t* item : items)
        out.append(QString::fromUtf16(item));
    return out;
}

QList<Replacement> fixes(std::initializer_list<std::pair<const char16_t*, const char16_t*>> pairs)
{
    QList<Replacement> out;
    for (const auto& [wrong, right] : pairs)
        out.append({QString::fromUtf16(wrong), QString::fromUtf16(right)});
    return out;
}

} // namespace

namespace TermSuggest {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// Replacement. Elsewhere it would be ignored and a failure would not show the pair as readable
// text.
void PrintTo(const Replacement& r, std::ostream* os)
{
    *os << r.wrong.toStdString() << " -> " << r.right.toStdString();
}
} // namespace TermSuggest

TEST(TermSuggest, ReplacementsFollowTheSoundAndLetterRules)
{
    // Chinese terms are compared window by window. 平果 matches 苹果 because 平 and 苹 are both read
    // ping, while 盆 is read pen and fails. With four characters one different sound is allowed:
    // 深土学习 passes with 土 for 度, 深土学器 fails because 器 also sounds different, and 申土雪习 fails with
    // three characters changed. Latin terms are matched across spaces and hyphens, and the pair
    // keeps the sentence's own spelling, as in "E-Book".
    const struct {
        const char* name;
        const char16_t* sentence;
        std::initializer_list<const char16_t*> terms;
        int limit;
        QList<Replacement> expected;
    } cases[] = {
        {"homophones, both characters differ", u"我买了平果手机", {u"苹果"}, 4, fixes({{u"平果", u"苹果"}})},
        {"term already in the sentence", u"苹果和平果", {u"苹果"}, 4, {}},
        {"two characters need equal sounds", u"盆果", {u"苹果"}, 4, {}},
        {"four characters, one other sound, two changes", u"深土学习", {u"深度学习"}, 4, fixes({{u"深土学习", u"深度学习"}})},
        {"four characters, one other sound, three changes", u"申土雪习", {u"深度学习"}, 4, {}},
        {"four characters, two other sounds", u"深土学器", {u"深度学习"}, 4, {}},
        {"first window decides", u"平果和瓶果", {u"苹果"}, 4, fixes({{u"平果", u"苹果"}})},
        {"same wrong text only once", u"平果", {u"苹果", u"萍果"}, 4, fixes({{u"平果", u"苹果"}})},
        {"window must be all Han", u"平a果", {u"苹果"}, 4, {}},
        {"sentence shorter than the term", u"平", {u"苹果"}, 4, {}},
        {"one-character term", u"平", {u"苹"}, 4, {}},
        {"Latin, split word", u"I read an e book", {u"eBook"}, 4, fixes({{u"e book", u"eBook"}})},
        {"Latin, hyphen and comma", u"my E-Book, please", {u"eBook"}, 4, fixes({{u"E-Book", u"eBook"}})},
        {"Latin, written right", u"my eBook", {u"eBook"}, 4, {}},
        {"Latin, lower case differs", u"my ebook", {u"eBook"}, 4, fixes({{u"ebook", u"eBook"}})},
        {"Latin, three chunks", u"the i phone x is here", {u"iPhoneX"}, 4, fixes({{u"i phone x", u"iPhoneX"}})},
        {"Latin term of two letters", u"a i", {u"AI"}, 4, {}},
        {"accented term", u"cafe", {u"Café"}, 4, {}},
        {"accented term, combining accent", u"cafe", {u"Cafe\u0301"}, 4, {}},
        {"Latin, combining accent in the sentence", u"a cafe\u0301 here", {u"Cafe"}, 4, {}},
        {"mixed term", u"平果X", {u"苹果X"}, 4, {}},
        {"terms trimmed and deduplicated", u"平果 e book", {u" 苹果\n", u"苹果", u"", u"eBook"}, 4,
         fixes({{u"平果", u"苹果"}, {u"e book", u"eBook"}})},
        {"limit", u"平果 e book", {u"苹果", u"eBook"}, 1, fixes({{u"平果", u"苹果"}})},
        {"limit zero", u"平果", {u"苹果"}, 0, {}},
        {"empty sentence", u"", {u"苹果"}, 4, {}},
        {"no terms", u"平果", {}, 4, {}},
        {"emoji and marks", u"👍🏽平果e\u0301", {u"苹果"}, 4, fixes({{u"平果", u"苹果"}})},
    };
    for (const auto& c : cases) {
        // Whole lists are compared, so the order of the pairs counts too.
        EXPECT_EQ(TermSuggest::replacements(QString::fromUtf16(c.sentence), strings(c.terms), c.limit), c.expected)
            << c.name;
    }
}

TEST(TermSuggest, ReplacementIdJoinsWithUnitSeparator)
{
    const Replacement fix{QStringLiteral("abc"), QStringLiteral("xyz")};
    // The hex escape ends at x, which is not a hex digit, so \x1F is one character between the two
    // parts.
    EXPECT_EQ(fix.id(), QStringLiteral("abc\x1Fxyz"));
    // 3 + 1 + 3 = 7 confirms that the separator takes exactly one code unit.
    EXPECT_EQ(fix.id().size(), 7);
}

TEST(TermSuggest, ApplyReplacesTheFirstEquivalentOccurrence)
{
    const struct {
        const char* name;
        const char16_t* wrong;
        const char16_t* right;
        const char16_t* sentence;
        const char16_t* expected;
    } cases[] = {
        {"first only", u"平果", u"苹果", u"平果和平果", u"苹果和平果"},
        {"case differs", u"Ebook", u"eBook", u"an ebook", u"an ebook"},
        {"absent", u"平果", u"苹果", u"苹果", u"苹果"},
        {"decomposed in the sentence", u"caf\u00e9", u"Café", u"a cafe\u0301 here", u"a Café here"},
        {"not inside a character", u"e", u"E", u"e\u0301e", u"e\u0301E"},
        {"empty wrong text", u"", u"x", u"abc", u"abc"},
    };
    for (const auto& c : cases) {
        const Replacement fix{QString::fromUtf16(c.wrong), QString::fromUtf16(c.right)};
        EXPECT_EQ(TermSuggest::apply(fix, QString::fromUtf16(c.sentence)), QString::fromUtf16(c.expected)) << c.name;
    }
}

TEST(TermSuggest, FrequentRanksByCountThenGlossaryOrder)
{
    // The order of this list matters, because it breaks ties. " ab " and "AB" become one entry
    // that keeps the first spelling, trimmed to "ab".
    const QList<GlossaryTerm> terms{
        GlossaryTerm(QStringLiteral("Kubernetes"), {{QStringLiteral("zh-Hans"), QStringLiteral("库伯")}}),
        GlossaryTerm(QStringLiteral(" ab ")),
        GlossaryTerm(QStringLiteral("苹果"), {{QStringLiteral("en"), QStringLiteral("Apple")}}),
        GlossaryTerm(QStringLiteral("AB")),      // same source as « ab » ignoring case and spaces
        GlossaryTerm(QStringLiteral("x")),       // one character: never counted
        GlossaryTerm(QStringLiteral("\t")),      // empty once trimmed
        GlossaryTerm(QStringLiteral("never")),
        GlossaryTerm(QStringLiteral("蘋果"), {{QStringLiteral("en"), QStringLiteral("apple")}}),  // shares «apple»
    };
    // "abab" holds ab twice and "aba" once. The three x are there to show that a one-character
    // term stays at zero. It still comes before "never", because it stands earlier in the
    // glossary.
    const QStringList recent{QStringLiteral("abab and APPLE"), QStringLiteral("aba x x x 苹果"),
                             QStringLiteral("kubernetes")};
    // « ab »: 2 + 1 = 3; 苹果: Apple 1 + 苹果 1 = 2; Kubernetes 1; 蘋果: apple 1; x 0; never 0.
    EXPECT_EQ(TermSuggest::frequent(terms, recent, 9),
              QStringList({QStringLiteral("ab"), QStringLiteral("苹果"), QStringLiteral("Kubernetes"),
                           QStringLiteral("蘋果"), QStringLiteral("x"), QStringLiteral("never")}));
    // The limit cuts the list after ranking, so the two best terms remain and not the first two of
    // the glossary.
    EXPECT_EQ(TermSuggest::frequent(terms, recent, 2), QStringList({QStringLiteral("ab"), QStringLiteral("苹果")}));
    // With no recent texts every count is zero, and the glossary order alone decides.
    EXPECT_EQ(TermSuggest::frequent(terms, {}, 3),
              QStringList({QStringLiteral("Kubernetes"), QStringLiteral("ab"), QStringLiteral("苹果")}));
    // Occurrences do not overlap: «aa» is said once in «aaa».
    EXPECT_EQ(TermSuggest::frequent({GlossaryTerm(QStringLiteral("aa")), GlossaryTerm(QStringLiteral("bb"))},
                                    {QStringLiteral("aaa"), QStringLiteral("bb bb")}, 2),
              QStringList({QStringLiteral("bb"), QStringLiteral("aa")}));
    // A term with no mentions is still listed, so only a limit of zero or an empty glossary gives
    // an empty result here.
    EXPECT_TRUE(TermSuggest::frequent(terms, recent, 0).isEmpty());
    EXPECT_TRUE(TermSuggest::frequent({}, recent, 9).isEmpty());
}
