#include "FileEvents.h"

#include <sys/stat.h>

namespace {

FileEvents::Recorder& recorderHolder() {
    static FileEvents::Recorder recorder;
    return recorder;
}

uint64_t inodeOf(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<uint64_t>(st.st_ino) : 0;
}

FileEvent fileEvent(FileEvent::Kind kind, int fd, const QString& path) {
    FileEvent event;
    event.kind = kind;
    event.path = path;
    event.inode = inodeOf(fd);
    return event;
}

// An event that names files only: no handle, no bytes.
void recordName(FileEvent::Kind kind, const QString& path, const QString& target = {}) {
    if (!FileEvents::recording()) return;
    FileEvent event;
    event.kind = kind;
    event.path = path;
    event.target = target;
    FileEvents::record(event);
}

}  // namespace

void FileEvents::setRecorder(Recorder recorder) { recorderHolder() = std::move(recorder); }

bool FileEvents::recording() { return static_cast<bool>(recorderHolder()); }

void FileEvents::record(const FileEvent& event) {
    if (const Recorder& recorder = recorderHolder()) recorder(event);
}

void FileEvents::created(int fd, const QString& path) {
    if (recording()) record(fileEvent(FileEvent::Kind::Create, fd, path));
}

void FileEvents::wrote(int fd, const QString& path, int64_t offset, const char* data, int64_t size) {
    if (!recording()) return;
    FileEvent event = fileEvent(FileEvent::Kind::Write, fd, path);
    event.offset = offset;
    event.bytes = QByteArray(data, size);
    record(event);
}

void FileEvents::truncated(int fd, const QString& path, int64_t length) {
    if (!recording()) return;
    FileEvent event = fileEvent(FileEvent::Kind::Truncate, fd, path);
    event.offset = length;
    record(event);
}

void FileEvents::synced(int fd, const QString& path) {
    if (recording()) record(fileEvent(FileEvent::Kind::SyncFile, fd, path));
}

void FileEvents::syncedFolder(const QString& folder) { recordName(FileEvent::Kind::SyncFolder, folder); }

void FileEvents::renamed(const QString& from, const QString& to) { recordName(FileEvent::Kind::Rename, from, to); }

void FileEvents::linked(const QString& from, const QString& to) { recordName(FileEvent::Kind::Link, from, to); }

void FileEvents::unlinked(const QString& path) { recordName(FileEvent::Kind::Unlink, path); }
