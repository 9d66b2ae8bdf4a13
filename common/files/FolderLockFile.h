#pragma once
// The data folder's lock file: one byte of it per pilot and one for the files the
// pilots share (aircraft table, options, summary table). A lock on a byte of this
// file outlives every rename of the data files (a package install or a restore
// puts new files in place while a lock on the old file would guard nothing), and
// covers a pilot that has no files yet. The file is created on the first lock,
// never renamed or removed by the program; it holds no data but the saves' change
// counters (FolderChangeCounter.h), which taking a byte bumps. A copy or sync tool
// may still replace or remove it while a byte is held: each held byte is marked on
// the data folder itself too, which no such tool replaces, so a program that opens
// the new file waits for the mark as it would for the byte.
//
// The lock file is opened only as a regular file of the folder, never through a
// link and never waiting on a pipe; anything else there is refused in words.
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
    // writing raises the "cannot be written" error of RaiseFileWriteError; one that is
    // not a regular file raises error 75 saying what it is and what to do. A file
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
// Raises error 75 when the folder's lock file is there but is not a regular file (a
// link, a folder, a pipe...), saying what it is and what to do, before a program
// reads a folder whose saves could not be locked.
void RequireSoundFolderLockFile(const QString& folder);
// The offset of the byte that guards the folder's shared files.
off_t FolderSharedFilesLockOffset();
// The offset of the byte that guards one pilot's files; names that differ only in
// letter case share it (they name one pilot's files).
off_t PilotLockOffset(const QString& pilotName);
