#include "PilotLogbook.h"

#include "AppErrors.h"
#include "CheckedInt.h"
#include "DateSerial.h"
#include "FileSync.h"
#include "LogbookSaveMarker.h"
#include "PilotHours.h"
#include "PilotWriteLock.h"
#include "RecordFile.h"
#include "RecordHelpers.h"
#include "VbFormat.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

using LogbookCache = PilotFileCache<LogbookEntryRecord>;

// The four figures of a day that its logbook entries decide.
struct DayFigures {
    float day = 0;
    float night = 0;
    float instrumentFlight = 0;
    float instrumentGround = 0;
};

const LogbookDateIndex& DateIndexOf(const PilotTableEntry& pilot) {
    const LogbookCache& cache = pilot.Logbook;
    std::shared_ptr<LogbookDateIndex>& index = pilot.logbookIndex;
    if (index && index->data == cache.Records.data() && index->count == cache.Count) return *index;
    auto fresh = std::make_shared<LogbookDateIndex>();
    fresh->data = cache.Records.data();
    fresh->count = cache.Count;
    fresh->positionsByDate.reserve(static_cast<size_t>(cache.Count));
    for (int n = 1; n <= cache.Count; ++n) {
        const double date = cache.at(n).TheDate;
        // A NaN date equals no date, so no lookup could find it.
        if (!std::isnan(date)) fresh->positionsByDate[date].push_back(static_cast<int16_t>(n));
    }
    index = std::move(fresh);
    return *index;
}

// The entries of one date summed in the order of their indexes, one 32-bit
// addition at a time; instructor hours do not count.
DayFigures SumDayFigures(std::vector<const LogbookEntryRecord*> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LogbookEntryRecord* a, const LogbookEntryRecord* b) { return a->EntryIndex < b->EntryIndex; });
    DayFigures f;
    for (const LogbookEntryRecord* e : entries) {
        f.day = f.day + e->ICUSDay;
        f.day = f.day + e->DualDay;
        f.day = f.day + e->CommandDay;
        f.day = f.day + e->CoPilotDay;
        f.night = f.night + e->ICUSNight;
        f.night = f.night + e->DualNight;
        f.night = f.night + e->CommandNight;
        f.night = f.night + e->CoPilotNight;
        f.instrumentFlight = f.instrumentFlight + e->InstrumentFlight;
        f.instrumentGround = f.instrumentGround + e->InstrumentGround;
    }
    return f;
}

DayFigures FiguresOnDate(const std::vector<LogbookEntryRecord>& records, double date) {
    std::vector<const LogbookEntryRecord*> entries;
    for (const LogbookEntryRecord& record : records)
        if (record.TheDate == date) entries.push_back(&record);
    return SumDayFigures(std::move(entries));
}

void SaveDayFigures(const QString& pilotName, double date, const DayFigures& f) {
    PilotHours hours = LoadPilotHours(pilotName, date);
    hours.setFlightTime(f.night + f.day);
    hours.setNightFlightTime(f.night);
    hours.setInstrumentFlightTime(f.instrumentFlight);
    hours.setInstrumentGround(f.instrumentGround);
    SavePilotHours(hours);
}

// After the file was written: the day update runs, and when it fails the cache is
// read again from the file so the two never disagree.
template <typename Update>
void UpdateDaysOrReload(PilotTableEntry& pilot, Update update) {
    try {
        update();
    } catch (...) {
        LoadLogbookFile(pilot.Logbook.FilePath, pilot.Logbook);
        pilot.logbookIndex.reset();
        throw;
    }
}

void RequireLogbookDate(double date) {
    if (!IsSerialInRange(date))
        RaiseAppError(AppError::InvalidArgument, QStringLiteral("TheDate ") + CStrNumber(date));
}

void FillRecord(LogbookEntryRecord& r, const PilotLogbookEntry& e, double date, int16_t index) {
    r.TheDate = date;
    r.EntryIndex = index;
    r.AircraftID = e.AircraftID();
    r.Details = e.Details();
    r.OtherPilotOrCrew = e.OtherPilotOrCrew();
    r.PilotInCommand = e.PilotInCommand();
    for (int16_t k = 1; k <= 3; ++k) r.Instructor[static_cast<size_t>(k - 1)] = e.Instructor(k);
    r.ICUSDay = e.ICUS().Day;
    r.ICUSNight = e.ICUS().Night;
    r.DualDay = e.Dual().Day;
    r.DualNight = e.Dual().Night;
    r.CommandDay = e.Command().Day;
    r.CommandNight = e.Command().Night;
    r.CoPilotDay = e.CoPilot().Day;
    r.CoPilotNight = e.CoPilot().Night;
    r.InstrumentFlight = e.InstrumentFlight();
    r.InstrumentGround = e.InstrumentGround();
    // The cache holds what the file holds: the texts cut and padded to their fields.
    r = LogbookEntryRecord::decode(r.encode());
}

std::vector<LogbookEntryRecord> CachedRecords(const LogbookCache& cache) {
    return std::vector<LogbookEntryRecord>(cache.Records.begin(), cache.Records.begin() + cache.Count);
}

// Removes the record at position and closes the gap in its date's indexes.
void RemoveAndRenumber(std::vector<LogbookEntryRecord>& records, int16_t position) {
    const LogbookEntryRecord removed = records[static_cast<size_t>(position - 1)];
    records.erase(records.begin() + (position - 1));
    for (LogbookEntryRecord& record : records)
        if (record.TheDate == removed.TheDate && record.EntryIndex > removed.EntryIndex) --record.EntryIndex;
}

QByteArray EncodeLogbookRecords(const std::vector<LogbookEntryRecord>& records) {
    QByteArray contents;
    contents.reserve(static_cast<qsizetype>(records.size()) * kLogbookEntryRecordSize);
    for (const LogbookEntryRecord& record : records) contents.append(record.encode());
    return contents;
}

LogbookWrite WholeLogbookWrite(QByteArray contents) {
    const int64_t size = contents.size();
    return LogbookWrite{0, std::move(contents), size};
}

LogbookWrite OneRecordWrite(const QString& path, int position, QByteArray record) {
    const int64_t offset = static_cast<int64_t>(position - 1) * kLogbookEntryRecordSize;
    const int64_t size = std::max<int64_t>(QFileInfo(path).size(), offset + record.size());
    return LogbookWrite{offset, std::move(record), size};
}

// A whole rewrite replaces the file through a temporary one; one record is written in its place.
void WriteLogbook(const QString& path, const LogbookWrite& write) {
    if (write.offset == 0 && write.bytes.size() == write.fileSize) {
        ReplaceFileContents(path, write.bytes);
        return;
    }
    RecordFile file(path, kLogbookEntryRecordSize);
    file.write(static_cast<int32_t>(write.offset / kLogbookEntryRecordSize) + 1, write.bytes);
    file.close();
}

// The logbook write and the day figures it decides: under the pilot's lock, after
// any save cut short before is finished, and between the marker's write and removal.
template <typename UpdateDays>
void WriteLogbookThenDays(PilotTableEntry& pilot, const LogbookWrite& write, const std::vector<double>& dates,
                          UpdateDays updateDays) {
    const LogbookSaveMarker marker(pilot, write, dates);
    // The logbook and the day file are each synced once, before the marker goes.
    SyncBatch batch;
    WriteLogbook(pilot.Logbook.FilePath, write);
    UpdateDaysOrReload(pilot, [&] {
        updateDays();
        batch.finish();
    });
    marker.remove();
}

void ReplaceCachedRecords(PilotTableEntry& pilot, std::vector<LogbookEntryRecord>&& records) {
    pilot.Logbook.Count = ToInt16(static_cast<long long>(records.size()));
    pilot.Logbook.Records = std::move(records);
    pilot.logbookIndex.reset();
}

// A run of saves worked out over the cache without changing it. Records replaced
// or added are held here; a record a move takes away stays in its place, marked,
// until the end, so positions keep their file order throughout.
class LogbookDraft {
public:
    explicit LogbookDraft(const PilotTableEntry& pilot)
        : pilot_(pilot), baseCount_(pilot.Logbook.Count), liveCount_(pilot.Logbook.Count) {}

    // Position of the first record of exactly that date and index; 0 when none.
    int find(double date, int16_t index) {
        for (int p : positionsOn(date))
            if (at(p).EntryIndex == index) return p;
        return 0;
    }
    int16_t lastIndexOn(double date) {
        int16_t last = 0;
        for (int p : positionsOn(date)) last = std::max(last, at(p).EntryIndex);
        return last;
    }
    const LogbookEntryRecord& at(int p) const {
        if (p > baseCount_) return added_[static_cast<size_t>(p - baseCount_ - 1)];
        const auto found = replaced_.find(p);
        return found != replaced_.end() ? found->second : pilot_.Logbook.at(static_cast<int16_t>(p));
    }
    // requires: the record keeps the date and index of the one at p.
    void replace(int p, LogbookEntryRecord record) {
        if (p > baseCount_)
            added_[static_cast<size_t>(p - baseCount_ - 1)] = std::move(record);
        else
            replaced_.insert_or_assign(p, std::move(record));
    }
    // Error 6 when the logbook would pass 32,767 records.
    void add(LogbookEntryRecord record) {
        liveCount_ = AddInt16(liveCount_, 1);
        const double date = record.TheDate;
        added_.push_back(std::move(record));
        positionsOn(date).push_back(baseCount_ + static_cast<int>(added_.size()));
    }
    // Takes the record at p away and closes the gap in its date's indexes.
    void removeAndRenumber(int p) {
        const double date = at(p).TheDate;
        const int16_t index = at(p).EntryIndex;
        std::vector<int>& positions = positionsOn(date);
        positions.erase(std::find(positions.begin(), positions.end(), p));
        removed_.insert(p);
        --liveCount_;
        for (int q : positions) {
            if (at(q).EntryIndex <= index) continue;
            LogbookEntryRecord record = at(q);
            --record.EntryIndex;
            replace(q, std::move(record));
        }
    }

    // The date's records as they will stand, summed as the day record wants them.
    DayFigures figuresOn(double date) {
        std::vector<const LogbookEntryRecord*> entries;
        for (int p : positionsOn(date)) entries.push_back(&at(p));
        return SumDayFigures(std::move(entries));
    }
    // The position of the one record the run changes, when it changes one and takes none away.
    std::optional<int> onlyChangedPosition() const {
        if (!removed_.empty() || replaced_.size() + added_.size() != 1) return std::nullopt;
        return replaced_.empty() ? baseCount_ + 1 : replaced_.begin()->first;
    }
    bool removesAny() const { return !removed_.empty(); }
    // The file's contents after the run. A record the run left alone keeps the bytes
    // the file holds for it (the cache is what the file holds), saving its encoding.
    QByteArray contents(const QByteArray& stored) const {
        QByteArray bytes;
        bytes.reserve(static_cast<qsizetype>(liveCount_) * kLogbookEntryRecordSize);
        const int end = baseCount_ + static_cast<int>(added_.size());
        for (int p = 1; p <= end; ++p) {
            if (!removed_.empty() && removed_.contains(p)) continue;
            const qsizetype offset = static_cast<qsizetype>(p - 1) * kLogbookEntryRecordSize;
            if (p <= baseCount_ && !replaced_.contains(p) && offset + kLogbookEntryRecordSize <= stored.size())
                bytes.append(stored.constData() + offset, kLogbookEntryRecordSize);
            else
                bytes.append(at(p).encode());
        }
        return bytes;
    }
    // Every record in file order, as the file will hold them.
    std::vector<LogbookEntryRecord> records() const {
        std::vector<LogbookEntryRecord> all;
        all.reserve(static_cast<size_t>(liveCount_));
        const int end = baseCount_ + static_cast<int>(added_.size());
        for (int p = 1; p <= end; ++p)
            if (removed_.empty() || !removed_.contains(p)) all.push_back(at(p));
        return all;
    }
    // Puts the replaced and added records into the cache; requires: nothing removed.
    void commitInPlace(PilotTableEntry& pilot) {
        LogbookCache& cache = pilot.Logbook;
        for (auto& [p, record] : replaced_) cache.at(static_cast<int16_t>(p)) = std::move(record);
        if (added_.empty()) return;
        const std::shared_ptr<LogbookDateIndex> dateIndex = pilot.logbookIndex;
        const bool indexCurrent = dateIndex && dateIndex->data == cache.Records.data() && dateIndex->count == cache.Count;
        cache.Records.resize(static_cast<size_t>(cache.Count));
        for (LogbookEntryRecord& record : added_) {
            cache.Records.push_back(std::move(record));
            cache.Count = static_cast<int16_t>(cache.Count + 1);
            if (indexCurrent) dateIndex->positionsByDate[cache.Records.back().TheDate].push_back(cache.Count);
        }
        if (indexCurrent) {
            dateIndex->data = cache.Records.data();
            dateIndex->count = cache.Count;
        }
    }

private:
    std::vector<int>& positionsOn(double date) {
        const auto [found, fresh] = positionsByDate_.try_emplace(date);
        if (fresh)
            for (int16_t p : LogbookPositionsOnDate(pilot_, date)) found->second.push_back(p);
        return found->second;
    }

    const PilotTableEntry& pilot_;
    const int baseCount_;
    int16_t liveCount_;
    std::unordered_map<int, LogbookEntryRecord> replaced_;  // positions 1 .. baseCount_
    std::vector<LogbookEntryRecord> added_;                 // positions baseCount_ + 1 ...
    std::unordered_set<int> removed_;
    std::unordered_map<double, std::vector<int>> positionsByDate_;  // touched dates only, file order
};

// Each entry's save worked out in turn, as its own Save would find the logbook
// left by the saves before it.
struct LogbookSavePlan {
    explicit LogbookSavePlan(const PilotTableEntry& pilot) : draft(pilot) {}

    std::optional<PilotLogbookEntry::StoredKey> keyOf(const PilotLogbookEntry* entry) const {
        const auto found = newKeys.find(entry);
        return found != newKeys.end() ? std::optional(found->second) : entry->storedKey();
    }
    void touch(double date) {
        if (touched.insert(date).second) touchedDates.push_back(date);
    }
    void add(PilotLogbookEntry* entry) {
        const double date = entry->TheDate();
        const auto key = keyOf(entry);
        const int p = key ? draft.find(key->date, key->index) : 0;
        if (p != 0 && key->date == date) {
            LogbookEntryRecord record = draft.at(p);
            FillRecord(record, *entry, date, record.EntryIndex);
            draft.replace(p, std::move(record));
            touch(date);
            return;
        }
        // A new entry, or one whose date changed: it goes to the end of the file after
        // its date's highest index, so a damaged file's gap never makes two share one.
        LogbookEntryRecord record;
        if (p != 0) {
            record = draft.at(p);
            touch(record.TheDate);
            draft.removeAndRenumber(p);
        }
        const int16_t index = AddInt16(draft.lastIndexOn(date), 1);
        FillRecord(record, *entry, date, index);
        draft.add(std::move(record));
        newKeys.insert_or_assign(entry, PilotLogbookEntry::StoredKey{date, index});
        touch(date);
    }

    LogbookDraft draft;
    std::unordered_map<const PilotLogbookEntry*, PilotLogbookEntry::StoredKey> newKeys;
    std::vector<double> touchedDates;  // in the order the saves first touch them
    std::unordered_set<double> touched;
};

}  // namespace

PilotLogbookEntry PilotLogbookDay::Add() const {
    PilotLogbookEntry entry;
    entry.setPilotName(pilotName_);
    entry.setTheDate(theDate_);
    entry.setIndex(AddInt16(Count(), 1));
    entry.setAircraftID(AircraftIDAt(1));
    return entry;
}

PilotLogbookEntry PilotLogbookDay::Item(int16_t intIndex) const { return GetLogbookEntry(pilotName_, theDate_, intIndex); }

int16_t PilotLogbookDay::Count() const { return CountLogbookEntriesOnDate(pilotName_, theDate_); }

// The time part stays: a stored entry dated with a fraction is reached by its exact date.
PilotLogbookDay PilotLogbook::Item(double dtDate) const { return PilotLogbookDay(pilotName_, dtDate); }

bool PilotLogbook::Delete(const PilotLogbookEntry& objLogbookEntry) const { return DeleteLogbookEntry(objLogbookEntry); }

void PilotLogbook::SaveEntries(const std::vector<PilotLogbookEntry*>& entries) const { SaveLogbookEntries(pilotName_, entries); }

const std::vector<int16_t>& LogbookPositionsOnDate(const PilotTableEntry& pilot, double date) {
    static const std::vector<int16_t> none;
    const LogbookDateIndex& index = DateIndexOf(pilot);
    const auto found = index.positionsByDate.find(date);
    return found == index.positionsByDate.end() ? none : found->second;
}

int16_t FindLogbookEntryOnDate(const PilotTableEntry& pilot, double date, int16_t index) {
    for (int16_t p : LogbookPositionsOnDate(pilot, date))
        if (pilot.Logbook.at(p).EntryIndex == index) return p;
    return 0;
}

int16_t CountLogbookEntriesOnDate(const QString& pilotName, double date) {
    return static_cast<int16_t>(LogbookPositionsOnDate(PilotEntry(pilotName), date).size());
}

PilotLogbookEntry GetLogbookEntry(const QString& pilotName, double date, int16_t index) {
    const PilotTableEntry& pilot = PilotEntry(pilotName);
    const int16_t p = FindLogbookEntryOnDate(pilot, date, index);
    if (p == 0) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    const LogbookEntryRecord& r = pilot.Logbook.at(p);
    PilotLogbookEntry entry;
    entry.setPilotName(pilotName);
    entry.setTheDate(date);
    entry.setIndex(index);
    entry.setStoredKey(PilotLogbookEntry::StoredKey{date, index});
    entry.setAircraftID(r.AircraftID);
    entry.setDetails(TrimStoredText(r.Details));
    entry.setOtherPilotOrCrew(TrimStoredText(r.OtherPilotOrCrew));
    entry.setPilotInCommand(TrimStoredText(r.PilotInCommand));
    for (int16_t k = 1; k <= 3; ++k) entry.setInstructor(k, r.Instructor[static_cast<size_t>(k - 1)]);
    entry.ICUS() = HoursDayNight{r.ICUSDay, r.ICUSNight};
    entry.Dual() = HoursDayNight{r.DualDay, r.DualNight};
    entry.Command() = HoursDayNight{r.CommandDay, r.CommandNight};
    entry.CoPilot() = HoursDayNight{r.CoPilotDay, r.CoPilotNight};
    entry.setInstrumentFlight(r.InstrumentFlight);
    entry.setInstrumentGround(r.InstrumentGround);
    return entry;
}

void SaveLogbookEntry(PilotLogbookEntry& entry) { SaveLogbookEntries(entry.PilotName(), {&entry}); }

void SaveLogbookEntries(const QString& pilotName, const std::vector<PilotLogbookEntry*>& entries) {
    if (entries.empty()) return;
    PilotTableEntry& pilot = PilotEntry(pilotName);
    for (const PilotLogbookEntry* entry : entries) {
        if (!entry) RaiseAppError(AppError::ObjectIsNothing);
        if (&PilotEntry(entry->PilotName()) != &pilot)
            RaiseAppError(AppError::InvalidArgument, QStringLiteral("PilotName ") + entry->PilotName());
        RequireLogbookDate(entry->TheDate());
    }

    const PilotWriteLock lock(pilot.filePath(pfkDays));
    FinishCutShortLogbookSave(pilot);
    LogbookSavePlan plan(pilot);
    for (PilotLogbookEntry* entry : entries) plan.add(entry);

    LogbookWrite write;
    if (const std::optional<int> p = plan.draft.onlyChangedPosition()) {
        // One record changed: it alone is written, the rest of the file untouched.
        write = OneRecordWrite(pilot.Logbook.FilePath, *p, plan.draft.at(*p).encode());
    } else {
        QByteArray stored;
        if (!ReadWholeFile(pilot.Logbook.FilePath, stored)) stored.clear();
        write = WholeLogbookWrite(plan.draft.contents(stored));
    }
    WriteLogbookThenDays(pilot, write, plan.touchedDates, [&] {
        for (PilotLogbookEntry* entry : entries) {
            const auto found = plan.newKeys.find(entry);
            if (found == plan.newKeys.end()) continue;
            entry->setIndex(found->second.index);
            entry->setStoredKey(found->second);
        }
        for (double date : plan.touchedDates) SaveDayFigures(pilot.Name, date, plan.draft.figuresOn(date));
    });
    if (plan.draft.removesAny())
        ReplaceCachedRecords(pilot, plan.draft.records());
    else
        plan.draft.commitInPlace(pilot);
}

bool DeleteLogbookEntry(const PilotLogbookEntry& entry) {
    PilotTableEntry& pilot = PilotEntry(entry.PilotName());
    const auto& key = entry.storedKey();
    if (!key || FindLogbookEntryOnDate(pilot, key->date, key->index) == 0) return false;
    const PilotWriteLock lock(pilot.filePath(pfkDays));
    FinishCutShortLogbookSave(pilot);
    // Looked up again: finishing a save cut short reads the logbook afresh.
    const int16_t p = FindLogbookEntryOnDate(pilot, key->date, key->index);
    if (p == 0) return false;
    const double date = pilot.Logbook.at(p).TheDate;
    std::vector<LogbookEntryRecord> records = CachedRecords(pilot.Logbook);
    RemoveAndRenumber(records, p);
    WriteLogbookThenDays(pilot, WholeLogbookWrite(EncodeLogbookRecords(records)), {date},
                         [&] { SaveDayFigures(pilot.Name, date, FiguresOnDate(records, date)); });
    ReplaceCachedRecords(pilot, std::move(records));
    return true;
}

void SaveDayFiguresFromLogbook(PilotTableEntry& pilot, const std::vector<double>& dates) {
    for (double date : dates) {
        std::vector<const LogbookEntryRecord*> entries;
        for (int16_t p : LogbookPositionsOnDate(pilot, date)) entries.push_back(&pilot.Logbook.at(p));
        try {
            SaveDayFigures(pilot.Name, date, SumDayFigures(std::move(entries)));
        } catch (const OrvError& error) {
            // A day that refuses its figures keeps its record, as after the save itself.
            if (error.number() != AppError::InvalidArgument) throw;
        }
    }
}

void IntegrateLogbookAircraftIds(const QString& pilotName) {
    PilotTableEntry& pilot = PilotEntry(pilotName);
    const std::shared_ptr<const AircraftIdMapList> map = CurrentStore().AircraftIdMap;
    if (!map || map->empty()) return;
    // The first pair of each old id, in map order, decides.
    QHash<int16_t, int16_t> newIdOf;
    for (const AircraftUnIntegrated& pair : *map)
        if (!newIdOf.contains(pair.OriginalAircraftID)) newIdOf.insert(pair.OriginalAircraftID, pair.AircraftID);

    std::vector<LogbookEntryRecord> records = CachedRecords(pilot.Logbook);
    bool changed = false;
    for (LogbookEntryRecord& record : records) {
        const auto found = newIdOf.constFind(record.AircraftID);
        if (found == newIdOf.constEnd()) continue;
        record.AircraftID = *found;
        changed = true;
    }
    if (!changed) return;
    const PilotWriteLock lock(pilot.filePath(pfkDays));
    // A rewrite would hide what an earlier save cut short had written.
    FinishCutShortLogbookSave(pilot);
    ReplaceFileContents(pilot.Logbook.FilePath, EncodeLogbookRecords(records));
    ReplaceCachedRecords(pilot, std::move(records));
}
