#pragma once
// One writer per pilot at a time. A PilotWriteLock is held from its construction
// to its destruction over every write sequence of a pilot's files, so two programs
// on one folder never interleave their count-then-write steps. Within a process the
// lock is taken once per pilot and counted, so nested sequences (a date move that
// saves a day, whose save writes a record) share it.
//
// The lock is the pilot's byte of the data folder's lock file (FolderLockFile.h),
// not a byte of one of the pilot's own files: those are replaced by renames (a
// package install, a restore, a conversion), and a pilot with no files yet must be
// covered too. Local file systems honour it, network shares only where their
// byte-range locks work. A file system that cannot lock at all lets the write go
// ahead unlocked, as before.
#include "FolderLockFile.h"

#include <QString>
#include <optional>

class PilotWriteLock {
public:
    enum class Wait {
        // Waits up to PilotWriteLockWait() for another program's lock, then raises.
        Bounded,
        // Takes the lock only when it is free now (held() tells); a lock file that
        // cannot be opened for writing still raises.
        No,
    };
    // What the writes under the lock do with the pilot's files.
    enum class Use {
        // Save into the files of a pilot that is there: the guard raises error 53
        // (RequirePilotInFolder) when the folder holds no ".60D" of the name any
        // more, unless a step of this process holding the lock makes the files.
        Save,
        // Make, rename, remove, install, restore or settle the files, which may not
        // be there yet or any more.
        FileStep,
    };

    // The lock of the pilot one of whose files is pilotFilePath (folder + name +
    // any of the pilot's extensions). A lock another program keeps past the wait
    // raises error 70 "The files of pilot NAME are being written by another
    // program."; a folder whose lock file cannot be written raises the "cannot be
    // written" error of RaiseFileWriteError. The first guard of the process to take
    // it settles what a killed run left of a change to the pilot's files
    // (SettleLeftFolderChangesOf); when that needs locks another program holds,
    // this one is let go and all are taken in the one order, and a change another
    // program is still making or settling past the wait raises error 70 as a busy
    // lock does (with Wait::No, held() is false instead).
    explicit PilotWriteLock(const QString& pilotFilePath, Wait wait = Wait::Bounded, Use use = Use::Save);
    PilotWriteLock(const QString& pilotFilePath, Use use) : PilotWriteLock(pilotFilePath, Wait::Bounded, use) {}
    ~PilotWriteLock();
    PilotWriteLock(const PilotWriteLock&) = delete;
    PilotWriteLock& operator=(const PilotWriteLock&) = delete;

    // True when this process holds the pilot's lock through this guard.
    bool held() const { return byte_ && byte_->held(); }

private:
    // Counts a file step, or lets a save through only to a pilot that is there.
    void admit(const QString& folder, const QString& pilot, Use use);
    void release();
    std::optional<FolderLockByte> byte_;
    QString key_;   // while counted among the process's holders of this pilot's lock
    QString step_;  // while counted among the process's file steps of this pilot
};

// How long a write waits for another program's lock (5 s unless set).
int PilotWriteLockWaitMs();
void SetPilotWriteLockWaitMs(int milliseconds);
