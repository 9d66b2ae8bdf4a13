/*
 * Sends syncs of files and folders to the file system in use; the Require functions turn a failure
 * into a raised error. Inside a SyncBatch, SyncAfterWrite only notes the path in a list of the
 * current thread, and finish on the outermost batch reopens and syncs each noted file once. A
 * batch that ends without finish drops its list unsynced.
 */
#include "FileSync.h"

#include "FileSystem.h"
#include "RecordFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <QFile>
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

}  // namespace

bool SyncFileData(int fd, const QString& path) { return Files().SyncData(fd, QFile::encodeName(path)); }

bool SyncFolder(const QString& folder) { return Files().SyncFolder(QFile::encodeName(folder)); }

bool SyncFolderOf(const QString& path) { return SyncFolder(folderOf(path)); }

bool SyncFileSystemOf(const QString& folder) {
    const QByteArray native = QFile::encodeName(folder);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = Files().SyncFileSystem(fd, native);
    // Kept across close, which may change errno, because callers read the cause there.
    const int err = errno;
    ::close(fd);
    errno = err;
    return synced;
}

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
    // Emptied before the work, so an error raised part-way leaves no paths for a later finish.
    files.swap(batch.files);
    for (const auto& [path, created] : files) {
        // The writer's descriptor may be closed by now; a read-only open is enough to sync.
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
        // A file noted as created stays so: a later plain write to it does not cancel the folder
        // sync.
        folderToo = folderToo || created;
        return;
    }
    RequireFileSynced(fd, path);
    if (created) RequireFolderSyncedOf(path);
}

BulkWrites::BulkWrites() : door_(Files()), scope_(door_) {}

BulkWrites::~BulkWrites() = default;

// Tells failure by its result, where SyncBatch::finish raises.
bool BulkWrites::finish(const QString& folder) { return SyncFileSystemOf(folder); }
