#pragma once
// The one door through which the program changes a folder: every create, write,
// truncation, sync, rename, link, removal and folder creation or removal goes
// through the FileSystem in use (Files()). The plain POSIX one is the default;
// a test or a tool installs another for a scope (FileSystemScope), as a rule a
// FileSystemWrapper around the one in use: the power-cut recorder
// (FileEventRecording, FileEvents.h) and the tools' unsynced writes (BulkWrites,
// FileSync.h) are such wrappers. Paths are native (QFile::encodeName), so a name
// that is not valid text passes unchanged. Each call answers as its system call
// does: false or -1 with errno set on failure.
#include <sys/types.h>
#include <time.h>
#include <QByteArray>
#include <QString>
#include <cstdint>

class __attribute__((visibility("default"))) FileSystem {
public:
    virtual ~FileSystem() = default;

    // Opens path with flags (O_CLOEXEC added) to write it or to create it with
    // mode; -1 on failure. created (may be null) tells whether this open made the
    // file: with O_CREAT and without O_EXCL an existing file is opened as it is
    // (emptied with O_TRUNC) and a missing one made.
    virtual int Open(const QByteArray& path, int flags, mode_t mode = 0644, bool* created = nullptr) = 0;
    // Makes and opens a new file whose name is pattern with its last six "X"
    // replaced (pattern is changed to that name), as mkstemp.
    virtual int CreateUnique(QByteArray& pattern) = 0;
    // Writes every byte at offset (a write cut short is continued); path names
    // the open file.
    virtual bool WriteAt(int fd, const QByteArray& path, int64_t offset, const char* data, int64_t size) = 0;
    // Writes every byte at the handle's position.
    virtual bool Write(int fd, const QByteArray& path, const char* data, int64_t size) = 0;
    // Copies size bytes from the position of the handle from to the position of
    // the handle to, inside the kernel.
    virtual bool CopyData(int from, int to, const QByteArray& toPath, int64_t size) = 0;
    virtual bool Truncate(int fd, const QByteArray& path, int64_t length) = 0;
    virtual bool SetMode(int fd, const QByteArray& path, mode_t mode) = 0;
    // Sets the access and modification times (futimens).
    virtual bool SetTimes(int fd, const QByteArray& path, const timespec times[2]) = 0;
    // fdatasync.
    virtual bool SyncData(int fd, const QByteArray& path) = 0;
    // Syncs the names of a folder (empty: the working folder); a file system that
    // cannot sync a folder at all counts as done.
    virtual bool SyncFolder(const QByteArray& folder) = 0;
    // Syncs everything written on the file system of an open handle (syncfs);
    // path names what it is open on.
    virtual bool SyncFileSystem(int fd, const QByteArray& path) = 0;
    virtual bool Rename(const QByteArray& from, const QByteArray& to) = 0;
    // A rename that fails with EEXIST rather than replace a file; EINVAL or
    // ENOSYS where the file system cannot tell.
    virtual bool RenameNoReplace(const QByteArray& from, const QByteArray& to) = 0;
    // A second name for a file (a hard link).
    virtual bool Link(const QByteArray& from, const QByteArray& to) = 0;
    virtual bool Unlink(const QByteArray& path) = 0;
    virtual bool MakeFolder(const QByteArray& path, mode_t mode = 0777) = 0;
    // Makes a new folder (owner only) named as CreateUnique names a file.
    virtual bool MakeUniqueFolder(QByteArray& pattern) = 0;
    virtual bool RemoveFolder(const QByteArray& path) = 0;

    // The plain POSIX door, the one in use unless a scope installed another.
    static FileSystem& Posix();
};

// The door in use, for the whole process.
__attribute__((visibility("default"))) FileSystem& Files();

// Passes every call on to the door it wraps; a wrapper overrides what it changes.
class __attribute__((visibility("default"))) FileSystemWrapper : public FileSystem {
public:
    explicit FileSystemWrapper(FileSystem& target) : target_(target) {}
    FileSystem& target() const { return target_; }

    int Open(const QByteArray& path, int flags, mode_t mode, bool* created) override;
    int CreateUnique(QByteArray& pattern) override;
    bool WriteAt(int fd, const QByteArray& path, int64_t offset, const char* data, int64_t size) override;
    bool Write(int fd, const QByteArray& path, const char* data, int64_t size) override;
    bool CopyData(int from, int to, const QByteArray& toPath, int64_t size) override;
    bool Truncate(int fd, const QByteArray& path, int64_t length) override;
    bool SetMode(int fd, const QByteArray& path, mode_t mode) override;
    bool SetTimes(int fd, const QByteArray& path, const timespec times[2]) override;
    bool SyncData(int fd, const QByteArray& path) override;
    bool SyncFolder(const QByteArray& folder) override;
    bool SyncFileSystem(int fd, const QByteArray& path) override;
    bool Rename(const QByteArray& from, const QByteArray& to) override;
    bool RenameNoReplace(const QByteArray& from, const QByteArray& to) override;
    bool Link(const QByteArray& from, const QByteArray& to) override;
    bool Unlink(const QByteArray& path) override;
    bool MakeFolder(const QByteArray& path, mode_t mode) override;
    bool MakeUniqueFolder(QByteArray& pattern) override;
    bool RemoveFolder(const QByteArray& path) override;

private:
    FileSystem& target_;
};

// Puts a door in use for its lifetime and the one before back after it. Scopes
// nest; the process has one door at a time, so a scope is made and ended on one
// thread while no other thread changes a folder.
class __attribute__((visibility("default"))) FileSystemScope {
public:
    explicit FileSystemScope(FileSystem& door);
    ~FileSystemScope();
    FileSystemScope(const FileSystemScope&) = delete;
    FileSystemScope& operator=(const FileSystemScope&) = delete;

private:
    FileSystem* previous_;
};

// ---- Steps made of the door's calls (errors trapped, errno set)

// Removes the file (never a folder); false when it could not.
bool RemoveFile(const QString& path);
// Renames from to to unless a file of that name exists.
bool RenameWithoutReplacing(const QString& from, const QString& to);
// Makes the folder and every missing parent; true when it is there.
bool MakeFolderPath(const QString& path);
// Removes the folder with everything in it, following no link inside it; false
// when anything is left.
bool RemoveFolderTree(const QString& path);
bool RemoveFolderTree(const QByteArray& nativePath);

// A new owner-only folder parent/<prefix>XXXXXX, removed with everything in it
// when it goes.
class TemporaryFolder {
public:
    TemporaryFolder(const QString& parent, const QString& prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool isValid() const { return !path_.isEmpty(); }
    // Without a trailing slash.
    QString path() const { return path_; }
    QString filePath(const QString& name) const { return path_ + u'/' + name; }
    // Why the folder could not be made.
    QString errorString() const { return error_; }

private:
    QString path_;
    QString error_;
};
