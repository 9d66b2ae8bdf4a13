#include "PilotLogbook.h"

#include "AircraftRenumbering.h"
#include "AppErrors.h"
#include "CheckedInt.h"
#include "DateSerial.h"
#include "FileStamp.h"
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

QString LogbookEntryChangedElsewhereText(const QString& pilotName, const QString& notDone) {
    const QString text = QStringLiteral(
        "Another program changed or deleted this logbook entry of pilot %1 after it was read, so it was not %2. Open "
        "the entry again to see it as it is now.");
    return text.arg(pilotName, notDone);
}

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
    std::vector<int16_t>& positions = fresh->positions;
    positions.reserve(static_cast<size_t>(cache.Count));
    for (int n = 1; n <= cache.Count; ++n)
        // A NaN date equals no date, so no lookup could find it.
        if (!std::isnan(cache.at(n).TheDate)) positions.push_back(static_cast<int16_t>(n));
    if (!std::is_sorted(positions.begin(), positions.end(),
                        [&cache](int16_t a, int16_t b) { return cache.at(a).TheDate < cache.at(b).TheDate; }))
        std::stable_sort(positions.begin(), positions.end(),
                         [&cache](int16_t a, int16_t b) { return cache.at(a).TheDate < cache.at(b).TheDate; });
    fresh->dates.reserve(positions.size());
    for (int16_t p : positions) fresh->dates.push_back(cache.at(p).TheDate);
    index = std::move(fresh);
    return *index;
}

// The entries of one date summed in the order of their indexes, one 32-bit
// addition at a time; instructor hours do not count.
DayFigures SumDayFigures(std::vector<const LogbookEntryRecord*> entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const LogbookEntryRecord* a, const LogbookEntryRecord* b) {
        return a->EntryIndex < b->EntryIndex;
    });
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

DayFigures FiguresOnDate(const RecordVector<LogbookEntryRecord>& records, double date) {
    std::vector<const LogbookEntryRecord*> entries;
    for (const LogbookEntryRecord& record : records)
        if (record.TheDate == date) entries.push_back(&record);
    return SumDayFigures(std::move(entries));
}

void SaveDayFigures(const QString& pilotName, double date, const DayFigures& f) {
    // The day as it is on disk now: the figures are written whole, whatever another
    // program wrote into them, and the day's other fields stay as that program left them.
    RefreshDayRecord(pilotName, date);
    PilotHours hours = LoadPilotHours(pilotName, date);
    hours.setFlightTime(f.night + f.day);
    hours.setNightFlightTime(f.night);
    hours.setInstrumentFlightTime(f.instrumentFlight);
    hours.setInstrumentGround(f.instrumentGround);
    SavePilotHours(hours);
}

void RequireLogbookDate(double date) {
    if (!IsSerialInRange(date)) RaiseAppError(AppError::InvalidArgument, QStringLiteral("TheDate ") + CStrNumber(date));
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

RecordVector<LogbookEntryRecord> CachedRecords(const LogbookCache& cache) {
    return RecordVector<LogbookEntryRecord>(cache.Records.begin(), cache.Records.begin() + cache.Count);
}

// Removes the record at position and closes the gap in its date's indexes.
void RemoveAndRenumber(RecordVector<LogbookEntryRecord>& records, int16_t position) {
    const LogbookEntryRecord removed = records[static_cast<size_t>(position - 1)];
    records.erase(records.begin() + (position - 1));
    for (LogbookEntryRecord& record : records)
        if (record.TheDate == removed.TheDate && record.EntryIndex > removed.EntryIndex) --record.EntryIndex;
}

QByteArray EncodeLogbookRecords(const RecordVector<LogbookEntryRecord>& records) {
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

// Best effort: what is left undone the marker tells the next open.
void TakeBackFailedSave(PilotTableEntry& pilot, const QString& days, int64_t daysBefore) {
    try {
        TakeBackLogbookSave(pilot);
        // Under the same lock the day records added since are this save's own.
        RecordFile dayFile(days, kDayRecordSize);
        if (dayFile.length() > daysBefore) {
            dayFile.truncate(daysBefore);
            dayFile.flush();
            pilot.Days.truncateDays(static_cast<int>(daysBefore / kDayRecordSize));
        }
    } catch (const OrvError&) {
    }
}

// The logbook write and the day figures it decides: under the pilot's lock, after
// any save cut short before is finished, and between the marker's write and its
// removal, which waits until both files are synced (once each). A day that refuses
// its figures stops the day updates: the logbook keeps the save and the marker
// stays for the next open or save. Any other failure (a full disk, a failed sync)
// takes the save back whole, the logbook as it was and the dates' figures from
// before; when even that fails, the marker stays. The cache is then read again.
template <typename UpdateDays>
void WriteLogbookThenDays(PilotTableEntry& pilot, const LogbookWrite& write, const std::vector<double>& dates,
                          UpdateDays updateDays) {
    const LogbookSaveMarker marker(pilot, write, dates);
    const QString days = pilot.filePath(pfkDays);
    const int64_t daysBefore = QFileInfo(days).size();
    try {
        SyncBatch batch;
        WriteLogbook(pilot.Logbook.FilePath, write);
        try {
            updateDays();
        } catch (const OrvError& error) {
            if (error.number() == AppError::InvalidArgument) batch.finish();
            throw;
        }
        batch.finish();
    } catch (const OrvError& error) {
        if (error.number() != AppError::InvalidArgument) TakeBackFailedSave(pilot, days, daysBefore);
        LoadLogbookFile(pilot.Logbook.FilePath, pilot.Logbook);
        pilot.logbookIndex.reset();
        throw;
    }
    marker.remove();
}

// Under the pilot's lock: when another program wrote the logbook since this one
// read or wrote it, the cache is read again from the file. True when it was.
bool TakeInLogbookChanges(PilotTableEntry& pilot) {
    if (StampOfFile(pilot.Logbook.FilePath) == pilot.Logbook.Stamp) return false;
    LoadLogbookFile(pilot.Logbook.FilePath, pilot.Logbook);
    pilot.logbookIndex.reset();
    return true;
}

// After this program's own write, under the lock: only another program's writes
// count as changes from here on.
void StampLogbookWritten(PilotTableEntry& pilot) { pilot.Logbook.Stamp = StampOfFile(pilot.Logbook.FilePath); }

// A record's bytes with its index cleared: another program's delete on the date
// renumbers an entry without changing it.
QByteArray IdentityOf(LogbookEntryRecord record) {
    record.EntryIndex = 0;
    return record.encode();
}

// The keys of the records a batch's entries stand for in the logbook as it is now,
// one record each: an entry whose record (the record of its date holding the bytes
// it was read or written with) still lies at its own index claims it first; one
// another program's delete renumbered takes the first such record nobody claimed.
// None for an entry without a key, or whose record another program changed or
// removed: two entries read with the same bytes never land on one record. An
// entry listed twice is one entry, found once.
std::vector<std::optional<PilotLogbookEntry::StoredKey>> FindStoredAgain(
    const PilotTableEntry& pilot, const std::vector<const PilotLogbookEntry*>& entries) {
    std::vector<std::optional<PilotLogbookEntry::StoredKey>> found(entries.size());
    std::vector<QByteArray> wanted(entries.size());
    std::unordered_set<int16_t> claimed;
    std::unordered_map<const PilotLogbookEntry*, size_t> firstListed;
    for (size_t k = 0; k < entries.size(); ++k) firstListed.try_emplace(entries[k], k);
    const auto keyOf = [&](size_t k) {
        return entries[k] && firstListed.at(entries[k]) == k ? &entries[k]->storedKey() : nullptr;
    };
    for (bool ownIndex : {true, false}) {
        for (size_t k = 0; k < entries.size(); ++k) {
            const auto* key = keyOf(k);
            if (!key || !*key || found[k]) continue;
            if ((*key)->bytes.isEmpty()) {
                found[k] = **key;
                continue;
            }
            if (ownIndex) wanted[k] = IdentityOf(LogbookEntryRecord::decode((*key)->bytes));
            for (int16_t p : LogbookPositionsOnDate(pilot, (*key)->date)) {
                const LogbookEntryRecord& record = pilot.Logbook.at(p);
                if ((ownIndex && record.EntryIndex != (*key)->index) || claimed.contains(p) ||
                    IdentityOf(record) != wanted[k])
                    continue;
                claimed.insert(p);
                found[k] = PilotLogbookEntry::StoredKey{(*key)->date, record.EntryIndex, (*key)->bytes};
                break;
            }
        }
    }
    for (size_t k = 0; k < entries.size(); ++k)
        if (entries[k]) found[k] = found[firstListed.at(entries[k])];
    return found;
}

std::optional<PilotLogbookEntry::StoredKey> FindStoredAgain(const PilotTableEntry& pilot,
                                                            const PilotLogbookEntry& entry) {
    return FindStoredAgain(pilot, std::vector<const PilotLogbookEntry*>{&entry}).front();
}

// Raised once the pilot's lock is released: the other program must not wait on a
// message read while the lock is held.
[[noreturn]] void RaiseEntryChangedElsewhere(const QString& pilotName, const QString& notDone) {
    throw OrvError(RuntimeError::PermissionDenied, LogbookEntryChangedElsewhereText(pilotName, notDone));
}

void ReplaceCachedRecords(PilotTableEntry& pilot, RecordVector<LogbookEntryRecord>&& records) {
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
    RecordVector<LogbookEntryRecord> records() const {
        RecordVector<LogbookEntryRecord> all;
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
        const bool indexCurrent =
            dateIndex && dateIndex->data == cache.Records.data() && dateIndex->count == cache.Count;
        cache.Records.resize(static_cast<size_t>(cache.Count));
        for (LogbookEntryRecord& record : added_) {
            cache.Records.push_back(std::move(record));
            cache.Count = static_cast<int16_t>(cache.Count + 1);
            if (indexCurrent) dateIndex->append(cache.Records.back().TheDate, cache.Count);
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
    RecordVector<LogbookEntryRecord> added_;                // positions baseCount_ + 1 ...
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
            newKeys.insert_or_assign(entry, PilotLogbookEntry::StoredKey{date, record.EntryIndex, record.encode()});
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
        newKeys.insert_or_assign(entry, PilotLogbookEntry::StoredKey{date, index, record.encode()});
        draft.add(std::move(record));
        touch(date);
    }

    LogbookDraft draft;
    std::unordered_map<const PilotLogbookEntry*, PilotLogbookEntry::StoredKey> newKeys;
    std::vector<double> touchedDates;  // in the order the saves first touch them
    std::unordered_set<double> touched;
};

// The plan's records written, then the touched dates' day figures, then the cache.
void WriteSavePlan(PilotTableEntry& pilot, const std::vector<PilotLogbookEntry*>& entries, LogbookSavePlan& plan) {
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
    StampLogbookWritten(pilot);
}

}  // namespace

PilotLogbookEntry PilotLogbookDay::Add() const {
    PilotLogbookEntry entry;
    entry.setPilotName(pilotName_);
    entry.setTheDate(theDate_);
    entry.setIndex(AddInt16(Count(), 1));
    entry.setAircraftID(AircraftIDAt(1));
    return entry;
}

PilotLogbookEntry PilotLogbookDay::Item(int16_t intIndex) const {
    return GetLogbookEntry(pilotName_, theDate_, intIndex);
}

int16_t PilotLogbookDay::Count() const { return CountLogbookEntriesOnDate(pilotName_, theDate_); }

// The time part stays: a stored entry dated with a fraction is reached by its exact date.
PilotLogbookDay PilotLogbook::Item(double dtDate) const { return PilotLogbookDay(pilotName_, dtDate); }

bool PilotLogbook::Delete(const PilotLogbookEntry& objLogbookEntry) const {
    return DeleteLogbookEntry(objLogbookEntry);
}

void PilotLogbook::SaveEntries(const std::vector<PilotLogbookEntry*>& entries,
                               const std::unordered_set<const PilotLogbookEntry*>& asShown) const {
    SaveLogbookEntries(pilotName_, entries, asShown);
}

std::vector<const PilotLogbookEntry*> PilotLogbook::ChangedElsewhere(
    const std::vector<PilotLogbookEntry*>& entries, const std::unordered_set<const PilotLogbookEntry*>& asShown) const {
    PilotTableEntry& pilot = PilotEntry(pilotName_);
    const PilotWriteLock lock(pilot.filePath(pfkDays));
    TakeInLogbookChanges(pilot);
    // As the save will: a save cut short may still change the records looked at.
    FinishCutShortLogbookSave(pilot);
    const std::vector<const PilotLogbookEntry*> batch(entries.begin(), entries.end());
    const auto found = FindStoredAgain(pilot, batch);
    std::vector<const PilotLogbookEntry*> changed;
    for (size_t k = 0; k < batch.size(); ++k)
        if (batch[k] && batch[k]->storedKey() && !found[k] && !asShown.contains(batch[k])) changed.push_back(batch[k]);
    return changed;
}

void PilotLogbook::SaveDayFiguresFromEntries(double date, bool evenWithoutEntries) const {
    PilotTableEntry& pilot = PilotEntry(pilotName_);
    const PilotWriteLock lock(pilot.filePath(pfkDays));
    TakeInLogbookChanges(pilot);
    std::vector<const LogbookEntryRecord*> entries;
    for (int16_t p : LogbookPositionsOnDate(pilot, date)) entries.push_back(&pilot.Logbook.at(p));
    if (entries.empty() && !evenWithoutEntries) return;
    const DayFigures f = SumDayFigures(std::move(entries));
    // Figures already in line leave the record as it is.
    RefreshDayRecord(pilot.Name, date);
    const PilotHours hours = LoadPilotHours(pilot.Name, date);
    if (HoursToTenths(hours.FlightTime()) == HoursToTenths(f.night + f.day) &&
        HoursToTenths(hours.NightFlightTime()) == HoursToTenths(f.night) &&
        HoursToTenths(hours.InstrumentFlightTime()) == HoursToTenths(f.instrumentFlight) &&
        HoursToTenths(hours.InstrumentGround()) == HoursToTenths(f.instrumentGround))
        return;
    SaveDayFiguresFromLogbook(pilot, {date});
}

std::span<const int16_t> LogbookDateIndex::positionsOn(double date) const {
    const auto [first, last] = std::equal_range(dates.begin(), dates.end(), date);
    return {positions.data() + (first - dates.begin()), static_cast<size_t>(last - first)};
}

void LogbookDateIndex::append(double date, int16_t position) {
    if (std::isnan(date)) return;
    const auto at = std::upper_bound(dates.begin(), dates.end(), date) - dates.begin();
    dates.insert(dates.begin() + at, date);
    positions.insert(positions.begin() + at, position);
}

std::span<const int16_t> LogbookPositionsOnDate(const PilotTableEntry& pilot, double date) {
    if (std::isnan(date)) return {};
    return DateIndexOf(pilot).positionsOn(date);
}

int16_t FindLogbookEntryOnDate(const PilotTableEntry& pilot, double date, int16_t index) {
    for (int16_t p : LogbookPositionsOnDate(pilot, date))
        if (pilot.Logbook.at(p).EntryIndex == index) return p;
    return 0;
}

int16_t CountLogbookEntriesOnDate(const QString& pilotName, double date) {
    return static_cast<int16_t>(LogbookPositionsOnDate(PilotEntry(pilotName), date).size());
}

namespace {

// The entry a stored record stands for, named by the record's bytes.
PilotLogbookEntry EntryOfRecord(const QString& pilotName, double date, int16_t index, const LogbookEntryRecord& r) {
    PilotLogbookEntry entry;
    entry.setPilotName(pilotName);
    entry.setTheDate(date);
    entry.setIndex(index);
    entry.setStoredKey(PilotLogbookEntry::StoredKey{date, index, r.encode()});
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

}  // namespace

PilotLogbookEntry GetLogbookEntry(const QString& pilotName, double date, int16_t index) {
    const PilotTableEntry& pilot = PilotEntry(pilotName);
    const int16_t p = FindLogbookEntryOnDate(pilot, date, index);
    if (p == 0) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    return EntryOfRecord(pilotName, date, index, pilot.Logbook.at(p));
}

PilotLogbookEntry PilotLogbookDay::ItemAsRead(int16_t intIndex, const QByteArray& storedBytes) const {
    if (storedBytes.size() != kLogbookEntryRecordSize) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    return EntryOfRecord(pilotName_, theDate_, intIndex, LogbookEntryRecord::decode(storedBytes));
}

void SaveLogbookEntry(PilotLogbookEntry& entry) { SaveLogbookEntries(entry.PilotName(), {&entry}); }

void SaveLogbookEntries(const QString& pilotName, const std::vector<PilotLogbookEntry*>& entries,
                        const std::unordered_set<const PilotLogbookEntry*>& asShown) {
    if (entries.empty()) return;
    PilotTableEntry& pilot = PilotEntry(pilotName);
    for (const PilotLogbookEntry* entry : entries) {
        if (!entry) RaiseAppError(AppError::ObjectIsNothing);
        if (&PilotEntry(entry->PilotName()) != &pilot)
            RaiseAppError(AppError::InvalidArgument, QStringLiteral("PilotName ") + entry->PilotName());
        RequireLogbookDate(entry->TheDate());
    }

    bool refused = false;
    {
        const PilotWriteLock lock(pilot.filePath(pfkDays));
        TakeInLogbookChanges(pilot);
        FinishCutShortLogbookSave(pilot);
        // Checked even when this save took nothing in: the store may have reread the
        // file since the entry was read, another program's change among what it read.
        const auto found =
            FindStoredAgain(pilot, std::vector<const PilotLogbookEntry*>(entries.begin(), entries.end()));
        LogbookSavePlan plan(pilot);
        std::vector<PilotLogbookEntry*> saved;
        saved.reserve(entries.size());
        for (size_t k = 0; k < entries.size() && !refused; ++k) {
            PilotLogbookEntry* entry = entries[k];
            if (entry->storedKey() && !found[k]) {
                // An entry left as shown stands for nothing of this program's own once
                // another program changed or removed its record: that program's save stays.
                refused = !asShown.contains(entry);
                continue;
            }
            if (found[k]) plan.newKeys.insert_or_assign(entry, *found[k]);
            saved.push_back(entry);
        }
        if (!refused && !saved.empty()) WriteSavePlan(pilot, saved, plan);
    }
    if (refused) RaiseEntryChangedElsewhere(pilot.Name, QStringLiteral("saved"));
}

bool DeleteLogbookEntry(const PilotLogbookEntry& entry) {
    PilotTableEntry& pilot = PilotEntry(entry.PilotName());
    const auto& key = entry.storedKey();
    if (!key) return false;
    if (FindLogbookEntryOnDate(pilot, key->date, key->index) == 0) {
        // The store may have reread the file since the entry was read, and another
        // program's delete on the date renumbered it: it is looked for by its bytes.
        const auto moved = FindStoredAgain(pilot, entry);
        if (!moved || FindLogbookEntryOnDate(pilot, moved->date, moved->index) == 0) return false;
    }
    bool refused = false;
    {
        const PilotWriteLock lock(pilot.filePath(pfkDays));
        TakeInLogbookChanges(pilot);
        FinishCutShortLogbookSave(pilot);
        const auto now = FindStoredAgain(pilot, entry);
        const auto p = static_cast<int16_t>(now ? FindLogbookEntryOnDate(pilot, now->date, now->index) : 0);
        refused = p == 0;
        if (!refused) {
            // The rewrite starts from the file as it is now: entries another program
            // added stay.
            const double date = pilot.Logbook.at(p).TheDate;
            RecordVector<LogbookEntryRecord> records = CachedRecords(pilot.Logbook);
            RemoveAndRenumber(records, p);
            WriteLogbookThenDays(pilot, WholeLogbookWrite(EncodeLogbookRecords(records)), {date},
                                 [&] { SaveDayFigures(pilot.Name, date, FiguresOnDate(records, date)); });
            ReplaceCachedRecords(pilot, std::move(records));
            StampLogbookWritten(pilot);
        }
    }
    if (refused) RaiseEntryChangedElsewhere(pilot.Name, QStringLiteral("deleted"));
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
    const QHash<int16_t, int16_t> newIdOf = NewAircraftIds(*map);

    const auto renumbered = [&](RecordVector<LogbookEntryRecord>& records) {
        bool changed = false;
        for (LogbookEntryRecord& record : records) {
            const auto found = newIdOf.constFind(record.AircraftID);
            if (found == newIdOf.constEnd()) continue;
            record.AircraftID = *found;
            changed = true;
        }
        return changed;
    };
    RecordVector<LogbookEntryRecord> records = CachedRecords(pilot.Logbook);
    if (!renumbered(records)) return;
    const PilotWriteLock lock(pilot.filePath(pfkDays));
    // The rewrite starts from the file as it is now.
    if (TakeInLogbookChanges(pilot)) {
        records = CachedRecords(pilot.Logbook);
        if (!renumbered(records)) return;
    }
    // A rewrite would hide what an earlier save cut short had written.
    FinishCutShortLogbookSave(pilot);
    ReplaceFileContents(pilot.Logbook.FilePath, EncodeLogbookRecords(records));
    ReplaceCachedRecords(pilot, std::move(records));
    StampLogbookWritten(pilot);
}
