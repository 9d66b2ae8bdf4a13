#include "DataStore.h"

#include "AppErrors.h"
#include "CheckedInt.h"
#include "FileRewrite.h"
#include "GlobalOptions.h"
#include "LogbookSaveMarker.h"
#include "PilotAircraftTypeTable.h"
#include "PilotDay.h"
#include "PilotFiles.h"
#include "SummaryItemTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::unique_ptr<DataStore>& storeHolder() {
    static std::unique_ptr<DataStore> store = std::make_unique<DataStore>();
    return store;
}

bool DefaultAccessCheck(const QString& path, QString& reason) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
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
    store.nameIndex.clear();
    store.nameIndex.reserve(static_cast<qsizetype>(store.PilotTable.size()));
    for (size_t i = 0; i < store.PilotTable.size(); ++i) {
        const QString key = FoldedName(store.PilotTable[i].Name);
        if (!store.nameIndex.contains(key)) store.nameIndex.insert(key, static_cast<int16_t>(i + 1));
    }
}

void MarkUnusable(PilotTableEntry& entry, const QString& problem) {
    entry.Usable = false;
    entry.Problem = problem;
}

QString PilotProblemText(const QString& name, const QString& problem) {
    return QStringLiteral("Pilot ") + name + QStringLiteral(": ") + problem;
}

QString ErrorText(const OrvError& error) {
    return error.source().isEmpty() ? error.description() : error.description() + QStringLiteral(": ") + error.source();
}

void LoadPilotFiles(const QString& name, PilotTableEntry& entry) {
    const QString folder = GetDataDirectory();
    DayRecordSet& days = entry.Days;
    days.PilotPath = folder + name;
    if (!OpenDayFiles(days, days.PilotPath)) {
        MarkUnusable(entry, QStringLiteral("its day files could not be opened"));
        return;
    }
    try {
        LoadDayRecords(days);
        // A day file that fails the date check is still entered, without its upgrade.
        if (ValidateDayDates(days)) UpgradePilotFiles(name, days);
    } catch (...) {
        ClosePilotDays(days);
        throw;
    }
    ClosePilotDays(days);

    LoadLogbookFile(entry.filePath(pfkLogbook), entry.Logbook);
    LoadDayRemarks(entry.filePath(pfkDayRemarks), entry.Remarks);
    LoadPilotAircraftTypesFile(entry.filePath(pfkAircraftTypes), entry.AircraftTypes);
    LoadPilotConfigIn(folder, name, entry.Config, entry.ConfigSecond);
    entry.configChanged();

    DataStore& store = CurrentStore();
    MoveBroughtForwardType(
        PilotAircraftTypeFiles{entry.AircraftTypes, entry.Logbook, store.Aircraft},
        [&entry]() { return entry.Config; },
        [&entry, &name, &folder](const PilotConfigRecord& record) {
            SavePilotConfigIn(folder, name, record);
            entry.Config = record;
            entry.configChanged();
        });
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

void OpenDataStore(const QString& folder) {
    std::unique_ptr<DataStore>& holder = storeHolder();
    auto fresh = std::make_unique<DataStore>();
    fresh->DataDirectory = NormaliseDataDirectory(folder);
    fresh->AircraftIdMap = holder->AircraftIdMap;
    // The fresh store is the current one while it loads, so every procedure reads and
    // fills it; on failure the previous store is put back untouched.
    std::unique_ptr<DataStore> previous = std::exchange(holder, std::move(fresh));
    try {
        DataStore& store = *holder;
        if (folder.trimmed().isEmpty() || !QFileInfo(store.DataDirectory).isDir())
            throw OrvError(RuntimeError::PathNotFound, RuntimeErrorText(RuntimeError::PathNotFound), folder);
        RemoveStaleRewrites(store.DataDirectory);
        store.OptionsRecord = ReadGlobalOptionsFile(store.DataDirectory);
        CompleteSummaryItemTable(store.OptionsRecord, store.DataDirectory);
        store.Aircraft = LoadAircraftFile(AircraftFilePath(store.DataDirectory));
        store.AircraftTypes = BuildAircraftTypeTable(store.Aircraft);

        QStringList skipped;
        const QStringList names = ListPilotNames(store.DataDirectory, &skipped);
        for (const QString& file : skipped)
            store.LoadProblems << file + QStringLiteral(": not a valid pilot name; the file is passed over");
        ToInt16(names.size());
        store.PilotTable.resize(static_cast<size_t>(names.size()));
        for (qsizetype i = 0; i < names.size(); ++i) store.PilotTable[static_cast<size_t>(i)].Name = names[i];
        RebuildNameIndex(store);
        for (qsizetype i = 0; i < names.size(); ++i) {
            PilotTableEntry& entry = store.PilotTable[static_cast<size_t>(i)];
            const int16_t first = store.nameIndex.value(FoldedName(entry.Name));
            if (first != i + 1) {
                // A lookup by name ignores case, so this pilot's saves would reach the other's files.
                const QString& other = store.PilotTable[static_cast<size_t>(first - 1)].Name;
                MarkUnusable(entry, QStringLiteral("its name differs only in letter case from pilot ") + other);
            } else {
                LoadPilotEntry(entry.Name, entry);
                const QString cutShort = RepairCutShortLogbookSaveAtOpen(entry);
                if (!cutShort.isEmpty()) store.LoadProblems << PilotProblemText(entry.Name, cutShort);
            }
            if (!entry.Usable) store.LoadProblems << PilotProblemText(entry.Name, entry.Problem);
        }
    } catch (...) {
        holder = std::move(previous);
        throw;
    }
}

void LoadDataStore() { OpenDataStore(GetDataDirectory()); }

void LoadPilotEntry(const QString& name, PilotTableEntry& entry) {
    const QString folder = GetDataDirectory();
    entry.Name = name;
    entry.Usable = true;
    entry.Problem.clear();
    for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind) {
        entry.FilePaths[static_cast<size_t>(kind)] = ResolvePilotFilePath(folder, name, kind);
        const QString& path = entry.FilePaths[static_cast<size_t>(kind)];
        QString reason;
        if (QFileInfo::exists(path) && !MayOpenPilotFile(path, reason)) {
            MarkUnusable(entry, QFileInfo(path).fileName() + QStringLiteral(" could not be opened: ") + reason);
            return;
        }
    }
    try {
        LoadPilotFiles(name, entry);
    } catch (const OrvError& error) {
        // Never a half-loaded pilot that a later save would write over: it stays unusable and empty.
        PilotTableEntry unusable;
        unusable.Name = name;
        unusable.FilePaths = entry.FilePaths;
        entry = std::move(unusable);
        MarkUnusable(entry, ErrorText(error));
    }
}

void ReloadPilot(const QString& name) {
    PilotTableEntry& entry = PilotEntry(name);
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
    const auto place = std::upper_bound(store.PilotTable.begin(), store.PilotTable.end(), name,
                                        [](const QString& n, const PilotTableEntry& e) { return PilotNameLess(n, e.Name); });
    store.PilotTable.insert(place, std::move(entry));
    RebuildNameIndex(store);
}

int16_t PilotIndex(const QString& name) { return CurrentStore().nameIndex.value(FoldedName(name), 0); }

int16_t PilotCount() { return static_cast<int16_t>(CurrentStore().PilotTable.size()); }

QString PilotNameAt(int32_t n) {
    if (n < 1 || n > PilotCount()) RaiseAppError(AppError::IndexOutOfBounds, QString::number(n));
    return CurrentStore().PilotTable[static_cast<size_t>(n - 1)].Name;
}

bool PilotExists(const QString& name) { return PilotIndex(name) > 0; }

PilotTableEntry& PilotEntry(const QString& name) {
    const int16_t index = PilotIndex(name);
    if (index == 0) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    return CurrentStore().PilotTable[static_cast<size_t>(index - 1)];
}

void RequireWritablePilot(const PilotTableEntry& entry) {
    if (!entry.Usable)
        RaiseAppError(AppError::General, QStringLiteral("The files of pilot ") + entry.Name +
                                             QStringLiteral(" could not be opened, so nothing is written to them: ") +
                                             entry.Problem);
}

PilotConfigRecord ReadCachedPilotConfig(const QString& name) { return PilotEntry(name).Config; }

PilotConfigSecondRecord ReadCachedPilotConfigSecond(const QString& name) { return PilotEntry(name).ConfigSecond; }

void WriteCachedPilotConfig(const QString& name, const PilotConfigRecord& record) {
    PilotTableEntry& entry = PilotEntry(name);
    RequireWritablePilot(entry);
    SavePilotConfigIn(GetDataDirectory(), entry.Name, record);
    entry.Config = record;
    entry.configChanged();
}

void WriteCachedPilotConfigs(const QString& name, const PilotConfigRecord& record,
                             const PilotConfigSecondRecord& secondRecord) {
    PilotTableEntry& entry = PilotEntry(name);
    RequireWritablePilot(entry);
    SavePilotConfigRecordsIn(GetDataDirectory(), entry.Name, record, secondRecord);
    entry.Config = record;
    entry.ConfigSecond = secondRecord;
    entry.configChanged();
}

void WriteDayRecord(PilotTableEntry& entry, const DayRecord& record) {
    RequireWritablePilot(entry);
    DayRecordSet& days = entry.Days;
    days.DayFile.open(entry.filePath(pfkDays), kDayRecordSize);
    try {
        SaveDayRecord(record, days, QString());
    } catch (...) {
        days.DayFile.close();
        throw;
    }
    days.DayFile.close();
}

void SetPilotFileAccessCheck(PilotFileAccessCheck check) { accessCheck() = std::move(check); }
