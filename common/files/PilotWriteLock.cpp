#include "PilotWriteLock.h"

#include "PilotFiles.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<int>& waitMs() {
    static std::atomic<int> ms{5000};
    return ms;
}

}  // namespace

PilotWriteLock::PilotWriteLock(const QString& pilotFilePath, Wait wait) {
    if (pilotFilePath.isEmpty()) return;  // a set with no file open writes nothing
    const QString pilot = GetFileNameFromPath(RemoveExtension(pilotFilePath));
    byte_.emplace(
        GetFolderFromPath(pilotFilePath), PilotLockOffset(pilot), wait == Wait::No ? -1 : waitMs().load(),
        [&pilot] { return QStringLiteral("The files of pilot %1 are being written by another program.").arg(pilot); });
}

PilotWriteLock::~PilotWriteLock() = default;

int PilotWriteLockWaitMs() { return waitMs().load(); }

void SetPilotWriteLockWaitMs(int milliseconds) { waitMs().store(std::max(0, milliseconds)); }
