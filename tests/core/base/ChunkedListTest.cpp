/*
 * Runs ChunkedList<QString> and a plain QList<QString> through the same changes and compares what
 * they hold, so the QList serves as the model of right behaviour. expectHolds does the comparing,
 * by index, by conversion, by iterating both ways and by equality. The first test changes copies
 * at chunk borders and checks that the source list stays as it was, and the second mixes random
 * changes on one list. The last turns to the sharing itself, counting how many values two lists
 * hold in chunks they have in common.
 */
#include "base/ChunkedList.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using Texts = ChunkedList<QString>;
// Test sizes and indexes are built from this, so the cases stay on the chunk borders if the chunk
// size changes.
constexpr qsizetype kChunk = Texts::kChunk;

QList<QString> numbered(qsizetype n, const QString& prefix = QStringLiteral("t"))
{
    QList<QString> out;
    for (qsizetype i = 0; i < n; ++i)
        out.append(prefix + QString::number(i));
    return out;
}

// Every way of reading gives the values of `expected`, in order.
void expectHolds(const Texts& list, const QList<QString>& expected, const char* name)
{
    // A failed ASSERT returns from this helper only, not from the calling test. Stopping here
    // keeps at(i) below from reading past the end of a shorter list.
    ASSERT_EQ(list.size(), expected.size()) << name;
    EXPECT_EQ(list.isEmpty(), expected.isEmpty()) << name;
    for (qsizetype i = 0; i < expected.size(); ++i)
        ASSERT_EQ(list.at(i), expected.at(i)) << name << " at " << i;
    EXPECT_EQ(list.toList(), expected) << name;
    QList<QString> walked;
    for (const QString& value : list)
        walked.append(value);
    EXPECT_EQ(walked, expected) << name;
    QList<QString> backwards;
    // end() is one past the last value, so the iterator steps back before it is read. On an empty
    // list the two ends are equal and nothing is read.
    for (auto it = list.end(); it != list.begin();)
        backwards.prepend(*--it);
    EXPECT_EQ(backwards, expected) << name;
    EXPECT_TRUE(list == expected) << name;
}

} // namespace

// Each change made to a copy of a list of several chunks: the copy holds what
// the same change makes of a QList, and the list it was copied from is as it was.
TEST(ChunkedList, ChangesToACopyMatchAQListAndLeaveTheOriginal)
{
    struct Case {
        const char* name;
        qsizetype size;
        std::function<void(Texts&)> change;
        std::function<void(QList<QString>&)> same;
    };
    // Three chunks' worth of values and 17 more, so the length does not end on a border as 2 *
    // kChunk does.
    const qsizetype n = 3 * kChunk + 17;
    const Case cases[] = {
        {"set in the first chunk", n, [](Texts& l) { l[3] = QStringLiteral("x"); },
         [](QList<QString>& l) { l[3] = QStringLiteral("x"); }},
        {"set the last value", n, [n](Texts& l) { l[n - 1] = QStringLiteral("x"); },
         [n](QList<QString>& l) { l[n - 1] = QStringLiteral("x"); }},
        {"set at a chunk's start", n, [](Texts& l) { l[2 * kChunk] = QStringLiteral("x"); },
         [](QList<QString>& l) { l[2 * kChunk] = QStringLiteral("x"); }},
        {"append to a full chunk", 2 * kChunk, [](Texts& l) { l.append(QStringLiteral("x")); },
         [](QList<QString>& l) { l.append(QStringLiteral("x")); }},
        {"append to the empty list", 0, [](Texts& l) { l.append(QStringLiteral("x")); },
         [](QList<QString>& l) { l.append(QStringLiteral("x")); }},
        {"remove in the middle", n, [](Texts& l) { l.removeAt(kChunk + 5); },
         [](QList<QString>& l) { l.removeAt(kChunk + 5); }},
        {"remove the first", n, [](Texts& l) { l.removeAt(0); }, [](QList<QString>& l) { l.removeAt(0); }},
        {"remove the only value of the last chunk", 2 * kChunk + 1, [](Texts& l) { l.removeAt(2 * kChunk); },
         [](QList<QString>& l) { l.removeAt(2 * kChunk); }},
        {"remove a whole chunk one by one", n,
         [](Texts& l) {
             // The index stays at kChunk because each removal moves the later values down by one.
             // After kChunk rounds the old values kChunk to 2 * kChunk - 1 are gone, the same
             // range the QList drops in one call.
             for (qsizetype i = 0; i < kChunk; ++i)
                 l.removeAt(kChunk);
         },
         [](QList<QString>& l) { l.remove(kChunk, kChunk); }},
        {"remove where a condition holds", n,
         [](Texts& l) { l.removeIf([](const QString& s) { return s.endsWith(QLatin1Char('7')); }); },
         [](QList<QString>& l) { l.removeIf([](const QString& s) { return s.endsWith(QLatin1Char('7')); }); }},
        {"remove everything by a condition", n, [](Texts& l) { l.removeIf([](const QString&) { return true; }); },
         [](QList<QString>& l) { l.clear(); }},
    };
    for (const Case& c : cases) {
        const QList<QString> values = numbered(c.size);
        const Texts original(values);
        Texts copy = original;
        c.change(copy);
        QList<QString> expected = values;
        c.same(expected);
        expectHolds(copy, expected, c.name);
        // Fails if the change wrote into storage the copy still had in common with its source.
        expectHolds(original, values, c.name);
        // False even where single chunks remain common to both, as after setting one value, so
        // this is about the lists as wholes.
        EXPECT_FALSE(copy.isSharedWith(original)) << c.name;
        // Appending after the change keeps the order.
        copy.append(QStringLiteral("end"));
        expected.append(QStringLiteral("end"));
        expectHolds(copy, expected, c.name);
    }
}

// A long run of random changes, checked against a QList after each one.
TEST(ChunkedList, RandomChangesMatchAQList)
{
    // The fixed seed gives the same sequence on every run, so a failing step can be reproduced.
    QRandomGenerator random(20261215);
    Texts list;
    QList<QString> expected;
    for (int step = 0; step < 4000; ++step) {
        // Out of ten draws five append, two set, two remove and one removes by condition, so the
        // list tends to grow. An empty list takes an append whatever the draw, since there is no
        // index to pick.
        const int what = random.bounded(10);
        const QString value = QString::number(step);
        if (what < 5 || expected.isEmpty()) {
            list.append(value);
            expected.append(value);
        } else if (what < 7) {
            const qsizetype i = random.bounded(int(expected.size()));
            list[i] = value;
            expected[i] = value;
        } else if (what < 9) {
            const qsizetype i = random.bounded(int(expected.size()));
            list.removeAt(i);
            expected.removeAt(i);
        } else {
            const QChar digit = QChar(u'0' + random.bounded(10));
            // Values of one or two digits are kept: with digit 7, "107" goes and "97" stays. The
            // lists therefore aren't emptied of their early values by this branch.
            const auto pred = [digit](const QString& s) { return s.endsWith(digit) && s.size() > 2; };
            EXPECT_EQ(list.removeIf(pred), expected.removeIf(pred));
        }
        // Indexes are drawn from the size of expected, so the sizes must agree before the next
        // step uses one on list. The contents are compared in full at every 97th step and once at
        // the end.
        ASSERT_EQ(list.size(), expected.size()) << "step " << step;
        if (step % 97 == 0)
            expectHolds(list, expected, "random");
    }
    expectHolds(list, expected, "random");
}

// Values in chunks both lists share are known equal without reading them;
// the rest are not counted.
TEST(ChunkedList, SharedPrefixAndSuffixCoverOnlyUntouchedChunks)
{
    const qsizetype n = 4 * kChunk;
    const Texts original(numbered(n));

    Texts edited = original;
    edited[kChunk + 1] = QStringLiteral("x"); // the second chunk
    EXPECT_EQ(original.sharedPrefix(edited), kChunk);
    EXPECT_EQ(original.sharedSuffix(edited), 2 * kChunk);

    Texts appended = original;
    // The last chunk is full, so the new value starts a fifth one. All n old values stay shared
    // from the front, while from the back the first chunk compared already differs.
    appended.append(QStringLiteral("x"));
    EXPECT_EQ(original.sharedPrefix(appended), n);
    EXPECT_EQ(original.sharedSuffix(appended), 0);

    Texts removed = original;
    // The third chunk gets shorter and takes nothing from the fourth. The fourth stays shared
    // although its values now sit one index lower, because the suffix is counted from each list's
    // end.
    removed.removeAt(2 * kChunk); // the third chunk loses its first value
    EXPECT_EQ(removed.sharedPrefix(original), 2 * kChunk);
    EXPECT_EQ(removed.sharedSuffix(original), kChunk);

    // Equal values in chunks of their own are not shared.
    const Texts separate(numbered(n));
    EXPECT_EQ(original.sharedPrefix(separate), 0);
    EXPECT_EQ(original.sharedSuffix(separate), 0);
    EXPECT_TRUE(original == separate);
}
