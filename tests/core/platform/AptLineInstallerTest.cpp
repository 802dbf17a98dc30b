// The install line shown for an apertium pair: a package from the fixed
// table, never text made from the pair's language codes.

#include "platform/AptLineInstaller.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The first field joins both codes around `>` without checking them, so `en` and `es` give
// `en>es`, and a source holding shell syntax reaches the installer unchanged.
LangPair pair(const QString& source, const QString& target)
{
    return LangPair{source + u'>' + target, source, target, source + QStringLiteral(" → ") + target};
}

TEST(AptLineInstaller, NamesOnlyPackagesOfTheFixedTable)
{
    AptLineInstaller installer;
    EXPECT_FALSE(installer.canInstall(pair(QStringLiteral("en"), QStringLiteral("es"))));
    EXPECT_EQ(installer.manualInstallLine(pair(QStringLiteral("en"), QStringLiteral("es"))),
              QStringLiteral("sudo apt-get install apertium-eng-spa"));
    // Both directions share one package, so es to en expects the same line as en to es.
    EXPECT_EQ(installer.manualInstallLine(pair(QStringLiteral("es"), QStringLiteral("en"))),
              QStringLiteral("sudo apt-get install apertium-eng-spa"));
    // Two sources carry shell syntax and one is just a code without a package. A line made from
    // the codes would put that text into a sudo command, so the answer must be empty.
    for (const QString& source : {QStringLiteral("en; rm -rf ~"), QStringLiteral("$(id)"), QStringLiteral("xx")})
        EXPECT_TRUE(installer.manualInstallLine(pair(source, QStringLiteral("es"))).isEmpty()) << source.toStdString();
}

TEST(AptLineInstaller, InstallingReportsTheLineLaterAsAFailure)
{
    AptLineInstaller installer;
    std::optional<LanguagePackInstaller::Outcome> outcome;
    installer.install(pair(QStringLiteral("en"), QStringLiteral("es")),
                      [&](const LanguagePackInstaller::Outcome& o) { outcome = o; });
    EXPECT_FALSE(outcome.has_value());   // never from inside the call
    // ASSERT ends the test on a timeout, because the checks after it dereference the optional.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return outcome.has_value(); }, 2000));
    EXPECT_EQ(outcome->kind, LanguagePackInstaller::Outcome::Kind::failed);
    EXPECT_EQ(outcome->message, QStringLiteral("sudo apt-get install apertium-eng-spa"));
}

} // namespace
