#include "FileSync.h"

#include "FileEvents.h"
#include "RecordFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <map>

namespace {

QString folderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0) return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

struct BatchState {
    int depth = 0;
    std::map<QString, bool> files;  // path -> created, so its folder needs a sync too
};

thread_local BatchState batch;

std::atomic<int> bulkWrites{0};

}  // namespace

bool SyncFileData(int fd, const QString& path) {
    if (bulkWrites.load() > 0) return true;
    int result = 0;
    do result = ::fdatasync(fd);
    while (result != 0 && errno == EINTR);
    if (result != 0) return false;
    FileEvents::synced(fd, path);
    return true;
}

bool SyncFolder(const QString& folder) {
    if (bulkWrites.load() > 0) return true;
    const int fd = ::open(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int result = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    if (result != 0 && err == EINVAL) result = 0;  // a file system with nothing to sync for a folder
    if (result != 0) {
        errno = err;
        return false;
    }
    FileEvents::syncedFolder(folder);
    return true;
}

bool SyncFolderOf(const QString& path) { return SyncFolder(folderOf(path)); }

void RequireFileSynced(int fd, const QString& path) {
    if (!SyncFileData(fd, path)) RaiseFileWriteError(path, errno);
}

void RequireFolderSyncedOf(const QString& path) {
    if (!SyncFolderOf(path)) RaiseFileWriteError(path, errno);
}

SyncBatch::SyncBatch() { ++batch.depth; }

SyncBatch::~SyncBatch() {
    if (--batch.depth == 0) batch.files.clear();
}

void SyncBatch::finish() {
    if (batch.depth != 1) return;  // an outer batch syncs
    std::map<QString, bool> files;
    files.swap(batch.files);
    for (const auto& [path, created] : files) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) RaiseFileWriteError(path, errno);
        const bool synced = SyncFileData(fd, path);
        const int err = errno;
        ::close(fd);
        if (!synced) RaiseFileWriteError(path, err);
        if (created) RequireFolderSyncedOf(path);
    }
}

void SyncAfterWrite(int fd, const QString& path, bool created) {
    if (batch.depth > 0) {
        bool& folderToo = batch.files[path];
        folderToo = folderToo || created;
        return;
    }
    RequireFileSynced(fd, path);
    if (created) RequireFolderSyncedOf(path);
}

BulkWrites::BulkWrites() { ++bulkWrites; }

BulkWrites::~BulkWrites() { --bulkWrites; }

bool BulkWrites::finish(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const int result = ::syncfs(fd);
    const int err = errno;
    ::close(fd);
    errno = err;
    return result == 0;
}
