/*
 * Checks how a brand configuration is decoded from JSON, turned into site addresses and written
 * out as the web payload. Bytes go through Brand::fromJson, which yields nothing for unusable
 * input, or Brand::decodeOrDefault, which then yields the defaults. Some keys are strict, so that
 * a wrong type rejects the whole file, while others are tolerant and fall back alone. The payload
 * tests join a Brand with an optional ViewerBrand and parse the bytes back through payloadOf. The
 * test of the bundled configuration needs the Qt resources to be linked into the test program.
 */
#include "brand/Brand.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Parses the payload back so that tests compare keys and values instead of text. Leaving out
// hasLogo lets webPayload settle it by itself. The check inside is an EXPECT because gtest's
// ASSERT macros need a function returning void; if it fails, the returned object is empty and the
// caller's comparisons run against that.
QJsonObject payloadOf(const Brand& brand, const std::optional<ViewerBrand>& override = std::nullopt,
                      std::optional<bool> hasLogo = std::nullopt)
{
    const QJsonDocument doc = QJsonDocument::fromJson(brand.webPayload(override, hasLogo));
    EXPECT_TRUE(doc.isObject());
    return doc.object();
}

using TextMap = QMap<QString, QString>;

} // namespace

TEST(Brand, DefaultsWhenTheFileIsMissingOrUnusable)
{
    const Brand defaults;
    EXPECT_EQ(defaults.appName, u"Tavrino");
    EXPECT_EQ(defaults.shortName, u"Tavrino");
    EXPECT_EQ(defaults.accentColor, u"#4da3ff");
    EXPECT_TRUE(defaults.cloudRegions.isEmpty());
    EXPECT_TRUE(defaults.website.isEmpty());
    EXPECT_TRUE(defaults.accountURL.isEmpty());
    EXPECT_TRUE(defaults.speechPackURL.isEmpty());
    EXPECT_TRUE(defaults.catalogURL.isEmpty());
    // The bundle ids have built-in values, unlike the addresses above, which start out empty.
    EXPECT_FALSE(defaults.macBundleId.isEmpty());
    EXPECT_FALSE(defaults.iosBundleId.isEmpty());

    QByteArray huge = "{\"appName\":\"";
    // 8 << 20 is 8,388,608 bytes of text, so the missing brace shows up only after a long,
    // otherwise valid string.
    huge += QByteArray(8 << 20, 'x');
    huge += "\"";   // unterminated object
    // The inputs run from empty or blank bytes, through valid JSON whose top level is not an
    // object, to broken syntax and encoding, and end with wrong types. In viewerTitle one number
    // beside a good "en" entry is enough to reject the file.
    const QByteArray unusable[] = {
        "", "   ", "null", "[]", "\"Tavrino\"", "{", "{\"appName\":\"A\"} trailing", "\xff\xfe{}",
        "{\"appName\":\"\xc3\x28\"}",   // invalid UTF-8
        huge,
        // A strictly read key with the wrong type ignores the whole file.
        R"({"appName":42,"accentColor":"#000"})",
        R"({"accentColor":"#000","shortName":true})",
        R"({"website":["https://x.test"]})",
        R"({"company":{}})",
        R"({"supportEmail":1})",
        R"({"catalogURL":false})",
        R"({"accentColor":0})",
        R"({"viewerTitle":"Live"})",
        R"({"viewerTitle":{"en":"Live","ja":3}})",
        R"({"linkText":1})",
        R"({"linkURL":1})",
        R"({"macBundleId":1})",
        R"({"iosBundleId":[]})",
    };
    for (const QByteArray& bytes : unusable) {
        // The message shows at most 60 bytes, which keeps the 8 MiB input out of the log.
        EXPECT_FALSE(Brand::fromJson(bytes)) << bytes.left(60).toStdString();
        // Comparing the whole Brand shows that nothing is kept from a rejected file, such as the
        // "#000" that stands beside a wrong type.
        EXPECT_EQ(Brand::decodeOrDefault(bytes), defaults) << bytes.left(60).toStdString();
    }
}

TEST(Brand, ReadsKeysWithTheirDefaults)
{
    auto only = Brand::fromJson(QByteArray(R"({"appName":"Sala","unknown":[1,2]})"));
    ASSERT_TRUE(only);
    EXPECT_EQ(only->appName, u"Sala");
    // A missing shortName follows the appName that was read, "Sala", and not the built-in
    // "Tavrino".
    EXPECT_EQ(only->shortName, u"Sala");
    EXPECT_EQ(only->accentColor, u"#4da3ff");

    // An explicit null counts as a missing key, also for strict keys, where a number or a list
    // would reject the file.
    auto nulls = Brand::fromJson(QByteArray(R"({"appName":null,"shortName":null,"viewerTitle":null})"));
    ASSERT_TRUE(nulls);
    EXPECT_EQ(*nulls, Brand{});

    // The raw string needs its own delimiter j, because the accent colour "rgb(1,2,3)" contains a
    // parenthesis followed by a quote, which would end a plain raw string.
    auto full = Brand::fromJson(QByteArray(R"j({
        "appName":"Sala Live","shortName":"Sala","company":"Sala GmbH","website":"https://sala.test",
        "supportEmail":"help@sala.test","catalogURL":"https://sala.test/packs.json","accentColor":"rgb(1,2,3)",
        "viewerTitle":{"en":"Live","zh-Hans":"直播"},"tagline":{"en":"Hear all"},"linkText":"More",
        "linkURL":"https://sala.test/more","cloudRegions":[{"id":"eu","name":"Europe","url":"https://eu.sala.test"},
        {"id":"as","name":"Asia","url":"https://as.sala.test"}],"accountURL":"https://id.sala.test",
        "speechPackURL":"https://dl.sala.test","macBundleId":"test.sala.mac","iosBundleId":"test.sala.ios"})j"));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->shortName, u"Sala");
    EXPECT_EQ(full->viewerTitle, (TextMap{{"en", "Live"}, {"zh-Hans", "直播"}}));
    EXPECT_EQ(full->tagline, (TextMap{{"en", "Hear all"}}));
    ASSERT_EQ(full->cloudRegions.size(), 2);
    // Regions keep the order of the file, so the second one is "as".
    EXPECT_EQ(full->cloudRegions[1], (CloudRegion{"as", "Asia", "https://as.sala.test"}));
    EXPECT_EQ(full->accountURL, u"https://id.sala.test");
    EXPECT_EQ(full->macBundleId, u"test.sala.mac");

    // Encoding and decoding again gives the same configuration.
    auto again = Brand::fromJson(Json::write(full->toJson()));
    ASSERT_TRUE(again);
    // A value lost or renamed in writing would come back as its default and differ here.
    EXPECT_EQ(*again, *full);
}

TEST(Brand, TolerantKeysFallBackAlone)
{
    struct Case {
        const char* json;
        TextMap tagline;
        int regions;
        const char* accountURL;
        const char* speechPackURL;
    };
    // A plain string tagline is stored under the key "*", and an empty one gives no entry. Regions
    // count all or none: the good "a" beside a "b" without url still leaves 0. A bad accountURL
    // does not touch speechPackURL, nor the other way round.
    const Case cases[] = {
        {R"({"tagline":"Hear everyone"})", {{"*", "Hear everyone"}}, 0, "", ""},
        {R"({"tagline":""})", {}, 0, "", ""},
        {R"({"tagline":7})", {}, 0, "", ""},
        {R"({"tagline":["a"]})", {}, 0, "", ""},
        {R"({"tagline":{"en":"A","*":"B"}})", {{"en", "A"}, {"*", "B"}}, 0, "", ""},
        {R"({"tagline":{"en":1}})", {}, 0, "", ""},
        {R"({"cloudRegions":[{"id":"a","name":"A","url":"https://a.test"}]})", {}, 1, "", ""},
        {R"({"cloudRegions":[{"id":"a","name":"A","url":"https://a.test"},{"id":"b","name":"B"}]})", {}, 0, "", ""},
        {R"({"cloudRegions":[{"id":"a","name":"A","url":3}]})", {}, 0, "", ""},
        {R"({"cloudRegions":["a"]})", {}, 0, "", ""},
        {R"({"cloudRegions":{"id":"a"}})", {}, 0, "", ""},
        {R"({"accountURL":5,"speechPackURL":"https://dl.test"})", {}, 0, "", "https://dl.test"},
        {R"({"accountURL":"https://id.test","speechPackURL":{}})", {}, 0, "https://id.test", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        QByteArray json(c.json);
        // Position 1 is just after the opening brace, so {"tagline":7} becomes
        // {"appName":"Kept","tagline":7}. The inserted text ends in a comma, so each case must
        // hold at least one key of its own.
        json.insert(1, R"("appName":"Kept",)");
        auto brand = Brand::fromJson(json);
        ASSERT_TRUE(brand);
        EXPECT_EQ(brand->appName, u"Kept");   // the rest of the file still counts
        EXPECT_EQ(brand->tagline, c.tagline);
        EXPECT_EQ(brand->cloudRegions.size(), c.regions);
        EXPECT_EQ(brand->accountURL, QString::fromUtf8(c.accountURL));
        EXPECT_EQ(brand->speechPackURL, QString::fromUtf8(c.speechPackURL));
    }
}

TEST(Brand, BundledConfigurationAndLogo)
{
    // The ":/" prefix names a file in Qt's compiled-in resources, so the test does not depend on
    // the working directory.
    QFile file(QStringLiteral(":/branding/brand.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    auto bundled = Brand::fromJson(file.readAll());
    ASSERT_TRUE(bundled) << "the shipped brand.json must decode";
    // The configuration in use must equal a direct decode of the bundled file.
    EXPECT_EQ(Brand::current(), *bundled);
    EXPECT_EQ(Brand::current().appName, u"Tavrino");
    EXPECT_FALSE(Brand::current().viewerTitle.isEmpty());

    const auto& logo = Brand::logoPNG();
    ASSERT_TRUE(logo);
    // These eight bytes are the signature that opens a PNG file.
    EXPECT_TRUE(logo->startsWith("\x89PNG\r\n\x1a\n"));
    // No logo flag is passed here, so the true comes from webPayload itself while a bundled logo
    // is present.
    EXPECT_TRUE(payloadOf(Brand::current()).value("hasLogo").toBool());
}

TEST(Brand, SiteAddresses)
{
    Brand brand;
    // Without a website the site addresses are absent, whereas resolvedCatalogURL gives an empty
    // string.
    EXPECT_FALSE(brand.siteURL(QStringLiteral("terms/")));
    EXPECT_FALSE(brand.termsURL());
    EXPECT_FALSE(brand.privacyPolicyURL());
    EXPECT_FALSE(brand.supportURL());
    EXPECT_EQ(brand.resolvedCatalogURL(), u"");

    // A website of blanks and line breaks is none.
    brand.website = QStringLiteral(" \n\t ");
    EXPECT_FALSE(brand.termsURL());
    EXPECT_FALSE(brand.supportURL());

    // Trimmed, and "/" inserted before the path.
    brand.website = QStringLiteral(" \n https://sala.test\t");
    EXPECT_EQ(brand.siteURL(QStringLiteral("terms/")), QUrl("https://sala.test/terms/"));
    EXPECT_EQ(brand.termsURL(), QUrl("https://sala.test/terms/"));
    EXPECT_EQ(brand.privacyPolicyURL(), QUrl("https://sala.test/privacy/"));
    // With no support email set, support leads to the root of the website.
    EXPECT_EQ(brand.supportURL(), QUrl("https://sala.test/"));
    // A website ending in "/" gets none more; a path below the host is kept.
    brand.website = QStringLiteral("https://sala.test/en/");
    EXPECT_EQ(brand.termsURL(), QUrl("https://sala.test/en/terms/"));
    brand.website = QStringLiteral("https://sala.test/en");
    EXPECT_EQ(brand.termsURL(), QUrl("https://sala.test/en/terms/"));
    // An address that does not parse is none.
    brand.website = QStringLiteral("https://sala test");
    EXPECT_FALSE(brand.termsURL());

    brand.supportEmail = QStringLiteral("help@sala.test");
    // An email address makes support a mailto link that does not need the website: it works with
    // the unparsable one still set and, below, with none.
    EXPECT_EQ(brand.supportURL(), QUrl("mailto:help@sala.test"));
    brand.website.clear();
    EXPECT_EQ(brand.supportURL(), QUrl("mailto:help@sala.test"));

    brand.catalogURL = QStringLiteral("https://sala.test/packs.json");
    // A configured catalogue address is returned as it stands, even though the website is empty by
    // now.
    EXPECT_EQ(brand.resolvedCatalogURL(), brand.catalogURL);
}

TEST(Brand, PayloadJoinsTheOverride)
{
    Brand brand;
    brand.appName = QStringLiteral("Sala");
    brand.shortName = QStringLiteral("S");
    brand.website = QStringLiteral("https://sala.test");
    brand.tagline = {{"en", "Hear all"}};
    brand.viewerTitle = {{"en", "Live"}};
    brand.linkText = QStringLiteral("More");

    // Passing false for the logo makes the result independent of the bundled one.
    const QJsonObject plain = payloadOf(brand, std::nullopt, false);
    // QJsonObject lists its keys sorted, hence the alphabetical order. The exact list also shows
    // that the bundle ids, which have values by default, stay out of the payload.
    EXPECT_EQ(plain.keys(), (QStringList{"accentColor", "appName", "hasLogo", "linkText", "linkURL", "name",
                                         "shortName", "tagline", "viewerTitle", "website"}));
    // Without an override, "name" carries the configured appName.
    EXPECT_EQ(plain.value("name").toString(), u"Sala");
    EXPECT_EQ(plain.value("shortName").toString(), u"S");
    EXPECT_EQ(plain.value("linkURL").toString(), u"https://sala.test");   // falls back to the website
    EXPECT_EQ(plain.value("linkText").toString(), u"More");
    EXPECT_EQ(plain.value("tagline").toObject(), (QJsonObject{{"en", "Hear all"}}));
    EXPECT_EQ(plain.value("viewerTitle").toObject(), (QJsonObject{{"en", "Live"}}));
    EXPECT_EQ(plain.value("accentColor").toString(), u"#4da3ff");
    EXPECT_FALSE(plain.value("hasLogo").toBool());
    // An empty override changes nothing but what it is told about the logo.
    QJsonObject withLogo = plain;
    withLogo.insert("hasLogo", true);
    // Each empty field of the override leaves the configured value in place, so only hasLogo
    // differs from the plain payload.
    EXPECT_EQ(payloadOf(brand, ViewerBrand{}, true), withLogo);

    brand.linkURL = QStringLiteral("https://sala.test/more");
    // A configured linkURL wins over the fallback to the website.
    EXPECT_EQ(payloadOf(brand).value("linkURL").toString(), u"https://sala.test/more");

    ViewerBrand o;
    o.name = QStringLiteral("  ");                  // used as given, untrimmed
    o.tagline = QStringLiteral(" \t ");             // only spaces: the configured tagline stays
    o.linkURL = QStringLiteral("https://event.test");
    o.linkText = QStringLiteral("Programme");
    o.logoPath = QStringLiteral("/tmp/secret/logo.png");
    // The raw bytes are kept so that the search for the path covers the whole payload, whatever
    // key it might stand under.
    const QByteArray bytes = brand.webPayload(o, true);
    EXPECT_FALSE(bytes.contains("secret"));          // the logo path never travels
    const QJsonObject over = payloadOf(brand, o, true);
    EXPECT_EQ(over.value("name").toString(), u"  ");
    // The override's name replaces "name" alone; appName still tells the configured one.
    EXPECT_EQ(over.value("appName").toString(), u"Sala");
    EXPECT_EQ(over.value("tagline").toObject(), (QJsonObject{{"en", "Hear all"}}));
    EXPECT_EQ(over.value("linkURL").toString(), u"https://event.test");
    EXPECT_EQ(over.value("linkText").toString(), u"Programme");
    EXPECT_TRUE(over.value("hasLogo").toBool());

    o.tagline = QStringLiteral("  Welcome\t");
    // The override's tagline is trimmed and replaces the whole map: the configured "en" entry is
    // gone and "*" stands alone.
    EXPECT_EQ(payloadOf(brand, o).value("tagline").toObject(), (QJsonObject{{"*", "Welcome"}}));
}

TEST(ViewerBrand, NeedsAllFiveKeys)
{
    const ViewerBrand full{"Name", "Tag", "Link", "https://l.test", "/home/op/logo.png"};
    // The text is compared exactly, which fixes the order of the keys and leaves the slashes
    // unescaped.
    EXPECT_EQ(Json::write(full.toJson()),
              R"({"name":"Name","tagline":"Tag","linkText":"Link","linkURL":"https://l.test","logoPath":"/home/op/logo.png"})");
    const auto back = ViewerBrand::fromJson(*Json::parseObject(Json::write(full.toJson())));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, full);
    EXPECT_EQ(ViewerBrand{}, (ViewerBrand{"", "", "", "", ""}));
    EXPECT_NE(full, ViewerBrand{});

    for (const char* key : {"name", "tagline", "linkText", "linkURL", "logoPath"}) {
        // Each round starts from fresh copies of the complete object, so exactly one key is at
        // fault each time: first missing, then holding a number. Unlike in Brand, a missing key
        // has no default here.
        QJsonObject missing = full.toJson().toQt().toObject();
        missing.remove(QString::fromUtf8(key));
        EXPECT_FALSE(ViewerBrand::fromJson(missing)) << key;
        QJsonObject wrong = full.toJson().toQt().toObject();
        wrong.insert(QString::fromUtf8(key), 1);
        EXPECT_FALSE(ViewerBrand::fromJson(wrong)) << key;
    }
}
