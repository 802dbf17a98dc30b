/*
 * These tests pin down how a glossary term picks its text for a target language and how whole
 * glossaries are merged, compared and stored as JSON. A translation for the target comes first;
 * failing that, the scripts of the source and of the English entry decide whether either can stand
 * in, or whether there is no text at all. Merging ranks glossaries by their place in the list. Ids
 * are part of equality, so the round trip through JSON and the merge results are checked down to
 * the id.
 */
#include "text/Glossary.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace {

using Translations = GlossaryTerm::Translations;

// The quotes keep an empty string («») apart from no value («nothing»), which would look alike in
// a failure message.
std::string show(const std::optional<QString>& s)
{
    return s ? "«" + s->toStdString() + "»" : std::string("nothing");
}

} // namespace

TEST(Glossary, OutputFollowsTranslationThenScriptRules)
{
    struct Case {
        const char* source;
        Translations translations;
        const char* target;
        // No value means that the term offers no text for this target, which is different from
        // offering an empty one.
        std::optional<QString> expected;
    };
    // A Latin source serves for every target tried here, Arabic included. A Han source is
    // converted for Chinese, and for «fr» and «de» gives way to an English entry in Latin script.
    // For Japanese it is kept when the English entry starts with a capital: «Apple» gives 苹果,
    // «apple» gives nothing. An empty entry counts as missing, so {"zh-Hant", ""} still leads to
    // the converted source 蘋果.
    const Case cases[] = {
        {"Kubernetes", {}, "fr", QStringLiteral("Kubernetes")},
        {"Kubernetes", {}, "zh-Hans", QStringLiteral("Kubernetes")},
        {"Kubernetes", {}, "ar", QStringLiteral("Kubernetes")},
        {"  Kubernetes\t", {}, "ja", QStringLiteral("Kubernetes")},           // trimmed source
        {"苹果", {{"en", "Apple"}}, "fr", QStringLiteral("Apple")},
        {"苹果", {{"en", "Apple"}}, "ja", QStringLiteral("苹果")},
        {"苹果", {{"en", "apple"}}, "ja", std::nullopt},
        {"苹果", {{"en", "Apple"}}, "ko", std::nullopt},
        {"苹果", {{"en", "Apple"}}, "th", std::nullopt},
        {"苹果", {{"en", "Apple"}}, "he", std::nullopt},                     // right-to-left
        {"苹果", {{"en", "Äpfel"}}, "de", QStringLiteral("Äpfel")},
        {"苹果", {{"en", "Яблоко"}}, "de", std::nullopt},                   // en entry not Latin
        {"苹果", {{"en", ""}}, "de", std::nullopt},
        {"蘋果", {}, "zh-Hans", QStringLiteral("苹果")},
        {"苹果", {{"zh-Hant", ""}}, "zh-Hant", QStringLiteral("蘋果")},
        {"りんご", {{"en", "Apple"}}, "de", QStringLiteral("Apple")},
        {"りんご", {{"en", "Apple"}}, "zh-Hans", std::nullopt},              // kana is not Han-only
        {"苹果", {{"fr", "Pomme"}, {"en", "Apple"}}, "fr", QStringLiteral("Pomme")},
        {"苹果", {{"de", "Apfel"}}, "ja", std::nullopt},
        {"   ", {}, "fr", std::nullopt},                                     // blank source
        {"   ", {{"fr", "Vide"}}, "fr", QStringLiteral("Vide")},
        {"123", {}, "fr", std::nullopt},                                     // digits are not Latin script
    };
    for (const Case& c : cases) {
        GlossaryTerm term(QString::fromUtf8(c.source), c.translations);
        // Both sides go through show, so a mismatch prints readable text or «nothing».
        EXPECT_EQ(show(term.output(QString::fromLatin1(c.target))), show(c.expected))
            << c.source << " → " << c.target;
    }
}

TEST(Glossary, TranslationFallsBackOnlyFromSimplifiedToTraditional)
{
    // The empty zh-Hant entry does not block the fallback. The Simplified text is converted
    // character by character, 软件 to 軟件, and not swapped for the regional word 軟體 used below.
    const GlossaryTerm simplifiedOnly(QStringLiteral("software"), {{"zh-Hant", ""}, {"zh-Hans", "软件"}});
    EXPECT_EQ(show(simplifiedOnly.translation(QStringLiteral("zh-Hant"))), show(QStringLiteral("軟件")));
    EXPECT_EQ(show(simplifiedOnly.translation(QStringLiteral("zh-Hans"))), show(QStringLiteral("软件")));

    const GlossaryTerm traditionalOnly(QStringLiteral("software"), {{"zh-Hant", "軟體"}});
    // There is no fallback from Traditional to Simplified, nor to the source, which translation
    // leaves to output.
    EXPECT_EQ(traditionalOnly.translation(QStringLiteral("zh-Hans")), std::nullopt);
    EXPECT_EQ(show(traditionalOnly.translation(QStringLiteral("zh-Hant"))), show(QStringLiteral("軟體")));

    const GlossaryTerm emptyEntry(QStringLiteral("x"), {{"en", ""}});
    // An empty entry reads as no translation, so callers need not test for empty text.
    EXPECT_EQ(emptyEntry.translation(QStringLiteral("en")), std::nullopt);
}

TEST(Glossary, FormsAreTrimmedDistinctAndOrderedByCode)
{
    // «foo» differs from the trimmed source only in case and is dropped, so the spelling that
    // comes first wins. The empty entry adds no form.
    const GlossaryTerm term(QStringLiteral(" Foo "), {{"en", "foo"}, {"ja", "フー"}, {"zh-Hans", ""}});
    EXPECT_EQ(term.forms(), (QStringList{"Foo", "フー"}));

    // Translations follow ascending code order whatever order they were given in;
    // ideographic space and tabs are trimmed, line breaks are not.
    const GlossaryTerm ordered(QStringLiteral("源"),
                               {{"zh-Hant", "\u3000源碼\t"}, {"en", "Source"}, {"ko", "소스"}, {"fr", "source\n"}});
    // «Source» and «source\n» both stay: the line break is not trimmed, so they differ by more
    // than case.
    EXPECT_EQ(ordered.forms(), (QStringList{"源", "Source", "source\n", "소스", "源碼"}));

    // When source and translations are all blank, no form is left. GlossaryIndex leaves such a
    // term out of its count.
    EXPECT_TRUE(GlossaryTerm(QStringLiteral(" "), {{"en", "\t"}}).forms().isEmpty());
}

TEST(Glossary, LatinScriptNeedsALetterAndNothingBeyondLatinExtendedB)
{
    // Digits and punctuation are allowed beside letters but do not count as letters themselves.
    EXPECT_TRUE(GlossaryTerm::isLatinScript(QStringLiteral("GPT-4")));
    // The single character ǅ is U+01C5, which lies in Latin Extended-B; that block ends at U+024F.
    EXPECT_TRUE(GlossaryTerm::isLatinScript(QStringLiteral("Ærø ǅ")));
    EXPECT_FALSE(GlossaryTerm::isLatinScript(QStringLiteral("2024 - 1")));
    EXPECT_FALSE(GlossaryTerm::isLatinScript(QString()));
    EXPECT_FALSE(GlossaryTerm::isLatinScript(QStringLiteral("Café™")));   // U+2122
    // ẞ is a Latin letter, but it is encoded beyond that block, so the whole text is refused.
    EXPECT_FALSE(GlossaryTerm::isLatinScript(QStringLiteral("ẞig")));     // U+1E9E
}

TEST(Glossary, MergeKeepsFirstByCaseBlindKey)
{
    // Each entry stands for one case of the merge: a key equal but for case, an empty key, a blank
    // key and a key with a trailing space.
    const GlossaryTerm foo(QStringLiteral("Foo"), {{"en", "Foo"}});
    const GlossaryTerm fooLower(QStringLiteral("foo"), {{"en", "other"}});
    const GlossaryTerm empty(QString(), {{"en", "x"}});
    const GlossaryTerm space(QStringLiteral(" "));
    const GlossaryTerm spacedFoo(QStringLiteral("Foo "));            // keys are not trimmed
    const Correction ai(QStringLiteral("ai"), QStringLiteral("AI"));
    const Correction aiUpper(QStringLiteral("AI"), QStringLiteral("A.I."));
    const Correction emptyWrong(QString(), QStringLiteral("x"));
    const Correction rain(QStringLiteral("rein"), QStringLiteral("rain"));

    const Glossary user({foo, space}, {ai});
    const Glossary pack({fooLower, empty, spacedFoo}, {emptyWrong, aiUpper, rain});
    // The order of the list is the order of priority, so the user's entries beat those of the
    // pack.
    const Glossary result = Glossary::merged({user, pack});

    // Equality covers id and translations, so this also proves that the first «Foo» came through
    // whole, with nothing mixed in from «foo». The entry with an empty source is dropped although
    // it has a translation; a source of one space is kept.
    EXPECT_EQ(result.terms, (QList<GlossaryTerm>{foo, space, spacedFoo}));
    // «AI» loses to «ai» as the same key, and the correction with an empty wrong side is dropped.
    EXPECT_EQ(result.corrections, (QList<Correction>{ai, rain}));
    EXPECT_TRUE(Glossary::merged({}).isEmpty());
    EXPECT_FALSE(result.isEmpty());
}

TEST(Glossary, NewValuesGetDistinctIdsAndEqualityCoversThem)
{
    // Equal text is not enough for equality, since every new term draws its own id.
    const GlossaryTerm a(QStringLiteral("x")), b(QStringLiteral("x"));
    EXPECT_FALSE(a.id.isNull());
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a, b);
    // A copy keeps the id, which makes it equal to its original until a field changes.
    GlossaryTerm c = a;
    EXPECT_EQ(c, a);
    // Equal terms must have equal hashes, or a QHash or QSet could hold the same term twice.
    EXPECT_EQ(qHash(c), qHash(a));
    c.translations.insert(QStringLiteral("en"), QStringLiteral("X"));
    // The id is still shared here, so equality has to look at the translations too.
    EXPECT_NE(c, a);
    EXPECT_NE(Correction(QStringLiteral("a")).id, Correction(QStringLiteral("a")).id);
}

TEST(Glossary, JsonRoundTripKeepsEverythingInKeyOrder)
{
    // The term carries what a careless encoder might lose: text beyond ASCII, a language code not
    // known to the program and an empty translation.
    GlossaryTerm term(QStringLiteral("苹果"), {{"en", "Apple"}, {"xx-custom", "Äpple"}, {"fr", ""}});
    Correction correction(QStringLiteral("appel"), QString());
    const Glossary glossary({term}, {correction});

    const QByteArray json = glossary.encoded();
    const QString text = QString::fromUtf8(json);
    // QJsonObject sorts its keys, which would put «corrections» before «terms» and «right» before
    // «wrong». The order checked here is a different one, so the encoder cannot leave it to that
    // class.
    EXPECT_LT(text.indexOf("\"terms\""), text.indexOf("\"corrections\""));
    EXPECT_LT(text.indexOf("\"id\""), text.indexOf("\"source\""));
    EXPECT_LT(text.indexOf("\"source\""), text.indexOf("\"translations\""));
    EXPECT_LT(text.indexOf("\"wrong\""), text.indexOf("\"right\""));
    EXPECT_TRUE(text.contains(Json::uuidText(term.id)));

    QString error;
    const auto back = Glossary::decode(json, &error);
    ASSERT_TRUE(back) << error.toStdString();
    // This equality includes the ids and the empty strings, so neither may be renewed or dropped
    // on the way.
    EXPECT_EQ(*back, glossary);
    // The empty «fr» entry gives no form, and «en» sorts before «xx-custom».
    EXPECT_EQ(back->terms[0].forms(), (QStringList{"苹果", "Apple", "Äpple"}));   // unknown code kept
}

TEST(Glossary, DecodingFailsOnAnyMissingOrWrongField)
{
    // The quotes are part of the value, so it can be spliced straight into JSON text.
    const QByteArray id = "\"0F8FAD5B-D9CB-469F-A165-70867728950E\"";
    const QByteArray goodTerm = "{\"id\":" + id + ",\"source\":\"a\",\"translations\":{\"en\":\"b\"}}";
    const QByteArray goodCorrection = "{\"id\":" + id + ",\"wrong\":\"a\",\"right\":\"\"}";

    // Puts raw JSON into the two arrays. An empty argument gives an empty array, so a case can
    // break one item while the rest of the document stays valid.
    const auto doc = [](const QByteArray& terms, const QByteArray& corrections) {
        return "{\"terms\":[" + terms + "],\"corrections\":[" + corrections + "]}";
    };
    {
        QString error;
        const auto ok = Glossary::decode(doc(goodTerm, goodCorrection), &error);
        ASSERT_TRUE(ok) << error.toStdString();
        // The ids are compared as values, so the upper-case text above matches the lower-case text
        // here.
        EXPECT_EQ(ok->terms[0].id, QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e")));
        // lower-case UUID text and unknown keys are accepted
        EXPECT_TRUE(Glossary::decode("{\"terms\":[],\"corrections\":[],\"extra\":1}"));
        // the all-zero UUID is a valid id
        const QByteArray nilId = "\"00000000-0000-0000-0000-000000000000\"";
        const auto nil = Glossary::decode(doc("{\"id\":" + nilId + ",\"source\":\"a\",\"translations\":{}}",
                                              "{\"id\":" + nilId + ",\"wrong\":\"a\",\"right\":\"b\"}"),
                                          &error);
        ASSERT_TRUE(nil) << error.toStdString();
        // QUuid::fromString gives a null id for unreadable text as well, so a null result alone
        // cannot tell a bad id from this valid one.
        EXPECT_TRUE(nil->terms[0].id.isNull());
        EXPECT_TRUE(nil->corrections[0].id.isNull());
    }
    // The first cases break the document itself: an array missing or of the wrong type, a root
    // that is no object, text cut short. The others break a single item, and one bad item fails
    // the whole decode even beside a good term. An empty «right» was accepted above, but a missing
    // one is an error.
    const QByteArray bad[] = {
        "{\"terms\":[]}",
        "{\"corrections\":[]}",
        "{\"terms\":null,\"corrections\":[]}",
        "{\"terms\":{},\"corrections\":[]}",
        "[]",
        "{\"terms\":[],\"corrections\":[]",
        doc("{\"id\":" + id + ",\"source\":\"a\"}", ""),
        doc("{\"id\":" + id + ",\"source\":\"a\",\"translations\":{\"en\":1}}", ""),
        doc("{\"id\":" + id + ",\"source\":\"a\",\"translations\":{\"en\":null}}", ""),
        doc("{\"id\":\"not-a-uuid\",\"source\":\"a\",\"translations\":{}}", ""),
        doc("{\"source\":\"a\",\"translations\":{}}", ""),
        doc("{\"id\":" + id + ",\"source\":5,\"translations\":{}}", ""),
        doc("\"a term\"", ""),
        doc(goodTerm, "{\"id\":" + id + ",\"wrong\":\"a\"}"),
        doc(goodTerm, "{\"wrong\":\"a\",\"right\":\"b\"}"),
        doc(goodTerm, "{\"id\":" + id + ",\"wrong\":\"a\",\"right\":false}"),
    };
    for (const QByteArray& json : bad) {
        // A new string for each case keeps the message of an earlier failure from passing the
        // check below.
        QString error;
        EXPECT_FALSE(Glossary::decode(json, &error)) << json.constData();
        EXPECT_FALSE(error.isEmpty()) << json.constData();
    }
}
