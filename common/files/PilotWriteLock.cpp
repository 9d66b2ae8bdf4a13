#include "PilotWriteLock.h"

#include "AppErrors.h"
#include "OrvError.h"
#include "PilotFiles.h"
#include "RecordFile.h"

#include <QFile>
#include <QHash>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// One byte far past the last record a day file can hold (32,767 x 168 bytes), so
// a share whose locks are mandatory never blocks a read of the records.
constexpr off_t kLockOffset = 0x7FFFFFFE;
// A program waiting for the lock holds this byte, so one that keeps writing gives way.
constexpr off_t kWaitingOffset = kLockOffset - 1;

struct HeldLock {
    int fd = -1;
    int count = 0;
    dev_t device = 0;
    ino_t inode = 0;
};

// Day-file path -> the process's lock on that pilot; two spellings of one file
// share one entry.
struct LockTable {
    std::mutex mutex;
    QHash<QString, std::shared_ptr<HeldLock>> byPath;
};

LockTable& locks() {
    static LockTable table;
    return table;
}

std::atomic<int>& waitMs() {
    static std::atomic<int> ms{5000};
    return ms;
}

QString DayFilePathOf(const QString& pilotFilePath) {
    if (GetFileExtension(pilotFilePath).compare(GetPilotFileExtension(pfkDays).mid(1), Qt::CaseInsensitive) == 0)
        return pilotFilePath;
    return ResolvePilotFilePath(RemoveExtension(pilotFilePath), pfkDays);
}

std::shared_ptr<HeldLock> HolderOf(const LockTable& table, const struct stat& st) {
    for (const std::shared_ptr<HeldLock>& held : table.byPath)
        if (held->device == st.st_dev && held->inode == st.st_ino) return held;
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

LockResult TryLock(int fd, off_t offset = kLockOffset) {
    struct flock range = ByteRange(offset, F_WRLCK);
    for (;;) {
        // An open-file-description lock: a classic fcntl lock would be dropped as soon as
        // any other handle of this process on the day file closes.
        if (::fcntl(fd, F_OFD_SETLK, &range) == 0) return LockResult::Taken;
        const int err = errno;
        if (err == EINTR) continue;
        if (err == EAGAIN || err == EACCES) return LockResult::Busy;
        if (err == ENOLCK || err == EOPNOTSUPP || err == EINVAL) return LockResult::Unsupported;
        RaiseFileError(err);
    }
}

bool AnotherProgramWaits(int fd) {
    struct flock range = ByteRange(kWaitingOffset, F_WRLCK);
    return ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

void ReleaseByte(int fd, off_t offset) {
    struct flock range = ByteRange(offset, F_UNLCK);
    ::fcntl(fd, F_OFD_SETLK, &range);
}

// Waits for another program's lock in growing steps up to the bound. A program
// already waiting goes first, and this one marks itself waiting, so two programs
// that both keep writing take turns instead of one starving the other.
LockResult LockWithin(int fd, int boundMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(boundMs);
    const Clock::time_point giveWayUntil = Clock::now() + std::chrono::milliseconds(std::min(boundMs, 200));
    while (AnotherProgramWaits(fd) && Clock::now() < giveWayUntil)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    LockResult result = TryLock(fd);
    if (result != LockResult::Busy) return result;
    const bool markedWaiting = TryLock(fd, kWaitingOffset) == LockResult::Taken;
    std::chrono::microseconds step(500);
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (now >= deadline) break;
        std::this_thread::sleep_for(std::min<Clock::duration>(step, deadline - now));
        step = std::min(step * 2, std::chrono::microseconds(markedWaiting ? 2000 : 50000));
        result = TryLock(fd);
        if (result != LockResult::Busy) break;
    }
    if (markedWaiting) ReleaseByte(fd, kWaitingOffset);
    return result;
}

}  // namespace

PilotWriteLock::PilotWriteLock(const QString& pilotFilePath, Wait wait) {
    if (pilotFilePath.isEmpty()) return;  // a set with no file open writes nothing
    const QString dayPath = DayFilePathOf(pilotFilePath);
    LockTable& table = locks();
    const std::lock_guard<std::mutex> guard(table.mutex);
    if (const auto found = table.byPath.constFind(dayPath); found != table.byPath.constEnd()) {
        ++(*found)->count;
        key_ = dayPath;
        held_ = true;
        return;
    }

    const int fd = ::open(QFile::encodeName(dayPath).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) return;
        RaiseFileWriteError(dayPath, err);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        RaiseFileError(err);
    }
    if (std::shared_ptr<HeldLock> held = HolderOf(table, st)) {
        // Another spelling of a file this process already locks; closing this
        // second handle leaves that lock in place.
        ::close(fd);
        ++held->count;
        table.byPath.insert(dayPath, held);
        key_ = dayPath;
        held_ = true;
        return;
    }

    LockResult result = LockResult::Busy;
    try {
        result = wait == Wait::No ? TryLock(fd) : LockWithin(fd, waitMs().load());
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (result == LockResult::Busy) {
        ::close(fd);
        if (wait == Wait::No) return;
        throw OrvError(RuntimeError::PermissionDenied,
                       QStringLiteral("The files of pilot %1 are being written by another program.")
                           .arg(GetFileNameFromPath(RemoveExtension(dayPath))));
    }
    auto held = std::make_shared<HeldLock>();
    held->fd = fd;
    held->count = 1;
    held->device = st.st_dev;
    held->inode = st.st_ino;
    table.byPath.insert(dayPath, std::move(held));
    key_ = dayPath;
    held_ = true;
}

PilotWriteLock::~PilotWriteLock() {
    if (!held_) return;
    LockTable& table = locks();
    const std::lock_guard<std::mutex> guard(table.mutex);
    const std::shared_ptr<HeldLock> held = table.byPath.value(key_);
    if (!held || --held->count > 0) return;
    // Closing the handle releases the lock; every spelling of the file goes with it.
    ::close(held->fd);
    for (auto it = table.byPath.begin(); it != table.byPath.end();)
        it = it.value() == held ? table.byPath.erase(it) : std::next(it);
}

int PilotWriteLockWaitMs() { return waitMs().load(); }

void SetPilotWriteLockWaitMs(int milliseconds) { waitMs().store(std::max(0, milliseconds)); }

