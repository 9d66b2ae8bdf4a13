#include "PilotLogbook.h"

#include "AppErrors.h"
#include "CheckedInt.h"
#include "DateSerial.h"
#include "PilotHours.h"
#include "RecordFile.h"
#include "RecordHelpers.h"
#include "VbFormat.h"

#include <QHash>
#include <algorithm>
#include <cmath>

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

// The cached entries of the date, with the record at position replaced (or, for
// a position past the end, added).
DayFigures FiguresOnDateWith(const PilotTableEntry& pilot, double date, int16_t position, const LogbookEntryRecord& record) {
    std::vector<const LogbookEntryRecord*> entries;
    for (int16_t p : LogbookPositionsOnDate(pilot, date))
        if (p != position) entries.push_back(&pilot.Logbook.at(p));
    entries.push_back(&record);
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

void WriteLogbookRecords(const QString& path, const std::vector<LogbookEntryRecord>& records) {
    QByteArray contents;
    contents.reserve(static_cast<qsizetype>(records.size()) * kLogbookEntryRecordSize);
    for (const LogbookEntryRecord& record : records) contents.append(record.encode());
    ReplaceFileContents(path, contents);
}

void ReplaceCachedRecords(PilotTableEntry& pilot, std::vector<LogbookEntryRecord>&& records) {
    pilot.Logbook.Count = ToInt16(static_cast<long long>(records.size()));
    pilot.Logbook.Records = std::move(records);
    pilot.logbookIndex.reset();
}

void SaveOverStoredEntry(PilotTableEntry& pilot, PilotLogbookEntry& entry, int16_t p) {
    LogbookCache& cache = pilot.Logbook;
    const double date = entry.TheDate();
    LogbookEntryRecord record = cache.at(p);
    FillRecord(record, entry, date, record.EntryIndex);
    RecordFile file(cache.FilePath, kLogbookEntryRecordSize);
    file.write(p, record.encode());
    file.close();
    UpdateDaysOrReload(pilot, [&] { SaveDayFigures(pilot.Name, date, FiguresOnDateWith(pilot, date, p, record)); });
    cache.at(p) = record;
}

void AppendEntry(PilotTableEntry& pilot, PilotLogbookEntry& entry) {
    LogbookCache& cache = pilot.Logbook;
    const double date = entry.TheDate();
    // After the date's highest index (Count + 1 when they run 1..Count), so a damaged
    // file's gap never makes two entries share one.
    int16_t last = 0;
    for (int16_t position : LogbookPositionsOnDate(pilot, date)) last = std::max(last, cache.at(position).EntryIndex);
    const int16_t index = AddInt16(last, 1);
    const int16_t p = AddInt16(cache.Count, 1);
    LogbookEntryRecord record;
    FillRecord(record, entry, date, index);
    RecordFile file(cache.FilePath, kLogbookEntryRecordSize);
    file.write(p, record.encode());
    file.close();
    entry.setIndex(index);
    entry.setStoredKey(PilotLogbookEntry::StoredKey{date, index});
    UpdateDaysOrReload(pilot, [&] { SaveDayFigures(pilot.Name, date, FiguresOnDateWith(pilot, date, p, record)); });

    const std::shared_ptr<LogbookDateIndex> dateIndex = pilot.logbookIndex;
    const bool indexCurrent = dateIndex && dateIndex->data == cache.Records.data() && dateIndex->count == cache.Count;
    cache.Records.resize(static_cast<size_t>(cache.Count));
    cache.Records.push_back(record);
    cache.Count = p;
    if (indexCurrent) {
        dateIndex->positionsByDate[date].push_back(p);
        dateIndex->data = cache.Records.data();
        dateIndex->count = cache.Count;
    }
}

void MoveEntry(PilotTableEntry& pilot, PilotLogbookEntry& entry, int16_t p) {
    const double oldDate = pilot.Logbook.at(p).TheDate;
    const double date = entry.TheDate();
    LogbookEntryRecord record = pilot.Logbook.at(p);
    std::vector<LogbookEntryRecord> records = CachedRecords(pilot.Logbook);
    RemoveAndRenumber(records, p);
    int16_t last = 0;
    for (const LogbookEntryRecord& r : records)
        if (r.TheDate == date) last = std::max(last, r.EntryIndex);
    const int16_t index = AddInt16(last, 1);
    FillRecord(record, entry, date, index);
    records.push_back(record);
    WriteLogbookRecords(pilot.Logbook.FilePath, records);
    entry.setIndex(index);
    entry.setStoredKey(PilotLogbookEntry::StoredKey{date, index});
    UpdateDaysOrReload(pilot, [&] {
        SaveDayFigures(pilot.Name, oldDate, FiguresOnDate(records, oldDate));
        SaveDayFigures(pilot.Name, date, FiguresOnDate(records, date));
    });
    ReplaceCachedRecords(pilot, std::move(records));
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

PilotLogbookEntry PilotLogbookDay::Item(int16_t intIndex) const { return GetLogbookEntry(pilotName_, theDate_, intIndex); }

int16_t PilotLogbookDay::Count() const { return CountLogbookEntriesOnDate(pilotName_, theDate_); }

PilotLogbookDay PilotLogbook::Item(double dtDate) const { return PilotLogbookDay(pilotName_, LogbookDate(dtDate)); }

bool PilotLogbook::Delete(const PilotLogbookEntry& objLogbookEntry) const { return DeleteLogbookEntry(objLogbookEntry); }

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

void SaveLogbookEntry(PilotLogbookEntry& entry) {
    PilotTableEntry& pilot = PilotEntry(entry.PilotName());
    RequireWritablePilot(pilot);
    RequireLogbookDate(entry.TheDate());
    const auto& key = entry.storedKey();
    const int16_t p = key ? FindLogbookEntryOnDate(pilot, key->date, key->index) : 0;
    if (p == 0)
        AppendEntry(pilot, entry);
    else if (key->date == entry.TheDate())
        SaveOverStoredEntry(pilot, entry, p);
    else
        MoveEntry(pilot, entry, p);
}

bool DeleteLogbookEntry(const PilotLogbookEntry& entry) {
    PilotTableEntry& pilot = PilotEntry(entry.PilotName());
    const auto& key = entry.storedKey();
    const int16_t p = key ? FindLogbookEntryOnDate(pilot, key->date, key->index) : 0;
    if (p == 0) return false;
    RequireWritablePilot(pilot);
    const double date = pilot.Logbook.at(p).TheDate;
    std::vector<LogbookEntryRecord> records = CachedRecords(pilot.Logbook);
    RemoveAndRenumber(records, p);
    WriteLogbookRecords(pilot.Logbook.FilePath, records);
    UpdateDaysOrReload(pilot, [&] { SaveDayFigures(pilot.Name, date, FiguresOnDate(records, date)); });
    ReplaceCachedRecords(pilot, std::move(records));
    return true;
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
    RequireWritablePilot(pilot);
    WriteLogbookRecords(pilot.Logbook.FilePath, records);
    ReplaceCachedRecords(pilot, std::move(records));
}
