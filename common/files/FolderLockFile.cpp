#include "FolderLockFile.h"

#include "AppErrors.h"
#include "FileSystem.h"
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
#include <thread>

namespace {

// Each guarded byte has a "waiting" byte just below it: a program waiting for the
// lock holds it, so one that keeps writing gives way.
constexpr off_t kSharedFilesOffset = 3;
// Pilot bytes: odd offsets from 2^32 on, over 2^40 slots, so two pilots share a
// byte only by a hash collision (which costs a wait, never a lost write).
constexpr off_t kPilotBase = off_t(1) << 32;
constexpr uint64_t kPilotSlots = uint64_t(1) << 40;

struct HeldLock {
    int fd = -1;
    int count = 0;
    dev_t device = 0;
    ino_t inode = 0;
    off_t offset = 0;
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

std::shared_ptr<HeldLock> HolderOf(const LockTable& table, const struct stat& st, off_t offset) {
    for (const std::shared_ptr<HeldLock>& held : table.byKey)
        if (held->device == st.st_dev && held->inode == st.st_ino && held->offset == offset) return held;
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

LockResult TryLock(int fd, off_t offset) {
    struct flock range = ByteRange(offset, F_WRLCK);
    for (;;) {
        // An open-file-description lock: a classic fcntl lock would be dropped as soon as
        // any other handle of this process on the file closes.
        if (::fcntl(fd, F_OFD_SETLK, &range) == 0) return LockResult::Taken;
        const int err = errno;
        if (err == EINTR) continue;
        if (err == EAGAIN || err == EACCES) return LockResult::Busy;
        if (err == ENOLCK || err == EOPNOTSUPP || err == EINVAL) return LockResult::Unsupported;
        RaiseFileError(err);
    }
}

bool AnotherProgramWaits(int fd, off_t offset) {
    struct flock range = ByteRange(offset - 1, F_WRLCK);
    return ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

void ReleaseByte(int fd, off_t offset) {
    struct flock range = ByteRange(offset, F_UNLCK);
    ::fcntl(fd, F_OFD_SETLK, &range);
}

using Clock = std::chrono::steady_clock;

// Waits for another program's lock in growing steps up to the deadline. A program
// already waiting goes first, and this one marks itself waiting, so two programs
// that both keep writing take turns instead of one starving the other.
LockResult LockWithin(int fd, off_t offset, Clock::time_point deadline) {
    const Clock::time_point giveWayUntil = std::min(deadline, Clock::now() + std::chrono::milliseconds(200));
    while (AnotherProgramWaits(fd, offset) && Clock::now() < giveWayUntil)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    LockResult result = TryLock(fd, offset);
    if (result != LockResult::Busy) return result;
    const bool markedWaiting = TryLock(fd, offset - 1) == LockResult::Taken;
    std::chrono::microseconds step(500);
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline) break;
        std::this_thread::sleep_for(std::min<Clock::duration>(step, deadline - now));
        step = std::min(step * 2, std::chrono::microseconds(markedWaiting ? 2000 : 50000));
        result = TryLock(fd, offset);
        if (result != LockResult::Busy) break;
    }
    if (markedWaiting) ReleaseByte(fd, offset - 1);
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

// A lock file this user may not write in a folder it may write (another user made it
// in a folder shared by a group) stops every save: say whose it is and what to change.
[[noreturn]] void RaiseLockFileWriteError(const QString& path, int err) {
    struct stat st {};
    const QByteArray folder = QFile::encodeName(GetFolderFromPath(path));
    if ((err == EACCES || err == EPERM) && ::access(folder.constData(), W_OK) == 0 &&
        ::stat(QFile::encodeName(path).constData(), &st) == 0)
        throw OrvError(RuntimeError::PermissionDenied,
                       QStringLiteral("The lock file %1 belongs to %2 (group %3) and has mode %4, so this user "
                                      "cannot write it and no save can lock the files. Make it writable by "
                                      "everyone who uses the folder: for a folder shared by a group, "
                                      "chmod g+w %1.")
                           .arg(path, OwnerName(st.st_uid), GroupName(st.st_gid),
                                QString::number(st.st_mode & 07777, 8).rightJustified(4, u'0')));
    RaiseFileWriteError(path, err);
}

// Opens (creating when missing) the lock file. A new file gets the write bits of
// its folder, so whoever may write the folder may take its locks.
int OpenLockFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    int fd = Files().Open(name, O_RDWR);
    if (fd < 0 && errno == ENOENT) {
        fd = Files().Open(name, O_RDWR | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            struct stat folder {};
            if (::stat(QFile::encodeName(GetFolderFromPath(path)).constData(), &folder) == 0)
                Files().SetMode(fd, name, folder.st_mode & 0666);
        } else if (errno == EEXIST) {
            fd = Files().Open(name, O_RDWR);
        }
    }
    if (fd < 0) RaiseLockFileWriteError(path, errno);
    return fd;
}

// True while the name still points at the open file: a lock on a file someone
// removed or replaced guards nothing.
bool StillNamed(const QString& path, const struct stat& open) {
    struct stat named {};
    return ::stat(QFile::encodeName(path).constData(), &named) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

}  // namespace

QString FolderLockFileName() { return QStringLiteral(".orv-lock"); }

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
    const QString path =
        (folder.isEmpty() ? QStringLiteral("./") : AddTrailingBackslash(folder)) + FolderLockFileName();
    const QString key = path + u'#' + QString::number(offset);
    LockTable& table = locks();
    const std::lock_guard<std::mutex> guard(table.mutex);
    if (const auto found = table.byKey.constFind(key); found != table.byKey.constEnd()) {
        ++(*found)->count;
        key_ = key;
        held_ = true;
        return;
    }

    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(0, waitMs));
    // A lock file removed or replaced under a waiting program is opened again; the
    // bound only stops a folder that keeps changing it.
    for (int attempt = 0;; ++attempt) {
        const int fd = OpenLockFile(path);
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            const int err = errno;
            ::close(fd);
            RaiseFileError(err);
        }
        if (std::shared_ptr<HeldLock> held = HolderOf(table, st, offset)) {
            // Another spelling of a folder this process already locks; closing this
            // second handle leaves that lock in place.
            ::close(fd);
            ++held->count;
            table.byKey.insert(key, held);
            key_ = key;
            held_ = true;
            return;
        }
        LockResult result = LockResult::Busy;
        try {
            result = waitMs < 0 ? TryLock(fd, offset) : LockWithin(fd, offset, deadline);
        } catch (...) {
            ::close(fd);
            throw;
        }
        if (result == LockResult::Busy) {
            ::close(fd);
            if (waitMs < 0) return;
            throw OrvError(RuntimeError::PermissionDenied, busyText());
        }
        if (!StillNamed(path, st) && attempt < 100) {
            ::close(fd);
            continue;
        }
        auto held = std::make_shared<HeldLock>();
        held->fd = fd;
        held->count = 1;
        held->device = st.st_dev;
        held->inode = st.st_ino;
        held->offset = offset;
        table.byKey.insert(key, held);
        key_ = key;
        held_ = true;
        return;
    }
}

FolderLockByte::~FolderLockByte() {
    if (!held_) return;
    LockTable& table = locks();
    const std::lock_guard<std::mutex> guard(table.mutex);
    const std::shared_ptr<HeldLock> held = table.byKey.value(key_);
    if (!held || --held->count > 0) return;
    // Closing the handle releases the lock; every spelling of the folder goes with it.
    ::close(held->fd);
    for (auto it = table.byKey.begin(); it != table.byKey.end();)
        it = it.value() == held ? table.byKey.erase(it) : std::next(it);
}
