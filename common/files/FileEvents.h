#pragma once
// A door for tests of power cuts: while a FileEventRecording lives, each change the
// program makes to a folder (creates, writes, truncations, mode changes, syncs,
// renames, links, removals, folders made and removed) is reported in program order
// once it is done, so a test can
// rebuild every state the disk could hold if the power failed part-way. Writes and
// syncs name the file by its inode, as the open handle does.
#include "FileSystem.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

struct FileEvent {
    enum class Kind {
        Create,
        Write,
        Truncate,
        SetMode,
        SyncFile,
        SyncFolder,
        Rename,
        Link,
        Unlink,
        MakeFolder,
        RemoveFolder
    };
    Kind kind = Kind::Write;
    QString path;        // the file or folder (the source for Rename and Link)
    QString target;      // Rename and Link: the new name
    uint64_t inode = 0;  // Create, Write, Truncate, SetMode, SyncFile
    int64_t offset = 0;  // Write: where; Truncate: the new length
    QByteArray bytes;    // Write
    mode_t mode = 0;     // SetMode and MakeFolder: the mode asked for
};

// Reports each change that succeeds to the recorder, then answers as the door it
// wraps. Changes made on several threads are reported one at a time.
class __attribute__((visibility("default"))) RecordingFileSystem : public FileSystemWrapper {
public:
    using Recorder = std::function<void(const FileEvent&)>;
    RecordingFileSystem(FileSystem& target, Recorder recorder)
        : FileSystemWrapper(target), recorder_(std::move(recorder)) {}

    int Open(const QByteArray& path, int flags, mode_t mode, bool* created) override;
    int CreateUnique(QByteArray& pattern) override;
    bool WriteAt(int fd, const QByteArray& path, int64_t offset, const char* data, int64_t size) override;
    bool Write(int fd, const QByteArray& path, const char* data, int64_t size) override;
    bool CopyData(int from, int to, const QByteArray& toPath, int64_t size) override;
    bool Truncate(int fd, const QByteArray& path, int64_t length) override;
    bool SetMode(int fd, const QByteArray& path, mode_t mode) override;
    bool SyncData(int fd, const QByteArray& path) override;
    bool SyncFolder(const QByteArray& folder) override;
    // Reported as what it makes last: a sync of each file written so far, then of the names.
    bool SyncFileSystem(int fd, const QByteArray& path) override;
    bool Rename(const QByteArray& from, const QByteArray& to) override;
    bool RenameNoReplace(const QByteArray& from, const QByteArray& to) override;
    bool Link(const QByteArray& from, const QByteArray& to) override;
    bool Unlink(const QByteArray& path) override;
    bool MakeFolder(const QByteArray& path, mode_t mode) override;
    bool MakeUniqueFolder(QByteArray& pattern) override;
    bool RemoveFolder(const QByteArray& path) override;

private:
    void record(const FileEvent& event);
    void recordName(FileEvent::Kind kind, const QByteArray& path, const QByteArray& target = {}, mode_t mode = 0);
    void recordFile(FileEvent::Kind kind, int fd, const QByteArray& path, int64_t offset = 0,
                    const QByteArray& bytes = {}, mode_t mode = 0);
    Recorder recorder_;
    std::mutex mutex_;                     // over written_ and each call of recorder_
    std::map<uint64_t, QString> written_;  // inode -> path, of each file made or changed
};

// Records the changes made while it lives (on every thread), around the door in use.
class __attribute__((visibility("default"))) FileEventRecording {
public:
    explicit FileEventRecording(RecordingFileSystem::Recorder recorder)
        : door_(Files(), std::move(recorder)), scope_(door_) {}

private:
    RecordingFileSystem door_;
    FileSystemScope scope_;
};
