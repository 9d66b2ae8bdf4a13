#pragma once
// What tells a program another one saved when the file system's clock cannot (one-
// second or coarser timestamps, an in-place write that keeps the size): a table of
// change counters near the start of the data folder's lock file, one 8-byte
// little-endian slot per pilot by the hash of the name (names that differ only in
// letter case share it) and slot 0 for the folder's shared files. Every save bumps
// its slot under its lock, before its first write; a file's stamp carries the
// count of its slot. A slot's first count is random, so a lock file made anew
// never repeats a count of the one before. Two pilots that share a slot by a hash collision only cost
// each other a reread.
#include <sys/stat.h>
#include <sys/types.h>
#include <QString>
#include <cstdint>

// Where the table starts in the lock file, and how many slots it has; the lock
// bytes lie elsewhere (FolderLockFile.cpp).
constexpr off_t kChangeCounterTableOffset = 4096;
constexpr int kChangeCounterSlots = 1024;

// The slot of the lock byte at lockOffset: 0 for the shared files' byte, a pilot's
// byte else.
int ChangeCounterSlot(off_t lockOffset);
// The slot of a file of a data folder: a pilot's file (name + ".60" and a letter)
// counts in its pilot's slot, any other in the shared files' one.
int ChangeCounterSlotOfFile(const QString& path);

// Under the lock of that byte: adds one to its slot in the open lock file at
// lockPath (lockFile: its fstat). A count that cannot be written (a full disk) is left as it was: the
// save goes on and fails on its own data with its own message, or, written, is
// told by the stamps.
void BumpChangeCounter(int lockFd, const struct stat& lockFile, const QString& lockPath, off_t lockOffset);

// What a file's stamp holds of the folder's lock file: which file it is and the
// count of the file's slot in it.
struct ChangeCount {
    uint64_t lockDevice = 0;
    uint64_t lockInode = 0;
    uint64_t count = 0;

    bool operator==(const ChangeCount&) const = default;
};

// The count of the slot of a file of a data folder, and the lock file it was read
// from. A lock file that is missing or not a regular file reads as all 0, a table
// that cannot be read as count 0: a stamp that held a count then differs from the
// one taken now (so does one read from a lock file put in place since, or a count
// that went back), and the file is read again; where no count was ever read, the
// stamp tells alone, as it does for a program that only reads, once it has read
// the file again. This program's own bumps since it last saw another program's do
// not change the count, so only other programs' saves show as changes.
ChangeCount ChangeCountOfFile(const QString& path);
