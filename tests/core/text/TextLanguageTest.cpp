/*
 * Tests how target codes are reduced to a language key and what share of a text CLD2 gives to a
 * language. The second test runs the real detector on fixed sentences, so it checks bounds instead
 * of exact shares.
 */
#include "platform/Cld2TextLanguage.h"
#include "text/TextLanguage.h"

#include <gtest/gtest.h>

TEST(TextLanguage, TargetCodesAreLookedUpByTheirLanguagePart)
{
    struct Case { const char* code; const char* key; };
    // Region and script are dropped, so both Chinese codes give "zh". "fil" is also renamed, to
    // "tl".
    for (const Case& c : {Case{"en", "en"}, Case{"pt-PT", "pt"}, Case{"zh-Hant", "zh"}, Case{"zh-Hans", "zh"},
                          Case{"fil", "tl"}, Case{"sr-Latn", "sr"}})
        EXPECT_EQ(TextLanguage::languageKey(QString::fromLatin1(c.code)), QString::fromLatin1(c.key)) << c.code;
}

TEST(TextLanguage, TheRealEstimateGivesTheLanguagesShare)
{
    const Cld2TextLanguage cld2;
    const QString english = QStringLiteral("Good morning everyone, thank you for coming to today's meeting about the new rules.");
    EXPECT_GT(cld2.probability(english, QStringLiteral("en")), 0.5);
    // A language not found in the text, or an empty text, has to give exactly zero, not a small
    // share.
    EXPECT_EQ(cld2.probability(english, QStringLiteral("fr")), 0.0);
    EXPECT_EQ(cld2.probability(QString(), QStringLiteral("en")), 0.0);

    const QString tagalog = QStringLiteral(
        "Magandang umaga sa inyong lahat, maraming salamat sa pagdating ninyo ngayong araw sa aming pagpupulong.");
    EXPECT_GT(cld2.probability(tagalog, QStringLiteral("fil")), 0.0) << "Filipino is looked up as Tagalog";

    const QString chinese = QStringLiteral("今天我們討論新的交通規則，請大家仔細閱讀這份文件，並在會後提出問題。");
    EXPECT_GT(cld2.probability(chinese, QStringLiteral("zh-Hant")), 0.0);
    EXPECT_EQ(cld2.probability(chinese, QStringLiteral("ja")), 0.0);
}
