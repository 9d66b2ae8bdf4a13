#pragma once
// A save reports success only once what it wrote would survive a power cut: each
// file it wrote is synced (fdatasync) and, where it created, renamed or removed a
// name, the folder too. A sync that fails fails the save. Every sync the library
// makes goes through the functions here.
#include "FileSystem.h"

#include <QString>

// Syncs the data of an open file; false (errno set) on failure.
bool SyncFileData(int fd, const QString& path);
// Syncs the names of a folder; false (errno set) on failure. A file system that
// cannot sync a folder at all counts as done.
bool SyncFolder(const QString& folder);
// The same for the folder that holds path.
bool SyncFolderOf(const QString& path);
// Syncs everything written on the file system that holds folder (syncfs); false
// (errno set) on failure.
bool SyncFileSystemOf(const QString& folder);
// As SyncFileData and SyncFolderOf, raising the write error of path on failure.
void RequireFileSynced(int fd, const QString& path);
void RequireFolderSyncedOf(const QString& path);

// While one lives on a thread, the record writes made there ask for their file to
// be synced once, when the batch finishes, instead of after each write: a save of
// many records syncs each file once. Batches nest; the outermost one syncs.
class SyncBatch {
public:
    SyncBatch();
    // Without finish() (the save failed) nothing more is synced.
    ~SyncBatch();
    SyncBatch(const SyncBatch&) = delete;
    SyncBatch& operator=(const SyncBatch&) = delete;
    // Syncs every file asked for (and the folder of each file created); raises the
    // first failure.
    void finish();
};

// After a write into an open file: syncs it now, or marks it for the running batch.
// created: the write's file was created by this open, so its folder is synced too.
void SyncAfterWrite(int fd, const QString& path, bool created);

// A door that skips the syncs of files and folders and passes every other call on.
class UnsyncedFileSystem : public FileSystemWrapper {
public:
    using FileSystemWrapper::FileSystemWrapper;
    bool SyncData(int, const QByteArray&) override { return true; }
    bool SyncFolder(const QByteArray&) override { return true; }
};

// For tools that write a whole folder at once (the sample writer): while one lives,
// the process's saves go through an UnsyncedFileSystem around the door in use, and
// finish() syncs the folder's file system once. The program itself never uses it:
// its saves report success only when synced.
class BulkWrites {
public:
    BulkWrites();
    ~BulkWrites();
    BulkWrites(const BulkWrites&) = delete;
    BulkWrites& operator=(const BulkWrites&) = delete;
    // Syncs everything written on folder's file system; false (errno set) on failure.
    bool finish(const QString& folder);

private:
    UnsyncedFileSystem door_;
    FileSystemScope scope_;
};
