#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// A real, small file system for tests of what happens when the disk fills:
// a tmpfs of a given size, mounted in a private mount namespace so that
// nothing outside the test sees it.
//
// Use it through TAVRINO_ON_SMALL_DISK(folder, bytes) at the start of a test:
// the test runs again as a child program inside `unshare -m` (root only),
// where the macro mounts the tmpfs and gives its folder; the outer run passes
// or fails with the child. Where the namespace or the mount cannot be made
// (not root, no unshare(1), a container without the right), the test skips.
namespace TestSupport {

class SmallDisk {
public:
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // In the child: mounts the tmpfs; nullptr (with `why`) when it cannot.
    static std::unique_ptr<SmallDisk> mount(qint64 bytes, QString& why);
    QString folder() const { return folder_; }
    // Takes every free byte of the disk with one file of its own (hidden in
    // the folder); true once nothing more fits.
    bool fill();
    // Takes every free inode of the disk with empty files of its own (hidden
    // in the folder), so that no new name can be made there; true once none can.
    bool fillInodes();
    // Gives back the space fill() and the inodes fillInodes() took.
    bool makeRoom();

    // True in the child run, inside the private namespace.
    static bool inChild();
    // In the outer run: runs the current test in the child. Gives nothing when
    // it passed there, else the reason; `skipped` when the child skipped.
    static std::optional<QString> runChild(bool& skipped);

private:
    SmallDisk() = default;
    QString fillerPath() const;
    QString inodeFillers() const;
    QString folder_;
};

// A folder made read-only in place (a read-only bind mount of itself, which
// binds the super-user too), in the private namespace of a small-disk test,
// until writable() or the end.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder);
    ~ReadOnlyFolder() { writable(); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    // True once it is read-only.
    bool readOnly() const { return readOnly_; }
    void writable();

private:
    QByteArray path_;
    bool mounted_ = false;
    bool readOnly_ = false;
};

} // namespace TestSupport

#define TAVRINO_ON_SMALL_DISK(folder, bytes)                                                                           \
    std::unique_ptr<TestSupport::SmallDisk> folder##Disk;                                                              \
    if (!TestSupport::SmallDisk::inChild()) {                                                                          \
        bool folder##Skipped = false;                                                                                  \
        const std::optional<QString> folder##Failure = TestSupport::SmallDisk::runChild(folder##Skipped);              \
        if (folder##Skipped)                                                                                           \
            GTEST_SKIP() << qPrintable(*folder##Failure);                                                              \
        if (folder##Failure)                                                                                           \
            FAIL() << qPrintable(*folder##Failure);                                                                    \
        return;                                                                                                        \
    }                                                                                                                  \
    {                                                                                                                  \
        QString folder##Why;                                                                                           \
        folder##Disk = TestSupport::SmallDisk::mount(bytes, folder##Why);                                              \
        if (!folder##Disk)                                                                                             \
            GTEST_SKIP() << qPrintable(folder##Why);                                                                   \
    }                                                                                                                  \
    const QString folder = folder##Disk->folder()
