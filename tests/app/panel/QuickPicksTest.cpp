/*
 * Checks, without a widget, how a picked term goes into a text being edited and which picks are
 * offered for it. The insertion cases work from a table of text, selection and expected caret,
 * with positions counted in UTF-16 units as QString does. The picks test builds a glossary with
 * its index and a history of sentences, then looks at the order, the limit and the identifiers of
 * what comes back.
 */
#include "panel/QuickPicks.h"

#include <gtest/gtest.h>

namespace {

// `selection` holds a start and an end, not a length: {1, 3} in "abcd" takes out "bc". Without a
// value the selection is unknown, and `caret` is the place right after the inserted term.
struct InsertCase {
    const char* name;
    QString text;
    std::optional<std::pair<qsizetype, qsizetype>> selection;
    QString term;
    QString expected;
    qsizetype caret;
};

TEST(QuickPicks, InsertCountsCharactersAndNeverSplitsOne)
{
    const QString flag = QStringLiteral("🇨🇳");   // one character, four UTF-16 units
    // Offsets inside a character move outwards to its edges. In "a" + flag + "b" the selection {0,
    // 3} ends two units into the flag, so the end moves to 5 and "Xb" is left. An empty selection
    // inside a character moves back to its start, as 2 becomes 0 in the flag.
    const QList<InsertCase> cases = {
        {"caret", "abcd", std::pair{2, 2}, "XY", "abXYcd", 4},
        {"selection replaced", "abcd", std::pair{1, 3}, "X", "aXd", 2},
        {"no known selection: appended", "abcd", std::nullopt, "X", "abcdX", 5},
        {"selection past the end: appended", "ab", std::pair{1, 5}, "X", "abX", 3},
        {"after an emoji", flag + "好", std::pair{4, 4}, "X", flag + "X好", 5},
        {"caret inside an emoji goes before it", flag + "好", std::pair{2, 2}, "X", "X" + flag + "好", 1},
        {"selection ending inside an emoji takes it whole", "a" + flag + "b", std::pair{0, 3}, "X", "Xb", 1},
        {"combining mark stays on its letter", QStringLiteral("cafe\u0301!"), std::pair{4, 4}, "X",
         QStringLiteral("cafXe\u0301!"), 4},
        {"after the accented letter", QStringLiteral("cafe\u0301!"), std::pair{5, 5}, "X",
         QStringLiteral("cafe\u0301X!"), 6},
        {"term with an emoji", "ab", std::pair{1, 1}, flag, "a" + flag + "b", 5},
    };
    for (const InsertCase& c : cases) {
        const QuickPicks::Insertion done = QuickPicks::insert(c.text, c.selection, c.term);
        EXPECT_EQ(done.text, c.expected) << c.name;
        EXPECT_EQ(done.caret, c.caret) << c.name;
    }
}

TEST(QuickPicks, FixesComeFirstAndTermsFillUpToNineChips)
{
    GlossaryState state;
    const QStringList sources{"苹果", "深度学习", "eBook", "iPhoneX", "甲方", "乙方", "丙方", "丁方", "戊方", "己方"};
    for (const QString& s : sources)
        state.terms.append(GlossaryTerm(s));
    // Built from the finished list of terms, so it has to follow the loop.
    state.termIndex = GlossaryIndex(state.terms);
    QList<SubtitleEntry> entries;
    for (const QString& s : sources) {
        SubtitleEntry e;
        e.original = s + s;   // every term said, the later ones less often below
        entries.append(e);
    }
    // Puts 甲方 in a second sentence, five times in all against twice for every other term.
    SubtitleEntry extra;
    extra.original = QStringLiteral("甲方甲方甲方");
    entries.append(extra);

    // Four misspellings bring four fixes, and six of the ten terms remain; the limit of nine
    // leaves room for five of them.
    const QuickPicks::Picks four =
        QuickPicks::picks(QStringLiteral("平果和深土学习，an e book, the i phone x"), state, entries);
    ASSERT_EQ(four.fixes.size(), 4);
    ASSERT_EQ(four.items.size(), 9);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(four.items[i].fix.has_value()) << i;
    EXPECT_EQ(four.items[0].label(), QStringLiteral("平果 → 苹果"));
    EXPECT_EQ(four.items[0].id(), QStringLiteral("f:平果\u001F苹果"));
    // The terms brought by a fix are not offered again; the most said comes first.
    EXPECT_EQ(four.items[4].term, QStringLiteral("甲方"));
    EXPECT_EQ(four.items[4].id(), QStringLiteral("t:甲方"));
    for (const QuickPicks::QuickItem& item : four.items)
        EXPECT_NE(item.term, QStringLiteral("苹果"));

    const QuickPicks::Picks none = QuickPicks::picks(QStringLiteral("你好"), GlossaryState{}, {});
    EXPECT_TRUE(none.items.isEmpty());
    // Only the last 200 sentences count.
    QList<SubtitleEntry> old(1, extra);
    // Now 201 sentences: the one with 甲方 is just outside the last 200. Dropping the final blank
    // brings it back in.
    old.append(QList<SubtitleEntry>(200, SubtitleEntry{}));
    EXPECT_NE(QuickPicks::frequentTerms(state.terms, old).value(0), QStringLiteral("甲方"));
    EXPECT_EQ(QuickPicks::frequentTerms(state.terms, old.mid(0, 200)).value(0), QStringLiteral("甲方"));
}

} // namespace
