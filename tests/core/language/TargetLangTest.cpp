/*
 * Checks the language catalogue and everything derived from it: ordered lists, row lookups, tag
 * matching, identity, JSON and conversion to traditional characters. Two ways in run through the
 * tests: exact construction, which takes a catalogue code letter for letter, and tolerant
 * matching, which normalises system-style tags such as zh_TW first. Matching comes in a narrow
 * form limited to listed targets and a wide form over all 57 rows. The tables are shared static
 * data, so the last test has eight threads use them at once.
 */
#include "language/TargetLang.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSet>

#include <atomic>
#include <thread>
#include <vector>

namespace {

std::string str(const QString& s) { return s.toStdString(); }

// Turns an empty result into a visible marker, so tables can expect "no match" as plain text. The
// angle brackets keep it apart from every code in the catalogue.
QString matched(const std::optional<TargetLang>& lang) { return lang ? lang->rawValue() : QStringLiteral("<none>"); }

} // namespace

TEST(TargetLang, CatalogueShapeAndDerivedLists)
{
    const auto& rows = TargetLang::catalog();
    // The size is asserted rather than expected because first() and last() below need a non-empty
    // list.
    ASSERT_EQ(rows.size(), 57);
    QSet<QString> codes;
    for (const LangInfo& row : rows) {
        EXPECT_FALSE(codes.contains(row.code)) << "duplicate " << str(row.code);
        codes.insert(row.code);
        EXPECT_FALSE(row.title.isEmpty());
        EXPECT_GE(row.shortLabel.size(), 1);
        EXPECT_LE(row.shortLabel.size(), 3);
    }
    EXPECT_EQ(rows.first().code, u"zh-Hans");
    EXPECT_EQ(rows.last().code, u"az");

    QStringList listed;
    for (const TargetLang& t : TargetLang::allCases())
        listed << t.rawValue();
    // These 20 are the listed subset of the 57 rows, in a fixed order. "ms" is absent here
    // although the catalogue knows it.
    EXPECT_EQ(listed, (QStringList{"zh-Hans", "zh-Hant", "en", "ja", "ko", "fr", "de", "es", "pt-BR", "it", "nl",
                                   "ru", "uk", "pl", "tr", "ar", "hi", "th", "vi", "id"}));
    // Equal sizes are a precondition of the loop below, which uses one index for both lists.
    ASSERT_EQ(TargetLang::allKnown().size(), 57);
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(TargetLang::allKnown()[i].rawValue(), rows[i].code);
    EXPECT_EQ(TargetLang::speechLanguages(),
              (QList<TargetLang>{TargetLang::zhHans, TargetLang::zhHant, TargetLang::en, TargetLang::ja, TargetLang::ko}));
}

TEST(TargetLang, RowLookups)
{
    struct Case {
        const char* code;
        const char* title;
        const char* shortLabel;
        bool rtl, speech, compact;
    };
    const Case cases[] = {
        {"zh-Hans", "中文（简体）", "中", false, true, true},
        {"zh-Hant", "中文（繁體）", "繁", false, true, true},
        {"ko", "한국어", "韩", false, true, false},
        {"pt-BR", "Português", "PT", false, false, false},
        {"ar", "العربية", "AR", true, false, false},
        {"th", "ไทย", "TH", false, false, true},
        {"he", "עברית", "HE", true, false, false},
        {"fil", "Filipino", "FIL", false, false, false},
        {"uz", "Oʻzbekcha", "UZ", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto lang = TargetLang::fromRawValue(QString::fromUtf8(c.code));
        // Everything below dereferences the optional, so a missing row has to end the test here.
        ASSERT_TRUE(lang);
        EXPECT_EQ(lang->title(), QString::fromUtf8(c.title));
        // The short label is not always the code in capitals: ko shows 韩 and zh-Hant shows 繁,
        // while fil gives FIL.
        EXPECT_EQ(lang->shortLabel(), QString::fromUtf8(c.shortLabel));
        EXPECT_EQ(lang->isRTL(), c.rtl);
        EXPECT_EQ(lang->canSpeak(), c.speech);
        EXPECT_EQ(lang->isCompactScript(), c.compact);
        EXPECT_EQ(lang->info().code, lang->rawValue());
        EXPECT_EQ(lang->id(), lang->rawValue());
    }
    EXPECT_FALSE(TargetLang::fromRawValue("ms")->info().listed);
    EXPECT_TRUE(TargetLang::fromRawValue("id")->info().listed);
}

TEST(TargetLang, ConstructionIsExactAndUnknownCodesFallBack)
{
    // Exact lookup does no normalising: "pt" and "zh-hans" fail here although match() accepts tags
    // of that kind. "yue" fails too, since it is a source code and not a target.
    for (const char* bad : {"pt", "PT-BR", "zh-hans", "EN", "", "zh", "yue", "en-US", "xx"})
        EXPECT_FALSE(TargetLang::fromRawValue(QString::fromUtf8(bad))) << bad;

    // The constructor, unlike fromRawValue(), takes any string. A code without a row gets made-up
    // info: the code as title, its capitals as label, and neither right-to-left nor speech.
    const TargetLang unknown(QStringLiteral("xq-ab"));
    EXPECT_EQ(unknown.title(), u"xq-ab");
    EXPECT_EQ(unknown.shortLabel(), u"XQ-AB");
    EXPECT_FALSE(unknown.isRTL());
    EXPECT_FALSE(unknown.canSpeak());
    EXPECT_FALSE(unknown.isCompactScript());
    EXPECT_EQ(unknown.engineTarget(), unknown);
    EXPECT_EQ(unknown.info(), (LangInfo{"xq-ab", "xq-ab", "XQ-AB", false, false, true}));
}

TEST(TargetLang, EngineTargetServesTraditionalThroughSimplified)
{
    // Only the engine's view changes: zhHant itself keeps its own code, and other targets map to
    // themselves.
    EXPECT_EQ(TargetLang::zhHant.engineTarget(), TargetLang::zhHans);
    EXPECT_EQ(TargetLang::zhHans.engineTarget(), TargetLang::zhHans);
    EXPECT_EQ(TargetLang::ja.engineTarget(), TargetLang::ja);
}

TEST(TargetLang, MatchGivesListedTargets)
{
    // Case, underscores and stray hyphens are ignored, and Chinese is decided by script or region:
    // TW, HK and MO give zh-Hant, while a bare zh, CN and SG give zh-Hans. A known but unlisted
    // language such as ms yields nothing here.
    const std::pair<const char*, const char*> cases[] = {
        {"zh", "zh-Hans"},        {"zh-CN", "zh-Hans"},    {"zh-Hans-SG", "zh-Hans"}, {"zh-SG", "zh-Hans"},
        {"zh_TW", "zh-Hant"},     {"zh-TW", "zh-Hant"},    {"zh-HK", "zh-Hant"},      {"zh_MO", "zh-Hant"},
        {"zh-Hant", "zh-Hant"},   {"zh-Hant-TW", "zh-Hant"}, {"ZH-HANT", "zh-Hant"},  {"pt", "pt-BR"},
        {"pt-PT", "pt-BR"},       {"pt_br", "pt-BR"},      {"en-GB", "en"},           {"en_US", "en"},
        {"EN", "en"},             {"ja-JP", "ja"},         {"id", "id"},              {"ar-EG", "ar"},
        {"-fr-", "fr"},           {"ms", "<none>"},        {"tl", "<none>"},          {"", "<none>"},
        {"-", "<none>"},          {"xx-YY", "<none>"},     {"yue", "<none>"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(matched(TargetLang::match(QString::fromUtf8(in))), QString::fromUtf8(out)) << in;
}

TEST(TargetLang, MatchAnyCoversTheWholeCatalogue)
{
    // Unlisted rows count here, so ms-MY finds ms. Older or broader codes are translated first: tl
    // becomes fil and no becomes nb.
    const std::pair<const char*, const char*> cases[] = {
        {"ms", "ms"},   {"ms-MY", "ms"}, {"tl", "fil"},    {"TL", "fil"},     {"no", "nb"},
        {"nb-NO", "nb"}, {"fil-PH", "fil"}, {"he_IL", "he"}, {"pt", "pt-BR"}, {"zh-HK", "zh-Hant"},
        {"xx", "<none>"}, {"", "<none>"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(matched(TargetLang::matchAny(QString::fromUtf8(in))), QString::fromUtf8(out)) << in;
}

TEST(TargetLang, IdentityRules)
{
    struct Case {
        const char* target;
        const char* source;
        bool identity;
    };
    // Identity means the speech is already in the target language, so no translation is needed.
    // Spoken zh and yue both count as zh-Hans but never as zh-Hant, which still needs its script
    // converted. A listed target accepts regional sources, as en does en-US, while unlisted ms
    // accepts only its own code. An empty source is no identity for the targets tried.
    const Case cases[] = {
        {"zh-Hans", "zh", true},     {"zh-Hans", "yue", true},  {"zh-Hans", "zh-Hans", false},
        {"zh-Hans", "", false},      {"zh-Hant", "zh", false},  {"zh-Hant", "zh-Hant", false},
        {"zh-Hant", "yue", false},   {"en", "en", true},        {"en", "en-US", true},
        {"en", "", false},           {"en", "zh", false},       {"ja", "yue", false},
        {"pt-BR", "pt", true},       {"pt-BR", "pt-BR", true},  {"fr", "de", false},
        {"id", "id", true},          {"ms", "ms", true},        {"ms", "ms-MY", false},
    };
    for (const Case& c : cases) {
        const TargetLang target(QString::fromUtf8(c.target));
        EXPECT_EQ(target.isIdentity(QString::fromUtf8(c.source)), c.identity) << c.target << " / " << c.source;
    }
}

TEST(TargetLang, SourceLanguageForTheTranslationService)
{
    // Source codes follow their own mapping: yue becomes zh-Hans here, although match() gives
    // nothing for it. Empty and unknown codes yield no value instead of a guess.
    const std::pair<const char*, const char*> cases[] = {
        {"zh", "zh-Hans"}, {"yue", "zh-Hans"}, {"en", "en"}, {"ja", "ja"},   {"ko", "ko"},
        {"fr", "fr"},      {"pt", "pt-BR"},    {"ms", "ms"}, {"tl", "fil"},  {"", "<none>"},
        {"xx", "<none>"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TargetLang::sourceLanguage(QString::fromUtf8(in)).value_or(QStringLiteral("<none>")),
                  QString::fromUtf8(out))
            << in;
}

TEST(TargetLang, JsonIsTheBareCode)
{
    EXPECT_EQ(Json::write(TargetLang::listToJson({TargetLang::zhHant, TargetLang::en})), R"(["zh-Hant","en"])");

    QString error;
    auto lang = TargetLang::fromJson(QJsonValue(QStringLiteral("pt-BR")), &error);
    ASSERT_TRUE(lang);
    EXPECT_EQ(lang->rawValue(), u"pt-BR");

    // Stored JSON must hold the exact code, so "pt" is refused even though match() would turn it
    // into pt-BR. The message carries the refused code, which for an empty string leaves just the
    // prefix and its space.
    EXPECT_FALSE(TargetLang::fromJson(QJsonValue(QStringLiteral("pt")), &error));
    EXPECT_EQ(error, u"未知语言代码 pt");
    EXPECT_FALSE(TargetLang::fromJson(QJsonValue(QString()), &error));
    EXPECT_EQ(error, u"未知语言代码 ");
    EXPECT_FALSE(TargetLang::fromJson(QJsonValue(3), &error));

    // One bad element fails the whole list.
    EXPECT_FALSE(TargetLang::listFromJson(QJsonArray{"en", "klingon"}, &error));
    EXPECT_EQ(error, u"未知语言代码 klingon");
    auto list = TargetLang::listFromJson(QJsonArray{"en", "ja"});
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (QList<TargetLang>{TargetLang::en, TargetLang::ja}));
}

TEST(TargetLang, SourceLabelsAndChineseCodes)
{
    const std::pair<const char*, const char*> labels[] = {
        {"zh", "中"}, {"yue", "粤"}, {"en", "EN"}, {"ja", "日"}, {"ko", "韩"}, {"fr", "FR"}, {"pt-br", "PT-BR"}, {"", ""},
    };
    // Codes without a label of their own are shown in capitals, so "pt-br" becomes "PT-BR", and an
    // empty code stays empty.
    for (const auto& [in, out] : labels)
        EXPECT_EQ(sourceLabel(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    EXPECT_TRUE(isChinese("zh"));
    EXPECT_TRUE(isChinese("yue"));
    // The check is meant for source codes: the target code zh-Hans does not count as Chinese here.
    EXPECT_FALSE(isChinese("zh-Hans"));
    EXPECT_FALSE(isChinese(""));
}

TEST(TargetLang, ToTraditionalConvertsRealText)
{
    EXPECT_EQ(toTraditional("发展"), u"發展");
    // The same simplified 发 becomes 發 in 发展 but 髮 in 头发, so a conversion character by character
    // could not pass both.
    EXPECT_EQ(toTraditional("头发"), u"頭髮");
    EXPECT_EQ(toTraditional("我们在这里开会，欢迎大家。"), u"我們在這裡開會，歡迎大家。");
    EXPECT_EQ(toTraditional("Hello, world 123"), u"Hello, world 123");
    EXPECT_EQ(toTraditional(""), u"");
    // Ill-formed UTF-16 must not crash; the Chinese part is still converted.
    const QString broken = QString(QChar(0xD800)) + QStringLiteral("发展");
    // Only the ending is compared, which leaves open what becomes of the lone surrogate in front.
    EXPECT_TRUE(toTraditional(broken).endsWith(QStringLiteral("發展")));
}

TEST(TargetLang, HashingAndOrderFollowTheCode)
{
    // The constant and the value built from the string are equal and must hash alike, so three
    // entries collapse to two.
    QSet<TargetLang> set{TargetLang::en, TargetLang(QStringLiteral("en")), TargetLang::ja};
    EXPECT_EQ(set.size(), 2);
    EXPECT_LT(TargetLang::en, TargetLang::ja);
}

// Each test runs in its own process, so this is the tables' first use: every
// thread must see the complete catalogue.
TEST(TargetLang, FirstUseFromManyThreads)
{
    std::vector<std::thread> threads;
    // The threads only count mismatches, and the main thread does the one expectation after
    // joining them. The counter is atomic because all eight may raise it together.
    std::atomic<int> wrong{0};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&wrong] {
            for (int n = 0; n < 200; ++n) {
                // The four checks go through matching, exact lookup, the derived list and the
                // static constants. The last catalogue row, "az", would be missing from a
                // half-built table.
                if (matched(TargetLang::match("pt-PT")) != u"pt-BR" || !TargetLang::fromRawValue("az")
                    || TargetLang::allCases().size() != 20 || TargetLang::zhHant.engineTarget() != TargetLang::zhHans)
                    ++wrong;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}
