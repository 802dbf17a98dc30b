/*
 * These tests build an index over glossary terms and check which of them it returns for a
 * sentence. A term can match by its writing, in the source or a translation, or by its sound key,
 * and matches by writing are listed ahead of matches by sound. Within each group the order is that
 * of the index, not of the sentence, and the limit caps both groups together. The last test also
 * builds an index with an earlier one at hand and demands the same answers as from a fresh build.
 */
#include "text/GlossaryIndex.h"

#include <gtest/gtest.h>

namespace {

// Each call makes a term with an id of its own, so a test that needs one id in two places has to
// copy a term instead of calling this twice.
GlossaryTerm term(const QString& source, GlossaryTerm::Translations translations = {})
{
    return GlossaryTerm(source, translations);
}

// Ids differ from run to run, so results are compared by source text. The order is kept, because
// it is part of what the tests check.
QStringList sources(const QList<GlossaryTerm>& terms)
{
    QStringList out;
    for (const GlossaryTerm& t : terms)
        out.append(t.source);
    return out;
}

} // namespace

TEST(GlossaryIndex, SoundKeyIsOneRunOfAsciiLettersAndDigits)
{
    // Han characters become pinyin, and kana and Cyrillic are romanised, before case, accents,
    // spaces and punctuation are dropped: «Zhōng Guó!» ends as zhongguo. Text with nothing to
    // pronounce gives an empty key.
    const struct {
        const char16_t* text;
        const char* key;
    } cases[] = {
        {u"苹果手机", "pingguoshouji"},
        {u"Zhōng Guó!", "zhongguo"},
        {u"テスラ", "tesura"},
        {u"Москва", "moskva"},
        {u"iPhone 15 Pro", "iphone15pro"},
        {u"😀…", ""},
        {u"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlossaryIndex::sound(QString::fromUtf16(c.text)), QString::fromLatin1(c.key))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(GlossaryIndex, WrittenMatchesComeBeforeSoundMatches)
{
    const GlossaryIndex index({
        term(QStringLiteral("苹果")),                                     // by sound only (平果)
        term(QStringLiteral("Kubernetes")),                               // written, other case
        term(QStringLiteral("云原生"), {{QStringLiteral("en"), QStringLiteral("cloud native")}}),  // written translation
        term(QStringLiteral("特斯拉")),                                   // absent
    });
    EXPECT_EQ(index.count(), 4);
    // «苹果» is indexed first but comes last, since the sentence holds only its sound (平果, pingguo).
    // «云原生» is found through its English translation, whatever the case.
    EXPECT_EQ(sources(index.relevant(QStringLiteral("平果 runs KUBERNETES, so Cloud Native"), 30)),
              QStringList({QStringLiteral("Kubernetes"), QStringLiteral("云原生"), QStringLiteral("苹果")}));
    // The key pingguo is found inside the longer key of the whole sentence, so the term needs no
    // word boundary.
    EXPECT_EQ(sources(index.relevant(QStringLiteral("平果手机很好用"), 30)), QStringList({QStringLiteral("苹果")}));
}

TEST(GlossaryIndex, LimitStopsEarly)
{
    const GlossaryIndex index({term(QStringLiteral("alpha")), term(QStringLiteral("beta")),
                               term(QStringLiteral("gamma")), term(QStringLiteral("苹果"))});
    // Three written matches, limit 2: the first two, and no sound pass.
    EXPECT_EQ(sources(index.relevant(QStringLiteral("gamma beta alpha 平果"), 2)),
              QStringList({QStringLiteral("alpha"), QStringLiteral("beta")}));
    // Three written matches leave one of the four places free, and the sound pass fills it with
    // «苹果».
    EXPECT_EQ(sources(index.relevant(QStringLiteral("gamma beta alpha 平果"), 4)),
              QStringList({QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"),
                           QStringLiteral("苹果")}));
    // A zero or negative limit gives an empty list even though the term is written in the
    // sentence.
    EXPECT_TRUE(index.relevant(QStringLiteral("alpha"), 0).isEmpty());
    EXPECT_TRUE(index.relevant(QStringLiteral("alpha"), -3).isEmpty());
}

TEST(GlossaryIndex, EmptySentenceGivesTheFirstIndexedTerms)
{
    QList<GlossaryTerm> terms;
    terms.append(term(QStringLiteral("  ")));  // no forms: never indexed
    for (int i = 0; i < 40; ++i)
        terms.append(term(QStringLiteral("term%1").arg(i)));
    const GlossaryIndex index(terms);
    // Of the 41 terms given, the blank one is left out of the count as well.
    EXPECT_EQ(index.count(), 40);
    const QList<GlossaryTerm> first = index.relevant(QString(), 30);
    ASSERT_EQ(first.size(), 30);
    EXPECT_EQ(first.first().source, QStringLiteral("term0"));
    EXPECT_EQ(first.last().source, QStringLiteral("term29"));
    // Position 0 holds the blank term, so the first indexed term is terms[1]. An equal id shows
    // that the term itself came back and not a rebuilt one.
    EXPECT_EQ(first.first().id, terms[1].id);  // returned as is
}

TEST(GlossaryIndex, SoundMatchesNeedFourLetters)
{
    // With the keys «ai» and «r» being shorter than four letters, a sound match on them would hit
    // almost any sentence. «Tesla» has five letters and may match by sound.
    const GlossaryIndex index({term(QStringLiteral("爱")), term(QStringLiteral("R")), term(QStringLiteral("Tesla"))});
    // «爱» (key «ai») is found only where it is written; «R» wherever the letter is.
    EXPECT_EQ(sources(index.relevant(QStringLiteral("我买了一辆 tesla，真可爱"), 30)),
              QStringList({QStringLiteral("爱"), QStringLiteral("Tesla")}));
    // The letters «ai» do not bring in «爱»; the character at the end of the sentence does.
    EXPECT_EQ(sources(index.relevant(QStringLiteral("I said ai, not 爱"), 30)), QStringList({QStringLiteral("爱")}));
    // «hai» contains the key of «爱» but the character is not written, so that term stays out. «R»
    // is found inside «there», in the other case.
    EXPECT_EQ(sources(index.relevant(QStringLiteral("hai there, friend"), 30)), QStringList({QStringLiteral("R")}));
    // Punctuation drops out of the sound; a term is returned once however often it sounds.
    EXPECT_EQ(sources(index.relevant(QStringLiteral("te-s-la, te sla"), 30)), QStringList({QStringLiteral("Tesla")}));
}

TEST(GlossaryIndex, EmptyIndex)
{
    const GlossaryIndex index;
    EXPECT_TRUE(index.isEmpty());
    EXPECT_TRUE(index.relevant(QString(), 30).isEmpty());
    // A term with no source and no translations has no forms, so an index over it alone counts as
    // empty.
    EXPECT_TRUE(GlossaryIndex({term(QString())}).isEmpty());
}

// Terms in the new list share ids with the previous index while their text differs. Anything taken
// over by id alone would bring back old sounds or old translations, which the cases below would
// show.
TEST(GlossaryIndex, RebuiltOverAPreviousIndexFindsWhatAFreshOneFinds)
{
    const QList<GlossaryTerm> before = {
        term(QStringLiteral("苹果手机"), {{QStringLiteral("en"), QStringLiteral("iPhone")}}),
        term(QStringLiteral("Tesla"), {{QStringLiteral("zh-Hans"), QStringLiteral("特斯拉")}}),
        term(QStringLiteral("云原生")),
        term(QStringLiteral("Kubernetes")),
    };
    const GlossaryIndex previous(before);
    QList<GlossaryTerm> after = before;
    after[0].source = QStringLiteral("华为手机");                                 // same id, new source
    after[1].translations.insert(QStringLiteral("zh-Hans"), QStringLiteral("特拉斯")); // same id, new translation
    // Position 2 is still «云原生», because the edits above replace text and move nothing.
    after.removeAt(2);                                                          // gone
    after.append(term(QStringLiteral("Docker")));                               // new
    // The copy keeps the id of «Kubernetes», so two terms with different sources share it, and
    // both have to be found.
    GlossaryTerm twin = before[3];                                              // an id held twice
    twin.source = QStringLiteral("Helm");
    after.append(twin);
    const GlossaryIndex rebuilt(after, previous);
    const GlossaryIndex fresh(after);

    // Writes each hit as source=translation, so an out-of-date translation shows up even when the
    // right term was found. A term without a zh-Hans entry ends in a bare «=».
    const auto found = [](const GlossaryIndex& index, const QString& sentence) {
        QStringList out;
        for (const GlossaryTerm& t : index.relevant(sentence, 30))
            out.append(t.source + u'=' + t.translations.value(QStringLiteral("zh-Hans")));
        return out;
    };
    const struct {
        const char16_t* sentence;
        QStringList expected;
    } cases[] = {
        {u"平果手机很好用", {}},                                // the old source, by sound
        {u"花为手机很好用", {QStringLiteral("华为手机=")}},      // the new source, by sound
        {u"我买了特斯拉", {}},                                  // the old translation
        {u"我买了特拉斯和 TESLA", {QStringLiteral("Tesla=特拉斯")}},
        {u"云原生", {}},
        {u"kubernetes and helm", {QStringLiteral("Kubernetes="), QStringLiteral("Helm=")}},
        {u"docker", {QStringLiteral("Docker=")}},
    };
    for (const auto& c : cases) {
        const QString sentence = QString::fromUtf16(c.sentence);
        // Both indexes are checked against a written-out list and not just against each other, so
        // a mistake common to both would still be noticed.
        EXPECT_EQ(found(rebuilt, sentence), c.expected) << sentence.toStdString();
        EXPECT_EQ(found(fresh, sentence), c.expected) << sentence.toStdString();
    }
    // Four terms less one removed, plus «Docker» and the twin, make five in the list given to
    // both.
    EXPECT_EQ(rebuilt.count(), fresh.count());
    // The previous index is left as it was.
    EXPECT_EQ(found(previous, QStringLiteral("平果手机和特斯拉")),
              QStringList({QStringLiteral("Tesla=特斯拉"), QStringLiteral("苹果手机=")}));
}
