/*
 * Pins down the glossary's CSV format from both sides: the text written for terms and corrections,
 * the quoting of single cells, and the rows read back from text. Export results are compared as
 * whole strings, so column order, trailing commas and the final line feed all count. The last test
 * feeds an export to the parser, which ties the two halves together.
 */
#include "text/GlossaryCSV.h"

#include <gtest/gtest.h>

using Rows = QList<QStringList>;

TEST(GlossaryCSV, ExportsHeaderTermsAndCorrections)
{
    // "ms" gets neither a column nor a cell, while "fr" adds a column after the six fixed ones. A
    // correction row is "!" plus the wrong text, then the right text, and is not padded to the
    // header's width.
    const Glossary apple({GlossaryTerm(QStringLiteral("Apple"), {{"en", "Apple"}, {"fr", "Pomme"}, {"ms", "Epal"}})},
                         {Correction(QStringLiteral("appel"), QStringLiteral("apple"))});
    EXPECT_EQ(GlossaryCSV::exportText(apple),
              QStringLiteral("source,zh-Hans,zh-Hant,en,ja,ko,fr\n"
                             "Apple,,,Apple,,,Pomme\n"
                             "!appel,apple\n"));

    EXPECT_EQ(GlossaryCSV::exportText(Glossary()), QStringLiteral("source,zh-Hans,zh-Hant,en,ja,ko\n"));
    EXPECT_EQ(GlossaryCSV::header(), (QStringList{"source", "zh-Hans", "zh-Hant", "en", "ja", "ko"}));
}

TEST(GlossaryCSV, ExtraColumnsFollowTheTargetOrderEvenForEmptyEntries)
{
    // A column appears once a term has an entry for an offered language, even an empty one: "fr"
    // here holds "" and still gets its column. The terms name "id" before "fr" and "pt-BR", yet it
    // comes out last; "xx" and "da" add nothing.
    const Glossary glossary({
        GlossaryTerm(QStringLiteral("a"), {{"id", "A-id"}, {"xx", "unknown"}, {"da", "not offered"}}),
        GlossaryTerm(QStringLiteral("b"), {{"fr", ""}, {"pt-BR", "B-pt"}}),
        GlossaryTerm(QStringLiteral("c"), {{"zh-Hant", "丙"}}),
    });
    // Nine columns, so each term row carries eight commas, however few translations it has.
    EXPECT_EQ(GlossaryCSV::exportText(glossary),
              QStringLiteral("source,zh-Hans,zh-Hant,en,ja,ko,fr,pt-BR,id\n"
                             "a,,,,,,,,A-id\n"
                             "b,,,,,,,B-pt,\n"
                             "c,,丙,,,,,,\n"));
}

TEST(GlossaryCSV, EscapesOnlyCommasQuotesAndLineFeeds)
{
    // A quote is doubled and its cell wrapped, while a line feed stays raw inside the quotes.
    // Outer spaces and a carriage return do not cause quoting.
    const struct {
        const char* cell;
        const char* escaped;
    } cases[] = {
        {"Smith, John", "\"Smith, John\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"  padded\r", "  padded\r"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlossaryCSV::escape(QString::fromUtf8(c.cell)).toStdString(), c.escaped) << c.cell;

    const Glossary glossary({GlossaryTerm(QStringLiteral("Smith, John"))},
                            {Correction(QStringLiteral("x"), QStringLiteral("the \"X\""))});
    EXPECT_EQ(GlossaryCSV::exportText(glossary),
              QStringLiteral("source,zh-Hans,zh-Hant,en,ja,ko\n"
                             "\"Smith, John\",,,,,\n"
                             "!x,\"the \"\"X\"\"\"\n"));
}

TEST(GlossaryCSV, ParsesQuotesDelimitersAndBlankLines)
{
    // The byte-order mark literal is split before "a" because a hex escape would take that letter
    // as another digit. A line holding just a delimiter is kept as two empty cells; a line with no
    // delimiter and no text is dropped.
    const struct {
        const char* text;
        char delimiter;
        Rows rows;
    } cases[] = {
        {"a,b\r\n\r\n\"c \"\"d\"\"\",e", ',', {{"a", "b"}, {"c \"d\"", "e"}}},
        {"x\t\"y\nz\"", '\t', {{"x", "y\nz"}}},
        {"ab\"c,d\"e", ',', {{"abc,de"}}},                          // a quote may open mid-cell
        {"\xEF\xBB\xBF" "a,b\xEF\xBB\xBF,c\n", ',', {{"a", "b", "c"}}},   // byte-order marks anywhere
        {"a\rb,c", ',', {{"a\rb", "c"}}},                            // a lone CR is text
        {"\"open,\nstill", ',', {{"open,\nstill"}}},                 // unterminated quote
        {"a,\n,\n\n", ',', {{"a", ""}, {"", ""}}},
        {" a , b ", ',', {{" a ", " b "}}},
        {"a,b", '\t', {{"a,b"}}},
        {"\"\"", ',', {}},                                            // one empty cell is a blank line
        {"", ',', {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlossaryCSV::parseRows(QString::fromUtf8(c.text), QChar::fromLatin1(c.delimiter)), c.rows)
            << c.text;
}

TEST(GlossaryCSV, ExportReadsBackCellForCell)
{
    // Only the second term has "de", so the first term's row must end in an empty cell.
    const Glossary glossary(
        {GlossaryTerm(QStringLiteral(" Smith, \"Jr\" "), {{"en", "line\nbreak"}, {"ja", "スミス"}}),
         GlossaryTerm(QStringLiteral("苹果"), {{"zh-Hant", "蘋果"}, {"de", "Apfel,rot"}})},
        {Correction(QStringLiteral("a,b"), QStringLiteral("\"c\"")), Correction(QStringLiteral("d"), QString())});

    // The parser gives the header and the "!" prefix no meaning: both come back as plain cells,
    // and rows keep their own widths, seven cells for terms and two for corrections.
    const Rows rows = GlossaryCSV::parseRows(GlossaryCSV::exportText(glossary), u',');
    const Rows expected = {
        {"source", "zh-Hans", "zh-Hant", "en", "ja", "ko", "de"},
        {" Smith, \"Jr\" ", "", "", "line\nbreak", "スミス", "", ""},
        {"苹果", "", "蘋果", "", "", "", "Apfel,rot"},
        {"!a,b", "\"c\""},
        {"!d", ""},
    };
    EXPECT_EQ(rows, expected);
}
