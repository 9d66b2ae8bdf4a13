#include "DayRecordSet.h"

#include "AppErrors.h"
#include "ByteCodec.h"
#include "ChangedFields.h"
#include "CheckedInt.h"
#include "DateSerial.h"
#include "FileSync.h"
#include "NewFileRollback.h"
#include "OrvError.h"
#include "PilotConfig.h"
#include "PilotFiles.h"
#include "PilotInFolder.h"
#include "PilotWriteLock.h"
#include "RecordSlices.h"

#include <algorithm>
#include <cerrno>
#include <numeric>

// ---- DayRecordSet

DayRecordSet::DayRecordSet(RecordVector<DayRecord>&& days) { assignDays(std::move(days)); }

DayRecordSet::DayRecordSet(const std::vector<DayRecord>& days) {
    assignDays(RecordVector<DayRecord>(days.begin(), days.end()));
}

DayRecordSet::DayRecordSet(const DayRecordSet& other)
    : PilotPath(other.PilotPath),
      days_(other.days_),
      sortedByDate_(other.sortedByDate_),
      orderBuilt_(other.orderBuilt_),
      dateOrder_(other.dateOrder_) {}

DayRecordSet& DayRecordSet::operator=(const DayRecordSet& other) {
    if (this != &other) {
        DayRecordSet copy(other);
        PilotPath = std::move(copy.PilotPath);
        days_ = std::move(copy.days_);
        sortedByDate_ = copy.sortedByDate_;
        orderBuilt_ = copy.orderBuilt_;
        dateOrder_ = std::move(copy.dateOrder_);
        DayFile.close();
        RemarksFile.close();
    }
    return *this;
}

const DayRecord& DayRecordSet::Day(int n) const {
    if (n < 1 || n > static_cast<int>(days_.size())) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    return days_[n - 1];
}

void DayRecordSet::appendDay(const DayRecord& record) {
    if (days_.size() >= static_cast<size_t>(kMaxDayCount)) RaiseRuntimeError(RuntimeError::Overflow);
    const int32_t position = static_cast<int32_t>(days_.size());
    if (!days_.empty() && record.date() < days_.back().date()) sortedByDate_ = false;
    days_.push_back(record);
    if (orderBuilt_) {
        // After every record of the same or an earlier date: equal dates stay in file order.
        const auto at = std::upper_bound(dateOrder_.begin(), dateOrder_.end(), record.date(),
                                         [this](int32_t day, int32_t i) { return day < days_[i].date(); });
        dateOrder_.insert(at, position);
    }
}

void DayRecordSet::replaceDay(int n, const DayRecord& record) {
    if (n < 1 || n > static_cast<int>(days_.size())) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    const bool sameDate = days_[n - 1].date() == record.date();
    days_[n - 1] = record;
    if (!sameDate) {
        refreshSortedFlag();
        dropLookups();
    }
}

void DayRecordSet::assignDays(RecordVector<DayRecord> days) {
    if (days.size() > static_cast<size_t>(kMaxDayCount)) RaiseRuntimeError(RuntimeError::Overflow);
    days_ = std::move(days);
    refreshSortedFlag();
    dropLookups();
}

void DayRecordSet::truncateDays(int count) {
    if (count < 0 || count >= static_cast<int>(days_.size())) return;
    days_.resize(count);
    refreshSortedFlag();
    dropLookups();
}

void DayRecordSet::refreshSortedFlag() {
    sortedByDate_ = std::is_sorted(days_.begin(), days_.end(),
                                   [](const DayRecord& a, const DayRecord& b) { return a.date() < b.date(); });
}

void DayRecordSet::dropLookups() const {
    orderBuilt_ = false;
    dateOrder_.clear();
}

int DayRecordSet::findIndex(int32_t day) const {
    if (sortedByDate_) {
        // The last record of that date is the one just before the first later date.
        const auto after = std::upper_bound(days_.begin(), days_.end(), day,
                                            [](int32_t d, const DayRecord& r) { return d < r.date(); });
        if (after == days_.begin() || std::prev(after)->date() != day) return 0;
        return static_cast<int>(after - days_.begin());
    }
    // The same through the date order, where a date's records lie in file order.
    const std::vector<int32_t>& order = dateOrder();
    const auto after =
        std::upper_bound(order.begin(), order.end(), day, [this](int32_t d, int32_t i) { return d < days_[i].date(); });
    if (after == order.begin() || days_[*std::prev(after)].date() != day) return 0;
    return *std::prev(after) + 1;
}

const std::vector<int32_t>& DayRecordSet::dateOrder() const {
    if (!orderBuilt_) {
        dateOrder_.resize(days_.size());
        std::iota(dateOrder_.begin(), dateOrder_.end(), 0);
        if (!sortedByDate_)
            std::stable_sort(dateOrder_.begin(), dateOrder_.end(),
                             [this](int32_t a, int32_t b) { return days_[a].date() < days_[b].date(); });
        orderBuilt_ = true;
    }
    return dateOrder_;
}

// ---- The store

namespace {

DayReloadHook& reloadHook() {
    static DayReloadHook hook;
    return hook;
}

// Takes in the records another handle appended since the set was read, so the set
// again holds exactly the file's whole records.
void takeInAppendedRecords(DayRecordSet& set) {
    const int32_t fileCount = set.DayFile.recordCount();
    if (fileCount > kMaxDayCount) RaiseRuntimeError(RuntimeError::Overflow);
    const int have = set.DayCount();
    if (fileCount < have) {
        set.truncateDays(fileCount);
        return;
    }
    for (int n = have + 1; n <= fileCount; ++n) set.appendDay(DayRecord::fromBytes(set.DayFile.read(n)));
}

// Reads every whole record of the open day file into the set (more than 32,767
// raise error 6), all-zero ones left out; returns how many those were.
int readWholeDayFile(DayRecordSet& set) {
    RecordVector<DayRecord> days;
    const size_t count = static_cast<size_t>(std::min<int64_t>(set.DayFile.recordCount(), kMaxDayCount));
    days.reserve(count);
    PrefaultForWriting(days.data(), count * sizeof(DayRecord));
    ReadRecordSlices(set.DayFile, kMaxDayCount, [&days](const QByteArray& slice, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            if (!IsAllZeroRecord(slice.constData() + qsizetype{i} * kDayRecordSize, kDayRecordSize))
                days.push_back(DayRecord::fromBytes(slice, qsizetype{i} * kDayRecordSize));
    });
    set.assignDays(std::move(days));
    return static_cast<int>(static_cast<int64_t>(count) - static_cast<int64_t>(set.Days().size()));
}

// The fields of a day record a save changes one by one.
const std::vector<RecordField>& dayRecordFields() {
    static const std::vector<RecordField> fields = [] {
        std::vector<RecordField> all;
        AddFieldRun(all, DayRecordLayout::Fields, 4, kDayFieldCount);
        AddTextFields(all, DayRecordLayout::ReservedText10, DayRecordLayout::ReservedText10Length);
        AddFieldRun(all, DayRecordLayout::Extension, 4, kDayExtensionCount);
        AddTextFields(all, DayRecordLayout::ReservedText34, DayRecordLayout::ReservedText34Length);
        return all;
    }();
    return fields;
}

// Under the lock: a file another program replaced since this handle opened it (a
// package install or a restore renamed a new one into place) is opened again, so
// a write lands in the file on disk, never in the removed one. True when it was;
// a file removed altogether raises.
bool followReplacedFile(RecordFile& file) {
    if (!file.isOpen() || StillSameFile(file.path(), file.stamp())) return false;
    const QString path = file.path();
    if (!StampOfFile(path).exists) RaisePilotGone(GetFileNameFromPath(RemoveExtension(path)));
    file.open(path, file.recordSize());
    return true;
}

// The day file followed as above; a new file is read whole, so the set holds its records.
void followReplacedDayFile(DayRecordSet& set) {
    if (followReplacedFile(set.DayFile)) readWholeDayFile(set);
}

// A record dated outside the calendar would make every later open of the file fail.
void requireValidDate(const DayRecord& record) {
    if (!IsSerialInRange(record.date())) RaiseRuntimeError(RuntimeError::InvalidCall);
}

// Appends to a set already in step with its file.
int16_t appendToFile(const DayRecord& record, DayRecordSet& set) {
    const int n = set.DayCount() + 1;
    if (n > kMaxDayCount) RaiseRuntimeError(RuntimeError::Overflow);
    set.DayFile.write(n, record.toBytes());
    set.appendDay(record);
    return static_cast<int16_t>(n);
}

// The folder a pilot's other files lie in: that of the day files.
QString folderOfPilotPath(const QString& pilotPath) {
    const qsizetype slash = pilotPath.lastIndexOf(u'/');
    return slash < 0 ? QStringLiteral("./") : pilotPath.left(slash + 1);
}

}  // namespace

DayRecord TakeChangedDayFields(const DayRecord& read, const DayRecord& mine, const DayRecord& onDisk) {
    return DayRecord::fromBytes(TakeChangedFields(read.toBytes(), mine.toBytes(), onDisk.toBytes(), dayRecordFields()));
}

std::vector<int32_t> TakeOutAllZeroRecords(const QString& path, int recordSize) {
    QByteArray contents;
    if (!ReadWholeFile(path, contents) || AllZeroRecordNumbers(contents, recordSize).empty()) return {};
    const PilotWriteLock lock(path);
    // Read again under the lock: another program may have written the file meanwhile.
    if (!ReadWholeFile(path, contents)) RaiseFileError(errno);
    std::vector<int32_t> numbers = AllZeroRecordNumbers(contents, recordSize);
    if (numbers.empty()) return numbers;
    const qsizetype whole = contents.size() / recordSize * recordSize;
    ReplaceFileContents(path, WithoutAllZeroRecords(contents, recordSize) + contents.mid(whole));
    return numbers;
}

void SetDayReloadHook(DayReloadHook hook) { reloadHook() = std::move(hook); }

namespace {

// The steps of an open after the files are open: load, check, upgrade.
bool loadOpenedDays(const QString& path, DayRecordSet& set) {
    if (!LoadDayRecords(set)) return false;
    if (!ValidateDayDates(set)) return false;
    UpgradePilotFiles(GetFileNameFromPath(path), set);
    return true;
}

}  // namespace

bool OpenPilotDays(const QString& path, DayRecordSet& set) {
    set.PilotPath = path;
    // A new pilot's day files that cannot both be made whole are not left behind.
    NewFileRollback made({ResolvePilotFilePath(path, pfkDays), ResolvePilotFilePath(path, pfkDayRemarks)});
    if (!OpenDayFiles(set, path)) return false;
    if (!loadOpenedDays(path, set)) return false;
    made.keep();
    return true;
}

bool OpenExistingPilotDays(const QString& path, DayRecordSet& set) {
    set.PilotPath = path;
    // Both files there: opened without making any, so one another program removed since stays removed.
    if (OpenDayFiles(set, path, RecordFile::Mode::ReadWriteExisting)) return loadOpenedDays(path, set);
    // A missing file is made under the lock, and only while the pilot's ".60D" is there.
    const PilotWriteLock lock(ResolvePilotFilePath(path, pfkDays));
    return OpenPilotDays(path, set);
}

bool OpenDayFiles(DayRecordSet& set, const QString& path, RecordFile::Mode mode) {
    ClosePilotDays(set);
    try {
        set.DayFile.open(ResolvePilotFilePath(path, pfkDays), kDayRecordSize, mode);
        set.RemarksFile.open(ResolvePilotFilePath(path, pfkDayRemarks), kDayRemarksRecordSize, mode);
    } catch (const OrvError&) {
        ClosePilotDays(set);
        return false;
    }
    return true;
}

bool LoadDayRecords(DayRecordSet& set, std::vector<int32_t>* takenOut) {
    if (readWholeDayFile(set) > 0) {
        // Record n of the set must be record n of the file a save writes to.
        const QString path = set.DayFile.path();
        std::vector<int32_t> numbers = TakeOutAllZeroRecords(path, kDayRecordSize);
        if (takenOut) *takenOut = std::move(numbers);
        set.DayFile.open(path, kDayRecordSize, RecordFile::Mode::ReadWriteExisting);
        readWholeDayFile(set);
    }
    if (set.DayCount() == 0) AddBlankDay(set, Clock::todaySerial());
    return true;
}

bool ReadPilotDaysReadOnly(const QString& path, DayRecordSet& set) {
    ClosePilotDays(set);
    set.PilotPath = path;
    try {
        set.DayFile.open(ResolvePilotFilePath(path, pfkDays), kDayRecordSize, RecordFile::Mode::ReadOnly);
    } catch (const OrvError&) {
        ClosePilotDays(set);
        return false;
    }
    try {
        set.RemarksFile.open(ResolvePilotFilePath(path, pfkDayRemarks), kDayRemarksRecordSize,
                             RecordFile::Mode::ReadOnly);
    } catch (const OrvError&) {
        set.RemarksFile.close();
    }
    readWholeDayFile(set);
    return ValidateDayDates(set);
}

bool ValidateDayDates(const DayRecordSet& set) {
    for (const DayRecord& day : set.Days())
        if (!IsSerialInRange(day.date())) return false;
    return true;
}

bool ClosePilotDays(DayRecordSet& set) {
    set.DayFile.close();
    set.RemarksFile.close();
    return true;
}

int16_t FindDayIndex(const DayRecordSet& set, double date) {
    int32_t day = 0;
    if (set.DayCount() == 0 || !WholeDayOf(date, day)) return 0;
    return static_cast<int16_t>(set.findIndex(day));
}

void SaveDayRecord(const DayRecord& record, DayRecordSet& set, const QString& pilotName) {
    requireValidDate(record);
    const PilotWriteLock lock(set.DayFile.path());
    // A date the set does not hold was read as absent: the caller started from its blank record.
    const int before = set.findIndex(record.date());
    const DayRecord read = before > 0 ? set.Day(before) : DayRecord::blank(record.date());
    followReplacedDayFile(set);
    takeInAppendedRecords(set);
    int n = set.findIndex(record.date());
    QByteArray stored = n > 0 ? set.DayFile.read(n) : QByteArray();
    if (n > 0 && DayRecord::fromBytes(stored).date() != record.date()) {
        // The set was read from another file than the one now on disk (replaced
        // by another program since): it is read again, never written over another date.
        readWholeDayFile(set);
        n = set.findIndex(record.date());
        stored = n > 0 ? set.DayFile.read(n) : QByteArray();
    }
    if (n == 0) {
        appendToFile(record, set);
    } else {
        // Only the fields this save changed go over the record as it is on disk now:
        // what another program saved into the day since (its logbook figures) stays.
        const DayRecord merged = TakeChangedDayFields(read, record, DayRecord::fromBytes(stored));
        set.DayFile.write(n, merged.toBytes());
        set.replaceDay(n, merged);
    }
    if (!pilotName.isEmpty() && reloadHook()) reloadHook()(pilotName, static_cast<double>(record.date()));
}

int16_t AppendDayRecord(const DayRecord& record, DayRecordSet& set) {
    requireValidDate(record);
    const PilotWriteLock lock(set.DayFile.path());
    followReplacedDayFile(set);
    takeInAppendedRecords(set);
    return appendToFile(record, set);
}

void AddBlankDay(DayRecordSet& set, double date) { SaveDayRecord(DayRecord::blank(date), set, QString()); }

void ReloadDayRecord(DayRecordSet& set, double date) {
    if (set.DayFile.isOpen()) takeInAppendedRecords(set);
    const int n = FindDayIndex(set, date);
    if (n > 0) set.replaceDay(n, DayRecord::fromBytes(set.DayFile.read(n)));
}

int16_t FindRemarksRecord(const RecordFile& remarksFile, double date) {
    const QByteArray contents = remarksFile.readAll();
    const int64_t count = contents.size() / kDayRemarksRecordSize;
    for (int64_t n = count; n >= 1; --n) {
        if (getDoubleAt(contents, static_cast<int>((n - 1) * kDayRemarksRecordSize) + DayRemarksLayout::RemarksDate) ==
            date)
            return ToInt16(n);
    }
    return 0;
}

void SaveDayRemarks(RecordFile& remarksFile, const DayRemarksRecord& record) {
    const PilotWriteLock lock(remarksFile.path());
    followReplacedFile(remarksFile);
    const int n = FindRemarksRecord(remarksFile, record.RemarksDate());
    if (n > 0) {
        remarksFile.write(n, record.toBytes());
        return;
    }
    if (record.hasBlankTexts()) return;
    remarksFile.write(ToInt32(remarksFile.recordCount() + 1LL), record.toBytes());
}

QString GetDayRemarks(const DayRecordSet& set, double date) {
    if (!set.RemarksFile.isOpen()) return {};
    const int n = FindRemarksRecord(set.RemarksFile, date);
    if (n == 0) return {};
    return DayRemarksRecord::fromBytes(set.RemarksFile.read(n)).Remarks();
}

void UpgradePilotFiles(const QString& pilotName, DayRecordSet& set) {
    const QString folder = folderOfPilotPath(set.PilotPath);
    PilotConfigRecord config;
    PilotConfigSecondRecord second;
    LoadPilotConfigIn(folder, pilotName, config, second);
    if (config.ConfigVersion() >= 6) return;
    const PilotWriteLock lock(set.DayFile.path());
    // Read again under the lock: another program may have upgraded or changed it.
    LoadPilotConfigIn(folder, pilotName, config, second);
    if (config.ConfigVersion() >= 6) return;
    followReplacedDayFile(set);
    takeInAppendedRecords(set);
    // Each record is written back in its own place, so a damaged file with a date
    // twice loses neither copy.
    UpgradeToVersion6(config, set, [&set](int n, const DayRecord& record) { set.DayFile.write(n, record.toBytes()); });
    SavePilotConfigIn(folder, pilotName, config);
}

void UpgradeToVersion6(PilotConfigRecord& config, DayRecordSet& set,
                       const std::function<void(int n, const DayRecord& record)>& changed) {
    const int16_t version = config.ConfigVersion();
    if (version >= 6) return;
    if (version <= 1) config.setLateNightDutyStartTime(HhmmOfTimeValue(config.OldLateNightDutyStart()));
    if (version <= 2) config.setLateNightDutyEndTime(530);
    // A record already clear needs no change. The file is synced once, before the
    // configuration says the upgrade is done.
    SyncBatch batch;
    for (int n = 1; n <= set.DayCount(); ++n) {
        // Under the lock the record as it is on disk now; a read-only load has only what it read.
        DayRecord record = set.DayFile.isOpen() ? DayRecord::fromBytes(set.DayFile.read(n)) : set.Day(n);
        if (record.extension(dayExtInstrumentGround) == 0) continue;
        record.setExtension(dayExtInstrumentGround, 0);
        if (changed) changed(n, record);
        set.replaceDay(n, record);
    }
    batch.finish();
    config.setConfigVersion(6);
}
