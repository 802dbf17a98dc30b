// Installing an apertium pair's package through PackageKit, against a fake
// PackageKit on a bus daemon of the test's own.

#include "FakePackageKit.h"

#include "platform/PackageKitInstaller.h"
#include "support/PrivateBus.h"
#include "support/TestSupport.h"

#include <QDBusPendingCallWatcher>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Outcome = LanguagePackInstaller::Outcome;

// The first field joins the two codes with ">", so en and es give "en>es"; the last one joins them
// with an arrow and reads "en → es".
LangPair pair(const QString& source, const QString& target)
{
    return LangPair{source + u'>' + target, source, target, source + QStringLiteral(" → ") + target};
}

// A PackageKit package id has four parts split by semicolons: name, version, architecture and
// data. The installer has to pass it back whole, as the tests compare the install request with
// this exact string.
const QString kEngSpaId = QStringLiteral("apertium-eng-spa;0.8.2-1;all;debian-main");

// Members are destroyed in reverse order, so the installer goes before the client connection and
// the fake it talks to, and the bus outlives them all. Keep that order when adding members.
struct PackageKitRig {
    PrivateBus bus;
    std::unique_ptr<FakePackageKit> packageKit;
    // QDBusConnection has no default constructor; this one only fills the place until start()
    // assigns a connection to the private bus.
    QDBusConnection client{QString()};
    std::unique_ptr<PackageKitInstaller> installer;
    QObject watcher;
    std::vector<bool> told;   // canInstall(en>es) each time the watcher was told

    // Returns true only once the installer has heard from the fake, so a test that gets past it
    // can call canInstall() without waiting.
    bool start()
    {
        if (!bus.ok())
            return false;
        // The fake and the installer sit on separate connections, so their calls and signals pass
        // through the bus daemon.
        packageKit = std::make_unique<FakePackageKit>(bus.connect(QStringLiteral("fake-packagekit")));
        packageKit->availableIds.insert(QStringLiteral("apertium-eng-spa"), kEngSpaId);
        client = bus.connect(QStringLiteral("client"));
        if (!packageKit->registered() || !client.isConnected())
            return false;
        // The fake has to be registered by now, or the installer's first question would find no
        // service. The watcher is added before the wait below, so it is in place when the answer
        // is handled.
        installer = std::make_unique<PackageKitInstaller>(client);
        installer->watch(&watcher, [this] {
            told.push_back(installer->canInstall(pair(QStringLiteral("en"), QStringLiteral("es"))));
        });
        return TestSupport::waitUntil([&] { return installer->answered(); }, 5000);
    }

    // Installs a pair and returns every outcome reported, once the request has settled.
    std::vector<Outcome> install(const LangPair& p)
    {
        std::vector<Outcome> outcomes;
        // The callback writes to a local vector, so the request must have settled before this
        // function returns; the round trip below leaves time for a second report to be counted.
        installer->install(p, [&](const Outcome& o) { outcomes.push_back(o); });
        EXPECT_TRUE(outcomes.empty());   // never from inside the call
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !outcomes.empty(); }, 5000));
        EXPECT_TRUE(roundTrip()); // anything that would make a second report has been handled
        return outcomes;
    }

    // Asks the fake a question and waits for the answer. The fake handles it
    // after the signals it had already queued, and the bus keeps each sender's
    // order, so every signal it sent before is delivered by then.
    bool roundTrip()
    {
        QDBusMessage get = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.PackageKit"), QStringLiteral("/org/freedesktop/PackageKit"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.freedesktop.PackageKit") << QStringLiteral("VersionMajor");
        // Sent on the installer's own connection: the ordering described above holds for messages
        // to one receiver, and another connection would prove nothing about the installer's
        // signals.
        QDBusPendingCallWatcher answer(client.asyncCall(get));
        bool answered = false;
        QObject::connect(&answer, &QDBusPendingCallWatcher::finished, [&] { answered = true; });
        if (!TestSupport::waitUntil([&] { return answered; }, 5000) || answer.isError())
            return false;
        // Work the installer queued in reply to them runs before this marker.
        bool queued = false;
        QMetaObject::invokeMethod(
            &watcher, [&] { queued = true; }, Qt::QueuedConnection);
        return TestSupport::waitUntil([&] { return queued; }, 5000);
    }
};

// The installer first turns the package name into an id, then installs that id. The lists kept by
// the fake show one request of each sort, with the exact names, ids and flags sent.
TEST(PackageKitInstaller, ResolvesTheTablePackageThenInstallsItsIdTrustedOnly)
{
    PackageKitRig rig;
    ASSERT_TRUE(rig.start());
    // Rows drawn before the answer are told once it is in.
    EXPECT_EQ(rig.told, std::vector<bool>{true});
    EXPECT_TRUE(rig.installer->canInstall(pair(QStringLiteral("en"), QStringLiteral("es"))));
    EXPECT_TRUE(rig.installer->canInstall(pair(QStringLiteral("es"), QStringLiteral("en"))));
    // A code without a table entry is not installable, and neither is one that carries shell text.
    for (const QString& source : {QStringLiteral("xx"), QStringLiteral("en; rm -rf ~")})
        EXPECT_FALSE(rig.installer->canInstall(pair(source, QStringLiteral("es")))) << source.toStdString();
    EXPECT_EQ(rig.installer->manualInstallLine(pair(QStringLiteral("en"), QStringLiteral("es"))),
              QStringLiteral("sudo apt-get install apertium-eng-spa"));

    // Asked for es to en, while the package expected below is the one named eng-spa: one package
    // serves both directions.
    const std::vector<Outcome> outcomes = rig.install(pair(QStringLiteral("es"), QStringLiteral("en")));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].kind, Outcome::Kind::accepted);
    EXPECT_EQ(rig.packageKit->resolvedNames, (QList<QStringList>{{QStringLiteral("apertium-eng-spa")}}));
    EXPECT_EQ(rig.packageKit->resolveFilters, (QList<qulonglong>{2}));
    EXPECT_EQ(rig.packageKit->installedRequests, (QList<QStringList>{{kEngSpaId}}));
    EXPECT_EQ(rig.packageKit->installFlags, (QList<qulonglong>{2}));
    // One transaction resolves the name and a second one installs the id.
    EXPECT_EQ(rig.packageKit->transactions, 2);
}

TEST(PackageKitInstaller, ReportsErrorsDeclinesAndMissingPackagesOnce)
{
    // The flag offered says whether a source has the package, and alreadyInstalled whether the
    // fake lists it as installed. The message is compared exactly, so a cancelled request must
    // carry an empty one.
    struct Case {
        const char* name;
        FakePackageKit::Install install;
        bool offered;
        bool alreadyInstalled;
        Outcome::Kind kind;
        QString message;
    };
    const QString line = QStringLiteral("sudo apt-get install apertium-eng-spa");
    const Case cases[] = {
        {"error code", FakePackageKit::Install::errorCode, true, false, Outcome::Kind::failed,
         QStringLiteral("Failed to download package apertium-eng-spa")},
        {"declined authorisation", FakePackageKit::Install::declineAuthorisation, true, false,
         Outcome::Kind::cancelled, QString()},
        {"call refused by policy", FakePackageKit::Install::refuseCall, true, false, Outcome::Kind::cancelled,
         QString()},
        {"no source offers it", FakePackageKit::Install::succeed, false, false, Outcome::Kind::failed, line},
        {"already installed", FakePackageKit::Install::succeed, false, true, Outcome::Kind::accepted, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackageKitRig rig;
        ASSERT_TRUE(rig.start());
        rig.packageKit->install = c.install;
        // Set in all cases although one alone expects the details, so a message that leaks into
        // another outcome fails the comparison.
        rig.packageKit->errorCode = 10;
        rig.packageKit->errorDetails = QStringLiteral("Failed to download package apertium-eng-spa");
        // start() has put the package on offer, so the cases without a source take it away again.
        // The installed case can then be resolved from installedIds alone.
        if (!c.offered)
            rig.packageKit->availableIds.clear();
        if (c.alreadyInstalled)
            rig.packageKit->installedIds.insert(QStringLiteral("apertium-eng-spa"), kEngSpaId);

        const std::vector<Outcome> outcomes = rig.install(pair(QStringLiteral("en"), QStringLiteral("es")));
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].kind, c.kind);
        EXPECT_EQ(outcomes[0].message, c.message);
        // A declined or refused request still reached the fake and is recorded. Nothing is
        // requested when the package is not offered, and an installed one is accepted without a
        // request.
        EXPECT_EQ(rig.packageKit->installedRequests.isEmpty(), !c.offered);
    }
}

TEST(PackageKitInstaller, WithoutTheServiceItShowsTheLineAndAsksNothing)
{
    PackageKitRig rig;
    ASSERT_TRUE(rig.start());

    // The optional tells an answer of false from no answer yet, which the wait depends on.
    std::optional<bool> present;
    PackageKitInstaller::findService(rig.client, PackageKitInstaller::kService, rig.installer.get(),
                                     [&](bool p) { present = p; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return present.has_value(); }, 5000));
    EXPECT_TRUE(*present);

    // The installer asks first; answers on one connection come back in order,
    // so its question has had its error reply once the second answer is in.
    const QString absentName = QStringLiteral("org.example.NoPackageKit");
    // It shares rig.client with the question below; on separate connections the order of the
    // replies would not be settled.
    PackageKitInstaller installer(rig.client, absentName);
    std::optional<bool> absent;
    PackageKitInstaller::findService(rig.client, absentName, rig.installer.get(), [&](bool p) { absent = p; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return absent.has_value(); }, 5000));
    EXPECT_FALSE(*absent);
    // An error reply does not count as an answer, so the installer stays unanswered and offers
    // nothing.
    EXPECT_FALSE(installer.answered());
    EXPECT_FALSE(installer.canInstall(pair(QStringLiteral("en"), QStringLiteral("es"))));
    EXPECT_EQ(installer.manualInstallLine(pair(QStringLiteral("en"), QStringLiteral("es"))),
              QStringLiteral("sudo apt-get install apertium-eng-spa"));

    std::vector<Outcome> outcomes;
    // Without the service the request still reports after the call has returned, and its failure
    // message is the command to run by hand.
    installer.install(pair(QStringLiteral("en"), QStringLiteral("es")), [&](const Outcome& o) { outcomes.push_back(o); });
    EXPECT_TRUE(outcomes.empty());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !outcomes.empty(); }, 5000));
    EXPECT_EQ(outcomes[0].kind, Outcome::Kind::failed);
    EXPECT_EQ(outcomes[0].message, QStringLiteral("sudo apt-get install apertium-eng-spa"));
    // The fake was on the same bus all along, so zero shows that the installer did not turn to it
    // under its usual name.
    EXPECT_EQ(rig.packageKit->transactions, 0);

    // Nothing was ever connected under this name, so Qt gives a disconnected connection; the
    // installer must cope with it and offer nothing.
    PackageKitInstaller disconnected(QDBusConnection(QStringLiteral("never-connected")));
    EXPECT_FALSE(disconnected.canInstall(pair(QStringLiteral("en"), QStringLiteral("es"))));
}

} // namespace
