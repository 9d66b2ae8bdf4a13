#include "FolderLockFile.h"

#include "AppErrors.h"
#include "FileSystem.h"
#include "FolderChangeCounter.h"
#include "OrvError.h"
#include "PilotFiles.h"
#include "RecordFile.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <utility>

namespace {

// Each guarded byte has a "waiting" byte just below it: a program waiting for the
// lock holds it, so one that keeps writing gives way.
constexpr off_t kSharedFilesOffset = 3;
// Pilot bytes: odd offsets from 2^32 on, over 2^40 slots, so two pilots share a
// byte only by a hash collision (which costs a wait, never a lost write).
constexpr off_t kPilotBase = off_t(1) << 32;
constexpr uint64_t kPilotSlots = uint64_t(1) << 40;

struct HeldLock {
    int fd = -1;        // the lock file, holding the byte
    int folderFd = -1;  // the data folder, holding the byte's mark (-1: none)
    int count = 0;
    off_t offset = 0;
    QString folder;
    QString path;  // the lock file's
    dev_t lockDevice = 0;
    ino_t lockInode = 0;
};

// Folder + offset -> the process's lock on that byte; two spellings of one folder
// share one entry.
struct LockTable {
    std::mutex mutex;
    QHash<QString, std::shared_ptr<HeldLock>> byKey;
};

LockTable& locks() {
    static LockTable table;
    return table;
}

// The identity of a folder, through its open handle when there is one.
bool FolderIdentity(int folderFd, const QString& folder, struct stat& st) {
    return folderFd >= 0 ? ::fstat(folderFd, &st) == 0 : ::stat(QFile::encodeName(folder).constData(), &st) == 0;
}

// The process's lock on the byte of the folder opened as folderFd under another
// spelling; folders are compared only when the process holds that byte somewhere.
std::shared_ptr<HeldLock> HolderOf(const LockTable& table, int folderFd, const QString& folder, off_t offset) {
    struct stat wanted {};
    bool known = false;
    for (const std::shared_ptr<HeldLock>& held : table.byKey) {
        if (held->offset != offset) continue;
        if (!known && !(known = FolderIdentity(folderFd, folder, wanted))) return nullptr;
        struct stat other {};
        if (FolderIdentity(held->folderFd, held->folder, other) && other.st_dev == wanted.st_dev &&
            other.st_ino == wanted.st_ino)
            return held;
    }
    return nullptr;
}

enum class LockResult { Taken, Busy, Unsupported };

struct flock ByteRange(off_t offset, short type) {
    struct flock range {};
    range.l_type = type;
    range.l_whence = SEEK_SET;
    range.l_start = offset;
    range.l_len = 1;
    return range;
}

// An open-file-description lock: a classic fcntl lock would be dropped as soon as
// any other handle of this process on the file closes.
int SetLock(int fd, off_t offset, short type) {
    struct flock range = ByteRange(offset, type);
    int result = 0;
    do {
        result = ::fcntl(fd, F_OFD_SETLK, &range);
    } while (result != 0 && errno == EINTR);
    return result;
}

// True when another open file holds a lock on the byte that a write lock would meet.
bool LockedByAnother(int fd, off_t offset) {
    struct flock range = ByteRange(offset, F_WRLCK);
    return ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

LockResult TryLock(int fd, off_t offset) {
    if (SetLock(fd, offset, F_WRLCK) == 0) return LockResult::Taken;
    const int err = errno;
    if (err == EAGAIN || err == EACCES) return LockResult::Busy;
    if (err == ENOLCK || err == EOPNOTSUPP || err == EINVAL) return LockResult::Unsupported;
    RaiseFileError(err);
}

// A byte's two locks. One is the byte of the lock file, a write lock. The other is
// its mark on the data folder itself: a copy or sync tool may replace or remove the
// lock file while a byte of it is held, and a program that opens the new file finds
// its byte free; the folder is not replaced under its files, so a mark on it still
// says the files are being written. A folder opens for reading only, so marks are
// read locks, which do not keep each other out: a program sets its mark, then
// looks for another program's; of two that mark at once each sees the other and
// neither goes on. A program waiting for the byte holds the lock file's byte just
// below it and marks the folder's byte below it too. Without a folder handle, or
// on a file system that cannot lock folders, the byte works alone.
struct ByteLocks {
    int fd;
    int folderFd;
    off_t offset;

    // One try at both. With giveWay, a program that waits for them goes first.
    LockResult tryBoth(bool giveWay) const {
        const bool marks = folderFd >= 0;
        if (giveWay && !marks && LockedByAnother(fd, offset - 1)) return LockResult::Busy;
        const LockResult byte = TryLock(fd, offset);
        if (byte == LockResult::Busy) return byte;
        if (marks && SetLock(folderFd, offset, F_RDLCK) == 0) {
            // One look covers another program's mark and, when giving way, its waiting mark.
            struct flock range = ByteRange(giveWay ? offset - 1 : offset, F_WRLCK);
            range.l_len = giveWay ? 2 : 1;
            if (::fcntl(folderFd, F_OFD_GETLK, &range) != 0) return byte;  // the mark cannot be looked at
            if (range.l_type == F_UNLCK) return LockResult::Taken;
            SetLock(folderFd, offset, F_UNLCK);
        } else if (!(giveWay && marks && LockedByAnother(fd, offset - 1))) {
            return byte;
        }
        if (byte == LockResult::Taken) SetLock(fd, offset, F_UNLCK);
        return LockResult::Busy;
    }
    bool anotherWaits() const {
        return LockedByAnother(fd, offset - 1) || (folderFd >= 0 && LockedByAnother(folderFd, offset - 1));
    }
    bool markWaiting() const {
        const bool onFile = TryLock(fd, offset - 1) == LockResult::Taken;
        const bool onFolder = folderFd >= 0 && SetLock(folderFd, offset - 1, F_RDLCK) == 0;
        return onFile || onFolder;
    }
    void unmarkWaiting() const {
        SetLock(fd, offset - 1, F_UNLCK);
        if (folderFd >= 0) SetLock(folderFd, offset - 1, F_UNLCK);
    }
};

using Clock = std::chrono::steady_clock;

// A pause of up to step, drawn at random: two programs that met at one moment do
// not meet again at the next.
void PauseUpTo(std::chrono::microseconds step) {
    thread_local std::minstd_rand draw{std::random_device{}()};
    std::this_thread::sleep_for(std::chrono::microseconds(step.count() / 2 + draw() % (step.count() / 2 + 1)));
}

// Waits for another program's locks in growing steps up to the deadline. A program
// already waiting goes first, and this one marks itself waiting, so two programs
// that both keep writing take turns instead of one starving the other.
LockResult LockWithin(const ByteLocks& locks, Clock::time_point deadline) {
    LockResult result = locks.tryBoth(true);
    if (result != LockResult::Busy) return result;
    const Clock::time_point giveWayUntil = std::min(deadline, Clock::now() + std::chrono::milliseconds(200));
    while (locks.anotherWaits() && Clock::now() < giveWayUntil)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    result = locks.tryBoth(false);
    if (result != LockResult::Busy) return result;
    const bool markedWaiting = locks.markWaiting();
    std::chrono::microseconds step(500);
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline) break;
        PauseUpTo(std::min(step, std::chrono::duration_cast<std::chrono::microseconds>(deadline - now)));
        step = std::min(step * 2, std::chrono::microseconds(markedWaiting ? 2000 : 50000));
        result = locks.tryBoth(false);
        if (result != LockResult::Busy) break;
    }
    if (markedWaiting) locks.unmarkWaiting();
    return result;
}

QString OwnerName(uid_t uid) {
    const struct passwd* user = ::getpwuid(uid);
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(uid);
}

QString GroupName(gid_t gid) {
    const struct group* group = ::getgrgid(gid);
    return group ? QString::fromLocal8Bit(group->gr_name) : QString::number(gid);
}

// What a lock file of this mode is, when it is not a regular file.
QString ShapeInWords(mode_t mode) {
    if (S_ISLNK(mode)) return QStringLiteral("a symbolic link");
    if (S_ISDIR(mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(mode)) return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    return QStringLiteral("a device");
}

// The lock file is written in place and its locks guard the folder's files only as
// a regular file of the folder: a link would carry the counts into a file elsewhere,
// a pipe would block every program that opens it.
[[noreturn]] void RaiseUnsoundLockFile(const QString& path, mode_t mode) {
    throw OrvError(RuntimeError::PathFileAccess,
                   QStringLiteral("The lock file %1 is %2, not a regular file, so the folder's files cannot be "
                                  "locked and nothing is read or saved. Remove it; the program makes a new lock "
                                  "file on the next save.")
                       .arg(path, ShapeInWords(mode)));
}

// A lock file this user may not write in a folder it may write (another user made it
// in a folder shared by a group) stops every save: say whose it is and what to change.
[[noreturn]] void RaiseLockFileWriteError(const QString& path, int err) {
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode)) RaiseUnsoundLockFile(path, st.st_mode);
    const QByteArray folder = QFile::encodeName(GetFolderFromPath(path));
    if ((err == EACCES || err == EPERM) && ::access(folder.constData(), W_OK) == 0 &&
        ::stat(name.constData(), &st) == 0)
        throw OrvError(RuntimeError::PermissionDenied,
                       QStringLiteral("The lock file %1 belongs to %2 (group %3) and has mode %4, so this user "
                                      "cannot write it and no save can lock the files. Make it writable by "
                                      "everyone who uses the folder: for a folder shared by a group, "
                                      "chmod g+w %1.")
                           .arg(path, OwnerName(st.st_uid), GroupName(st.st_gid),
                                QString::number(st.st_mode & 07777, 8).rightJustified(4, u'0')));
    RaiseFileWriteError(path, err);
}

// The opens of the lock file: never through a link, never waiting on a pipe.
constexpr int kLockFileOpen = O_RDWR | O_NOFOLLOW | O_NONBLOCK;

// Opens (creating when missing) the lock file, and fills st with what it is. A new
// file gets the write bits of its folder, so whoever may write the folder may take
// its locks.
int OpenLockFile(const QString& path, struct stat& st) {
    const QByteArray name = QFile::encodeName(path);
    int fd = Files().Open(name, kLockFileOpen);
    if (fd < 0 && errno == ENOENT) {
        fd = Files().Open(name, kLockFileOpen | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            struct stat folder {};
            if (::stat(QFile::encodeName(GetFolderFromPath(path)).constData(), &folder) == 0)
                Files().SetMode(fd, name, folder.st_mode & 0666);
        } else if (errno == EEXIST) {
            fd = Files().Open(name, kLockFileOpen);
        }
    }
    if (fd < 0) RaiseLockFileWriteError(path, errno);
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        RaiseFileError(err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        RaiseUnsoundLockFile(path, st.st_mode);
    }
    return fd;
}

// The lock file as the folder names it now (st_ino 0 when it names none).
struct stat NamedLockFile(const HeldLock& held) {
    struct stat named {};
    const QByteArray name = QFile::encodeName(held.path);
    const bool found = held.folderFd >= 0
                           ? ::fstatat(held.folderFd, QFile::encodeName(FolderLockFileName()).constData(), &named,
                                       AT_SYMLINK_NOFOLLOW) == 0
                           : ::lstat(name.constData(), &named) == 0;
    if (!found) named.st_ino = 0;
    return named;
}

// A lock file put in place while the byte was held may be a copy made before this
// save's count: the save is counted in it too, so a program that read the copy's
// count before the save's writes never takes its stamps for unchanged.
void CountInLockFileNamedNow(const HeldLock& held) {
    const struct stat named = NamedLockFile(held);
    if (named.st_ino == 0 || !S_ISREG(named.st_mode) ||
        (named.st_dev == held.lockDevice && named.st_ino == held.lockInode))
        return;
    const QByteArray name = QFile::encodeName(held.path);
    const int fd = Files().Open(name, kLockFileOpen);
    if (fd < 0) return;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode)) BumpChangeCounter(fd, opened, held.path, held.offset);
    ::close(fd);
}

// Closes a handle when it goes out of scope unless kept.
class OwnedHandle {
public:
    explicit OwnedHandle(int fd) : fd_(fd) {}
    ~OwnedHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    int get() const { return fd_; }
    int keep() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

}  // namespace

QString FolderLockFileName() { return QStringLiteral(".orv-lock"); }

void RequireSoundFolderLockFile(const QString& folder) {
    const QString path =
        (folder.isEmpty() ? QStringLiteral("./") : AddTrailingBackslash(folder)) + FolderLockFileName();
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        RaiseUnsoundLockFile(path, st.st_mode);
}

off_t FolderSharedFilesLockOffset() { return kSharedFilesOffset; }

off_t PilotLockOffset(const QString& pilotName) {
    // FNV-1a over the case-folded name: the same byte in every program.
    uint64_t hash = 14695981039346656037ull;
    for (const char byte : pilotName.toCaseFolded().toUtf8()) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ull;
    }
    return kPilotBase + 2 * static_cast<off_t>(hash % kPilotSlots) + 1;
}

FolderLockByte::FolderLockByte(const QString& folder, off_t offset, int waitMs,
                               const std::function<QString()>& busyText) {
    const QString folderPath = folder.isEmpty() ? QStringLiteral("./") : AddTrailingBackslash(folder);
    const QString path = folderPath + FolderLockFileName();
    const QString key = path + u'#' + QString::number(offset);
    LockTable& table = locks();
    const std::lock_guard<std::mutex> guard(table.mutex);
    if (const auto found = table.byKey.constFind(key); found != table.byKey.constEnd()) {
        ++(*found)->count;
        key_ = key;
        held_ = true;
        return;
    }

    // The folder, for its marks; one this user may not read (write and search only)
    // is locked through the lock file alone.
    OwnedHandle folderFd(::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (std::shared_ptr<HeldLock> held = HolderOf(table, folderFd.get(), folderPath, offset)) {
        // Another spelling of a folder this process already locks.
        ++held->count;
        table.byKey.insert(key, held);
        key_ = key;
        held_ = true;
        return;
    }

    // A lock file a tool removed or replaced meanwhile is only a file nobody reads the
    // counts of; the folder's mark still keeps two programs apart, and the release
    // counts the save in the lock file named then.
    struct stat st {};
    OwnedHandle fd(OpenLockFile(path, st));
    const ByteLocks byteLocks{fd.get(), folderFd.get(), offset};
    const LockResult result =
        waitMs < 0 ? byteLocks.tryBoth(false)
                   : LockWithin(byteLocks, Clock::now() + std::chrono::milliseconds(std::max(0, waitMs)));
    if (result == LockResult::Busy) {
        if (waitMs < 0) return;
        throw OrvError(RuntimeError::PermissionDenied, busyText());
    }
    // Announced before the first write, so another program's take-in sees the save
    // even where the file's stamps cannot tell.
    BumpChangeCounter(fd.get(), st, path, offset);
    auto held = std::make_shared<HeldLock>();
    held->fd = fd.keep();
    held->folderFd = folderFd.keep();
    held->count = 1;
    held->offset = offset;
    held->folder = folderPath;
    held->path = path;
    held->lockDevice = st.st_dev;
    held->lockInode = st.st_ino;
    table.byKey.insert(key, held);
    key_ = key;
    held_ = true;
}

FolderLockByte::~FolderLockByte() {
    if (!held_) return;
    LockTable& table = locks();
    const std::lock_guard<std::mutex> guard(table.mutex);
    const std::shared_ptr<HeldLock> held = table.byKey.value(key_);
    if (!held || --held->count > 0) return;
    CountInLockFileNamedNow(*held);
    // Closing the handles releases the byte and the mark; every spelling of the
    // folder goes with them.
    if (held->folderFd >= 0) ::close(held->folderFd);
    ::close(held->fd);
    for (auto it = table.byKey.begin(); it != table.byKey.end();)
        it = it.value() == held ? table.byKey.erase(it) : std::next(it);
}
