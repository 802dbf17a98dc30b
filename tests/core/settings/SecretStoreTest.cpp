#include "support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the helper's keychain round trip in an environment of its own: a
// private home and runtime folder, and either a fresh session bus with an
// unlocked keyring daemon or no session bus at all.
QStringList runKeychainRoundTrip(bool withKeyring)
{
    QTemporaryDir dir;
    for (const char* sub : {"home", "run", "data"})
        QDir(dir.path()).mkpath(sub);
    QFile::setPermissions(dir.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment env;
    env.insert("PATH", qEnvironmentVariable("PATH", "/usr/bin:/bin"));
    env.insert("HOME", dir.filePath("home"));
    env.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    env.insert("XDG_CURRENT_DESKTOP", "GNOME");
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.path());
    if (withKeyring) {
        process.start("dbus-run-session",
                      {"--", "sh", "-c",
                       "printf 'test-password' | gnome-keyring-daemon --unlock --components=secrets >/dev/null"
                       " && exec \"$0\" keychain Tavrino.test",
                       TAVRINO_SETTINGS_HELPER});
    } else {
        process.start(TAVRINO_SETTINGS_HELPER, {"keychain", "Tavrino.test"});
    }
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {"timeout"};
    }
    QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (QString& line : lines)
        line = line.trimmed();
    return lines;
}

} // namespace

TEST(KeychainSecretStore, StoresReadsAndRemovesInARealSecretService)
{
    if (!TestSupport::haveProgram("dbus-run-session") || !TestSupport::haveProgram("gnome-keyring-daemon"))
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is not installed";
    EXPECT_EQ(runKeychainRoundTrip(true),
              (QStringList{"write ok", "read found tok-秘密-123", "remove ok", "read not-found"}));
}

TEST(KeychainSecretStore, UnreachableKeychainFailsAtOnceAndReports)
{
    const QStringList lines = runKeychainRoundTrip(false);
    ASSERT_GE(lines.size(), 4) << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines.contains("write ok"));           // the write was attempted and finished…
    EXPECT_TRUE(lines.filter("failure keychain: cannot store tunnelToken").size() == 1)   // …and reported
        << lines.join(" | ").toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression("^read failed")).size(), 2);
    EXPECT_TRUE(lines.filter("read found").isEmpty());
}
