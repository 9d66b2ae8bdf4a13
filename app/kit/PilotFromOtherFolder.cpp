#include "PilotFromOtherFolder.h"

#include "Aircraft.h"
#include "AircraftMerge.h"
#include "AircraftRenumbering.h"
#include "AircraftTable.h"
#include "AppErrors.h"
#include "DataFileSizes.h"
#include "FileRewrite.h"
#include "FileSync.h"
#include "FileSystem.h"
#include "FolderChanges.h"
#include "FolderFileShape.h"
#include "FolderWriteLock.h"
#include "IncomingPilotCheck.h"
#include "OrvError.h"
#include "PilotFiles.h"
#include "PilotWorkOut.h"
#include "PilotWriteLock.h"
#include "RecordFile.h"
#include "StagingFolder.h"

#include <QHash>
#include <cerrno>
#include <cstring>

namespace {

const QString kAircraftTable = QStringLiteral("Aircraft.dat");

[[noreturn]] void refuse(const QString& text) { throw OrvError(1, text); }

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Copies the file at source, when there is one, to target: only a regular file of
// a size its kind can have, so a pipe never blocks and a huge file is never read.
bool copyBounded(const QString& source, const QString& target) {
    if (!NameExists(source)) return false;
    const int64_t largest = LargestDataFileSize(target);
    if (const QString shape = UnsoundFileProblem(source, largest); !shape.isEmpty())
        refuse(QStringLiteral("'%1': %2.").arg(source, shape));
    if (!CopyFileWithoutSync(source, target, largest))
        refuse(QStringLiteral("'%1' could not be copied: %2").arg(source, systemError()));
    return true;
}

}  // namespace

BroughtInPilot BringInPilot(const QString& sourceFolder, const QString& dataFolder, const QString& pilotName) {
    BroughtInPilot result;
    // The working folder is locked while this runs; the next open removes one a kill left.
    const StagingFolder staging(dataFolder, kRestoreStagingPrefix);
    if (!staging.isValid()) {
        result.Refusal = staging.errorString();
        return result;
    }
    const QString staged = AddTrailingBackslash(staging.path());
    try {
        const QString stagedTable = staged + kAircraftTable;
        copyBounded(JoinPath(sourceFolder, kAircraftTable), stagedTable);
        for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind) {
            const QString copy = staged + pilotName + GetPilotFileExtension(kind);
            if (copyBounded(ResolvePilotFilePath(sourceFolder, pilotName, kind), copy)) continue;
            if (kind == pfkDays)
                refuse(QStringLiteral("'%1' is not there.").arg(ResolvePilotFilePath(sourceFolder, pilotName, kind)));
            // A kind the pilot lacks comes in empty, as the store would make it, so
            // that it is part of the step and goes again when the step is undone.
            if (!CanCreateFile(copy)) refuse(QStringLiteral("'%1' could not be made: %2").arg(copy, systemError()));
        }
        if (!SyncFileSystemOf(staging.path()))
            refuse(QStringLiteral("the copies could not be written to disk: ") + systemError());

        const std::vector<AircraftRecord> incoming = ReadForeignAircraftFile(stagedTable);
        const IncomingPilotCheck check = CheckIncomingPilot(staging.path(), pilotName, incoming);
        if (!check.Refusal.isEmpty()) refuse(check.Refusal);
        if (const QString unmergeable = AircraftMergeProblem(dataFolder, stagedTable); !unmergeable.isEmpty())
            refuse(QStringLiteral("the aircraft of %1 cannot be merged: %2").arg(sourceFolder, unmergeable));
        // A second look, as the restore and the package take: what the program would show of it works out.
        if (const QString unworkable = PilotsWorkOutProblemIn(staging.path(), {pilotName}); !unworkable.isEmpty())
            refuse(unworkable);
        for (const EntryOnUnknownAircraft& entry : check.UnknownAircraft)
            result.EntriesOnUnknownAircraft << UnknownAircraftEntryText(pilotName, entry);

        // No other program writes the pilot, or the aircraft table from its merge,
        // until the step is done or undone.
        const PilotWriteLock pilotLock(ResolvePilotFilePath(dataFolder, pilotName, pfkDays),
                                       PilotWriteLock::Use::FileStep);
        // A step a killed run left is settled first: undone later, it would put the
        // files it replaced back over these.
        if (const QStringList unsettled = FinishLeftFolderChanges(dataFolder); !unsettled.isEmpty())
            refuse(unsettled.join(u'\n'));
        const FolderWriteLock sharedLock(dataFolder);
        // Undone unless made to last, while the locks are still held.
        FolderChanges changes;
        // The table first: its merge tells the ids the logbook is renumbered to
        // while it is still the working folder's copy, so the step replaces each
        // file of the folder once.
        const QString aircraftTable = AircraftFilePath(dataFolder);
        if (!changes.keep(aircraftTable))
            refuse(QStringLiteral("'%1' could not be kept for the merge: %2").arg(aircraftTable, systemError()));
        const QHash<int16_t, int16_t> newIds = NewAircraftIds(IntegrateAircraftFile(stagedTable));
        if (!changes.noteWritten(aircraftTable))
            refuse(QStringLiteral("'%1' could not be noted as merged: %2").arg(aircraftTable, systemError()));
        const QString logbook = staged + pilotName + GetPilotFileExtension(pfkLogbook);
        QByteArray entries;
        if (!ReadWholeFile(logbook, entries))
            refuse(QStringLiteral("'%1' could not be read: %2").arg(logbook, systemError()));
        if (RenumberLogbookAircraft(entries, newIds) && !WriteWholeFileAtomically(logbook, entries))
            refuse(QStringLiteral("'%1' could not be written: %2").arg(logbook, systemError()));
        for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind) {
            const QString target = ResolvePilotFilePath(dataFolder, pilotName, kind);
            if (!changes.move(staged + pilotName + GetPilotFileExtension(kind), target))
                refuse(QStringLiteral("'%1' could not be written: %2").arg(target, systemError()));
        }
        if (!changes.commit()) refuse(QStringLiteral("the copy could not be made to last: ") + systemError());
    } catch (const OrvError& error) {
        result.Refusal = error.description();
        result.EntriesOnUnknownAircraft.clear();
    }
    return result;
}
