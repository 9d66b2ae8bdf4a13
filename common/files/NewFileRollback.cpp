/*
 * Makes the missing files of a save under one lock and records each in a FolderChanges, which then
 * keeps or removes them together.
 */
#include "NewFileRollback.h"

#include "FolderChanges.h"
#include "PilotFiles.h"
#include "PilotWriteLock.h"
#include "RecordFile.h"

#include <sys/stat.h>
#include <QFile>
#include <cerrno>

NewFileRollback::NewFileRollback(const QStringList& paths) : changes_(std::make_unique<FolderChanges>()) {
    for (const QString& path : paths) {
        struct stat status {};
        // Only ENOENT means missing; lstat does not follow links, so a dangling link counts as
        // present.
        if (::lstat(QFile::encodeName(path).constData(), &status) == 0 || errno != ENOENT) continue;
        // Only a step that makes a file takes the lock (and looks again under it).
        if (!lock_) {
            lock_ = std::make_unique<PilotWriteLock>(path, PilotWriteLock::Use::FileStep);
            if (::lstat(QFile::encodeName(path).constData(), &status) == 0 || errno != ENOENT) continue;
        }
        if (!changes_->create(path)) {
            // Saved first, since the rollback's own calls can change errno.
            const int err = errno;
            changes_->rollback();
            RaiseFileWriteError(path, err);
        }
    }
}

// Members are destroyed in reverse order, so changes_ ends while lock_ is still held.
NewFileRollback::~NewFileRollback() = default;

bool NewFileRollback::keep() { return changes_->commit(); }

void NewFileRollback::rollBack() { changes_->rollback(); }
