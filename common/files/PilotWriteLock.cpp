#include "PilotWriteLock.h"

#include "FolderChanges.h"
#include "PilotFiles.h"
#include "PilotInFolder.h"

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
// And how many of them make, move or remove the pilot's files, by folder and name.
struct Holders {
    std::mutex mutex;
    QHash<QString, int> count;
    QHash<QString, int> steps;
};

Holders& holders() {
    static Holders table;
    return table;
}

}  // namespace

PilotWriteLock::PilotWriteLock(const QString& pilotFilePath, Wait wait, Use use) {
    if (pilotFilePath.isEmpty()) return;  // a set with no file open writes nothing
    const QString pilot = GetFileNameFromPath(RemoveExtension(pilotFilePath));
    const QString folder = GetFolderFromPath(pilotFilePath);
    const auto busyText = [&pilot] {
        return QStringLiteral("The files of pilot %1 are being written by another program.").arg(pilot);
    };
    const int ms = wait == Wait::No ? -1 : waitMs().load();
    byte_.emplace(folder, PilotLockOffset(pilot), ms, busyText);
    if (!byte_->held()) return;
    key_ = AddTrailingBackslash(folder) + QString::number(PilotLockOffset(pilot));
    bool first = false;
    {
        const std::lock_guard<std::mutex> guard(holders().mutex);
        first = holders().count[key_]++ == 0;
    }
    try {
        // What a killed run left of a change to this pilot's files is settled before
        // anything is written: undone after this writer's save, it would drop it.
        if (first &&
            !SettleLeftChangesHolding(byte_, folder, pilot, PilotLockOffset(pilot), wait, std::max(ms, 0), busyText)) {
            release();
            return;
        }
        admit(folder, pilot, use);
    } catch (...) {
        byte_.reset();
        release();
        throw;
    }
}

void PilotWriteLock::admit(const QString& folder, const QString& pilot, Use use) {
    const QString step = AddTrailingBackslash(folder) + pilot.toCaseFolded();
    bool inStep = false;
    {
        const std::lock_guard<std::mutex> guard(holders().mutex);
        if (use == Use::FileStep) {
            ++holders().steps[step];
            step_ = step;
            return;
        }
        inStep = holders().steps.contains(step);
    }
    // A pilot another program removed or renamed is not made again by a save; the
    // saves inside a step that makes the pilot's files come before its ".60D" may.
    if (!inStep) RequirePilotInFolder(folder, pilot);
}

PilotWriteLock::~PilotWriteLock() { release(); }

void PilotWriteLock::release() {
    if (key_.isEmpty()) return;
    const std::lock_guard<std::mutex> guard(holders().mutex);
    if (--holders().count[key_] == 0) holders().count.remove(key_);
    key_.clear();
    if (step_.isEmpty()) return;
    if (--holders().steps[step_] == 0) holders().steps.remove(step_);
    step_.clear();
}

int PilotWriteLockWaitMs() { return waitMs().load(); }

void SetPilotWriteLockWaitMs(int milliseconds) { waitMs().store(std::max(0, milliseconds)); }
