#pragma once
// The data folder's lock file: one byte of it per pilot and one for the files the
// pilots share (aircraft table, options, summary table). A lock on a byte of this
// file outlives every rename of the data files (a package install or a restore
// puts new files in place while a lock on the old file would guard nothing), and
// covers a pilot that has no files yet. The file is created on the first lock,
// never renamed or removed; it holds no data but the saves' change counters
// (FolderChangeCounter.h), which taking a byte bumps.
//
// A byte is held from construction to destruction. Within a process each byte is
// taken once and counted, so nested holders (a date move that saves a day, whose
// save writes a record) share it.
#include <sys/types.h>
#include <QString>
#include <functional>

class FolderLockByte {
public:
    // Takes the byte at offset of the lock file of folder. waitMs < 0 takes it only
    // when it is free now (held() tells); otherwise waits up to waitMs, then raises
    // error 70 with busyText. A lock file that cannot be created or opened for
    // writing raises the "cannot be written" error of RaiseFileWriteError. A file
    // system that cannot lock lets the write go ahead unlocked (held() is true).
    FolderLockByte(const QString& folder, off_t offset, int waitMs, const std::function<QString()>& busyText);
    ~FolderLockByte();
    FolderLockByte(const FolderLockByte&) = delete;
    FolderLockByte& operator=(const FolderLockByte&) = delete;

    bool held() const { return held_; }

private:
    QString key_;
    bool held_ = false;
};

// The lock file's name in the data folder.
QString FolderLockFileName();
// The offset of the byte that guards the folder's shared files.
off_t FolderSharedFilesLockOffset();
// The offset of the byte that guards one pilot's files; names that differ only in
// letter case share it (they name one pilot's files).
off_t PilotLockOffset(const QString& pilotName);
