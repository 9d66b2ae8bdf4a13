#include "FolderWriteLock.h"

#include "FolderChanges.h"

FolderWriteLock::FolderWriteLock(const QString& dataFolder, PilotWriteLock::Wait wait) {
    if (dataFolder.isEmpty()) return;  // no folder open: nothing is written
    byte_.emplace(dataFolder, FolderSharedFilesLockOffset(),
                  wait == PilotWriteLock::Wait::No ? -1 : PilotWriteLockWaitMs(), [&dataFolder] {
                      return QStringLiteral(
                                 "The aircraft table, options and summary table of folder %1 are being "
                                 "written by another program.")
                          .arg(dataFolder);
                  });
    // A killed run's change to the shared files is settled before they are written.
    if (byte_->held()) SettleLeftFolderChangesOf(dataFolder, QString());
}

FolderWriteLock::~FolderWriteLock() = default;

bool FolderWriteLock::held() const { return byte_ && byte_->held(); }
