#include "FolderWriteLock.h"

#include "FolderChanges.h"

#include <algorithm>

FolderWriteLock::FolderWriteLock(const QString& dataFolder, PilotWriteLock::Wait wait) {
    if (dataFolder.isEmpty()) return;  // no folder open: nothing is written
    const auto busyText = [&dataFolder] {
        return QStringLiteral(
                   "The aircraft table, options and summary table of folder %1 are being written by another "
                   "program.")
            .arg(dataFolder);
    };
    const int ms = wait == PilotWriteLock::Wait::No ? -1 : PilotWriteLockWaitMs();
    byte_.emplace(dataFolder, FolderSharedFilesLockOffset(), ms, busyText);
    if (!byte_->held()) return;
    // A killed run's change to the shared files is settled before they are written;
    // the pilots' locks it needs come before this one in the one order.
    SettleLeftChangesHolding(byte_, dataFolder, QString(), FolderSharedFilesLockOffset(), wait, std::max(ms, 0),
                             busyText);
}

FolderWriteLock::~FolderWriteLock() = default;

bool FolderWriteLock::held() const { return byte_ && byte_->held(); }
