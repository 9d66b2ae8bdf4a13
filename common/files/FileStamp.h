#pragma once
// What tells a program that another one changed a file since it read it: the
// file's identity (device, inode: a rename puts a new one in place), its size and
// its change time to the nanosecond. A write by this program is followed by a new
// stamp, so only other programs' writes show as changes.
#include <QString>
#include <cstdint>

struct FileStamp {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t changeSeconds = 0;
    int64_t changeNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at path now; exists is false when there is none.
FileStamp StampOfFile(const QString& path);
// The stamp of an open file.
FileStamp StampOfOpenFile(int fd);
// True when path still names the very file of the stamp (same device and inode).
bool StillSameFile(const QString& path, const FileStamp& stamp);
