#include "DataStore.h"

#include "AircraftRenumbering.h"
#include "AppErrors.h"
#include "CheckedInt.h"
#include "DateSerial.h"
#include "FileRewrite.h"
#include "FileSystem.h"
#include "FolderChanges.h"
#include "FolderFileShape.h"
#include "FolderLockFile.h"
#include "GlobalOptions.h"
#include "LeftPilotFiles.h"
#include "LogbookSaveMarker.h"
#include "PilotAircraftTypeTable.h"
#include "PilotDay.h"
#include "PilotFiles.h"
#include "PilotReadAhead.h"
#include "PilotWriteLock.h"
#include "StagingFolder.h"
#include "SummaryItemTable.h"
#include "UndecodableFileNames.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <tuple>
#include <utility>

namespace {

std::unique_ptr<DataStore>& storeHolder() {
    static std::unique_ptr<DataStore> store = std::make_unique<DataStore>();
    return store;
}

// The load problems of one folder: those waiting to be handed out and those already
// handed out, kept over its refreshes so that none is told twice or lost between two loads.
struct FolderLoadProblems {
    QString folder;
    QStringList waiting;
    QSet<QString> handedOut;
};

FolderLoadProblems& loadProblemNotes() {
    static FolderLoadProblems notes;
    return notes;
}

void NoteLoadProblems(const DataStore& store) {
    FolderLoadProblems& notes = loadProblemNotes();
    if (notes.folder != store.DataDirectory) notes = FolderLoadProblems{store.DataDirectory, {}, {}};
    for (const QString& problem : store.LoadProblems)
        if (!notes.handedOut.contains(problem) && !notes.waiting.contains(problem)) notes.waiting << problem;
}

// A store that only reads opens for reading only: files it may not write still read.
bool DefaultAccessCheck(const QString& path, QString& reason) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = CurrentStore().ReadOnly ? ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
                                           : Files().Open(native, O_RDWR | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::close(fd);
    return true;
}

PilotFileAccessCheck& accessCheck() {
    static PilotFileAccessCheck check;
    return check;
}

bool MayOpenPilotFile(const QString& path, QString& reason) {
    const PilotFileAccessCheck& check = accessCheck();
    return check ? check(path, reason) : DefaultAccessCheck(path, reason);
}

QString FoldedName(const QString& name) { return name.toCaseFolded(); }

void RebuildNameIndex(DataStore& store) {
    store.exactIndex.clear();
    store.nameIndex.clear();
    store.exactIndex.reserve(static_cast<qsizetype>(store.PilotTable.size()));
    store.nameIndex.reserve(static_cast<qsizetype>(store.PilotTable.size()));
    for (size_t i = 0; i < store.PilotTable.size(); ++i) {
        const auto position = static_cast<int16_t>(i + 1);
        const QString& name = store.PilotTable[i].Name;
        if (!store.exactIndex.contains(name)) store.exactIndex.insert(name, position);
        const QString key = FoldedName(name);
        if (!store.nameIndex.contains(key)) store.nameIndex.insert(key, position);
    }
}

QString FileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

// Empty unless an earlier entry's name equals this one's ignoring letter case: a
// look-up ignoring case finds that pilot, so this one's reads and saves would reach its files.
QString CaseTwinProblem(const DataStore& store, size_t i) {
    const PilotTableEntry& entry = store.PilotTable[i];
    const int16_t first = store.nameIndex.value(FoldedName(entry.Name));
    if (first == static_cast<int16_t>(i + 1)) return {};
    return FileNameOf(ResolvePilotFilePath(store.DataDirectory, entry.Name, pfkDays)) +
           QStringLiteral(": the name differs only in letter case from that of pilot ") +
           store.PilotTable[static_cast<size_t>(first - 1)].Name;
}

void MarkUnusable(PilotTableEntry& entry, const QString& problem) {
    entry.Usable = false;
    entry.Problem = problem;
}

QString ErrorText(const OrvError& error) {
    return error.source().isEmpty() ? error.description() : error.description() + QStringLiteral(": ") + error.source();
}

bool IsFileSystemError(int32_t number) {
    return number >= RuntimeError::BadFileNameOrNumber && number <= RuntimeError::PathNotFound;
}

// What went wrong with one of the pilot's files, in words: "Bob.60L: the logbook is damaged (Overflow)".
QString LoadProblemText(const PilotTableEntry& entry, int16_t kind, const OrvError& error) {
    QString cause;
    if (IsFileSystemError(error.number())) {
        cause = QStringLiteral("the file cannot be read or written");
    } else {
        switch (kind) {
        case pfkDays: cause = QStringLiteral("the day records are damaged"); break;
        case pfkDayRemarks: cause = QStringLiteral("the day remarks are damaged"); break;
        case pfkLogbook: cause = QStringLiteral("the logbook is damaged"); break;
        case pfkAircraftTypes: cause = QStringLiteral("the pilot's aircraft types are damaged"); break;
        default:
            // The only table of the configuration the load indexes is the currency checks'.
            cause = error.number() == RuntimeError::SubscriptOutOfRange
                        ? QStringLiteral("the currency table is damaged")
                        : QStringLiteral("the settings are damaged");
        }
    }
    return FileNameOf(entry.filePath(kind)) + QStringLiteral(": ") + cause + QStringLiteral(" (") + ErrorText(error) +
           u')';
}

// The pilot's files other than the day file and the configuration that are not there
// yet, created empty as the load of a pilot does, under the pilot's lock and only
// while its day file is there (the lock sees to it: a pilot another program deleted
// meanwhile is not brought back).
void CreateMissingPilotFiles(const PilotTableEntry& entry) {
    static constexpr std::pair<int16_t, int> kEmptyFiles[] = {{pfkDayRemarks, kDayRemarksRecordSize},
                                                              {pfkLogbook, kLogbookEntryRecordSize},
                                                              {pfkAircraftTypes, kPilotAircraftTypeRecordSize}};
    const auto anyMissing = [&entry] {
        return std::any_of(std::begin(kEmptyFiles), std::end(kEmptyFiles),
                           [&entry](const auto& file) { return !NameExists(entry.filePath(file.first)); });
    };
    if (!anyMissing()) return;
    const PilotWriteLock lock(entry.filePath(pfkDays));
    for (const auto& [kind, recordSize] : kEmptyFiles) {
        if (NameExists(entry.filePath(kind))) continue;
        RecordFile file(entry.filePath(kind), recordSize);
        file.flush();
    }
}

// The load's last step; it may write the configuration, so it runs on the calling
// thread. A read-only store takes the change in memory.
void MoveBroughtForward(const QString& folder, const QString& name, PilotTableEntry& entry) {
    const DataStore& store = CurrentStore();
    const bool inMemory = store.ReadOnly;
    MoveBroughtForwardType(
        PilotAircraftTypeFiles{entry.AircraftTypes, entry.Logbook, store.Aircraft}, [&entry]() { return entry.Config; },
        [&entry, &name, &folder, inMemory](const PilotConfigRecord& record) {
            if (inMemory) {
                entry.Config = record;
            } else {
                const PilotWriteLock lock(entry.filePath(pfkDays));
                entry.Config = SavePilotConfigChangesIn(folder, name, entry.Config, record);
            }
            entry.configChanged();
        },
        inMemory);
}

// One of the pilot's files read without writing: a file not there yet holds no
// records, as the empty file the ordinary load creates.
template <typename Record, typename Load>
void LoadInPlace(const QString& path, PilotFileCache<Record>& cache, Load load) {
    if (QFileInfo::exists(path)) {
        load(path, cache, RecordFile::Mode::ReadOnly);
        return;
    }
    cache = PilotFileCache<Record>();
    cache.FilePath = path;
}

// LoadPilotFiles for a read-only store: the same steps, failing where it fails,
// with every change the ordinary load writes made in memory only.
void LoadPilotFilesInPlace(const QString& name, PilotTableEntry& entry, int16_t& kind) {
    const QString folder = GetDataDirectory();
    kind = pfkDays;
    DayRecordSet& days = entry.Days;
    const bool datesValid = ReadPilotDaysReadOnly(folder + name, days);
    const bool opened = days.DayFile.isOpen();
    ClosePilotDays(days);
    if (!opened) {
        MarkUnusable(entry, FileNameOf(entry.filePath(pfkDays)) + QStringLiteral(": the day files cannot be opened"));
        return;
    }
    if (days.DayCount() == 0) days.appendDay(DayRecord::blank(Clock::todaySerial()));
    // A day file that fails the date check is still entered, without its upgrade.
    if (datesValid) {
        kind = pfkConfig;  // the upgrade starts from the configuration
        LoadPilotConfigIn(folder, name, entry.Config, entry.ConfigSecond);
        UpgradeToVersion6(entry.Config, days);
    }
    kind = pfkLogbook;
    LoadInPlace(entry.filePath(pfkLogbook), entry.Logbook, LoadLogbookFile);
    kind = pfkDayRemarks;
    LoadInPlace(entry.filePath(pfkDayRemarks), entry.Remarks, LoadDayRemarks);
    entry.remarksIndex.reset();
    kind = pfkAircraftTypes;
    LoadInPlace(entry.filePath(pfkAircraftTypes), entry.AircraftTypes, LoadPilotAircraftTypesFile);
    kind = pfkConfig;
    // An upgraded configuration is the one the ordinary load reads back.
    if (!datesValid) LoadPilotConfigIn(folder, name, entry.Config, entry.ConfigSecond);
    entry.configChanged();

    kind = pfkAircraftTypes;
    MoveBroughtForward(folder, name, entry);
}

// "Bob.60D: records 3, 4 held only zeros (writes a power cut did not finish) and were taken out".
void ReportTakenOutRecords(const PilotTableEntry& entry, int16_t kind, const std::vector<int32_t>& numbers) {
    if (numbers.empty()) return;
    QStringList list;
    for (int32_t n : numbers) list << QString::number(n);
    const bool one = numbers.size() == 1;
    CurrentStore().LoadProblems
        << QStringLiteral("Pilot ") + entry.Name + QStringLiteral(": ") + FileNameOf(entry.filePath(kind)) +
               (one ? QStringLiteral(": record ") : QStringLiteral(": records ")) + list.join(QStringLiteral(", ")) +
               (one ? QStringLiteral(" held only zeros (a write a power cut did not finish) and was taken out")
                    : QStringLiteral(" held only zeros (writes a power cut did not finish) and were taken out"));
}

// A file the reader left all-zero records out of loses them on disk too, so record
// n of the cache stays record n of the file, and they are reported.
template <typename Load>
void LoadWithoutAllZeroRecords(PilotTableEntry& entry, int16_t kind, int recordSize, int16_t loadedCount, Load load) {
    if (loadedCount == QFileInfo(entry.filePath(kind)).size() / recordSize) return;
    ReportTakenOutRecords(entry, kind, TakeOutAllZeroRecords(entry.filePath(kind), recordSize));
    load();
}

// Reads the pilot's files in their order; kind says which file is being read, for a failure's message.
void LoadPilotFiles(const QString& name, PilotTableEntry& entry, int16_t& kind) {
    const QString folder = GetDataDirectory();
    kind = pfkDays;
    DayRecordSet& days = entry.Days;
    days.PilotPath = folder + name;
    // Nothing is created from here on but under the lock, so the files opened are the pilot's own.
    constexpr RecordFile::Mode kExisting = RecordFile::Mode::ReadWriteExisting;
    CreateMissingPilotFiles(entry);
    if (!OpenDayFiles(days, days.PilotPath, kExisting)) {
        MarkUnusable(entry, FileNameOf(entry.filePath(pfkDays)) + QStringLiteral(": the day files cannot be opened"));
        return;
    }
    try {
        std::vector<int32_t> takenOut;
        LoadDayRecords(days, &takenOut);
        ReportTakenOutRecords(entry, pfkDays, takenOut);
        // A day file that fails the date check is still entered, without its upgrade.
        if (ValidateDayDates(days)) {
            kind = pfkConfig;  // the upgrade starts from the configuration
            UpgradePilotFiles(name, days);
        }
    } catch (...) {
        ClosePilotDays(days);
        throw;
    }
    ClosePilotDays(days);

    kind = pfkLogbook;
    LoadLogbookFile(entry.filePath(pfkLogbook), entry.Logbook, kExisting);
    LoadWithoutAllZeroRecords(entry, kind, kLogbookEntryRecordSize, entry.Logbook.Count,
                              [&] { LoadLogbookFile(entry.filePath(pfkLogbook), entry.Logbook, kExisting); });
    kind = pfkDayRemarks;
    LoadDayRemarks(entry.filePath(pfkDayRemarks), entry.Remarks, kExisting);
    LoadWithoutAllZeroRecords(entry, kind, kDayRemarksRecordSize, entry.Remarks.Count,
                              [&] { LoadDayRemarks(entry.filePath(pfkDayRemarks), entry.Remarks, kExisting); });
    entry.remarksIndex.reset();
    kind = pfkAircraftTypes;
    LoadPilotAircraftTypesFile(entry.filePath(pfkAircraftTypes), entry.AircraftTypes, kExisting);
    kind = pfkConfig;
    LoadPilotConfigIn(folder, name, entry.Config, entry.ConfigSecond);
    entry.configChanged();

    kind = pfkAircraftTypes;
    MoveBroughtForward(folder, name, entry);
}

// The files a worker read, taken into the entry as the ordinary load would have filled it.
void TakeReadFiles(PilotTableEntry& entry, PilotTableEntry&& read) {
    entry.Days = std::move(read.Days);
    entry.Logbook = std::move(read.Logbook);
    entry.Remarks = std::move(read.Remarks);
    entry.remarksIndex.reset();
    entry.AircraftTypes = std::move(read.AircraftTypes);
    entry.Config = read.Config;
    entry.ConfigSecond = read.ConfigSecond;
    entry.configChanged();
}

int64_t LargestPilotFileSize(int16_t kind) {
    switch (kind) {
    case pfkDays: return LargestRecordFileSize(kDayRecordSize);
    case pfkDayRemarks: return LargestRecordFileSize(kDayRemarksRecordSize);
    case pfkConfig: return int64_t{2} * kPilotConfigRecordSize;
    case pfkLogbook: return LargestRecordFileSize(kLogbookEntryRecordSize);
    default: return LargestRecordFileSize(kPilotAircraftTypeRecordSize);
    }
}

// False, the entry left unusable, when one of the pilot's existing files is not a
// regular file of a size its kind can have, or cannot be opened.
bool ResolvePilotFiles(const QString& folder, const QString& name, PilotTableEntry& entry) {
    entry.FilePaths[pfkDays] = ResolvePilotFilePath(folder, name, pfkDays);
    if (!NameExists(entry.filePath(pfkDays))) {
        MarkUnusable(entry, FileNameOf(entry.filePath(pfkDays)) + QStringLiteral(": the day file is not there"));
        return false;
    }
    for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind) {
        entry.FilePaths[static_cast<size_t>(kind)] = ResolvePilotFilePath(folder, name, kind);
        const QString& path = entry.FilePaths[static_cast<size_t>(kind)];
        if (const QString shape = UnsoundFileProblem(path, LargestPilotFileSize(kind)); !shape.isEmpty()) {
            MarkUnusable(entry, FileNameOf(path) + QStringLiteral(": ") + shape +
                                    QStringLiteral("; the program leaves it as it is"));
            return false;
        }
        QString reason;
        if (QFileInfo::exists(path) && !MayOpenPilotFile(path, reason)) {
            MarkUnusable(entry, FileNameOf(path) + QStringLiteral(": the file cannot be opened (") + reason + u')');
            return false;
        }
    }
    return true;
}

// A reread of the folder the store already holds gives each pilot's old copy up as
// soon as its new one is in place, so two whole stores are never held at once.
void ReleaseOldCopy(DataStore& previous, const QString& name) {
    const int16_t position = previous.exactIndex.value(name, 0);
    if (position == 0) return;
    PilotTableEntry& old = previous.PilotTable[static_cast<size_t>(position - 1)];
    PilotTableEntry released;
    released.Name = old.Name;
    released.FilePaths = old.FilePaths;
    old = std::move(released);
}

// After a reread that failed part-way: the pilots reread so far take their new copy
// into the previous store in place of the copy they gave up; the rest kept theirs.
void TakeRereadPilots(DataStore& previous, DataStore& fresh, size_t reread) {
    for (size_t i = 0; i < reread; ++i) {
        PilotTableEntry& entry = fresh.PilotTable[i];
        const int16_t position = previous.exactIndex.value(entry.Name, 0);
        if (position > 0) previous.PilotTable[static_cast<size_t>(position - 1)] = std::move(entry);
    }
}

}  // namespace

DataStore& CurrentStore() { return *storeHolder(); }

QString NormaliseDataDirectory(const QString& folder) {
    QString normalised = folder;
    while (normalised.size() > 1 && normalised.endsWith(u'/')) normalised.chop(1);
    return normalised.endsWith(u'/') ? normalised : normalised + u'/';
}

void SetDataDirectory(const QString& folder) { CurrentStore().DataDirectory = NormaliseDataDirectory(folder); }

QString GetDataDirectory() { return CurrentStore().DataDirectory; }

namespace {

// The folder's shared files are read only when they are regular files of the folder:
// a link or a special file fails the open, naming it. An options file far larger
// than its record is read and reported; its saves leave it as it is.
void RequireSoundSharedFiles(DataStore& store) {
    // The aircraft table is read whole: one far larger than 32,767 aircraft is refused unread.
    const std::pair<QString, int64_t> shared[] = {
        {GlobalOptionsFilePath(store.DataDirectory), -1},
        {AircraftFilePath(store.DataDirectory), LargestRecordFileSize(kAircraftRecordSize)}};
    for (const auto& [path, largest] : shared) {
        const QString shape = UnsoundFileProblem(path, largest);
        if (!shape.isEmpty())
            throw OrvError(RuntimeError::PathFileAccess,
                           QStringLiteral("The file %1 cannot be read: %2; the program reads and writes only "
                                          "regular files of the data folder, of a size their kind can have: move "
                                          "it out of the folder, or put a sound copy from a backup in its place.")
                               .arg(path, shape));
    }
    const QString options = GlobalOptionsFilePath(store.DataDirectory);
    const QString oversized = UnsoundFileProblem(options, kGlobalOptionsRecordSize);
    if (!oversized.isEmpty())
        store.LoadProblems << FileNameOf(options) + QStringLiteral(": ") + oversized +
                                  QStringLiteral("; its record is read, and the file is left as it is");
}

// The table's pilots whose load found their day file gone (deleted by another
// program meanwhile) are passed over: an open never brings a pilot back.
void PassOverGonePilots(DataStore& store, const std::vector<bool>& gone) {
    for (size_t i = gone.size(); i-- > 0;) {
        if (!gone[i]) continue;
        store.LoadProblems << QStringLiteral("Pilot ") + store.PilotTable[i].Name + QStringLiteral(": ") +
                                  FileNameOf(store.PilotTable[i].filePath(pfkDays)) +
                                  QStringLiteral(" went while the folder was read; the pilot is passed over");
        store.PilotTable.erase(store.PilotTable.begin() + static_cast<std::ptrdiff_t>(i));
    }
    RebuildNameIndex(store);
}

void OpenStore(const QString& folder, bool readOnly, const QString& onlyPilot = {}) {
    std::unique_ptr<DataStore>& holder = storeHolder();
    auto fresh = std::make_unique<DataStore>();
    fresh->DataDirectory = NormaliseDataDirectory(folder);
    fresh->ReadOnly = readOnly;
    const RecordFile::Mode mode = readOnly ? RecordFile::Mode::ReadOnly : RecordFile::Mode::ReadWrite;
    fresh->AircraftIdMap = holder->AircraftIdMap;
    // The fresh store is the current one while it loads, so every procedure reads and
    // fills it; on failure the previous store is put back (a reread's pilots as above).
    const bool rereading = fresh->DataDirectory == holder->DataDirectory;
    size_t reread = 0;
    std::unique_ptr<DataStore> previous = std::exchange(holder, std::move(fresh));
    try {
        DataStore& store = *holder;
        if (folder.trimmed().isEmpty() || !QFileInfo(store.DataDirectory).isDir())
            throw OrvError(RuntimeError::PathNotFound, RuntimeErrorText(RuntimeError::PathNotFound), folder);
        RequireSoundFolderLockFile(store.DataDirectory);
        if (!readOnly) {
            RemoveStaleRewrites(store.DataDirectory);
            // A replacement of several files that was cut short is finished or undone
            // before any of them is read.
            for (const QString& problem : FinishLeftFolderChanges(store.DataDirectory)) store.LoadProblems << problem;
            // And what a writer of this program settled before its save since the last open.
            store.LoadProblems << TakeFolderChangeReports();
        }
        RequireSoundSharedFiles(store);
        store.OptionsRecord = ReadGlobalOptionsFile(store.DataDirectory, mode);
        if (readOnly) {
            CompleteSummaryItemRows(store.OptionsRecord);
        } else {
            try {
                CompleteSummaryItemTable(store.OptionsRecord, store.DataDirectory);
            } catch (const OrvError& error) {
                // A full disk keeps the folder from being completed, not from being read.
                if (!IsFileSystemError(error.number())) throw;
                store.LoadProblems << FileNameOf(GlobalOptionsFilePath(store.DataDirectory)) +
                                          QStringLiteral(": the summary table could not be completed in the file (") +
                                          ErrorText(error) + QStringLiteral("); the folder is read as it stands");
                CompleteSummaryItemRows(store.OptionsRecord);
            }
        }
        store.Aircraft = LoadAircraftFile(AircraftFilePath(store.DataDirectory), 1, mode);
        // Logbooks a killed restore left with the archive's aircraft ids are renumbered first.
        if (!readOnly) {
            for (const QString& problem : FinishLeftRenumberings()) store.LoadProblems << problem;
            // Only once a left renumbering is finished: the working folders of restores whose run is gone.
            RemoveStaleStagingFolders(store.DataDirectory, kRestoreStagingPrefix);
        }
        store.AircraftTypes = BuildAircraftTypeTable(store.Aircraft);

        // Every look-up of a pilot's file by name, on every thread, reads this one listing.
        const FolderListingScope listed(store.DataDirectory);
        QStringList skipped;
        QStringList names = ListPilotNames(store.DataDirectory, &skipped);
        // One pilot's open holds that pilot and its twins in other letters only.
        if (!onlyPilot.isEmpty())
            names.removeIf([&onlyPilot](const QString& name) { return FoldedName(name) != FoldedName(onlyPilot); });
        for (const LeftPilotFiles& left :
             onlyPilot.isEmpty()
                 ? ListLeftPilotFiles(store.DataDirectory)
                 : std::vector<LeftPilotFiles>{{onlyPilot, LeftPilotFilesOf(store.DataDirectory, onlyPilot)}})
            if (!left.Files.isEmpty()) store.LoadProblems << LeftPilotFilesMessage(left.Name, left.Files);
        for (const QString& file : skipped)
            store.LoadProblems << file + QStringLiteral(": not a valid pilot name; the file is passed over");
        for (const QString& file : UndecodableFileNames(store.DataDirectory, GetPilotFileExtension(pfkDays)))
            store.LoadProblems << file + QStringLiteral(": the file name is not valid UTF-8; the file is passed over");
        // Day files differing only in the letter case of their extension are one pilot: its name, once.
        for (qsizetype i = names.size() - 1; i > 0; --i) {
            if (names[i] != names[i - 1]) continue;
            store.LoadProblems << names[i] + QStringLiteral(
                                                 ": a second day file of this name in other letters is passed over");
            names.removeAt(i);
        }
        ToInt16(names.size());
        store.PilotTable.resize(static_cast<size_t>(names.size()));
        for (qsizetype i = 0; i < names.size(); ++i) store.PilotTable[static_cast<size_t>(i)].Name = names[i];
        RebuildNameIndex(store);
        QStringList toRead;  // empty for a case twin, which is never read
        for (size_t i = 0; i < store.PilotTable.size(); ++i)
            toRead << (CaseTwinProblem(store, i).isEmpty() ? store.PilotTable[i].Name : QString());
        const unsigned threads = FolderOpenThreads();
        // One pilot, or one thread, loads on the calling thread alone: threads would only cost.
        std::optional<PilotReadAhead> ahead;
        if (threads > 1 && toRead.size() > 1) ahead.emplace(store.DataDirectory, toRead, threads);
        std::vector<bool> gone(store.PilotTable.size(), false);
        for (size_t i = 0; i < store.PilotTable.size(); ++i) {
            PilotTableEntry& entry = store.PilotTable[i];
            std::optional<PilotTableEntry> read = ahead ? ahead->take(i) : std::nullopt;
            const QString twin = CaseTwinProblem(store, i);
            if (twin.isEmpty())
                LoadPilotEntry(entry.Name, entry, std::move(read));
            else
                MarkUnusable(entry, twin);
            gone[i] = !entry.Usable && twin.isEmpty() && !PilotDayFileExists(store.DataDirectory, entry.Name);
            if (entry.Usable) {
                const QString cutShort = RepairCutShortLogbookSaveAtOpen(entry);
                if (!cutShort.isEmpty())
                    store.LoadProblems << QStringLiteral("Pilot ") + entry.Name + QStringLiteral(": ") + cutShort;
            }
            if (!entry.Usable && !gone[i]) ReportPilotProblem(entry);
            if (rereading) ReleaseOldCopy(*previous, entry.Name);
            reread = i + 1;
        }
        ahead.reset();
        PassOverGonePilots(store, gone);
    } catch (...) {
        if (rereading) TakeRereadPilots(*previous, *holder, reread);
        holder = std::move(previous);
        throw;
    }
    NoteLoadProblems(*holder);
}

}  // namespace

void OpenDataStore(const QString& folder) { OpenStore(folder, false); }

QStringList TakeNewStoreLoadProblems() {
    // A problem added after the load (a pilot reread) waits as well.
    NoteLoadProblems(CurrentStore());
    FolderLoadProblems& notes = loadProblemNotes();
    QStringList taken = std::exchange(notes.waiting, {});
    for (const QString& problem : taken) notes.handedOut.insert(problem);
    return taken;
}

void AddStoreLoadProblems(const QStringList& problems) {
    CurrentStore().LoadProblems << problems;
    NoteLoadProblems(CurrentStore());
}

void OpenDataStoreReadOnly(const QString& folder, const QString& onlyPilot) { OpenStore(folder, true, onlyPilot); }

void OpenDataStoreForPilot(const QString& folder, const QString& pilotName) { OpenStore(folder, false, pilotName); }

void LoadDataStore() { OpenStore(GetDataDirectory(), CurrentStore().ReadOnly); }

void LoadPilotEntry(const QString& name, PilotTableEntry& entry, std::optional<PilotTableEntry> read) {
    const QString folder = GetDataDirectory();
    entry.Name = name;
    entry.Usable = true;
    entry.Problem.clear();
    if (!ResolvePilotFiles(folder, name, entry)) return;
    int16_t kind = pfkDays;
    try {
        if (read) {
            TakeReadFiles(entry, std::move(*read));
            kind = pfkAircraftTypes;
            MoveBroughtForward(folder, name, entry);
        } else if (CurrentStore().ReadOnly) {
            LoadPilotFilesInPlace(name, entry, kind);
        } else {
            LoadPilotFiles(name, entry, kind);
        }
    } catch (const OrvError& error) {
        MarkPilotUnreadable(entry, kind, error);
    }
}

void ReportPilotProblem(const PilotTableEntry& entry) {
    CurrentStore().LoadProblems << QStringLiteral("Pilot ") + entry.Name + QStringLiteral(": ") + entry.Problem;
}

void MarkPilotUnreadable(PilotTableEntry& entry, int16_t kind, const OrvError& error) {
    // Never a half-loaded pilot that a later save would write over: it stays unusable and empty.
    const QString problem = LoadProblemText(entry, kind, error);
    PilotTableEntry unusable;
    unusable.Name = entry.Name;
    unusable.FilePaths = entry.FilePaths;
    entry = std::move(unusable);
    MarkUnusable(entry, problem);
}

void ReloadPilot(const QString& name) {
    DataStore& store = CurrentStore();
    PilotTableEntry& entry = FindPilotEntry(name);
    const QString twin = CaseTwinProblem(store, static_cast<size_t>(&entry - store.PilotTable.data()));
    if (!twin.isEmpty()) return;  // still the earlier pilot's twin: it stays as the load left it
    PilotTableEntry fresh;
    LoadPilotEntry(entry.Name, fresh);
    entry = std::move(fresh);
    RepairCutShortLogbookSaveAtOpen(entry);
}

void AddPilotEntry(const QString& name) {
    DataStore& store = CurrentStore();
    ToInt16(static_cast<long long>(store.PilotTable.size()) + 1);
    PilotTableEntry entry;
    LoadPilotEntry(name, entry);
    const auto place =
        std::upper_bound(store.PilotTable.begin(), store.PilotTable.end(), name,
                         [](const QString& n, const PilotTableEntry& e) { return PilotNameLess(n, e.Name); });
    store.PilotTable.insert(place, std::move(entry));
    RebuildNameIndex(store);
}

int16_t PilotIndex(const QString& name) {
    const DataStore& store = CurrentStore();
    const int16_t exact = store.exactIndex.value(name, 0);
    return exact > 0 ? exact : store.nameIndex.value(FoldedName(name), 0);
}

int16_t PilotCount() { return static_cast<int16_t>(CurrentStore().PilotTable.size()); }

QString PilotNameAt(int32_t n) {
    if (n < 1 || n > PilotCount()) RaiseAppError(AppError::IndexOutOfBounds, QString::number(n));
    return CurrentStore().PilotTable[static_cast<size_t>(n - 1)].Name;
}

bool PilotExists(const QString& name) { return PilotIndex(name) > 0; }

PilotTableEntry& FindPilotEntry(const QString& name) {
    const int16_t index = PilotIndex(name);
    if (index == 0) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    return CurrentStore().PilotTable[static_cast<size_t>(index - 1)];
}

PilotTableEntry& PilotEntry(const QString& name) {
    PilotTableEntry& entry = FindPilotEntry(name);
    RequireUsablePilot(entry);
    return entry;
}

void RequireUsablePilot(const PilotTableEntry& entry) {
    if (!entry.Usable)
        RaiseAppError(AppError::General, QStringLiteral("The files of pilot ") + entry.Name +
                                             QStringLiteral(" cannot be used, so nothing reads or writes them: ") +
                                             entry.Problem);
}

PilotConfigRecord ReadCachedPilotConfig(const QString& name) { return PilotEntry(name).Config; }

PilotConfigSecondRecord ReadCachedPilotConfigSecond(const QString& name) { return PilotEntry(name).ConfigSecond; }

namespace {

// A save that failed may still have reached the file (its last sync failed after the
// rename): the cache follows the file, so the next save starts from what it holds.
void FollowConfigFile(PilotTableEntry& entry) {
    try {
        LoadPilotConfigIn(GetDataDirectory(), entry.Name, entry.Config, entry.ConfigSecond);
    } catch (const OrvError&) {
        return;  // the save's own failure is the one reported
    }
    entry.configChanged();
}

}  // namespace

// The cache is the copy this program read: only what the caller changed from it
// goes over the file as it is now, and the cache takes in the rest.
void WriteCachedPilotConfig(const QString& name, const PilotConfigRecord& record) {
    PilotTableEntry& entry = PilotEntry(name);
    try {
        entry.Config = SavePilotConfigChangesIn(GetDataDirectory(), entry.Name, entry.Config, record);
    } catch (const OrvError&) {
        FollowConfigFile(entry);
        throw;
    }
    entry.configChanged();
}

void WriteCachedPilotConfigs(const QString& name, const PilotConfigRecord& record,
                             const PilotConfigSecondRecord& secondRecord) {
    PilotTableEntry& entry = PilotEntry(name);
    try {
        std::tie(entry.Config, entry.ConfigSecond) = SavePilotConfigRecordChangesIn(
            GetDataDirectory(), entry.Name, entry.Config, entry.ConfigSecond, record, secondRecord);
    } catch (const OrvError&) {
        FollowConfigFile(entry);
        throw;
    }
    entry.configChanged();
}

void ChangePilotConfigsAsOnDisk(const QString& name,
                                const std::function<void(PilotConfigRecord&, PilotConfigSecondRecord&)>& change) {
    PilotTableEntry& entry = PilotEntry(name);
    const PilotWriteLock lock(entry.filePath(pfkConfig));
    PilotConfigRecord record;
    PilotConfigSecondRecord second;
    LoadPilotConfigIn(GetDataDirectory(), entry.Name, record, second);
    entry.Config = record;
    entry.ConfigSecond = second;
    entry.configChanged();
    change(record, second);
    WriteCachedPilotConfigs(name, record, second);
}

void WriteDayRecord(PilotTableEntry& entry, const DayRecord& record) {
    RequireUsablePilot(entry);
    DayRecordSet& days = entry.Days;
    // A pilot another program removed or renamed is refused before its file is opened.
    const PilotWriteLock lock(entry.filePath(pfkDays));
    days.DayFile.open(entry.filePath(pfkDays), kDayRecordSize, RecordFile::Mode::ReadWriteExisting);
    try {
        SaveDayRecord(record, days, QString());
    } catch (...) {
        days.DayFile.close();
        throw;
    }
    days.DayFile.close();
}

void SetPilotFileAccessCheck(PilotFileAccessCheck check) { accessCheck() = std::move(check); }
