#include "FolderChangeCounter.h"

#include "FileSystem.h"
#include "FolderLockFile.h"
#include "PilotFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QtEndian>
#include <cerrno>
#include <map>
#include <mutex>
#include <random>
#include <tuple>

namespace {

constexpr off_t kSlotSize = 8;

off_t SlotPosition(int slot) { return kChangeCounterTableOffset + kSlotSize * slot; }

// The count at position; false when it cannot be read (a short read past the end
// of the file is a count of 0).
bool ReadCount(int fd, off_t position, uint64_t* count) {
    unsigned char bytes[kSlotSize] = {};
    ssize_t got = 0;
    do {
        got = ::pread(fd, bytes, sizeof bytes, position);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return false;
    *count = qFromLittleEndian<quint64>(bytes);
    return true;
}

// This process's own bumps of a slot, so its caches, stamped after its own writes,
// do not count them as another program's: while the slot still holds last, the
// count reads as base, the count before this process's unbroken run of bumps.
struct OwnBumps {
    uint64_t base = 0;
    uint64_t last = 0;
};

struct SlotKey {
    dev_t device;
    ino_t inode;
    int slot;
    bool operator<(const SlotKey& other) const {
        return std::tie(device, inode, slot) < std::tie(other.device, other.inode, other.slot);
    }
};

struct OwnBumpTable {
    std::mutex mutex;
    std::map<SlotKey, OwnBumps> bySlot;
};

OwnBumpTable& ownBumps() {
    static OwnBumpTable table;
    return table;
}

// A bump from no count at all (a table cut short, a lock file made anew) is never
// taken for this process's own: whatever this process read before, the count it
// read is gone, and another program may have saved since.
void RememberOwnBump(const SlotKey& key, uint64_t before, uint64_t after) {
    OwnBumpTable& table = ownBumps();
    const std::lock_guard<std::mutex> guard(table.mutex);
    if (before == 0) {
        table.bySlot.erase(key);
        return;
    }
    const auto found = table.bySlot.find(key);
    const uint64_t base = found != table.bySlot.end() && found->second.last == before ? found->second.base : before;
    table.bySlot[key] = OwnBumps{base, after};
}

uint64_t WithoutOwnBumps(const SlotKey& key, uint64_t count) {
    OwnBumpTable& table = ownBumps();
    const std::lock_guard<std::mutex> guard(table.mutex);
    const auto found = table.bySlot.find(key);
    return found != table.bySlot.end() && found->second.last == count ? found->second.base : count;
}

// Holds the slot's bytes while one program adds to it: two pilots that share a slot
// never lose a bump. A file system that cannot lock goes ahead unlocked.
class SlotGuard {
public:
    SlotGuard(int fd, off_t position) : fd_(fd), position_(position) {
        struct flock range = Range(F_WRLCK);
        int result = 0;
        do {
            result = ::fcntl(fd_, F_OFD_SETLKW, &range);
        } while (result != 0 && errno == EINTR);
        locked_ = result == 0;
    }
    ~SlotGuard() {
        if (!locked_) return;
        struct flock range = Range(F_UNLCK);
        ::fcntl(fd_, F_OFD_SETLK, &range);
    }
    SlotGuard(const SlotGuard&) = delete;
    SlotGuard& operator=(const SlotGuard&) = delete;

private:
    struct flock Range(short type) const {
        struct flock range {};
        range.l_type = type;
        range.l_whence = SEEK_SET;
        range.l_start = position_;
        range.l_len = kSlotSize;
        return range;
    }
    int fd_;
    off_t position_;
    bool locked_ = false;
};

// The first count of a slot: a lock file made anew (its inode number may be a
// removed one's) never gives a count a program saw in the old one.
uint64_t RandomStart() {
    std::random_device source;
    const uint64_t value = (static_cast<uint64_t>(source()) << 32) | source();
    return 1 + (value >> 2);
}

}  // namespace

int ChangeCounterSlot(off_t lockOffset) {
    if (lockOffset == FolderSharedFilesLockOffset()) return 0;
    return 1 + static_cast<int>(static_cast<uint64_t>(lockOffset / 2) % (kChangeCounterSlots - 1));
}

int ChangeCounterSlotOfFile(const QString& path) {
    const QString name = GetFileNameFromPath(path);
    const QString extension = GetFileExtension(name);
    if (extension.size() == 3 && extension.startsWith(QStringLiteral("60")))
        return ChangeCounterSlot(PilotLockOffset(RemoveExtension(name)));
    return ChangeCounterSlot(FolderSharedFilesLockOffset());
}

void BumpChangeCounter(int lockFd, const struct stat& lockFile, const QString& lockPath, off_t lockOffset) {
    const int slot = ChangeCounterSlot(lockOffset);
    const off_t position = SlotPosition(slot);
    uint64_t before = 0;
    uint64_t after = 0;
    {
        const SlotGuard guard(lockFd, position);
        if (!ReadCount(lockFd, position, &before)) return;
        after = before == 0 ? RandomStart() : before + 1;
        unsigned char bytes[kSlotSize] = {};
        qToLittleEndian<quint64>(after, bytes);
        if (!Files().WriteAt(lockFd, QFile::encodeName(lockPath), position, reinterpret_cast<const char*>(bytes),
                             sizeof bytes))
            return;
    }
    RememberOwnBump(SlotKey{lockFile.st_dev, lockFile.st_ino, slot}, before, after);
}

ChangeCount ChangeCountOfFile(const QString& path) {
    const QString folder = GetFolderFromPath(path);
    const QString lockPath = (folder.isEmpty() ? QStringLiteral("./") : folder) + FolderLockFileName();
    // Never through a link, never waiting on a pipe: such a lock file has no count.
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return {};
    const int slot = ChangeCounterSlotOfFile(path);
    struct stat st {};
    ChangeCount read;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        read.lockDevice = static_cast<uint64_t>(st.st_dev);
        read.lockInode = static_cast<uint64_t>(st.st_ino);
        uint64_t count = 0;
        if (ReadCount(fd, SlotPosition(slot), &count))
            read.count = WithoutOwnBumps(SlotKey{st.st_dev, st.st_ino, slot}, count);
    }
    ::close(fd);
    return read;
}
