#include "support/SanitizerEnvironment.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Shell functions for a session bus of the test's own. `on_bus`: a keyring
// owns the Secret Service name; `keyring` starts gnome-keyring's Secret
// Service in the background with a known password and returns once its login
// collection is there and unlocked. If that has not happened within 30 s it
// prints why, with everything the daemon printed (kept in keyring.log), and
// fails. Only the bus daemon is asked while no keyring is on the bus, so
// nothing here has the bus start one.
const QString kKeyringShell = QStringLiteral(
    "on_bus() { [ \"$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus"
    " --method org.freedesktop.DBus.NameHasOwner org.freedesktop.secrets)\" = '(true,)' ]; }\n"
    "unlocked() { on_bus && [ \"$(gdbus call --session --dest org.freedesktop.secrets"
    " --object-path /org/freedesktop/secrets/collection/login --method org.freedesktop.DBus.Properties.Get"
    " org.freedesktop.Secret.Collection Locked 2>/dev/null)\" = '(<false>,)' ]; }\n"
    "keyring() { (printf 'test-password' | gnome-keyring-daemon --foreground --unlock --components=secrets"
    " >>keyring.log 2>&1 &); tries=600; until unlocked; do tries=$((tries - 1));"
    " if [ $tries -le 0 ]; then echo \"keyring not ready: $(on_bus && echo on the bus || echo not on the bus)\";"
    " cat keyring.log; return 1; fi; sleep 0.05; done; }\n");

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
    TestSupport::keepSanitizerOptions(env);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.path());
    if (withKeyring) {
        process.start("dbus-run-session",
                      {"--", "sh", "-c", kKeyringShell + "keyring && exec \"$0\" keychain Tavrino.test",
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

namespace {

// Runs a shell script on a session bus of its own that starts no service by
// itself (so "no keychain" means none) until the script makes gnome-keyring's
// Secret Service activatable, with a private home: $HELPER is the settings
// helper, $DIR the settings folder, and besides the functions above
// `keyring_pid` names the keyring's process, `lock` locks its login
// collection, `stop_keyring` ends the keyring and waits until it is gone,
// `wait_run PID` waits until the account run PID is ready (or has ended),
// `saw TEXT PID` until its output (in run.out) has TEXT (or it has ended),
// and `activatable` lets the bus start the keyring, as a desktop session's
// bus does, when someone asks for it.
QStringList runOnOwnSessionBus(const QString& script)
{
    QTemporaryDir dir;
    for (const char* sub : {"home", "run", "data", "settings", "services"})
        QDir(dir.path()).mkpath(sub);
    QFile::setPermissions(dir.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile config(dir.filePath("bus.conf"));
    if (!config.open(QIODevice::WriteOnly))
        return {"no config"};
    config.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <servicedir>%1</servicedir>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                     .arg(dir.filePath("services"))
                     .toUtf8());
    config.close();

    QProcessEnvironment env;
    env.insert("PATH", qEnvironmentVariable("PATH", "/usr/bin:/bin"));
    env.insert("HOME", dir.filePath("home"));
    env.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    env.insert("XDG_CURRENT_DESKTOP", "GNOME");
    env.insert("HELPER", TAVRINO_SETTINGS_HELPER);
    env.insert("DIR", dir.filePath("settings"));
    env.insert("SERVICES", dir.filePath("services"));
    TestSupport::keepSanitizerOptions(env);
    const QString prelude = kKeyringShell + QStringLiteral(
        "keyring_pid() { gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus"
        " --method org.freedesktop.DBus.GetConnectionUnixProcessID org.freedesktop.secrets 2>/dev/null"
        " | sed 's/.*uint32 \\([0-9]*\\).*/\\1/'; }\n"
        "lock() { gdbus call --session --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets"
        " --method org.freedesktop.Secret.Service.Lock \"['/org/freedesktop/secrets/collection/login']\" >/dev/null; }\n"
        // Ended: no such process, or one that only waits to be reaped.
        "gone() { [ ! -e \"/proc/$1\" ] || grep -q '^State:.*Z' \"/proc/$1/status\" 2>/dev/null; }\n"
        "stop_keyring() { pid=$(keyring_pid); kill \"$pid\";"
        " while ! gone \"$pid\" || [ \"$(keyring_pid)\" = \"$pid\" ]; do sleep 0.05; done; }\n"
        "wait_run() { while [ ! -e \"$DIR/ready\" ] && ! gone \"$1\"; do sleep 0.05; done; }\n"
        "saw() { until grep -q \"$1\" run.out || gone \"$2\"; do sleep 0.05; done; }\n"
        "activatable() { printf '[D-BUS Service]\\nName=org.freedesktop.secrets\\n"
        "Exec=%s --start --foreground --components=secrets\\n' \"$(command -v gnome-keyring-daemon)\""
        " > \"$SERVICES/org.freedesktop.secrets.service\"; gdbus call --session --dest org.freedesktop.DBus"
        " --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.ReloadConfig >/dev/null; }\n");
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.path());
    process.start("dbus-run-session",
                  {"--config-file=" + dir.filePath("bus.conf"), "--", "sh", "-c", prelude + script});
    if (!process.waitForFinished(120000)) {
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

// The real Secret Service unlocked; locked and unlocked while the account
// side runs; absent; stopped in the middle; running without its login
// collection, as while it starts; stopped in the middle and started again by
// the bus, locked, then unlocked: ten minutes of the account side on the
// manual clock change nothing in the keychain or the defaults file, the state
// it ends in is the signed-in one with the rooms and the token (after a
// restart too), and the status line shows exactly while the keychain cannot
// be read.
TEST(KeychainSecretStore, SlowLockedMissingOrStoppedKeychainKeepsTheAccountAndRooms)
{
    if (!TestSupport::haveProgram("dbus-run-session") || !TestSupport::haveProgram("gnome-keyring-daemon")
        || !TestSupport::haveProgram("gdbus"))
        GTEST_SKIP() << "dbus-run-session, gnome-keyring-daemon or gdbus is not installed";
    const QStringList kept = {
        "refreshToken found refresh-1",
        "deviceId found device-1",
        "officialToken found official-token-1",
        "cloudRoom.room-a.proofKey found proof-a",
    };
    const QString end = "end signed-in user u-1 official official-token-1 rooms room-a:proof-a active room-a";
    // What the account side knows when it could read nothing all along.
    const QString endUnread = "end signed-in user u-1 official <empty> rooms room-a:<no key> active room-a";
    struct Case {
        const char* name;
        const char* run;   // between the seeding and the final dump (the keyring back and unlocked by then)
        QStringList lines;  // expected lines of the run, in order (the status line's changes among them)
    };
    const Case cases[] = {
        {"unlocked", "$HELPER account-run \"$DIR\"", {"start restoring clear", end}},
        {"locked, unlocked while it runs",
         "lock; touch \"$DIR/hold\"; ($HELPER account-run \"$DIR\" > run.out) & run=$!; wait_run $run;"
         " $HELPER unlock test-password; saw 'line cleared' $run; rm \"$DIR/hold\"; wait; cat run.out",
         {"unlock ok", "start restoring clear", "line shown at", "line cleared at", end}},
        {"no keychain", "stop_keyring; $HELPER account-run \"$DIR\"; keyring",
         {"start restoring clear", "line shown at", endUnread}},
        {"stopped mid-session",
         "touch \"$DIR/hold\"; ($HELPER account-run \"$DIR\" > run.out) & run=$!; wait_run $run; stop_keyring;"
         " saw 'line shown' $run; rm \"$DIR/hold\"; wait; cat run.out; keyring",
         {"start restoring clear", "line shown at", end}},
        {"running without its collection",
         "stop_keyring; mv \"$XDG_DATA_HOME/keyrings/login.keyring\" login.aside;"
         " gnome-keyring-daemon --components=secrets </dev/null >/dev/null; until on_bus; do sleep 0.05; done;"
         " gdbus call --session --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets"
         " --method org.freedesktop.Secret.Service.ReadAlias default;"
         " $HELPER account-run \"$DIR\"; stop_keyring; mv login.aside \"$XDG_DATA_HOME/keyrings/login.keyring\";"
         " keyring",
         {"(objectpath '/',)", "start restoring clear", "line shown at", endUnread}},
        {"stopped mid-session, started again by the bus",
         "touch \"$DIR/hold\"; ($HELPER account-run \"$DIR\" > run.out) & run=$!; wait_run $run; activatable;"
         " stop_keyring; saw 'line shown' $run; until on_bus || gone $run; do sleep 0.05; done;"
         " on_bus && echo \"keyring started by the bus: $(keyring_pid)\"; $HELPER unlock test-password;"
         " saw 'line cleared' $run; rm \"$DIR/hold\"; wait; cat run.out",
         {"keyring started by the bus: ", "unlock ok", "start restoring clear", "line shown at", "line cleared at",
          end}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = runOnOwnSessionBus(QStringLiteral("keyring; $HELPER account-seed \"$DIR\"; ")
                                                     + QString::fromUtf8(c.run)
                                                     + QStringLiteral("; $HELPER account-dump \"$DIR\"")
                                                     + QStringLiteral("; $HELPER account-run \"$DIR\""));
        const QString all = lines.join(" | ");
        if (!lines.contains("seeded ok")) {
            ADD_FAILURE() << all.toStdString();
            continue;
        }
        // The run's lines in order.
        qsizetype at = 0;
        for (const QString& expected : c.lines) {
            const auto found = std::find_if(lines.begin() + at, lines.end(),
                                            [&](const QString& l) { return l.startsWith(expected); });
            if (found == lines.end()) {
                ADD_FAILURE() << expected.toStdString() << " in " << all.toStdString();
                break;
            }
            at = found - lines.begin() + 1;
        }
        if (!c.lines.contains(QStringLiteral("line shown at"))) {
            EXPECT_TRUE(lines.filter("line shown").isEmpty()) << all.toStdString();
        }
        // The keychain and the file as seeded.
        for (const QString& item : kept)
            EXPECT_TRUE(lines.contains(item)) << item.toStdString() << " in " << all.toStdString();
        // And after a restart with the keychain back: all of it, and no line.
        EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"start restoring clear", end})) << all.toStdString();
        const QString user = R"(account.user {"created":"2026-01-01","email":"op@example.org","id":"u-1",)"
                             R"("provider":"email"})";
        EXPECT_TRUE(lines.contains(user)) << all.toStdString();
        EXPECT_TRUE(lines.contains(R"(activeCloudRoomID "room-a")")) << all.toStdString();
    }
}
