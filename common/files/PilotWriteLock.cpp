#include "PilotWriteLock.h"

#include "FolderChanges.h"
#include "PilotFiles.h"

#include <QHash>
#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

std::atomic<int>& waitMs() {
    static std::atomic<int> ms{5000};
    return ms;
}

// How many guards of this process hold each pilot's lock: only the first settles.
struct Holders {
    std::mutex mutex;
    QHash<QString, int> count;
};

Holders& holders() {
    static Holders table;
    return table;
}

}  // namespace

PilotWriteLock::PilotWriteLock(const QString& pilotFilePath, Wait wait) {
    if (pilotFilePath.isEmpty()) return;  // a set with no file open writes nothing
    const QString pilot = GetFileNameFromPath(RemoveExtension(pilotFilePath));
    const QString folder = GetFolderFromPath(pilotFilePath);
    byte_.emplace(folder, PilotLockOffset(pilot), wait == Wait::No ? -1 : waitMs().load(), [&pilot] {
        return QStringLiteral("The files of pilot %1 are being written by another program.").arg(pilot);
    });
    if (!byte_->held()) return;
    key_ = AddTrailingBackslash(folder) + QString::number(PilotLockOffset(pilot));
    bool first = false;
    {
        const std::lock_guard<std::mutex> guard(holders().mutex);
        first = holders().count[key_]++ == 0;
    }
    // What a killed run left of a change to this pilot's files is settled before
    // anything is written: undone after this writer's save, it would drop it.
    if (!first) return;
    try {
        SettleLeftFolderChangesOf(folder, pilot);
    } catch (...) {
        release();
        throw;
    }
}

PilotWriteLock::~PilotWriteLock() { release(); }

void PilotWriteLock::release() {
    if (key_.isEmpty()) return;
    const std::lock_guard<std::mutex> guard(holders().mutex);
    if (--holders().count[key_] == 0) holders().count.remove(key_);
    key_.clear();
}

int PilotWriteLockWaitMs() { return waitMs().load(); }

void SetPilotWriteLockWaitMs(int milliseconds) { waitMs().store(std::max(0, milliseconds)); }
