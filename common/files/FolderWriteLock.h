#pragma once
// One writer at a time of the files a data folder's pilots share: the aircraft
// table ("Aircraft.dat"), the options ("GlobalOptions.dat") and the summary table.
// Held from construction to destruction over each write sequence of them, taken
// once per process and counted like the pilot lock, with the same wait.
//
// When a write holds both, the pilot's lock is taken first: two programs taking
// them in opposite orders would each wait out the other and fail.
#include "PilotWriteLock.h"

#include <QString>
#include <optional>

class FolderWriteLock {
public:
    // A lock another program keeps past the wait raises error 70 "The aircraft
    // table, options and summary table of folder FOLDER are being written by another
    // program."; a folder whose lock file cannot be written raises the "cannot be
    // written" error of RaiseFileWriteError. With Wait::No, held() tells.
    explicit FolderWriteLock(const QString& dataFolder, PilotWriteLock::Wait wait = PilotWriteLock::Wait::Bounded);
    ~FolderWriteLock();
    FolderWriteLock(const FolderWriteLock&) = delete;
    FolderWriteLock& operator=(const FolderWriteLock&) = delete;

    bool held() const;

private:
    std::optional<FolderLockByte> byte_;
};
