/*
 * Collects extracted files under temporary names and moves them to their targets together.
 * opened() keeps a descriptor for each file system it meets, add() queues a finished file, and
 * commit() syncs those file systems once before renaming. This replaces a sync per file, and a
 * target name appears only after its data was synced.
 */
#include "ExtractBatch.h"

#include "EngineSupport.h"
#include "FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

ExtractBatch::~ExtractBatch() {
    // Files still queued were never committed, so their temporaries are removed; after commit()
    // the list is empty.
    for (const Waiting& file : files_) Files().Unlink(file.temporary);
    closeSyncHandles();
}

void ExtractBatch::opened(int fd, const QByteArray& path) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return;  // the sync then falls back to the file itself at commit
    const uint64_t device = status.st_dev;
    if (hasSyncHandle(device)) return;
    // A duplicate is kept so that the handle stays usable after the caller closes fd.
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy >= 0) syncHandles_.push_back({device, copy, FolderOfPath(path)});
}

void ExtractBatch::add(const QByteArray& temporary, const QByteArray& target, uint64_t bytes) {
    files_.push_back({temporary, target});
    targets_.insert(target);
    bytes_ += bytes;
}

bool ExtractBatch::hasSyncHandle(uint64_t device) const {
    return std::any_of(syncHandles_.begin(), syncHandles_.end(),
                       [device](const SyncHandle& handle) { return handle.device == device; });
}

int ExtractBatch::syncFileSystems() {
    // A file whose file system has no handle yet (fstat failed when it was opened) gets one now.
    for (const Waiting& file : files_) {
        struct stat status {};
        // One failure here ends the whole sync, and commit() then renames nothing.
        if (::stat(file.temporary.constData(), &status) != 0) return errno;
        const uint64_t device = status.st_dev;
        if (hasSyncHandle(device)) continue;
        const int fd = ::open(file.temporary.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return errno;
        syncHandles_.push_back({device, fd, FolderOfPath(file.temporary)});
    }
    for (const SyncHandle& handle : syncHandles_)
        if (!Files().SyncFileSystem(handle.fd, handle.folder)) return errno;
    return 0;
}

void ExtractBatch::closeSyncHandles() {
    for (const SyncHandle& handle : syncHandles_) ::close(handle.fd);
    syncHandles_.clear();
}

std::vector<ExtractBatch::Failure> ExtractBatch::commit() {
    std::vector<Failure> failures;
    if (!files_.empty()) {
        // The sync has to come before the first rename, or a crash could leave a target name on
        // incomplete data.
        const int syncError = syncFileSystems();
        for (const Waiting& file : files_) {
            // A sync error is charged to every queued file, while a failed rename affects only its
            // own file and the loop goes on.
            int error = syncError;
            if (error == 0 && !Files().Rename(file.temporary, file.target)) error = errno;
            if (error == 0) continue;
            Files().Unlink(file.temporary);
            failures.push_back({file.target, error});
        }
    }
    // The batch is emptied whatever the outcome, so the object can be filled again.
    files_.clear();
    targets_.clear();
    bytes_ = 0;
    closeSyncHandles();
    return failures;
}
