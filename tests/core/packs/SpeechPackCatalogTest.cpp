/*
 * Pins the fixed data and plain functions behind the speech packs: which pack a language gets for
 * a given memory, what the built-in manifest lists, which JSON the manifest decoder accepts, and
 * how a fraction becomes a percent text. Catalog and manifest are tied together by pack id and by
 * the engine's file list, so changing one side alone fails here. The tests share no state, though
 * the last one switches the process-wide numeric locale and has to put it back.
 */
#include "packs/SpeechPackCatalog.h"
#include "packs/SpeechPackManifest.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

TEST(SpeechPackCatalog, ChoosesTheFirstListingPackThatFitsTheMemory)
{
    struct Case {
        const char* code;
        double memoryGB;
        const char* pack;  // nullptr: none
    };
    // The memory values bracket the limits: "th" gets nothing at 2 and asia at 2.5, "es" nothing
    // at 3 and europe at 3.5. Codes match exactly, so neither "TH" nor a bare "pt" finds a pack.
    for (const Case& c : {Case{"th", 8, "asia"}, Case{"es", 8, "europe"}, Case{"pt-BR", 8, "europe"},
                          Case{"pt", 8, nullptr}, Case{"TH", 8, nullptr}, Case{"en", 8, nullptr},
                          Case{"th", 3, "asia"}, Case{"es", 3, nullptr}, Case{"th", 2, nullptr},
                          Case{"es", 2, nullptr}, Case{"th", 2.5, "asia"}, Case{"es", 3.5, "europe"}}) {
        const auto pack = SpeechPackCatalog::pack(TargetLang(QString::fromLatin1(c.code)), c.memoryGB);
        SCOPED_TRACE(std::string(c.code) + " at " + std::to_string(c.memoryGB) + " GiB");
        if (c.pack) {
            ASSERT_TRUE(pack.has_value());
            EXPECT_EQ(pack->id, QString::fromLatin1(c.pack));
        } else {
            EXPECT_FALSE(pack.has_value());
        }
    }
    EXPECT_GT(SpeechPackCatalog::deviceMemoryGB(), 0.1);
}

TEST(SpeechPackCatalog, PacksShareNoLanguageAndNameTheirEnginesFiles)
{
    const auto& asia = SpeechPackCatalog::asia();
    const auto& europe = SpeechPackCatalog::europe();
    EXPECT_EQ(asia.languages.size(), 25);
    EXPECT_EQ(europe.languages.size(), 24);
    for (const QString& code : asia.languages)
        EXPECT_FALSE(europe.languages.contains(code)) << code.toStdString();
    // The built-in manifest names exactly the files each engine opens.
    for (const SpeechPackInfo& info : SpeechPackCatalog::all()) {
        const auto* pack = SpeechPackManifest::builtIn().pack(info.id);
        ASSERT_NE(pack, nullptr);
        QStringList names;
        for (const auto& file : pack->files) {
            names << file.name;
            EXPECT_TRUE(file.url.startsWith(QLatin1String("https://"))) << file.url.toStdString();
            EXPECT_TRUE(file.url.endsWith(u'/' + file.name));
        }
        // Both sides are lists, so the order of the files must agree too, not just the set of
        // names.
        EXPECT_EQ(names, SpeechPackInfo::engineFiles(info.engine));
    }
}

TEST(SpeechPackManifest, BuiltInTotals)
{
    EXPECT_EQ(SpeechPackManifest::builtIn().pack(QStringLiteral("asia"))->totalSize(), 250'163'616);
    EXPECT_EQ(SpeechPackManifest::builtIn().pack(QStringLiteral("europe"))->totalSize(), 670'478'772);
    EXPECT_EQ(SpeechPackManifest::Pack{}.totalSize(), 0);
}

TEST(SpeechPackManifest, DecodesStrictlyAndIgnoresUnknownKeys)
{
    // The size of 5000000000 does not fit in 32 bits, so a decoder that narrows it fails below.
    const QByteArray good = R"({"version":3,"extra":1,"packs":[
        {"id":"asia","version":2,"note":"x","files":[
          {"name":"tokens.txt","url":"t.txt","size":5000000000,"sha256":"AB","mirror":"y"}]},
        {"id":"asia","version":9,"files":[]}]})";
    const auto manifest = SpeechPackManifest::decode(good);
    ASSERT_TRUE(manifest.has_value());
    EXPECT_EQ(manifest->version, 3);
    ASSERT_EQ(manifest->packs.size(), 2);
    EXPECT_EQ(manifest->pack(QStringLiteral("asia"))->version, 2);  // the first entry of an id counts
    EXPECT_EQ(manifest->packs[0].files[0].size, 5'000'000'000);
    EXPECT_EQ(manifest->packs[0].files[0].sha256, QStringLiteral("AB"));
    EXPECT_EQ(manifest->pack(QStringLiteral("europe")), nullptr);

    // Each text breaks one rule: a missing key, a fractional size, a string for a number, a size
    // beyond 64 bits, a wrong container type, or text after the document.
    for (const char* bad : {
             R"({"version":1,"packs":[{"id":"a","version":1,"files":[{"name":"n","url":"u","size":1}]}]})",
             R"({"version":1,"packs":[{"id":"a","version":1,"files":[{"name":"n","url":"u","size":5.5,"sha256":"s"}]}]})",
             R"({"version":1,"packs":[{"id":"a","version":"1","files":[]}]})",
             R"({"version":1,"packs":[{"id":"a","version":1,"files":[{"name":"n","url":"u","size":1e30,"sha256":"s"}]}]})",
             R"({"version":1,"packs":[{"id":"a","version":1,"files":{}}]})",
             R"({"version":1,"packs":["a"]})",
             R"({"version":1})",
             R"({"packs":[]})",
             R"([{"version":1,"packs":[]}])",
             R"({"version":1,"packs":[]} trailing)",
         }) {
        EXPECT_FALSE(SpeechPackManifest::decode(bad).has_value()) << bad;
    }
}

TEST(DownloadPercent, OneDecimalBelowTenWholeAboveAndIndependentOfTheLocale)
{
    struct Case {
        double fraction;
        const char* text;
    };
    // Below ten percent the value is rounded to one decimal, so 0.09999 gives "10.0%"; from 0.1 on
    // it is cut to a whole number, so 0.999 stays "99%" and "100%" means finished. Values outside
    // the range are clamped.
    const Case cases[] = {{0.0342, "3.4%"}, {0.09999, "10.0%"}, {0.1, "10%"},   {0.5, "50%"},
                          {0.999, "99%"},   {1.0, "100%"},      {1.5, "100%"},  {-0.3, "0.0%"},
                          {0, "0.0%"},      {std::numeric_limits<double>::quiet_NaN(), "100%"}};
    // Copied into a string because later setlocale calls may overwrite the buffer the pointer
    // refers to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        const bool set = std::setlocale(LC_NUMERIC, locale) != nullptr;
        // A machine without the German locale skips that round.
        if (!set)
            continue;
        for (const Case& c : cases)
            EXPECT_EQ(downloadPercent(c.fraction), QString::fromLatin1(c.text)) << locale << " " << c.fraction;
    }
    std::setlocale(LC_NUMERIC, previous.c_str());
}
