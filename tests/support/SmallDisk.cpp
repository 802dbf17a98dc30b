/*
 * Gives a test a tmpfs that it can fill, or a folder it can make read-only, by running the same
 * test twice. The outer run starts its own executable under `unshare` with a filter for the
 * current test and a marker variable, then judges the child by its printed output and exit code.
 * The child sees the marker, mounts the tmpfs and runs the test body. `fill()` and `fillInodes()`
 * use up the disk until `makeRoom()` removes their files, and the destructors undo the mounts.
 */
#include "support/SmallDisk.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QUuid>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace TestSupport {
namespace {

const char* const kChildVariable = "TAVRINO_SMALL_DISK_CHILD";

} // namespace

bool SmallDisk::inChild()
{
    return qEnvironmentVariableIsSet(kChildVariable);
}

std::optional<QString> SmallDisk::runChild(bool& skipped)
{
    // Set first so that the early returns below, where the child could not be run, count as skips;
    // it turns false once the child has given a real verdict or hung.
    skipped = true;
    if (::geteuid() != 0)
        return QStringLiteral("a private mount namespace needs root");
    if (!haveProgram(QStringLiteral("unshare")))
        return QStringLiteral("unshare(1) is not installed");

    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The link is resolved here because `unshare` would find its own program behind
    // `/proc/self/exe`.
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                 QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(), filter});
    if (!child.waitForStarted(scaled(10000)))
        return QStringLiteral("unshare(1) did not start");
    child.waitForFinished(scaled(120000));
    const QString output = QString::fromUtf8(child.readAll());
    // Still running after the wait means a hang, which is reported as a failure and not as a skip.
    if (child.state() != QProcess::NotRunning) {
        child.kill();
        child.waitForFinished();
        skipped = false;
        return QStringLiteral("the test on a small disk did not finish:\n") + output;
    }
    // GoogleTest prints this banner as it begins, so without it the test program never ran and the
    // output is what `unshare` had to say.
    if (!output.contains(QStringLiteral("[==========]")))
        return QStringLiteral("no private mount namespace here: ") + output.trimmed();
    // Looked for before the exit code, since GoogleTest also exits with 0 after a skip.
    if (output.contains(QStringLiteral("[  SKIPPED ]")))
        return QStringLiteral("on a small disk: ") + output;
    skipped = false;
    // The exit code alone is not enough: a filter that matches no test can also end with 0, so the
    // output must name one passed test.
    if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
        && output.contains(QStringLiteral("[  PASSED  ] 1 test")))
        return std::nullopt;
    return QStringLiteral("the test failed on a small disk:\n") + output;
}

std::unique_ptr<SmallDisk> SmallDisk::mount(qint64 bytes, QString& why)
{
    std::unique_ptr<SmallDisk> disk(new SmallDisk);
    disk->folder_ = QDir::temp().filePath(QStringLiteral("small-disk-") + QUuid::createUuid().toString(QUuid::Id128));
    if (!QDir().mkpath(disk->folder_)) {
        why = QStringLiteral("cannot make ") + disk->folder_;
        return nullptr;
    }
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    // The reason is read from `errno` before `rmdir`, which could overwrite it.
    if (::mount("tmpfs", QFile::encodeName(disk->folder_).constData(), "tmpfs", 0, options.constData()) != 0) {
        why = QStringLiteral("cannot mount a tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
        QDir().rmdir(disk->folder_);
        return nullptr;
    }
    return disk;
}

QString SmallDisk::fillerPath() const
{
    return folder_ + QStringLiteral("/.filler");
}

bool SmallDisk::fill()
{
    // Unbuffered, so each write reaches the file system and a full disk shows as a short count at
    // once. Append lets a second call go on from the end of the first filler.
    QFile filler(fillerPath());
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    // Pages first, then what is left of the last one.
    for (const qsizetype size : {qsizetype(4096), qsizetype(1)}) {
        const QByteArray chunk(size, 'x');
        while (filler.write(chunk) == chunk.size()) { }
    }
    // The loops end only on a failed or short write; the recorded error tells that the disk
    // refused more.
    return filler.error() != QFileDevice::NoError;
}

bool SmallDisk::fillInodes()
{
    // The tmpfs allows as many inodes as it has in use, and a few more.
    struct statvfs st {};
    const QByteArray folder = QFile::encodeName(folder_);
    if (::statvfs(folder.constData(), &st) != 0)
        return false;
    // Lowers the limit to just above what is in use, so few files are needed to reach it: with 5
    // inodes used, `nr_inodes` becomes 21. The remount keeps the files already there.
    const QByteArray options = "nr_inodes=" + QByteArray::number(qulonglong(st.f_files - st.f_ffree + 16));
    if (::mount("tmpfs", folder.constData(), "tmpfs", MS_REMOUNT, options.constData()) != 0)
        return false;
    QDir().mkpath(inodeFillers());
    for (int n = 0; n < 1000; ++n) {
        QFile filler(inodeFillers() + QStringLiteral("/%1").arg(n));
        // The first name that cannot be made is the success case; if all 1000 files fit, the limit
        // did not hold and the result is false.
        if (!filler.open(QIODevice::WriteOnly))
            return true;
    }
    return false;
}

QString SmallDisk::inodeFillers() const
{
    return folder_ + QStringLiteral("/.inode-fillers");
}

bool SmallDisk::makeRoom()
{
    // Computed before the return so that a failure here does not keep the space filler from being
    // removed. A filler that does not exist counts as removed. The lowered inode limit stays in
    // place.
    const bool inodes = !QFileInfo::exists(inodeFillers()) || QDir(inodeFillers()).removeRecursively();
    return (!QFileInfo::exists(fillerPath()) || QFile::remove(fillerPath())) && inodes;
}

ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : path_(QFile::encodeName(folder))
{
    // Two steps, because Linux ignores the read-only flag on the call that makes a bind mount;
    // only the remount applies it. If the second step fails, `mounted_` stays true so that
    // `writable()` still takes the bind mount away.
    mounted_ = ::mount(path_.constData(), path_.constData(), nullptr, MS_BIND, nullptr) == 0;
    readOnly_ =
        mounted_ && ::mount(nullptr, path_.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

void ReadOnlyFolder::writable()
{
    // Clearing the flag while reading it makes a repeated call harmless, such as the destructor's
    // after a test has called this itself. The detach works even while files in the folder are
    // open.
    if (std::exchange(mounted_, false))
        ::umount2(path_.constData(), MNT_DETACH);
    readOnly_ = false;
}

SmallDisk::~SmallDisk()
{
    ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    // Must follow the unmount, as a mount point cannot be removed.
    QDir().rmdir(folder_);
}

} // namespace TestSupport
