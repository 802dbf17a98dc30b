/*
 * Checks the Text functions on real Unicode input: counting, case, trimming, de-duplication,
 * script conversion and the repair of lone surrogates. The tests share no state and compare each
 * result with a fixed expected value, and one runs the conversion as parallel tasks.
 */
#include "base/Text.h"

#include <gtest/gtest.h>

#include <QtConcurrent>

TEST(Text, GraphemesCountUserCharacters)
{
    EXPECT_EQ(Text::graphemeCount(QString()), 0);
    EXPECT_EQ(Text::graphemeCount(QStringLiteral("中文abc")), 5);
    EXPECT_EQ(Text::graphemeCount(QString::fromUtf8("e\u0301")), 1);                    // combining mark
    EXPECT_EQ(Text::graphemeCount(QString::fromUtf8("👨‍👩‍👧")), 1);                   // ZWJ family
    EXPECT_EQ(Text::graphemeCount(QString::fromUtf8("🇨🇳🇯🇵")), 2);                      // flags
}

TEST(Text, CaseAndTrimming)
{
    // The capital dotted İ lowers to "i" plus a combining dot, so the result has one code unit
    // more than the input.
    EXPECT_EQ(Text::lower(QStringLiteral("İSTANBUL Ä")), QString::fromUtf8("i̇stanbul ä"));
    EXPECT_EQ(Text::upper(QStringLiteral("straße")), QStringLiteral("STRASSE"));
    // Only spaces and tabs go: the newline at the end stops the trimming, so the tab before it
    // stays too.
    EXPECT_EQ(Text::trimSpaces(QStringLiteral(" \t a b \t\n")), QStringLiteral("a b \t\n"));
    EXPECT_EQ(Text::trimSpaces(QStringLiteral(" \t ")), QString());
    EXPECT_EQ(Text::trimWhitespace(QString::fromUtf8("\u3000 a\n\u00a0")), QStringLiteral("a"));
}

TEST(Text, DistinctTrimmedKeepsFirstOccurrencesInOrder)
{
    const QStringList texts{QStringLiteral(" 张三 "), QStringLiteral("\u3000"), QStringLiteral("Beta"),
                            QStringLiteral("张三\n"), QStringLiteral("beta"), QString(), QStringLiteral("Beta")};
    // Comparison follows trimming and respects case: "张三\n" repeats the first entry, "beta" does
    // not repeat "Beta", and blank entries vanish.
    EXPECT_EQ(Text::distinctTrimmed(texts),
              (QStringList{QStringLiteral("张三"), QStringLiteral("Beta"), QStringLiteral("beta")}));
    EXPECT_EQ(Text::distinctTrimmed({}), QStringList());
}

TEST(Text, TransformsConvertRealText)
{
    EXPECT_EQ(Text::transform(QStringLiteral("Hans-Hant"), QStringLiteral("发展")), QStringLiteral("發展"));
    // The same 发 becomes 發 in 发展 but 髮 here, so converting character by character cannot pass.
    EXPECT_EQ(Text::transform(QStringLiteral("Hans-Hant"), QStringLiteral("头发")), QStringLiteral("頭髮"));
    EXPECT_EQ(Text::transform(QStringLiteral("Hant-Hans"), QStringLiteral("發展")), QStringLiteral("发展"));
    EXPECT_EQ(Text::stripMarks(Text::transform(QStringLiteral("Han-Latin"), QStringLiteral("中文"))),
              QStringLiteral("zhong wen"));
    // An unknown transform id hands the input back unchanged.
    EXPECT_EQ(Text::transform(QStringLiteral("No-Such-Transform"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(Text::nfc(QString::fromUtf8("e\u0301")), QString::fromUtf8("\u00e9"));
}

TEST(Text, TransformIsSafeAcrossThreads)
{
    QList<int> inputs(64);
    std::iota(inputs.begin(), inputs.end(), 0);
    const QList<QString> out = QtConcurrent::blockingMapped(inputs, [](int) {
        return Text::transform(QStringLiteral("Hans-Hant"), QStringLiteral("头发发展"));
    });
    for (const QString& s : out)
        EXPECT_EQ(s, QStringLiteral("頭髮發展"));
}

TEST(Text, SanitizedReplacesLoneSurrogates)
{
    QString s = QStringLiteral("a");
    // A high surrogate followed by "b" has no partner and becomes U+FFFD, while the emoji's valid
    // pair must survive.
    s += QChar(0xD800);
    s += QStringLiteral("b😀");
    EXPECT_EQ(Text::sanitized(s), QString::fromUtf8("a\uFFFDb😀"));
}
