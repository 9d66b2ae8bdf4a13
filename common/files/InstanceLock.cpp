/*
 * Builds the path of a per-program lock file and probes it by taking the lock for a moment, so
 * getting it proves that nobody held it.
 */
#include "InstanceLock.h"

#include "FileSystem.h"

#include <unistd.h>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

QString InstanceFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath() + QStringLiteral("/orv-") + QString::number(getuid());
    MakeFolderPath(folder);
    return folder;
}

QString InstanceLockPath(const QString& programName) {
    return InstanceFolder() + u'/' + programName + QStringLiteral(".lock");
}

bool InstanceLockHeld(const QString& programName) {
    QLockFile lock(InstanceLockPath(programName));
    // A lock is stale only when its process has gone.
    lock.setStaleLockTime(0);
    // A lock that cannot be taken for another reason, such as an unwritable folder, also counts as
    // held.
    if (!lock.tryLock(0)) return true;
    lock.unlock();
    return false;
}
