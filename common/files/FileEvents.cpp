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

}  // namespace

void FileEvents::setRecorder(Recorder recorder) { recorderHolder() = std::move(recorder); }

bool FileEvents::recording() { return static_cast<bool>(recorderHolder()); }

void FileEvents::record(FileEvent event) {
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
    record(std::move(event));
}

void FileEvents::truncated(int fd, const QString& path, int64_t length) {
    if (!recording()) return;
    FileEvent event = fileEvent(FileEvent::Kind::Truncate, fd, path);
    event.offset = length;
    record(std::move(event));
}

void FileEvents::synced(int fd, const QString& path) {
    if (recording()) record(fileEvent(FileEvent::Kind::SyncFile, fd, path));
}

void FileEvents::syncedFolder(const QString& folder) {
    if (!recording()) return;
    FileEvent event;
    event.kind = FileEvent::Kind::SyncFolder;
    event.path = folder;
    record(std::move(event));
}

void FileEvents::renamed(const QString& from, const QString& to) {
    if (!recording()) return;
    FileEvent event;
    event.kind = FileEvent::Kind::Rename;
    event.path = from;
    event.target = to;
    record(std::move(event));
}

void FileEvents::linked(const QString& from, const QString& to) {
    if (!recording()) return;
    FileEvent event;
    event.kind = FileEvent::Kind::Link;
    event.path = from;
    event.target = to;
    record(std::move(event));
}

void FileEvents::unlinked(const QString& path) {
    if (!recording()) return;
    FileEvent event;
    event.kind = FileEvent::Kind::Unlink;
    event.path = path;
    record(std::move(event));
}
