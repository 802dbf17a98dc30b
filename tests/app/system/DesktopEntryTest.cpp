// The desktop entry the application keeps for the launcher: what a launcher
// reads from it, and that it is written only when it changes.

#include "base/Localized.h"
#include "system/DesktopEntry.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QStringList lines(const QString& text) { return text.split(u'\n'); }

TEST(DesktopEntry, NamesTheDockMenusActionsAndFollowsTheLauncherChoice)
{
    const QString shown = DesktopEntry::text(QStringLiteral("/opt/tav/Tavrino"), true);
    const QString hidden = DesktopEntry::text(QStringLiteral("/opt/tav/Tavrino"), false);
    EXPECT_TRUE(lines(shown).contains(QStringLiteral("NoDisplay=false")));
    EXPECT_TRUE(lines(hidden).contains(QStringLiteral("NoDisplay=true")));
    EXPECT_TRUE(lines(shown).contains(QStringLiteral("Exec=/opt/tav/Tavrino")));
    EXPECT_TRUE(lines(shown).contains(QStringLiteral("Icon=org.tavrino.Tavrino")));
    EXPECT_TRUE(lines(shown).contains(QStringLiteral("Actions=start;pause;control-panel;settings;")));

    // Each action: its name in the interface language, and the program with it.
    const struct {
        const char* action;
        const char* name;
    } rows[] = {{"start", "开始识别"}, {"pause", "暂停识别"}, {"control-panel", "现场控制台…"}, {"settings", "设置…"}};
    for (const auto& row : rows) {
        const QString group = QStringLiteral("[Desktop Action %1]\nName=%2\nExec=/opt/tav/Tavrino --action %1\n")
                                  .arg(QLatin1String(row.action), Localized::text(row.name));
        EXPECT_TRUE(shown.contains(group)) << row.action << "\n" << shown.toStdString();
        EXPECT_EQ(DesktopEntry::actionIn({QStringLiteral("Tavrino"), QStringLiteral("--action"),
                                          QLatin1String(row.action)}),
                  QLatin1String(row.action));
        EXPECT_EQ(DesktopEntry::actionIn(
                      {QStringLiteral("Tavrino"), QStringLiteral("--action=") + QLatin1String(row.action)}),
                  QLatin1String(row.action));
    }
    const QStringList nothing[] = {
        {QStringLiteral("--action"), QStringLiteral("quit")},
        {QStringLiteral("--action=quit")},
        {QStringLiteral("--action=")},
        {QStringLiteral("--actions=start")},
        {QStringLiteral("--action")},
    };
    for (const QStringList& none : nothing)
        EXPECT_EQ(DesktopEntry::actionIn(QStringList{QStringLiteral("Tavrino")} + none), std::nullopt)
            << none.join(u' ').toStdString();
}

TEST(DesktopEntry, AProgramPathIsQuotedSoALauncherRunsThatVeryFile)
{
    // What the Exec line's quoting gives back, read as a launcher reads it
    // (the string escapes of the file, then the quoting of the command).
    const QString paths[] = {
        QStringLiteral("/home/ann/My Builds/Tavrino"),
        QStringLiteral("/home/ann/100%/Tavrino"),
        QStringLiteral("/home/ann/$HOME \"x\"/Tavrino"),
        QStringLiteral("/home/ann/back\\slash/Tavrino"),
    };
    for (const QString& path : paths) {
        QString exec;
        for (const QString& line : lines(DesktopEntry::text(path, true))) {
            if (line.startsWith(QStringLiteral("Exec=")))
                exec = line.mid(5);
            if (!exec.isEmpty())
                break;
        }
        // The file's own escapes: "\\" is one backslash.
        exec.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        // Field codes: "%%" is one percent sign.
        exec.replace(QStringLiteral("%%"), QStringLiteral("%"));
        // The quoted command, split by the shell's rules for double quotes.
        QProcess shell;
        shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s\\n' ") + exec});
        ASSERT_TRUE(shell.waitForFinished(5000));
        EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()).chopped(1), path) << exec.toStdString();
    }
}

// The freedesktop validator (Debian's desktop-file-utils) accepts the entry as
// written, whatever the program's path and the launcher choice.
TEST(DesktopEntry, TheDesktopsOwnValidatorAcceptsTheEntry)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate is not installed (package desktop-file-utils)";
    const QString paths[] = {
        QStringLiteral("/opt/tav/Tavrino"),
        QStringLiteral("/home/ann/My Builds/Tavrino"),
        QStringLiteral("/home/ann/100%/Tavrino"),
        QStringLiteral("/home/ann/$HOME \"x\"/Tavrino"),
    };
    for (const QString& path : paths) {
        for (const bool visible : {true, false}) {
            QTemporaryDir dir;
            ASSERT_TRUE(DesktopEntry::install(dir.path(), path, visible));
            QProcess check;
            check.setProcessChannelMode(QProcess::MergedChannels);
            check.start(validator, {DesktopEntry::entryPath(dir.path())});
            ASSERT_TRUE(check.waitForFinished(TestSupport::scaled(10'000)));
            const QString said = QString::fromUtf8(check.readAll());
            EXPECT_EQ(check.exitCode(), 0) << path.toStdString() << "\n" << said.toStdString();
            EXPECT_FALSE(said.contains(QStringLiteral("error:")) || said.contains(QStringLiteral("warning:")))
                << path.toStdString() << "\n" << said.toStdString();
        }
    }
}

TEST(DesktopEntry, InstallWritesTheEntryAndTheIconOnlyWhenTheyChange)
{
    QTemporaryDir dir;
    const QString program = QStringLiteral("/opt/tav/Tavrino");
    ASSERT_TRUE(DesktopEntry::install(dir.path(), program, false));
    const QString entry = DesktopEntry::entryPath(dir.path());
    EXPECT_EQ(entry, dir.filePath(QStringLiteral("applications/org.tavrino.Tavrino.desktop")));
    EXPECT_EQ(QString::fromUtf8(TestSupport::readFile(entry)), DesktopEntry::text(program, false));
    const QImage icon(DesktopEntry::iconPath(dir.path()));
    EXPECT_EQ(DesktopEntry::iconPath(dir.path()),
              dir.filePath(QStringLiteral("icons/hicolor/256x256/apps/org.tavrino.Tavrino.png")));
    EXPECT_EQ(icon.size(), QSize(256, 256));

    // Unchanged: the files stay as they are (a launcher watching them is not
    // woken): a rewrite would replace the file by a new one.
    const auto inode = [](const QString& path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t entryFile = inode(entry);
    const ino_t iconFile = inode(DesktopEntry::iconPath(dir.path()));
    ASSERT_TRUE(DesktopEntry::install(dir.path(), program, false));
    EXPECT_EQ(inode(entry), entryFile);
    EXPECT_EQ(inode(DesktopEntry::iconPath(dir.path())), iconFile);

    // Changed: shown in the launcher now.
    ASSERT_TRUE(DesktopEntry::install(dir.path(), program, true));
    EXPECT_EQ(QString::fromUtf8(TestSupport::readFile(entry)), DesktopEntry::text(program, true));
}

} // namespace
