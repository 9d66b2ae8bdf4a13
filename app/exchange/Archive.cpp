#include "Archive.h"

#include "Aircraft.h"
#include "AircraftListRules.h"
#include "AircraftMerge.h"
#include "AircraftRenumbering.h"
#include "AircraftTable.h"
#include "AppErrors.h"
#include "DataFileSizes.h"
#include "DataStore.h"
#include "Drives.h"
#include "FileRewrite.h"
#include "FileSync.h"
#include "FileSystem.h"
#include "FolderChanges.h"
#include "FolderFileShape.h"
#include "FolderSpellings.h"
#include "IncomingPilotCheck.h"
#include "OrvDatabase.h"
#include "OrvError.h"
#include "PilotFiles.h"
#include "PilotWorkOut.h"
#include "PilotWriteLock.h"
#include "StagingFolder.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

namespace {

const QString kAircraftTable = QStringLiteral("Aircraft.dat");
const QString kOptionsFile = QStringLiteral("GlobalOptions.dat");
const QString kRestoredAircraftTable = RestoredAircraftTableName();
const QString kChainMarker = QStringLiteral("MoreDsks");

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Regular files of the folder, by name; links to them count, other kinds do not.
QStringList RegularFiles(const QString& folder) {
    QStringList names;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (entry.isFile()) names << entry.fileName();
    return names;
}

// Every name of the folder, whatever it names.
QStringList AllNames(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Of the names, those of the set: each pilot file kind in turn (the configuration
// only when asked) for the pilots named exactly, then the aircraft table.
QStringList SetFilesAmong(const QStringList& names, const QStringList& pilots, bool copyConfigFile) {
    QStringList set;
    for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind) {
        if (!copyConfigFile && kind == pfkConfig) continue;
        const QString ext = GetPilotFileExtension(kind);
        for (const QString& name : names) {
            if (!name.endsWith(ext, Qt::CaseInsensitive)) continue;
            if (pilots.contains(name.left(name.size() - ext.size()), Qt::CaseSensitive)) set << name;
        }
    }
    for (const QString& name : names)
        if (name.compare(kAircraftTable, Qt::CaseInsensitive) == 0) {
            set << name;
            break;
        }
    return set;
}

// The first file of the set in an archive that is not a regular file of a size
// its kind can have, named with what it is; empty when there is none. Looked at
// before anything is copied: a pipe would block the copy, a huge file would fill
// the disk, and a file passed over would leave its pilot part old and part new.
QString UnsoundArchiveFile(const QString& folder, const QStringList& pilots, bool copyConfigFile) {
    for (const QString& name : SetFilesAmong(AllNames(folder), pilots, copyConfigFile))
        if (const QString problem = UnsoundFileProblem(folder + name, LargestDataFileSize(name)); !problem.isEmpty())
            return QStringLiteral("'%1': %2.").arg(folder + name, problem);
    return {};
}

// The first pilot name that cannot come into a folder, with the reason; empty when every one can.
QString RefusedPilotName(const QStringList& pilots) {
    for (const QString& pilot : pilots)
        if (const QString problem = IncomingPilotNameProblem(pilot); !problem.isEmpty())
            return QStringLiteral("'%1': %2").arg(pilot, problem);
    return {};
}

bool SameFolder(const QString& a, const QString& b) {
    struct stat first {
    }, second{};
    if (::stat(QFile::encodeName(a).constData(), &first) != 0) return false;
    if (::stat(QFile::encodeName(b).constData(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A folder's drive is ready and the folder, when it exists, can be listed.
bool FolderCanBeReached(const QString& folder) {
    if (!Drives().IsReady(folder)) return false;
    const QFileInfo info(folder);
    if (!info.exists()) return true;
    return info.isDir() && info.isReadable() && info.isExecutable();
}

QString ChainMarkerPath() { return Drives().RemovableRoot() + kChainMarker; }

// A removable medium is flushed by the drive layer, which knows the medium; a
// folder of a fixed volume is synced through the file door like every save.
bool FlushVolume(const QString& folder) {
    return IsOnRemovableDrive(folder) ? Drives().Flush(folder) : SyncFileSystemOf(folder);
}

}  // namespace

QStringList ArchiveSetFiles(const QString& folder, const QStringList& pilots, bool copyConfigFile) {
    return SetFilesAmong(RegularFiles(folder), pilots, copyConfigFile);
}

int16_t CopyPercentage(int index, int count) {
    if (count <= 0) return 0;
    return static_cast<int16_t>(std::nearbyint(static_cast<double>(index) / count * 100.0));
}

void Archive::ArchivePilots(int32_t eProcedure, const QStringList& colPilots) {
    DataPath = AddTrailingBackslash(DataPath);
    ArchivePath = AddTrailingBackslash(ArchivePath);
    const QString data = DataPath;
    const QString archive = AddTrailingBackslash(ResolveDrivePath(ArchivePath));
    pilots_ = colPilots;
    staged_.clear();
    installed_.clear();
    typesInTwoSettings_.clear();

    if (!FolderCanBeReached(archive)) {
        if (FloppyDriveInaccessable) FloppyDriveInaccessable();
        return;
    }
    if (eProcedure != 0 && eProcedure != 1) return;
    // Copying a folder onto itself would truncate every file it reads.
    if (SameFolder(data, archive)) {
        if (GeneralError)
            GeneralError(QStringLiteral("The folder '") + ArchivePath + QStringLiteral("' is the data folder."));
        return;
    }
    restoring_ = eProcedure == 1;
    // A pilot comes back only under a name it could be brought in with.
    if (const QString refused = restoring_ ? RefusedPilotName(colPilots) : QString(); !refused.isEmpty()) {
        if (GeneralError) GeneralError(QStringLiteral("Nothing was restored: the pilot name ") + refused);
        return;
    }
    if (!restoring_) {
        if (copySet(data, archive, {}) && CompletedSuccessfully) CompletedSuccessfully();
        return;
    }
    if (restore(data, archive) && CompletedSuccessfully) CompletedSuccessfully();
}

bool Archive::copySet(const QString& source, const QString& target, const QString& staging) {
    for (;;) {
        const QStringList files = ArchiveSetFiles(source, pilots_, CopyConfigFile);
        if (!FolderCanBeReached(source) || !FolderCanBeReached(target)) {
            if (FloppyDriveInaccessable) FloppyDriveInaccessable();
            return false;
        }
        if (const QString unsound = restoring_ ? UnsoundArchiveFile(source, pilots_, CopyConfigFile) : QString();
            !unsound.isEmpty()) {
            if (GeneralError) GeneralError(QStringLiteral("Nothing was restored: ") + unsound);
            return false;
        }
        const bool anyPilotFile = std::any_of(files.begin(), files.end(), [](const QString& name) {
            return name.compare(kAircraftTable, Qt::CaseInsensitive) != 0 &&
                   name.compare(kOptionsFile, Qt::CaseInsensitive) != 0;
        });
        if (!anyPilotFile) {
            if (ErrorNoFiles) ErrorNoFiles();
            return false;
        }
        // The marker means more disks only at the removable drive's root.
        const bool moreDisks = IsOnRemovableDrive(source) && QFileInfo(ChainMarkerPath()).isFile();
        if (!copyList(files, source, target, staging)) return false;
        if (!moreDisks) return true;
        FlushVolume(target);
        if (FloppyInsertNext && FloppyInsertNext() == DiskAnswer::Cancel) return true;
    }
}

bool Archive::copyList(const QStringList& files, const QString& source, const QString& target, const QString& staging) {
    const bool removableTarget = IsOnRemovableDrive(target);
    if (removableTarget) RemoveFile(ChainMarkerPath());
    // A disk of a removable chain is changed between files, so its names are listed for each.
    std::optional<FolderSpellings> spellings;
    if (!removableTarget) spellings.emplace(target);
    const int count = static_cast<int>(files.size());
    for (int i = 0; i < count; ++i) {
        if (!copyOneFile(source, target, staging, files[i], i + 1, count, spellings ? &*spellings : nullptr))
            return false;
    }
    if (!FlushVolume(target)) {
        if (GeneralError) GeneralError(ErrorText(errno));
        return false;
    }
    return true;
}

bool Archive::copyOneFile(const QString& source, const QString& target, const QString& staging, const QString& name,
                          int index, int count, FolderSpellings* spellings) {
    const QFileInfo sourceInfo(source + name);
    const double length = static_cast<double>(sourceInfo.size());
    const bool removableTarget = IsOnRemovableDrive(target);
    for (;;) {
        const double free = Drives().FreeBytes(target);
        if (length <= free) break;
        if (!removableTarget) {
            if (LocalDriveFull) LocalDriveFull();
            return false;
        }
        // Tell the next disk of the chain that more follow, and make sure the
        // files and the marker are on this one before it is taken out.
        CanCreateFile(ChainMarkerPath());
        Drives().Flush(target);
        if (FloppyDriveFull && FloppyDriveFull() == DiskAnswer::Cancel) return false;
        RemoveFile(ChainMarkerPath());
    }

    if (FileCopy) FileCopy(QStringLiteral("Copying file: ") + name.toUpper(), CopyPercentage(index, count));
    const bool isTable = restoring_ && name.compare(kAircraftTable, Qt::CaseInsensitive) == 0;
    const QString spelling = spellings ? spellings->of(name) : FolderSpellings(target).of(name);
    const QString targetName = isTable ? kRestoredAircraftTable : spelling;
    const QString targetPath = target + targetName;
    const QFileInfo targetInfo(targetPath);
    if (targetInfo.exists() && !targetInfo.isFile()) {
        if (GeneralError) GeneralError(QStringLiteral("'") + targetPath + QStringLiteral("' is not a regular file."));
        return false;
    }
    if (targetInfo.exists() && !OverwriteFiles && !isTable) {
        const OverwriteAnswer answer = OverwriteFile ? OverwriteFile(targetPath) : OverwriteAnswer::Overwrite;
        if (answer == OverwriteAnswer::Cancel) return false;
        if (answer == OverwriteAnswer::Skip) return true;
    }
    if (!sourceInfo.isFile()) {
        if (GeneralError)
            GeneralError(QStringLiteral("'") + source + name + QStringLiteral("' is not a regular file."));
        return false;
    }
    const QString writePath = staging.isEmpty() ? targetPath : staging + targetName;
    if (!CopyFileWithoutSync(source + name, writePath, LargestDataFileSize(name))) {
        if (GeneralError) GeneralError(ErrorText(errno));
        return false;
    }
    if (spellings && staging.isEmpty()) spellings->written(targetName);
    if (!staging.isEmpty()) {
        staged_.removeAll(targetName);
        staged_ << targetName;
    }
    return true;
}

bool Archive::restore(const QString& data, const QString& archive) {
    // A renumbering an earlier restore left unfinished needs its table: the open finishes it first.
    if (RenumberingUnfinishedIn(data)) {
        OrvDatabase().Refresh();
        if (RenumberingUnfinishedIn(data)) {
            if (GeneralError)
                GeneralError(QStringLiteral("The logbooks of an earlier restore are still being renumbered."));
            return false;
        }
    }
    // A table left by an earlier restore is no part of this one.
    for (const QString& name : RegularFiles(data))
        if (name.compare(kRestoredAircraftTable, Qt::CaseInsensitive) == 0) RemoveFile(data + name);

    // Locked while the restore runs: the next open removes one a killed restore left.
    StagingFolder staging(data, kRestoreStagingPrefix);
    if (!staging.isValid()) {
        if (GeneralError) GeneralError(staging.errorString());
        return false;
    }
    const QString stagingFolder = AddTrailingBackslash(staging.path());
    if (!copySet(archive, data, stagingFolder)) return false;
    return installStaged(stagingFolder, data);
}

bool Archive::installStaged(const QString& staging, const QString& data) {
    // The aircraft table first, then the pilots' files: a run cut short has brought in
    // no logbook whose aircraft ids cannot be renumbered.
    QStringList order = staged_;
    std::stable_partition(order.begin(), order.end(),
                          [](const QString& name) { return name == kRestoredAircraftTable; });
    // A replacement a killed run left is settled first: undone later, it would put
    // the files it replaced back over these.
    const QStringList unsettled = FinishLeftFolderChanges(data);
    if (!unsettled.isEmpty()) {
        if (GeneralError) GeneralError(unsettled.join(u'\n'));
        return false;
    }
    // No other program writes a restored pilot until its files are in place and
    // renumbered; one writing now is waited for as a save waits.
    std::vector<std::unique_ptr<PilotWriteLock>> locks;
    try {
        for (const QString& name : order)
            if (name != kRestoredAircraftTable)
                locks.push_back(std::make_unique<PilotWriteLock>(data + name, PilotWriteLock::Use::FileStep));
    } catch (const OrvError& error) {
        if (GeneralError) GeneralError(error.description());
        return false;
    }
    // A table that cannot be merged is refused before anything is brought in: found
    // after, the logbooks brought in would keep the archive's aircraft ids.
    if (staged_.contains(kRestoredAircraftTable)) {
        const QString unmergeable = AircraftMergeProblem(data, staging + kRestoredAircraftTable);
        if (!unmergeable.isEmpty()) {
            if (GeneralError)
                GeneralError(QStringLiteral("Nothing was restored: the aircraft of the archive cannot be merged.\r") +
                             unmergeable);
            return false;
        }
    }
    // Every restored pilot is checked record by record before anything is brought in.
    QStringList entriesOnUnknownAircraft;
    try {
        const std::vector<AircraftRecord> aircraft =
            staged_.contains(kRestoredAircraftTable)
                ? ReadForeignAircraftFile(staging + kRestoredAircraftTable)
                : LoadAircraftFile(AircraftFilePath(data), 1, RecordFile::Mode::ReadOnly).Records;
        for (const QString& pilot : restoredPilots()) {
            const IncomingPilotCheck check = CheckIncomingPilot(staging, pilot, aircraft);
            if (!check.Refusal.isEmpty()) {
                if (GeneralError) GeneralError(QStringLiteral("Nothing was restored: ") + check.Refusal);
                return false;
            }
            for (const EntryOnUnknownAircraft& entry : check.UnknownAircraft)
                entriesOnUnknownAircraft << UnknownAircraftEntryText(pilot, entry);
        }
    } catch (const OrvError& error) {
        if (GeneralError) GeneralError(QStringLiteral("Nothing was restored: ") + error.description());
        return false;
    }
    // The renumbering of the logbooks brought in is announced before any of them is.
    std::optional<LogbookRenumbering> renumbering;
    if (staged_.contains(kRestoredAircraftTable)) {
        try {
            renumbering.emplace(data, kRestoredAircraftTable, restoredLogbooks(data), staging);
        } catch (const OrvError& error) {
            if (GeneralError) GeneralError(error.description());
            return false;
        }
    }
    // Every file goes in, or none: a journal beside the files lets the next open
    // undo a run killed part-way, so no pilot is left with some files old and some new.
    FolderChanges changes;
    QString failure;
    for (const QString& name : order) {
        if (!changes.move(staging + name, data + name)) {
            failure = ErrorText(errno);
            break;
        }
        installed_ << name;
    }
    if (failure.isEmpty() && !installed_.isEmpty()) failure = unworkablePilot(data);
    if (failure.isEmpty() && !installed_.isEmpty() && !changes.commit()) failure = ErrorText(errno);
    if (!failure.isEmpty()) {
        changes.rollback();
        installed_.clear();
    }
    FlushVolume(data);
    if (installed_.isEmpty()) {
        if (renumbering) renumbering->Abandon();
        if (!failure.isEmpty() && GeneralError) GeneralError(failure);
        return failure.isEmpty();
    }
    try {
        OrvDatabase database;
        database.Refresh();
        if (Status) Status(QStringLiteral("Integrating Aircraft data file..."));
        if (renumbering) {
            renumbering->CarryOut();
            // The store reads the renumbered logbooks and the merged table.
            database.Refresh();
            typesInTwoSettings_ = ::TypesInTwoEngineSettings(CurrentStore().Aircraft.Records);
        }
        // Told with the folder's load problems once the restore is through.
        AddStoreLoadProblems(entriesOnUnknownAircraft);
    } catch (const OrvError& error) {
        // The table stays while the renumbering is unfinished: the next open finishes it.
        if (!RenumberingUnfinishedIn(data)) RemoveFile(data + kRestoredAircraftTable);
        if (GeneralError) GeneralError(error.description());
        return false;
    }
    return true;
}

QString Archive::unworkablePilot(const QString& data) const {
    const QString problem = PilotsWorkOutProblemIn(data, restoredPilots());
    return problem.isEmpty() ? QString() : QStringLiteral("Nothing was restored: ") + problem;
}

QStringList Archive::restoredPilots() const {
    QStringList restored;
    for (const QString& pilot : pilots_)
        for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind)
            if (staged_.contains(pilot + GetPilotFileExtension(kind), Qt::CaseInsensitive)) {
                restored << pilot;
                break;
            }
    return restored;
}

QStringList Archive::restoredLogbooks(const QString& data) const {
    // Only logbooks that come from the archive name its aircraft ids.
    QStringList logbooks;
    for (const QString& pilot : pilots_) {
        const QString logbook = GetFileNameFromPath(ResolvePilotFilePath(data, pilot, pfkLogbook));
        if (staged_.contains(logbook)) logbooks << logbook;
    }
    return logbooks;
}
