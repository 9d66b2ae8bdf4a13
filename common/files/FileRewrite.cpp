/*
 * Replaces or copies files by way of a hidden temporary file, so that the target's name leads to
 * the old contents or the new, never a part. A FileRewrite creates the temporary, takes append
 * calls, and commit syncs, closes and renames in that order. error_ keeps the first failure and
 * makes later appends and commits fail, so callers chain the calls without asking ok().
 * CopyFileWithoutSync does not use the class and runs its own temporary file. RemoveStaleRewrites
 * clears what a killed process left, telling dead files from live ones by a lock.
 */
#include "FileRewrite.h"

#include "FileSync.h"
#include "FileSystem.h"
#include "FolderChanges.h"
#include "FolderFileShape.h"
#include "PilotFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>

namespace {

constexpr char kTemporaryMark[] = ".orv-rewrite-";
constexpr int kRandomLength = 6;
constexpr qsizetype kNameMax = 255;

// The temporary must share the target's folder, as a rename cannot cross file systems. "a" gives
// ".", "/a" gives "/" and "/x/a" gives "/x".
QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

QByteArray randomText() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray text(kRandomLength, '\0');
    // bounded leaves out its upper limit, so with 62 letters the index runs from 0 to 61 and the
    // closing NUL is not picked. isTemporaryName accepts these same characters and must change
    // with them.
    for (char& c : text) c = kLetters[QRandomGenerator::system()->bounded(static_cast<int>(sizeof kLetters - 1))];
    return text;
}

// Hidden, so no listing of pilot files sees it; the target's name is cut so the
// whole name stays within the file system's limit.
QByteArray temporaryPathFor(const QByteArray& target) {
    // 255 less the dot, the 13 bytes of the mark and the 6 random ones leaves 235 for the target's
    // name. For a.txt the result is .a.txt.orv-rewrite- and six random characters.
    const qsizetype room = kNameMax - 1 - static_cast<qsizetype>(sizeof kTemporaryMark - 1) - kRandomLength;
    const QByteArray folder = folderOf(target);
    return folder + '/' + '.' + nameOf(target).left(room) + kTemporaryMark + randomText();
}

bool isTemporaryName(const QByteArray& name) {
    if (!name.startsWith('.')) return false;
    // Where the mark must start, counted from the end because the target's name varies in length:
    // .a.txt.orv-rewrite-Ab3xYz has 25 bytes, so 25 - 6 - 13 = 6. Below 1 there is no room for the
    // leading dot before the mark.
    const qsizetype mark = name.size() - kRandomLength - static_cast<qsizetype>(sizeof kTemporaryMark - 1);
    if (mark < 1 || name.mid(mark, sizeof kTemporaryMark - 1) != kTemporaryMark) return false;
    for (qsizetype i = name.size() - kRandomLength; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

}  // namespace

FileRewrite::FileRewrite(const QString& target, mode_t newFileMode) : target_(QFile::encodeName(target)) {
    struct stat existing {};
    const bool exists = ::stat(target_.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        fail(EISDIR);
        return;
    }
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = temporaryPathFor(target_);
        // O_EXCL makes the open fail rather than take over a file already there; only that clash
        // (EEXIST) is worth another random name.
        fd_ = Files().Open(temporary_, O_WRONLY | O_CREAT | O_EXCL, newFileMode);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        // Cleared so that discard does not unlink a file this object never made.
        temporary_.clear();
        fail(errno);
        return;
    }
    // A lock on a second open of its own marks the file as alive to RemoveStaleRewrites.
    lockFd_ = ::open(temporary_.constData(), O_RDONLY | O_CLOEXEC);
    // flock belongs to the open file, not to the process, so commit can close fd_ and check the
    // result while this lock holds until after the rename.
    if (lockFd_ >= 0) ::flock(lockFd_, LOCK_EX | LOCK_NB);
    // The open applied newFileMode and the umask; here the new file takes the old one's permission
    // bits, with setuid, setgid and sticky.
    if (exists && !Files().SetMode(fd_, temporary_, existing.st_mode & 07777)) fail(errno);
}

FileRewrite::~FileRewrite() {
    if (!committed_) discard();
}

bool FileRewrite::fail(int err) {
    // Only the first failure is kept, and later calls set errno back to it. An errno of 0 becomes
    // EIO, since 0 in error_ means no failure.
    if (error_ == 0) error_ = err != 0 ? err : EIO;
    errno = error_;
    return false;
}

void FileRewrite::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty()) Files().Unlink(temporary_);
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

bool FileRewrite::append(const char* data, int64_t size) {
    if (error_ != 0) return fail(error_);
    if (!Files().Write(fd_, temporary_, data, size)) return fail(errno);
    written_ += size;
    return true;
}

bool FileRewrite::appendFrom(int sourceFd, int64_t offset) {
    if (error_ != 0) return fail(error_);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        // pread reads at the given offset and leaves the source's own position alone. An offset at
        // or past the end gives 0 at once, so nothing is appended and the call succeeds.
        const ssize_t n = ::pread(sourceFd, buffer.data(), static_cast<size_t>(buffer.size()), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        if (n == 0) return true;
        if (!append(buffer.constData(), n)) return false;
        offset += n;
    }
}

bool FileRewrite::commit() {
    if (error_ != 0) return fail(error_);
    // The contents must reach the disk before the rename does: otherwise a power cut could leave
    // the target's name on an empty or partial file.
    if (!SyncFileData(fd_, QFile::decodeName(temporary_))) return fail(errno);
    // A file a journalled step made stays known as the step's own once replaced.
    struct stat replacement {};
    // Needs fd_ still open for fstat, and comes before the rename so that a failure here leaves
    // the target as it was.
    if (::fstat(fd_, &replacement) != 0 || !JournalReplacementOfMadeFile(QFile::decodeName(target_), replacement))
        return fail(errno);
    const int closed = ::close(fd_);
    // Marked closed whether or not close succeeded, so discard does not close the same number
    // again.
    fd_ = -1;
    if (closed != 0) return fail(errno);
    if (!Files().Rename(temporary_, target_)) return fail(errno);
    // Set as soon as the rename is done: the temporary name is gone, so the destructor has nothing
    // to discard. If the folder sync below fails, commit returns false though the target already
    // has the new contents.
    committed_ = true;
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
    // The rename lasts only once the folder is synced: until then the save is not done.
    if (!SyncFolder(QFile::decodeName(folderOf(target_)))) return fail(errno);
    return true;
}

bool WriteWholeFileAtomically(const QString& path, const QByteArray& contents) {
    FileRewrite rewrite(path);
    // A failed constructor shows up here: append returns false with its errno, and commit is not
    // reached.
    return rewrite.append(contents) && rewrite.commit();
}

bool WriteUserFileAtomically(const QString& path, const QByteArray& contents) {
    // The file a chain of links ends at (a link may name a file not there yet).
    QByteArray target = QFile::encodeName(path);
    // Links are followed by hand, because a rename over a link would replace the link itself. Up
    // to 40 are followed; one more gives ELOOP, which also ends a ring of links.
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(target.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        if (hops == 40) {
            errno = ELOOP;
            return false;
        }
        QByteArray named(PATH_MAX, '\0');
        const ssize_t n = ::readlink(target.constData(), named.data(), static_cast<size_t>(named.size()));
        if (n < 0) return false;
        // readlink writes no closing NUL; its result is the length.
        named.truncate(n);
        // A relative link counts from the folder the link is in: /a/link naming ../b gives
        // /a/../b.
        target = named.startsWith('/') ? named : folderOf(target) + '/' + named;
    }
    FileRewrite rewrite(QFile::decodeName(target), 0666);
    return rewrite.append(contents) && rewrite.commit();
}

bool ReplaceFileHead(const QString& path, const QByteArray& head, int64_t largest) {
    // The rest is copied only from a regular file no larger than its kind allows: never
    // through a link, never from a pipe or a device that blocks or never ends.
    const int old = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // A missing file is no failure: old stays -1 and the result is head alone.
    if (old < 0 && errno != ENOENT) return false;
    struct stat st {};
    if (old >= 0 &&
        (::fstat(old, &st) != 0 || !S_ISREG(st.st_mode) || (largest >= 0 && st.st_size > FarLargerThan(largest)))) {
        const int err = !S_ISREG(st.st_mode) ? EINVAL : EFBIG;
        ::close(old);
        errno = err;
        return false;
    }
    FileRewrite rewrite(path);
    if (!rewrite.append(head)) {
        const int err = errno;
        if (old >= 0) ::close(old);
        errno = err;
        return false;
    }
    if (old >= 0) {
        // Skips as many old bytes as head has: with a head of 128 bytes and a file of 1000, bytes
        // 128 to 999 follow it, while a file of 100 adds nothing.
        const bool copied = rewrite.appendFrom(old, head.size());
        const int err = errno;
        ::close(old);
        errno = err;
        if (!copied) return false;
    }
    return rewrite.commit();
}

bool CopyFileAtomically(const QString& source, const QString& target) {
    const int input = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (input < 0) return false;
    struct stat st {};
    if (::fstat(input, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(input);
        errno = err;
        return false;
    }
    FileRewrite rewrite(target);
    // The target is replaced only once the source was read to its end; an empty source gives an
    // empty target.
    const bool done = rewrite.appendFrom(input, 0) && rewrite.commit();
    const int err = errno;
    ::close(input);
    errno = err;
    return done;
}

bool CopyFileWithoutSync(const QString& source, const QString& target, int64_t largest) {
    // A pipe put in the source's place never blocks the open.
    const int input = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (input < 0) return false;
    struct stat status {};
    const bool readable = ::fstat(input, &status) == 0;
    if (!readable || !S_ISREG(status.st_mode) || (largest >= 0 && status.st_size > FarLargerThan(largest))) {
        const int error = !readable ? errno : (S_ISREG(status.st_mode) ? EFBIG : EINVAL);
        ::close(input);
        errno = error;
        return false;
    }
    QByteArray temporary =
        QFile::encodeName(GetFolderFromPath(target) + u'.' + GetFileNameFromPath(target)) + ".orv-copy-XXXXXX";
    const int output = Files().CreateUnique(temporary);
    if (output < 0) {
        const int error = errno;
        ::close(input);
        errno = error;
        return false;
    }
    // Holds the first error. The steps up to the close run even after one, so output is closed
    // either way, but the rename happens only when there was none.
    int error = 0;
    if (!Files().CopyData(input, output, temporary, status.st_size)) error = errno;
    ::close(input);
    if (!Files().SetMode(output, temporary, status.st_mode & 07777) && error == 0) error = errno;
    if (::close(output) != 0 && error == 0) error = errno;
    if (error == 0 && !Files().Rename(temporary, QFile::encodeName(target))) error = errno;
    if (error != 0) {
        Files().Unlink(temporary);
        errno = error;
        return false;
    }
    return true;
}

bool WriteFully(int fd, const char* data, int64_t size) {
    int64_t done = 0;
    while (done < size) {
        // Asks again for what is left: if 4 of 10 bytes went out, the next call writes 6 from data
        // + 4.
        const ssize_t n = ::write(fd, data + done, static_cast<size_t>(size - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Counted as a failure, since a write that takes nothing could repeat forever.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

bool IsRewriteTemporaryName(const QString& fileName) { return isTemporaryName(QFile::encodeName(fileName)); }

void RemoveStaleRewrites(const QString& folder) {
    const QByteArray native = QFile::encodeName(folder);
    DIR* dir = ::opendir(native.isEmpty() ? "." : native.constData());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    const QByteArray slashed = (native.isEmpty() ? QByteArrayLiteral(".") : native) + '/';
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!isTemporaryName(name)) continue;
        // The lock is tried on an open of its own, so it is refused while the lockFd_ of a running
        // rewrite, even one in this process, holds the file.
        const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // Only a regular file no running rewrite holds.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            Files().Unlink(slashed + name);
        ::close(fd);
    }
    ::closedir(dir);
}
