#include "audio/SystemSpeech.h"

#include <gtest/gtest.h>

TEST(SystemSpeech, ChoosesTheOwnRegionThenThePreferredOneThenTheFirst)
{
    const QStringList supported = {"es-MX", "es-ES", "es-US", "pt-PT", "pt-BR", "fr-CA", "fr-FR",
                                   "de-AT", "it-IT", "fil-PH", "zh-Hant-TW", "en-GB", "en-US"};
    struct Case {
        const char* code;
        const char* region;
        std::optional<QString> locale;
    };
    const std::vector<Case> cases = {
        {"es", "MX", "es-MX"},          // the user's own region
        {"es", "CO", "es-ES"},          // not available: the preferred region
        {"es", "", "es-ES"},            // no region at all
        {"pt-BR", "PT", "pt-PT"},       // the code's own region plays no part
        {"pt-BR", "DE", "pt-BR"},
        {"fr", "be", "fr-FR"},
        {"fr", "ca", "fr-CA"},          // regions compare without case
        {"de", "CH", "de-AT"},          // preferred region missing: the first candidate
        {"it", "US", "it-IT"},          // no table row
        {"fil", "US", "fil-PH"},
        {"zh-Hant", "TW", "zh-Hant-TW"},
        {"en", "IE", "en-US"},
        {"nl", "NL", std::nullopt},     // the platform cannot transcribe it
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemSpeech::chooseLocale(TargetLang(c.code), supported, c.region), c.locale)
            << c.code << " in " << c.region;
}

TEST(SystemSpeech, CatalogueHoldsOnlyServedLanguagesAndTheirInstalledState)
{
    const SystemSpeech::Catalog catalog =
        SystemSpeech::catalog({TargetLang("fr"), TargetLang("nl"), TargetLang("de")}, {"de-DE", "fr-FR", "fr-CA"},
                              {"fr-CA", "de-DE"}, "FR");
    EXPECT_EQ(catalog.locales, (QHash<QString, QString>{{"fr", "fr-FR"}, {"de", "de-DE"}}));
    EXPECT_EQ(catalog.installed, QSet<QString>{"de"});   // fr-CA is installed, but fr-FR was chosen

    // This platform has no transcriber: nothing is offered.
    EXPECT_TRUE(SystemSpeech::catalog(TargetLang::allKnown(), SystemSpeech::supportedLocales(),
                                      SystemSpeech::installedLocales(), "US")
                    .locales.isEmpty());
}
