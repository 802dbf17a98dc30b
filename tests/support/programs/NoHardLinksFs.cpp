// A file system without hard links, as vfat and many network shares are:
// every call passes through to a folder of the host, except link(), which is
// refused with EPERM as those file systems refuse it.
//
//   tavrino_no_hard_links_fs <backing folder> <mount point>
//
// Runs in the foreground until the mount point is unmounted. Tests mount it
// as root inside a private mount namespace (tests/support/SmallDisk.h).

#define FUSE_USE_VERSION 31

#include <fuse.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Set once by main before fuse_main starts and only read afterwards, so the callbacks can share it
// without a lock.
std::string backing;

// FUSE hands over paths that start with a slash at the mount's own root, so plain joining is
// enough: "/srv/b" and "/dir/f" give "/srv/b/dir/f".
std::string real(const char* path)
{
    return backing + path;
}

// FUSE wants failures as negated errno values. The system call sits in the argument, so errno is
// read here before any other call can change it.
int result(int rc)
{
    return rc < 0 ? -errno : rc;
}

void* onInit(fuse_conn_info*, fuse_config* config)
{
    // What one call changed, the next sees.
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    // Failed lookups are not remembered either, so a name that was missing is looked up again once
    // it may exist.
    config->negative_timeout = 0;
    // Reads and writes skip the kernel's page cache and reach onRead and onWrite.
    config->direct_io = 1;
    return nullptr;
}

int onGetattr(const char* path, struct stat* st, fuse_file_info* fi)
{
    // An open file is asked through its descriptor, which still fits after its name has changed.
    if (fi)
        return result(::fstat(int(fi->fh), st));
    // lstat describes a symbolic link itself, not its target.
    return result(::lstat(real(path).c_str(), st));
}

int onReadlink(const char* path, char* buffer, size_t size)
{
    // readlink writes no terminator, so one byte is kept for it: with size 8, at most 7 bytes are
    // read and the zero goes to index 7 at the latest. A longer target is cut.
    const ssize_t n = ::readlink(real(path).c_str(), buffer, size - 1);
    if (n < 0)
        return -errno;
    buffer[n] = '\0';
    return 0;
}

int onMkdir(const char* path, mode_t mode) { return result(::mkdir(real(path).c_str(), mode)); }
int onUnlink(const char* path) { return result(::unlink(real(path).c_str())); }
int onRmdir(const char* path) { return result(::rmdir(real(path).c_str())); }
// Only the link's own path is mapped to the backing folder; the target is stored as given.
int onSymlink(const char* target, const char* path) { return result(::symlink(target, real(path).c_str())); }

int onRename(const char* from, const char* to, unsigned int flags)
{
    // renameat2 takes the flags along, so a rename that must not replace its target keeps that
    // promise.
    return result(::renameat2(AT_FDCWD, real(from).c_str(), AT_FDCWD, real(to).c_str(), flags));
}

int onLink(const char*, const char*)
{
    return -EPERM;
}

int onChmod(const char* path, mode_t mode, fuse_file_info* fi)
{
    return result(fi ? ::fchmod(int(fi->fh), mode) : ::chmod(real(path).c_str(), mode));
}

int onChown(const char* path, uid_t uid, gid_t gid, fuse_file_info*)
{
    return result(::lchown(real(path).c_str(), uid, gid));
}

int onTruncate(const char* path, off_t size, fuse_file_info* fi)
{
    return result(fi ? ::ftruncate(int(fi->fh), size) : ::truncate(real(path).c_str(), size));
}

int onUtimens(const char* path, const timespec times[2], fuse_file_info*)
{
    return result(::utimensat(AT_FDCWD, real(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}

int onOpen(const char* path, fuse_file_info* fi)
{
    const int fd = ::open(real(path).c_str(), fi->flags);
    if (fd < 0)
        return -errno;
    // The descriptor stays in fh for the calls on this open file until onRelease closes it.
    fi->fh = uint64_t(fd);
    return 0;
}

int onCreate(const char* path, mode_t mode, fuse_file_info* fi)
{
    const int fd = ::open(real(path).c_str(), fi->flags | O_CREAT, mode);
    if (fd < 0)
        return -errno;
    fi->fh = uint64_t(fd);
    return 0;
}

int onRead(const char*, char* buffer, size_t size, off_t at, fuse_file_info* fi)
{
    // pread takes the offset with the call, so no file position is shared between reads. At the
    // end of the file it gives 0.
    const ssize_t n = ::pread(int(fi->fh), buffer, size, at);
    return n < 0 ? -errno : int(n);
}

int onWrite(const char*, const char* buffer, size_t size, off_t at, fuse_file_info* fi)
{
    const ssize_t n = ::pwrite(int(fi->fh), buffer, size, at);
    return n < 0 ? -errno : int(n);
}

int onStatfs(const char*, struct statvfs* st)
{
    return result(::statvfs(backing.c_str(), st));
}

int onRelease(const char*, fuse_file_info* fi)
{
    ::close(int(fi->fh));
    return 0;
}

int onFsync(const char*, int, fuse_file_info* fi)
{
    return result(::fsync(int(fi->fh)));
}

int onReaddir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags)
{
    DIR* dir = ::opendir(real(path).c_str());
    if (!dir)
        return -errno;
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        st.st_ino = entry->d_ino;
        // The d_type values are the file type bits of st_mode shifted down by 12: a folder's 4
        // becomes 0040000 octal, which is S_IFDIR.
        st.st_mode = mode_t(entry->d_type) << 12;
        // Offset 0 tells FUSE to gather the whole listing in one call, which is why onReaddir
        // ignores its own offset.
        if (fill(buffer, entry->d_name, &st, 0, fuse_fill_dir_flags(0)))
            break;
    }
    ::closedir(dir);
    return 0;
}

int onAccess(const char* path, int mode)
{
    return result(::access(real(path).c_str(), mode));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <backing folder> <mount point>\n", argv[0]);
        return 2;
    }
    backing = argv[1];
    fuse_operations ops {};
    ops.init = onInit;
    ops.getattr = onGetattr;
    ops.readlink = onReadlink;
    ops.mkdir = onMkdir;
    ops.unlink = onUnlink;
    ops.rmdir = onRmdir;
    ops.symlink = onSymlink;
    ops.rename = onRename;
    ops.link = onLink;
    ops.chmod = onChmod;
    ops.chown = onChown;
    ops.truncate = onTruncate;
    ops.utimens = onUtimens;
    ops.open = onOpen;
    ops.create = onCreate;
    ops.read = onRead;
    ops.write = onWrite;
    ops.statfs = onStatfs;
    ops.release = onRelease;
    ops.fsync = onFsync;
    ops.readdir = onReaddir;
    ops.access = onAccess;
    char foreground[] = "-f";
    // One thread serves all requests, so callbacks never overlap.
    char single[] = "-s";
    char* args[] = {argv[0], foreground, single, argv[2], nullptr};
    // The count of 4 leaves out the closing nullptr.
    return fuse_main(4, args, &ops, nullptr);
}
