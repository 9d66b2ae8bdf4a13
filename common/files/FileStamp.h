#pragma once
// What tells a program that another one changed a file since it read it: the
// file's identity (device, inode: a rename puts a new one in place), its size, its
// change time to the nanosecond, and the change count of its pilot (or of the
// folder's shared files) in the folder's lock file, which every save bumps, with
// the identity of the lock file it was read from: the clock of a file system may
// tick once a second or coarser, and an in-place write keeps the size. A write by
// this program is followed by a new stamp, so only other programs' writes show as
// changes.
#include <QString>
#include <cstdint>

struct stat;

struct FileStamp {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t changeSeconds = 0;
    int64_t changeNanoseconds = 0;
    uint64_t changeCount = 0;
    uint64_t lockFileDevice = 0;
    uint64_t lockFileInode = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at path now; exists is false when there is none.
FileStamp StampOfFile(const QString& path);
// The stamp of an open file (its identity, size and time; no change count).
FileStamp StampOfOpenFile(int fd);
// The stamp of a file as status (from stat, lstat or fstat) shows it (no change count).
FileStamp StampOfStatus(const struct stat& status);
// True when path still names the very file of the stamp (same device and inode).
bool StillSameFile(const QString& path, const FileStamp& stamp);

// Test seam: while frozen, StampOfFile gives only whether the file exists and its
// change count (with its lock file), as a file system whose clock never ticks, whose writes keep the
// size and that hands a freed inode to the next file would.
void FreezeFileStampsForTests(bool frozen);
