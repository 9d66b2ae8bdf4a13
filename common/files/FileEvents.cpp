/*
 * Passes each change on to the wrapped file system and, once it has succeeded, hands the recorder
 * an event describing it. A call that fails returns at once with no event, so errno stays as the
 * wrapped door left it. Changes made through an open file go by way of recordFile, which adds the
 * inode, and changes to names by way of recordName. Both end in record, where one mutex guards the
 * recorder and the list of written files. SyncFileSystem reads that list to spell one flush out as
 * many syncs.
 */
#include "FileEvents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <set>

namespace {

uint64_t inodeOf(int fd) {
    struct stat st {};
    // 0 stands for an inode that could not be read; record keeps such a file out of written_.
    return ::fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_ino) : 0;
}

}  // namespace

void RecordingFileSystem::record(const FileEvent& event) {
    const std::lock_guard lock(mutex_);
    // emplace keeps the path first seen for an inode, so later writes to the same file add
    // nothing. A SyncFile event changes no contents and so enters no file here.
    if (event.inode != 0 && event.kind != FileEvent::Kind::SyncFile) written_.emplace(event.inode, event.path);
    // Called with mutex_ held, so a recorder that changes a file through this same door would lock
    // against itself.
    recorder_(event);
}

void RecordingFileSystem::recordName(FileEvent::Kind kind, const QByteArray& path, const QByteArray& target,
                                     mode_t mode) {
    FileEvent event;
    event.kind = kind;
    event.path = QFile::decodeName(path);
    // A null target, the default argument, leaves the event without a second name.
    if (!target.isNull()) event.target = QFile::decodeName(target);
    event.mode = mode;
    record(event);
}

void RecordingFileSystem::recordFile(FileEvent::Kind kind, int fd, const QByteArray& path, int64_t offset,
                                     const QByteArray& bytes, mode_t mode) {
    FileEvent event;
    event.kind = kind;
    event.path = QFile::decodeName(path);
    event.inode = inodeOf(fd);
    event.offset = offset;
    event.bytes = bytes;
    event.mode = mode;
    record(event);
}

int RecordingFileSystem::Open(const QByteArray& path, int flags, mode_t mode, bool* created) {
    bool made = false;
    // The answer goes to a local flag because created may be null, while the choice of event below
    // needs it either way.
    const int fd = FileSystemWrapper::Open(path, flags, mode, &made);
    if (created) *created = made;
    if (fd < 0) return fd;
    // A file just made is reported as Create even if O_TRUNC was given too; an existing file
    // opened with O_TRUNC becomes a Truncate with offset 0, its new length. Other opens are not
    // reported.
    if (made)
        recordFile(FileEvent::Kind::Create, fd, path);
    else if (flags & O_TRUNC)
        recordFile(FileEvent::Kind::Truncate, fd, path);
    return fd;
}

int RecordingFileSystem::CreateUnique(QByteArray& pattern) {
    const int fd = FileSystemWrapper::CreateUnique(pattern);
    // pattern is read after the call, when it holds the name really made.
    if (fd >= 0) recordFile(FileEvent::Kind::Create, fd, pattern);
    return fd;
}

bool RecordingFileSystem::WriteAt(int fd, const QByteArray& path, int64_t offset, const char* data, int64_t size) {
    if (!FileSystemWrapper::WriteAt(fd, path, offset, data, size)) return false;
    recordFile(FileEvent::Kind::Write, fd, path, offset, QByteArray(data, size));
    return true;
}

bool RecordingFileSystem::Write(int fd, const QByteArray& path, const char* data, int64_t size) {
    // The write moves the file position, so its start is taken first: 10 bytes written at position
    // 100 leave the position at 110 but are reported with offset 100.
    const off_t offset = ::lseek(fd, 0, SEEK_CUR);
    if (!FileSystemWrapper::Write(fd, path, data, size)) return false;
    recordFile(FileEvent::Kind::Write, fd, path, offset, QByteArray(data, size));
    return true;
}

bool RecordingFileSystem::CopyData(int from, int to, const QByteArray& toPath, int64_t size) {
    // Both positions are taken before the copy moves them: source tells where to read the bytes
    // again, offset where they went in the target.
    const off_t source = ::lseek(from, 0, SEEK_CUR);
    const off_t offset = ::lseek(to, 0, SEEK_CUR);
    if (!FileSystemWrapper::CopyData(from, to, toPath, size)) return false;
    // The bytes copied, read again from the source.
    QByteArray bytes(size, Qt::Uninitialized);
    // pread leaves the position of from alone. A short read reports only the bytes it got, a
    // failed one none.
    const ssize_t n = ::pread(from, bytes.data(), static_cast<size_t>(size), source);
    bytes.truncate(n < 0 ? 0 : n);
    recordFile(FileEvent::Kind::Write, to, toPath, offset, bytes);
    return true;
}

bool RecordingFileSystem::Truncate(int fd, const QByteArray& path, int64_t length) {
    if (!FileSystemWrapper::Truncate(fd, path, length)) return false;
    recordFile(FileEvent::Kind::Truncate, fd, path, length);
    return true;
}

bool RecordingFileSystem::SetMode(int fd, const QByteArray& path, mode_t mode) {
    if (!FileSystemWrapper::SetMode(fd, path, mode)) return false;
    recordFile(FileEvent::Kind::SetMode, fd, path, 0, {}, mode);
    return true;
}

bool RecordingFileSystem::SyncData(int fd, const QByteArray& path) {
    if (!FileSystemWrapper::SyncData(fd, path)) return false;
    recordFile(FileEvent::Kind::SyncFile, fd, path);
    return true;
}

bool RecordingFileSystem::SyncFolder(const QByteArray& folder) {
    if (!FileSystemWrapper::SyncFolder(folder)) return false;
    recordName(FileEvent::Kind::SyncFolder, folder);
    return true;
}

bool RecordingFileSystem::SyncFileSystem(int fd, const QByteArray& path) {
    if (!FileSystemWrapper::SyncFileSystem(fd, path)) return false;
    // The events below go straight to recorder_, since record would lock mutex_ a second time. The
    // lock also keeps events of other threads out of this run of syncs.
    const std::lock_guard lock(mutex_);
    // Starts with path itself and gathers the folder of each written file; being a set, it reports
    // a folder shared by several files once.
    std::set<QString> folders{QFile::decodeName(path)};
    for (const auto& [inode, file] : written_) {
        FileEvent event;
        event.kind = FileEvent::Kind::SyncFile;
        event.path = file;
        event.inode = inode;
        recorder_(event);
        folders.insert(file.left(file.lastIndexOf(u'/')));
    }
    for (const QString& folder : folders) {
        FileEvent event;
        event.kind = FileEvent::Kind::SyncFolder;
        event.path = folder;
        recorder_(event);
    }
    return true;
}

bool RecordingFileSystem::Rename(const QByteArray& from, const QByteArray& to) {
    if (!FileSystemWrapper::Rename(from, to)) return false;
    recordName(FileEvent::Kind::Rename, from, to);
    return true;
}

bool RecordingFileSystem::RenameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (!FileSystemWrapper::RenameNoReplace(from, to)) return false;
    recordName(FileEvent::Kind::Rename, from, to);
    return true;
}

bool RecordingFileSystem::Link(const QByteArray& from, const QByteArray& to) {
    if (!FileSystemWrapper::Link(from, to)) return false;
    recordName(FileEvent::Kind::Link, from, to);
    return true;
}

bool RecordingFileSystem::Unlink(const QByteArray& path) {
    if (!FileSystemWrapper::Unlink(path)) return false;
    recordName(FileEvent::Kind::Unlink, path);
    return true;
}

bool RecordingFileSystem::MakeFolder(const QByteArray& path, mode_t mode) {
    if (!FileSystemWrapper::MakeFolder(path, mode)) return false;
    recordName(FileEvent::Kind::MakeFolder, path, {}, mode);
    return true;
}

bool RecordingFileSystem::MakeUniqueFolder(QByteArray& pattern) {
    if (!FileSystemWrapper::MakeUniqueFolder(pattern)) return false;
    recordName(FileEvent::Kind::MakeFolder, pattern, {}, 0700);
    return true;
}

bool RecordingFileSystem::RemoveFolder(const QByteArray& path) {
    if (!FileSystemWrapper::RemoveFolder(path)) return false;
    recordName(FileEvent::Kind::RemoveFolder, path);
    return true;
}
