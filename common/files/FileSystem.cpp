/*
 * Turns folder changes into Linux system calls behind a replaceable door. Files() loads one
 * process-wide atomic pointer, which starts at the stateless POSIX door and which a
 * FileSystemScope swaps and later restores. A wrapper hands its calls to the door it was built
 * around, so wrappers stack. The path helpers at the end inspect the disk directly with stat and
 * lstat but make their changes through Files(), so an installed door sees them. Failures come back
 * through errno, which a caller must read before its next call overwrites it.
 */
#include "FileSystem.h"

#include <fcntl.h>
#include <ftw.h>
#include <stdlib.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

// open() rejects an empty path with ENOENT, so the working folder has to be spelled out.
const char* nativeOrDot(const QByteArray& path) { return path.isEmpty() ? "." : path.constData(); }

// Repeats a transfer of what is left (step: bytes done so far -> bytes moved)
// until size bytes are moved; one that moves nothing fails with EIO.
template <typename Step>
bool whole(int64_t size, Step step) {
    // With size 10 and a step that moves 4 and then 6, done goes 0, 4, 10 and the loop ends. A
    // size of 0 succeeds without calling step.
    int64_t done = 0;
    while (done < size) {
        const ssize_t n = step(done);
        if (n > 0) {
            done += n;
            continue;
        }
        // Interrupted before anything moved: done is unchanged, so the same range is tried again.
        if (n < 0 && errno == EINTR) continue;
        // A step that keeps moving nothing, such as a copy whose source ends before size, would
        // otherwise loop forever; a return of 0 sets no errno itself.
        if (n == 0) errno = EIO;
        return false;
    }
    return true;
}

class PosixFileSystem final : public FileSystem {
public:
    int Open(const QByteArray& path, int flags, mode_t mode, bool* created) override {
        if (created) *created = false;
        // Without O_CREAT nothing can be made, and with O_EXCL a successful open proves the file
        // is new, so one call settles both cases.
        if (!(flags & O_CREAT) || (flags & O_EXCL)) {
            const int fd = ::open(path.constData(), flags | O_CLOEXEC, mode);
            if (created && fd >= 0 && (flags & O_CREAT)) *created = true;
            return fd;
        }
        // Told apart so the caller knows whether the name is new: an existing file
        // first, else a new one, until one of the two holds.
        for (int attempt = 0; attempt < 100; ++attempt) {
            // O_TRUNC is still in flags here, so an existing file is emptied by this open.
            int fd = ::open(path.constData(), (flags & ~O_CREAT) | O_CLOEXEC);
            if (fd >= 0 || errno != ENOENT) return fd;
            // O_EXCL makes creation atomic: if another process makes the name after the open
            // above, this fails with EEXIST and the next attempt opens that file, with created
            // still false.
            fd = ::open(path.constData(), flags | O_EXCL | O_CLOEXEC, mode);
            if (fd >= 0) {
                if (created) *created = true;
                return fd;
            }
            if (errno != EEXIST) return -1;
            // Named but not there to open: a dangling link, never written through.
            struct stat st {};
            if (::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
                errno = ELOOP;
                return -1;
            }
        }
        return -1;
    }

    // data() detaches a shared QByteArray before mkostemp writes the chosen name into it, so other
    // copies of the pattern keep their text.
    int CreateUnique(QByteArray& pattern) override { return ::mkostemp(pattern.data(), O_CLOEXEC); }

    // pwrite leaves the handle's position alone, so both the data pointer and the file offset must
    // advance by done.
    bool WriteAt(int fd, const QByteArray&, int64_t offset, const char* data, int64_t size) override {
        return whole(size, [&](int64_t done) {
            return ::pwrite(fd, data + done, static_cast<size_t>(size - done), offset + done);
        });
    }

    // write moves the handle's position itself; only the data pointer advances by done.
    bool Write(int fd, const QByteArray&, const char* data, int64_t size) override {
        return whole(size, [&](int64_t done) { return ::write(fd, data + done, static_cast<size_t>(size - done)); });
    }

    // The null offset makes sendfile read from, and advance, the position of the source handle, so
    // a continued copy resumes where the last step stopped.
    bool CopyData(int from, int to, const QByteArray&, int64_t size) override {
        // sendfile copies between any two file systems inside the kernel.
        return whole(size,
                     [&](int64_t done) { return ::sendfile(to, from, nullptr, static_cast<size_t>(size - done)); });
    }

    bool Truncate(int fd, const QByteArray&, int64_t length) override { return ::ftruncate(fd, length) == 0; }

    bool SetMode(int fd, const QByteArray&, mode_t mode) override { return ::fchmod(fd, mode) == 0; }

    bool SetTimes(int fd, const QByteArray&, const timespec times[2]) override { return ::futimens(fd, times) == 0; }

    bool SyncData(int fd, const QByteArray&) override {
        int result = 0;
        do result = ::fdatasync(fd);
        while (result != 0 && errno == EINTR);
        return result == 0;
    }

    bool SyncFolder(const QByteArray& folder) override {
        const int fd = ::open(nativeOrDot(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        int result = ::fsync(fd);
        // Saved because close() may overwrite the errno of the fsync.
        const int err = errno;
        ::close(fd);
        if (result != 0 && err == EINVAL) result = 0;  // a file system with nothing to sync for a folder
        errno = err;
        return result == 0;
    }

    bool SyncFileSystem(int fd, const QByteArray&) override { return ::syncfs(fd) == 0; }

    bool Rename(const QByteArray& from, const QByteArray& to) override {
        return ::rename(from.constData(), to.constData()) == 0;
    }

    bool RenameNoReplace(const QByteArray& from, const QByteArray& to) override {
        // The kernel checks for the target and renames in one step, so no file can appear in
        // between.
        return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0;
    }

    bool Link(const QByteArray& from, const QByteArray& to) override {
        return ::link(from.constData(), to.constData()) == 0;
    }

    bool Unlink(const QByteArray& path) override { return ::unlink(path.constData()) == 0; }

    bool MakeFolder(const QByteArray& path, mode_t mode) override { return ::mkdir(path.constData(), mode) == 0; }

    bool MakeUniqueFolder(QByteArray& pattern) override { return ::mkdtemp(pattern.data()) != nullptr; }

    bool RemoveFolder(const QByteArray& path) override { return ::rmdir(path.constData()) == 0; }
};

// A function-local static is set up on first use, so Files() works even when called while other
// statics are still being initialised.
std::atomic<FileSystem*>& current() {
    static std::atomic<FileSystem*> door{&FileSystem::Posix()};
    return door;
}

}  // namespace

FileSystem& FileSystem::Posix() {
    static PosixFileSystem posix;
    return posix;
}

// The acquire load pairs with the store made by a scope, so a thread that sees a new door also
// sees it fully constructed.
FileSystem& Files() { return *current().load(std::memory_order_acquire); }

// The forwarders call target_, not Files(): a wrapper that is itself the door in use would
// otherwise call itself without end.
int FileSystemWrapper::Open(const QByteArray& path, int flags, mode_t mode, bool* created) {
    return target_.Open(path, flags, mode, created);
}
int FileSystemWrapper::CreateUnique(QByteArray& pattern) { return target_.CreateUnique(pattern); }
bool FileSystemWrapper::WriteAt(int fd, const QByteArray& path, int64_t offset, const char* data, int64_t size) {
    return target_.WriteAt(fd, path, offset, data, size);
}
bool FileSystemWrapper::Write(int fd, const QByteArray& path, const char* data, int64_t size) {
    return target_.Write(fd, path, data, size);
}
bool FileSystemWrapper::CopyData(int from, int to, const QByteArray& toPath, int64_t size) {
    return target_.CopyData(from, to, toPath, size);
}
bool FileSystemWrapper::Truncate(int fd, const QByteArray& path, int64_t length) {
    return target_.Truncate(fd, path, length);
}
bool FileSystemWrapper::SetMode(int fd, const QByteArray& path, mode_t mode) { return target_.SetMode(fd, path, mode); }
bool FileSystemWrapper::SetTimes(int fd, const QByteArray& path, const timespec times[2]) {
    return target_.SetTimes(fd, path, times);
}
bool FileSystemWrapper::SyncData(int fd, const QByteArray& path) { return target_.SyncData(fd, path); }
bool FileSystemWrapper::SyncFolder(const QByteArray& folder) { return target_.SyncFolder(folder); }
bool FileSystemWrapper::SyncFileSystem(int fd, const QByteArray& path) { return target_.SyncFileSystem(fd, path); }
bool FileSystemWrapper::Rename(const QByteArray& from, const QByteArray& to) { return target_.Rename(from, to); }
bool FileSystemWrapper::RenameNoReplace(const QByteArray& from, const QByteArray& to) {
    return target_.RenameNoReplace(from, to);
}
bool FileSystemWrapper::Link(const QByteArray& from, const QByteArray& to) { return target_.Link(from, to); }
bool FileSystemWrapper::Unlink(const QByteArray& path) { return target_.Unlink(path); }
bool FileSystemWrapper::MakeFolder(const QByteArray& path, mode_t mode) { return target_.MakeFolder(path, mode); }
bool FileSystemWrapper::MakeUniqueFolder(QByteArray& pattern) { return target_.MakeUniqueFolder(pattern); }
bool FileSystemWrapper::RemoveFolder(const QByteArray& path) { return target_.RemoveFolder(path); }

// The door is borrowed, so it must outlive the scope; BulkWrites declares door_ before scope_ so
// that the scope is destroyed first.
FileSystemScope::FileSystemScope(FileSystem& door) : previous_(current().exchange(&door)) {}

// Scopes must end in reverse order. If A is installed, then B, and A ends first, B's end would put
// A's door back in use after A has gone.
FileSystemScope::~FileSystemScope() { current().store(previous_); }

bool RemoveFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // lstat looks at the link itself, so a link to a folder is removed like a file and the folder
    // stays.
    if (::lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    return Files().Unlink(native);
}

bool RenameWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (Files().RenameNoReplace(source, target)) return true;
    // Only these two errors mean the no-replace rename is unsupported; others, EEXIST among them,
    // are the final answer.
    if (errno != EINVAL && errno != ENOSYS) return false;
    struct stat st {};
    // lstat also finds a dangling link, which counts as a taken name.
    if (::lstat(target.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return Files().Rename(source, target);
}

bool MakeFolderPath(const QString& path) {
    if (path.isEmpty()) return false;
    // Trailing slashes would hide the parent from the search below: "a/b/" becomes "a/b", whose
    // parent is "a". A lone "/" is kept.
    QByteArray native = QFile::encodeName(path);
    while (native.size() > 1 && native.endsWith('/')) native.chop(1);
    struct stat st {};
    // stat follows links, so a link to a folder counts as the folder being there.
    if (::stat(native.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        errno = ENOTDIR;
        return false;
    }
    const qsizetype slash = native.lastIndexOf('/');
    // For "a/b/c" this recurses into "a/b" and then "a", so parents are made first. A slash at 0
    // ("/x") or none at all (-1) leaves no parent to make.
    if (slash > 0 && !MakeFolderPath(QFile::decodeName(native.left(slash)))) return false;
    // EEXIST means something took the name since the stat above, which is accepted as done.
    return Files().MakeFolder(native) || errno == EEXIST;
}

bool RemoveFolderTree(const QString& path) { return RemoveFolderTree(QFile::encodeName(path)); }

bool RemoveFolderTree(const QByteArray& native) {
    // nftw passes no user data to its callback, so the result travels through this variable; one
    // per thread keeps parallel removals apart, and each call resets it.
    static thread_local bool whole;
    whole = true;
    const int walked = ::nftw(
        native.constData(),
        [](const char* entry, const struct stat*, int kind, struct FTW*) {
            // FTW_DEPTH reports a folder as FTW_DP after its contents, when it can be empty enough
            // for rmdir. FTW_PHYS reports links themselves, so they are unlinked rather than
            // entered.
            const bool removed = kind == FTW_DP ? Files().RemoveFolder(entry) : Files().Unlink(entry);
            whole = whole && removed;
            // Zero keeps the walk going, so one entry that cannot be removed does not spare the
            // rest.
            return 0;
        },
        16, FTW_DEPTH | FTW_PHYS);
    // walked is nonzero when the walk itself fails, so a folder that does not exist gives false.
    return walked == 0 && whole;
}

TemporaryFolder::TemporaryFolder(const QString& parent, const QString& prefix) {
    QString folder = parent.isEmpty() ? QStringLiteral(".") : parent;
    if (!folder.endsWith(u'/')) folder += u'/';
    // An empty parent and the prefix "p" give "./pXXXXXX"; the call below replaces the X's in
    // place, and the result becomes path_.
    QByteArray pattern = QFile::encodeName(folder + prefix) + "XXXXXX";
    if (Files().MakeUniqueFolder(pattern))
        path_ = QFile::decodeName(pattern);
    else
        error_ = QString::fromLocal8Bit(std::strerror(errno));
}

// An empty path_ means no folder was made. The removal uses whichever door is in use at this
// moment, and its result is dropped.
TemporaryFolder::~TemporaryFolder() {
    if (!path_.isEmpty()) RemoveFolderTree(path_);
}
