#include "base/TextMatches.h"

#include <gtest/gtest.h>

namespace {

// Writes each match as "<group 1>" so that the rebuilt text shows what the callback saw.
void bracketFirstGroup(QString& out, const QRegularExpressionMatch& m)
{
    out += u'<';
    out += m.capturedView(1);
    out += u'>';
}

} // namespace

TEST(TextMatches, RebuildsAroundEveryMatchInOrder)
{
    struct Case {
        const char* text;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"a1b22c333", "([0-9]+)", "a<1>b<22>c<333>"},       // text between and after the matches stays
        {"12x", "([0-9])", "<1><2>x"},                      // adjacent matches, match at the start
        {"嗯，好的，嗯", "(嗯)，?", "<嗯>好的，<嗯>"},          // non-ASCII, match at the end
        {"aaaa", "(aa)", "<aa><aa>"},                        // non-overlapping, left to right
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_TRUE(TextMatches::replaceEach(text, QRegularExpression(QString::fromUtf8(c.pattern)), bracketFirstGroup))
            << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST(TextMatches, DeletingEveryMatchCanEmptyTheText)
{
    QString text = QStringLiteral("  ");
    EXPECT_TRUE(TextMatches::replaceEach(text, QRegularExpression(QStringLiteral(" ")),
                                         [](QString&, const QRegularExpressionMatch&) {}));
    EXPECT_EQ(text, QString());
}

TEST(TextMatches, NoMatchOrBadPatternLeavesTheTextAlone)
{
    int calls = 0;
    const auto count = [&](QString& out, const QRegularExpressionMatch&) {
        ++calls;
        out += u'!';
    };
    QString text = QStringLiteral("plain text");
    EXPECT_FALSE(TextMatches::replaceEach(text, QRegularExpression(QStringLiteral("[0-9]")), count));
    EXPECT_FALSE(TextMatches::replaceEach(text, QRegularExpression(QStringLiteral("(unclosed")), count));
    EXPECT_EQ(text, QStringLiteral("plain text"));
    EXPECT_EQ(calls, 0);
}
