/*
 * Feeds short glossary texts to the importer and compares what comes back with expected terms and
 * corrections, from whole files down to single cells, header rows, delimiters and merge counts.
 * Table-driven tests run their cases through one comparison helper, with the case name and a
 * printout of the parsed glossary attached to failures. Language guesses come in through the
 * TextLanguage interface, so a test can pass an empty table, a scripted one or the real CLD2
 * estimator. The shared example list runs against both the empty table and CLD2, so a row added
 * there must hold with either.
 */
#include "text/GlossaryImport.h"

#include "platform/Cld2TextLanguage.h"
#include "text/GlossaryCSV.h"
#include "text/TextLanguage.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// A language estimate that answers from a table (nothing for other texts).
class ScriptedLanguage : public TextLanguage {
public:
    // Keyed by the exact cell text, with no trimming or case folding, so an entry answers only if
    // the importer asks about precisely that string. Tests fill it before handing the object over
    // as a const reference.
    QMap<QString, LanguageGuess> answers;
    std::optional<LanguageGuess> dominantLanguage(const QString& text) const override
    {
        if (auto it = answers.find(text); it != answers.end())
            return *it;
        return std::nullopt;
    }
    double probability(const QString& text, const QString& code) const override
    {
        const auto it = answers.find(text);
        // The && binds tighter than the ?:, so the iterator is never dereferenced for an unknown
        // text. Codes are compared through languageKey rather than as raw strings, and a guess for
        // another language counts as 0.
        return it != answers.end() && languageKey(it->code) == languageKey(code) ? it->probability : 0;
    }
};

using Translations = GlossaryTerm::Translations;

// Expected side of a comparison: just the two parts of a GlossaryTerm that expectGlossary checks,
// written as a plain aggregate so the case tables can use nested braces.
struct Term {
    QString source;
    Translations translations;
};

// Renders a glossary on one line for failure messages and for comparing two glossaries as strings.
// A term A with en=B followed by a correction a to b gives "[A en=B] !a→b ".
std::string describe(const Glossary& g)
{
    QString out;
    for (const GlossaryTerm& t : g.terms) {
        out += QStringLiteral("[") + t.source;
        for (auto it = t.translations.begin(); it != t.translations.end(); ++it)
            out += QStringLiteral(" ") + it.key() + QStringLiteral("=") + it.value();
        out += QStringLiteral("] ");
    }
    for (const Correction& c : g.corrections)
        out += QStringLiteral("!") + c.wrong + QStringLiteral("→") + c.right + QStringLiteral(" ");
    return out.toStdString();
}

// Order matters: terms and corrections are matched index by index, so a reordered glossary fails
// even if its contents are equal. The function must return void because the ASSERT macros leave it
// with a plain return; the calling loop then goes on to its next case.
void expectGlossary(const Glossary& actual, const QList<Term>& terms,
                    const QList<std::pair<QString, QString>>& corrections = {})
{
    SCOPED_TRACE(describe(actual));
    // Fatal on purpose: with different sizes the loop below would index past the end of the
    // shorter list.
    ASSERT_EQ(actual.terms.size(), terms.size());
    for (qsizetype i = 0; i < terms.size(); ++i) {
        EXPECT_EQ(actual.terms[i].source, terms[i].source);
        EXPECT_EQ(actual.terms[i].translations, terms[i].translations);
    }
    ASSERT_EQ(actual.corrections.size(), corrections.size());
    for (qsizetype i = 0; i < corrections.size(); ++i) {
        EXPECT_EQ(actual.corrections[i].wrong, corrections[i].first);
        EXPECT_EQ(actual.corrections[i].right, corrections[i].second);
    }
}

// Shared estimator with an empty table, so it always returns nothing or 0. Results obtained with
// it rest on script, headers and the importer's fallback to English for Latin cells.
const ScriptedLanguage& noEstimate()
{
    static const ScriptedLanguage none;
    return none;
}

struct Example {
    const char* name;
    QString text;
    QList<Term> terms;
    QList<std::pair<QString, QString>> corrections;
};

// Examples in which every Latin cell is English: they hold with no estimate
// at all and with the real one.
const QList<Example>& examples()
{
    // Several rows pin grouping rules. Two cells of the same language start separate terms, as in
    // Alpha->Beta. 東京 is read as Japanese beside 东京, with which it shares 京, while 蘋果 and 香蕉 share
    // no character and become two terms. For a case-blind duplicate the first row wins whole, so
    // 蘋果 is dropped. A line holding nothing but separators becomes a term of its own, without
    // translations. The colon in 12:30 does not split, so that line divides only at its comma.
    static const QList<Example> list{
        {"equals sign", QStringLiteral("苹果 = Apple"),
         {{"苹果", {{"zh-Hans", "苹果"}, {"en", "Apple"}}}}, {}},
        {"colon between digits", QStringLiteral("12:30 会议,meeting"),
         {{"12:30 会议", {{"zh-Hans", "12:30 会议"}, {"en", "meeting"}}}}, {}},
        {"arrow", QStringLiteral("Alpha->Beta"), {{"Alpha", {{"en", "Alpha"}}}, {"Beta", {{"en", "Beta"}}}}, {}},
        {"arrow sign", QStringLiteral("Alpha→Beta"), {{"Alpha", {{"en", "Alpha"}}}, {"Beta", {{"en", "Beta"}}}}, {}},
        {"space only", QStringLiteral("苹果 apple"), {{"苹果 apple", {{"zh-Hans", "苹果 apple"}}}}, {}},
        {"Japanese spelling of a Chinese term", QStringLiteral("东京,東京,Tokyo"),
         {{"东京", {{"zh-Hans", "东京"}, {"ja", "東京"}, {"en", "Tokyo"}}}}, {}},
        {"two terms on one line", QStringLiteral("苹果,apple,香蕉,banana"),
         {{"苹果", {{"zh-Hans", "苹果"}, {"en", "apple"}}}, {"香蕉", {{"zh-Hans", "香蕉"}, {"en", "banana"}}}}, {}},
        {"single word", QStringLiteral("Kubernetes"), {{"Kubernetes", {{"en", "Kubernetes"}}}}, {}},
        {"case-blind duplicate", QStringLiteral("Apple,苹果\napple,蘋果"), {{"Apple", {{"en", "Apple"}, {"zh-Hans", "苹果"}}}}, {}},
        {"separators only", QStringLiteral("，"), {{"，", {}}}, {}},
        {"full-width correction", QStringLiteral("！错字，正字"), {}, {{"错字", "正字"}}},
        {"correction without a wrong text", QStringLiteral("!,x"), {}, {}},
        {"correction keeps later separators", QStringLiteral("!a=b=c"), {}, {{"a", "b=c"}}},
        {"comments, blank lines, byte-order marks and CR LF",
         QStringLiteral("\uFEFF# glossary\r\n\r\n  \t\r\n苹果=Apple\r香蕉\uFEFF=Banana\n#x=y\n"),
         {{"苹果", {{"zh-Hans", "苹果"}, {"en", "Apple"}}}, {"香蕉", {{"zh-Hans", "香蕉"}, {"en", "Banana"}}}}, {}},
        {"mixed scripts in columns", QStringLiteral("서울\tソウル\t首尔\tSeoul"),
         {{"서울", {{"ko", "서울"}, {"ja", "ソウル"}, {"zh-Hans", "首尔"}, {"en", "Seoul"}}}}, {}},
        {"Chinese cells without a shared character", QStringLiteral("蘋果|香蕉"),
         {{"蘋果", {{"zh-Hant", "蘋果"}}}, {"香蕉", {{"zh-Hans", "香蕉"}}}}, {}},
        {"empty rows between terms", QStringLiteral("苹果,Apple\n,,\n\n香蕉,Banana"),
         {{"苹果", {{"zh-Hans", "苹果"}, {"en", "Apple"}}}, {",,", {}}, {"香蕉", {{"zh-Hans", "香蕉"}, {"en", "Banana"}}}}, {}},
    };
    return list;
}

TEST(GlossaryImport, ExamplesGiveTheirGlossary)
{
    for (const Example& e : examples()) {
        SCOPED_TRACE(e.name);
        expectGlossary(GlossaryImport::parse(e.text, noEstimate()), e.terms, e.corrections);
    }
}

TEST(GlossaryImport, ExamplesHoldWithTheRealLanguageEstimate)
{
    // One estimator serves all the rows, since the calls only need a const reference.
    const Cld2TextLanguage cld2;
    for (const Example& e : examples()) {
        SCOPED_TRACE(e.name);
        expectGlossary(GlossaryImport::parse(e.text, cld2), e.terms, e.corrections);
    }
}

TEST(GlossaryImport, HeaderRowsNameTheColumns)
{
    // Without a source word in the header, the first column supplies the source and its language
    // is not stored: 东京 gets en and ja but no zh-Hans. An empty cell adds no entry, so 苹果 has only
    // ja. Codes come out in catalogue spelling, pt-br as pt-BR. Only the first row can act as the
    // header, so a second "source,en" becomes the term source with en=en. English and 英语 both mean
    // en, and the later cell, second, overwrites first.
    const struct {
        const char* name;
        QString text;
        QList<Term> terms;
        QList<std::pair<QString, QString>> corrections;
    } cases[] = {
        {"language names without a source word",
         QStringLiteral("中文,English,日本語\n东京,Tokyo,東京\n苹果,,りんご"),
         {{"东京", {{"en", "Tokyo"}, {"ja", "東京"}}}, {"苹果", {{"ja", "りんご"}}}}, {}},
        {"source word and codes in any case, tab-separated, corrections kept",
         QStringLiteral("Term\tEN\tzh-hant\tpt-br\n!wrong\tright\nCPU\tprocessor\t處理器\tprocessador\nterm\ten"),
         {{"CPU", {{"en", "processor"}, {"zh-Hant", "處理器"}, {"pt-BR", "processador"}}}, {"term", {{"en", "en"}}}},
         {{"wrong", "right"}}},
        {"the header repeated later is data",
         QStringLiteral("source,en\nsource,en\nA,B"), {{"source", {{"en", "en"}}}, {"A", {{"en", "B"}}}}, {}},
        {"quoted cells keep their commas, lines without a source are skipped",
         QStringLiteral("术语,英文\n\"a,b\",\"x, y\"\n,orphan"), {{"a,b", {{"en", "x, y"}}}}, {}},
        {"later column of the same language wins",
         QStringLiteral("source|english|英语\nA|first|second"), {{"A", {{"en", "second"}}}}, {}},
        {"a row with an unknown cell is data",
         QStringLiteral("中文,Klingon\n苹果,Apple"),
         {{"中文", {{"zh-Hans", "中文"}, {"en", "Klingon"}}}, {"苹果", {{"zh-Hans", "苹果"}, {"en", "Apple"}}}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectGlossary(GlossaryImport::parse(c.text, noEstimate()), c.terms, c.corrections);
    }
}

TEST(GlossaryImport, TheExportedGlossaryReadsBackWhole)
{
    // The values are picked to strain the CSV quoting: one holds a comma, another double quotes.
    // Each term also lacks languages the other has, so the export must leave cells empty and the
    // import must not turn them into entries.
    const Glossary original(
        {GlossaryTerm(QStringLiteral("心电图"), {{"zh-Hans", "心电图"}, {"en", "ECG, EKG"}, {"ja", "心電図"}}),
         GlossaryTerm(QStringLiteral("Kubernetes"), {{"ko", "쿠버네티스"}, {"fr", "Kubernetes \"K8s\""}})},
        {Correction(QStringLiteral("心店图"), QStringLiteral("心电图"))});
    // The leading byte-order mark must not stick to the first header cell, or the header would go
    // unrecognised. With no estimate, the French text can only get its language from the header,
    // as a bare Latin cell would become en.
    const Glossary read = GlossaryImport::parse(QStringLiteral("\uFEFF") + GlossaryCSV::exportText(original), noEstimate());
    expectGlossary(read,
                   {{"心电图", {{"zh-Hans", "心电图"}, {"en", "ECG, EKG"}, {"ja", "心電図"}}},
                    {"Kubernetes", {{"ko", "쿠버네티스"}, {"fr", "Kubernetes \"K8s\""}}}},
                   {{"心店图", "心电图"}});
}

TEST(GlossaryImport, CellsSplitAtEverySeparator)
{
    using GlossaryImport::splitCells;
    // The preferred delimiter is a hint: "a,b" with "=" preferred still splits at the comma. It
    // also decides whether quotes count, so the same quoted text gives "a,b" and c under a comma
    // but three pieces under "=". A colon between digits stays, full-width digits included, while
    // a trailing one yields an empty last cell. An arrow needs "->" without a gap, and trimming
    // covers the ideographic and the no-break space.
    const struct {
        QString line;
        std::optional<QString> preferred;
        QStringList cells;
    } cases[] = {
        {QStringLiteral("a、b；c;d｜e＝f"), std::nullopt, {"a", "b", "c", "d", "e", "f"}},
        {QStringLiteral("a,b"), QStringLiteral("="), {"a", "b"}},
        {QStringLiteral("会议：12:30"), std::nullopt, {"会议", "12:30"}},
        {QStringLiteral("１２：３０"), std::nullopt, {"１２：３０"}},
        {QStringLiteral("a:"), std::nullopt, {"a", ""}},
        {QStringLiteral("a - > b -"), std::nullopt, {"a - > b -"}},
        {QStringLiteral("\"a,b\",c"), QStringLiteral(","), {"a,b", "c"}},
        {QStringLiteral("\"a,b\",c"), QStringLiteral("="), {"\"a", "b\"", "c"}},
        {QStringLiteral("\u3000a\u00a0, b "), std::nullopt, {"a", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitCells(c.line, c.preferred), c.cells) << c.line.toStdString();
}

TEST(GlossaryImport, TheDelimiterIsTheFirstCandidateInHalfTheLines)
{
    using GlossaryImport::detectDelimiter;
    EXPECT_EQ(detectDelimiter({"a=b", "c,d", "e=f"}), QStringLiteral("="));  // "," in 1 of 3 is not enough
    // Here the comma is in 2 of 3 lines and "=" in only 1 of 3, the reverse of the case above.
    EXPECT_EQ(detectDelimiter({"a=b", "c,d", "e,f"}), QStringLiteral(","));
    EXPECT_EQ(detectDelimiter({"a=b", "c=d", "e,f"}), QStringLiteral("="));
    // Exactly half is enough: 1 line of 2.
    EXPECT_EQ(detectDelimiter({"a=b", "c"}), QStringLiteral("="));
    // The delimiter comes back as it was written, so a full-width colon is not turned into the
    // ASCII one.
    EXPECT_EQ(detectDelimiter({"a：b"}), QStringLiteral("："));
    // A space is not a candidate, which agrees with "苹果 apple" staying one term in the examples.
    EXPECT_FALSE(detectDelimiter({"a b", "c"}));
    EXPECT_FALSE(detectDelimiter({}));
}

TEST(GlossaryImport, DetectUsesScriptFirstThenTheEstimate)
{
    // The probabilities sit on either side of the two acceptance limits: for Latin letters 0.9
    // passes and 0.7 does not, for Cyrillic 0.35 passes and 0.2 does not. A rejected Latin guess
    // falls back to en, a rejected Cyrillic one gives no language. Guesses are also mapped to
    // catalogue codes: pt to pt-BR, tl to fil, en-US to en. The code xx has no entry there, so
    // even 0.99 does not help it.
    ScriptedLanguage language;
    language.answers.insert(QStringLiteral("Bonjour"), {QStringLiteral("fr"), 0.9});
    language.answers.insert(QStringLiteral("Ciao"), {QStringLiteral("it"), 0.7});
    language.answers.insert(QStringLiteral("Obrigado"), {QStringLiteral("pt"), 0.95});
    language.answers.insert(QStringLiteral("Salamat"), {QStringLiteral("tl"), 0.95});
    language.answers.insert(QStringLiteral("Howdy"), {QStringLiteral("en-US"), 0.95});
    language.answers.insert(QStringLiteral("Привет"), {QStringLiteral("ru"), 0.35});
    language.answers.insert(QStringLiteral("Шалом"), {QStringLiteral("ru"), 0.2});
    language.answers.insert(QStringLiteral("Zzz"), {QStringLiteral("xx"), 0.99});

    const struct {
        QString cell;
        std::optional<QString> lang;
    } cases[] = {
        {QStringLiteral("東京タワー"), QStringLiteral("ja")},
        {QStringLiteral("서울 Seoul"), QStringLiteral("ko")},
        {QStringLiteral("蘋果"), QStringLiteral("zh-Hant")},
        {QStringLiteral("苹果"), QStringLiteral("zh-Hans")},
        {QStringLiteral("蘋果 iPhone"), QStringLiteral("zh-Hans")},
        {QStringLiteral("123 !?"), std::nullopt},
        {QStringLiteral("Bonjour"), QStringLiteral("fr")},
        {QStringLiteral("Ciao"), QStringLiteral("en")},          // too unsure for Latin letters
        {QStringLiteral("Obrigado"), QStringLiteral("pt-BR")},
        {QStringLiteral("Salamat"), QStringLiteral("fil")},
        {QStringLiteral("Howdy"), QStringLiteral("en")},
        {QStringLiteral("Привет"), QStringLiteral("ru")},        // other letters need less certainty
        {QStringLiteral("Шалом"), std::nullopt},
        {QStringLiteral("Zzz"), QStringLiteral("en")},           // outside the catalogue
    };
    for (const auto& c : cases) {
        const auto lang = GlossaryImport::detect(c.cell, language);
        // Compares raw codes so that a mismatch prints readable text, and keeps "no language" as
        // nullopt, distinct from an empty code.
        EXPECT_EQ(lang ? std::optional(lang->rawValue()) : std::nullopt, c.lang) << c.cell.toStdString();
    }
}

TEST(GlossaryImport, TheRealEstimateRecognisesSentences)
{
    // Whole sentences give the estimator enough text to be sure. The German one matters most: an
    // unsure guess for Latin letters would come back as en.
    const Cld2TextLanguage cld2;
    EXPECT_EQ(GlossaryImport::detect(QStringLiteral("Das ist ein sehr schöner Tag, und wir gehen heute in den Park."), cld2),
              TargetLang(QStringLiteral("de")));
    EXPECT_EQ(GlossaryImport::detect(QStringLiteral("Сегодня мы обсуждаем новые правила дорожного движения."), cld2),
              TargetLang(QStringLiteral("ru")));
}

TEST(GlossaryImport, HeaderColumnsNeedEveryCellRecognised)
{
    using GlossaryImport::headerColumns;
    // Two levels of optional are in play: the outer one says whether the row is a header at all,
    // while an inner nullopt marks the source column, here 原文. Codes and English names match in
    // any case, and zh-tw maps to Traditional Chinese.
    const auto header = headerColumns({"原文", "English", "Français", "zh-tw", "KOREAN"});
    ASSERT_TRUE(header);
    EXPECT_EQ(*header, (QList<std::optional<TargetLang>>{std::nullopt, TargetLang::en, TargetLang(QStringLiteral("fr")),
                                                          TargetLang::zhHant, TargetLang::ko}));
    // A single recognised name is not enough, so a one-word glossary line such as English remains
    // a term.
    EXPECT_FALSE(headerColumns({"English"}));
    // One unknown cell turns the whole row into data; no partial header is returned.
    EXPECT_FALSE(headerColumns({"English", "Elvish"}));
    EXPECT_FALSE(headerColumns({"english", "français"}));  // native names match exactly only
}

TEST(GlossaryImport, SummaryListsTranslationsThatDifferFromTheSource)
{
    // Three entries must vanish from the summary: zh-Hans equals the source, xx is not in the
    // catalogue and fr is empty. The rest appear in the summary's own order, Traditional Chinese,
    // English, Japanese, not in the order given here.
    const GlossaryTerm term(QStringLiteral("苹果"), {{"zh-Hans", "苹果"}, {"ja", "りんご"}, {"en", "Apple"},
                                                     {"zh-Hant", "蘋果"}, {"xx", "ignored"}, {"fr", ""}});
    EXPECT_EQ(GlossaryImport::translationSummary(term), "蘋果（繁） · Apple（EN） · りんご（日）");
    EXPECT_EQ(GlossaryImport::translationSummary(GlossaryTerm(QStringLiteral("x"), {{"en", "x"}})), "");
}

} // namespace

namespace {

// A quote that never closes in comma- or tab-separated cells runs the rest of
// its line into one cell; the reading names the first such line, counted in
// the text as given (comments, blank lines and CR LF included).
TEST(GlossaryImport, AnUnclosedQuoteIsReportedWithItsLine)
{
    // The empty table leaves the languages to script and headers; only the quoting matters in
    // these cases.
    const ScriptedLanguage language;
    const struct {
        const char* name;
        QString text;
        std::optional<qsizetype> line;
    } cases[] = {
        {"closed quotes", QStringLiteral("source,en\n\"Acme, Inc.\",Acme\n"), std::nullopt},
        {"doubled quote inside", QStringLiteral("source,en\n\"say \"\"hi\"\"\",hello\n"), std::nullopt},
        {"header path", QStringLiteral("# c\nsource,en\n\n\"Acme, Inc.,Acme\nb,B\n"), 4},
        {"CR LF and no header", QStringLiteral("a,A\r\nb,B\r\n\"c,C\r\nd,\"D\r\n"), 3},
        {"tabs", QStringLiteral("a\tA\n\"b\tB\n"), 2},
        {"corrections are not cells", QStringLiteral("a,A\n!\"wrong,right\nb,B\n"), std::nullopt},
        {"no cell delimiter", QStringLiteral("倒车入库\n\"布洛芬\n"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GlossaryImport::Reading reading = GlossaryImport::read(c.text, language);
        EXPECT_EQ(reading.unclosedQuoteLine, c.line);
        // parse and read must agree on the glossary, including when a quote was left open: the
        // report does not change the result.
        EXPECT_EQ(describe(reading.glossary), describe(GlossaryImport::parse(c.text, language)));
    }

    // parseRows works on the whole text, so here a quoted cell may span lines. It reports through
    // the pointer, and 0 means every quote was closed.
    qsizetype line = 0;
    GlossaryCSV::parseRows(QStringLiteral("a,b\n\"c\nd\"\n\"e,f"), u',', &line);
    EXPECT_EQ(line, 4);   // the quote of line 2 closes on line 3
    // Cleared so that the 4 from the previous call cannot pass for this call's result.
    line = 0;
    GlossaryCSV::parseRows(QStringLiteral("a,\"b\nc\"\n"), u',', &line);
    EXPECT_EQ(line, 0);
}

// What an import did, counted with the merge's own (root-locale) lower-casing.
TEST(GlossaryImport, MergeCountsNewAndUpdatedByTheMergesKeys)
{
    // The Greek words end in sigma, whose lower case has a separate word-final form. Keys made by
    // two different lower-casings could disagree on it, and the counts would then drift from the
    // merged glossary.
    const Glossary current({GlossaryTerm(QStringLiteral("οδος")), GlossaryTerm(QStringLiteral("Kubernetes"))},
                           {Correction(QStringLiteral("ΜΕΣΟΣ"), QStringLiteral("x"))});
    const Glossary imported({GlossaryTerm(QStringLiteral("ΟΔΟΣ")), GlossaryTerm(QStringLiteral("新"))},
                            {Correction(QStringLiteral("μεσος"), QStringLiteral("y"))});
    const GlossaryImport::Merge merge = GlossaryImport::merge(current, imported);
    EXPECT_EQ(merge.added, 1);
    // One term and one correction match existing keys, ΟΔΟΣ with οδος and μεσος with ΜΕΣΟΣ. Only 新
    // is added, and the untouched Kubernetes is counted in neither number.
    EXPECT_EQ(merge.updated, 2);
    // The imported glossary is listed first and therefore takes precedence, which is why the
    // correction ends up as y and not x.
    EXPECT_EQ(merge.glossary, Glossary::merged({imported, current}));
    // Three terms remain: the shared Greek one, 新 and Kubernetes. Had the sigma forms not matched,
    // there would be four, and two corrections.
    ASSERT_EQ(merge.glossary.terms.size(), 3);
    ASSERT_EQ(merge.glossary.corrections.size(), 1);
    EXPECT_EQ(merge.glossary.corrections[0].right, QStringLiteral("y"));
}

} // namespace
