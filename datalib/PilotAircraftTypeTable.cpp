/*
 * Keeps a pilot's aircraft-type records in step with the logbook and the file on disk. Completion
 * groups the aircraft table by type, sums the logbook and adds a record for a flown type that has
 * none. A lookup completes first, so reading a type can write the file. Saving and deleting take
 * the pilot's write lock, reload the cache if the file's stamp differs, search for the record
 * again, write the file and only then update cache and stamp. The second search matters because
 * the reload can move records. A counter shared by the whole program decides whether completion
 * reaches the file or the cache alone.
 */
#include "PilotAircraftTypeTable.h"

#include "AnsiText.h"
#include "AppErrors.h"
#include "ChangedFields.h"
#include "CheckedInt.h"
#include "DateSerial.h"
#include "PilotConfig.h"
#include "PilotWriteLock.h"
#include "RecordFile.h"
#include "RecordHelpers.h"
#include "TextHelpers.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <optional>

PilotFlightHours FlightHoursFromRecord(const PilotAircraftTypeRecord& r) {
    PilotFlightHours h;
    h.SingleEngineICUS() = HoursDayNight{r.SingleEngineICUSDay, r.SingleEngineICUSNight};
    h.SingleEngineDual() = HoursDayNight{r.SingleEngineDualDay, r.SingleEngineDualNight};
    h.SingleEngineCommand() = HoursDayNight{r.SingleEngineCommandDay, r.SingleEngineCommandNight};
    h.SingleEngineCoPilot() = HoursDayNight{r.SingleEngineCoPilotDay, r.SingleEngineCoPilotNight};
    h.MultiEngineICUS() = HoursDayNight{r.MultiEngineICUSDay, r.MultiEngineICUSNight};
    h.MultiEngineDual() = HoursDayNight{r.MultiEngineDualDay, r.MultiEngineDualNight};
    h.MultiEngineCommand() = HoursDayNight{r.MultiEngineCommandDay, r.MultiEngineCommandNight};
    h.MultiEngineCoPilot() = HoursDayNight{r.MultiEngineCoPilotDay, r.MultiEngineCoPilotNight};
    h.InstrumentFlight = r.InstrumentFlight;
    h.InstrumentGround = r.InstrumentGround;
    // Instructor hours are numbered 1 to 3 in PilotFlightHours but stored from index 0 in the
    // record, so number 3 comes from Instructor[2].
    for (int16_t k = 1; k <= 3; ++k) h.setInstructor(k, r.Instructor[k - 1]);
    return h;
}

// Overwrites only the hour values. Type, remark and whatever else the record holds stay, so
// callers pass a record that already carries what must be kept.
void FlightHoursToRecord(PilotAircraftTypeRecord& r, const PilotFlightHours& h) {
    r.SingleEngineICUSDay = h.SingleEngineICUS().Day;
    r.SingleEngineICUSNight = h.SingleEngineICUS().Night;
    r.SingleEngineDualDay = h.SingleEngineDual().Day;
    r.SingleEngineDualNight = h.SingleEngineDual().Night;
    r.SingleEngineCommandDay = h.SingleEngineCommand().Day;
    r.SingleEngineCommandNight = h.SingleEngineCommand().Night;
    r.SingleEngineCoPilotDay = h.SingleEngineCoPilot().Day;
    r.SingleEngineCoPilotNight = h.SingleEngineCoPilot().Night;
    r.MultiEngineICUSDay = h.MultiEngineICUS().Day;
    r.MultiEngineICUSNight = h.MultiEngineICUS().Night;
    r.MultiEngineDualDay = h.MultiEngineDual().Day;
    r.MultiEngineDualNight = h.MultiEngineDual().Night;
    r.MultiEngineCommandDay = h.MultiEngineCommand().Day;
    r.MultiEngineCommandNight = h.MultiEngineCommand().Night;
    r.MultiEngineCoPilotDay = h.MultiEngineCoPilot().Day;
    r.MultiEngineCoPilotNight = h.MultiEngineCoPilot().Night;
    r.InstrumentFlight = h.InstrumentFlight;
    r.InstrumentGround = h.InstrumentGround;
    for (int16_t k = 1; k <= 3; ++k) r.Instructor[k - 1] = h.Instructor(k);
}

namespace {

// The engine configuration each aircraft id has in the table (its last record, as lookups find it).
QHash<int16_t, int16_t> EnginesOfEachId(const AircraftTable& aircraft) {
    QHash<int16_t, int16_t> engines;
    engines.reserve(aircraft.Count());
    for (const AircraftRecord& record : aircraft.Records) engines.insert(record.AircraftID, record.Engines);
    return engines;
}

// The whole-logbook sums of every group in one pass; each group's sum adds its
// entries in file order, exactly as summing that group alone does.
std::vector<PilotFlightHours> SumLogbookByGroup(const PilotFileCache<LogbookEntryRecord>& logbook,
                                                const AircraftTable& aircraft,
                                                const std::vector<AircraftTypeGroup>& groups) {
    // Turns the groups inside out, from aircraft id to group index, so each logbook entry finds
    // its sum without a search through the groups.
    QHash<int16_t, size_t> groupOfId;
    for (size_t g = 0; g < groups.size(); ++g)
        for (int16_t id : groups[g].AircraftIDs) groupOfId.insert(id, g);
    const QHash<int16_t, int16_t> engines = EnginesOfEachId(aircraft);
    // The bounds span the years 100 to 9999; an entry dated outside them adds to no group.
    const double start = DateSerialFromParts(100, 1, 1);
    const double end = DateSerialFromParts(9999, 12, 31);
    std::vector<PilotFlightHours> sums(groups.size());
    // Entries come in runs on one aircraft: its group and engines are looked up once a run.
    std::optional<int16_t> runId;
    // Null while the run's aircraft belongs to no group; its entries are then passed over.
    PilotFlightHours* runSum = nullptr;
    bool runMultiEngine = false;
    for (int n = 1; n <= logbook.Count; ++n) {
        const LogbookEntryRecord& e = logbook.at(n);
        // An empty runId equals no id, not even 0, so the first entry always does the lookup.
        if (runId != e.AircraftID) {
            runId = e.AircraftID;
            const auto group = groupOfId.constFind(e.AircraftID);
            runSum = group == groupOfId.constEnd() ? nullptr : &sums[*group];
            // Any configuration other than 0 counts as multi-engine. An id without an aircraft
            // record gives 0 here and raises nothing, unlike in SumLogbookFlightHours.
            runMultiEngine = engines.value(e.AircraftID) != 0;
        }
        if (!runSum || e.TheDate < start || e.TheDate > end) continue;
        AddLogbookEntryHours(*runSum, e, runMultiEngine);
    }
    return sums;
}

// Starts from base, so anything the values do not cover is carried over. The result has been
// through the file's encoding, which lets it be compared byte for byte with a record that was
// read.
PilotAircraftTypeRecord NewRecordFor(const PilotAircraftTypeRecord& base, const PilotAircraftTypeValues& values) {
    PilotAircraftTypeRecord record = base;
    FlightHoursToRecord(record, values.PastExperience);
    record.TheType = values.TheType;
    record.Remarks = values.Remarks;
    // What the file will hold: the texts cut and blank-padded to their fields.
    return PilotAircraftTypeRecord::decode(record.encode());
}

// Under the pilot's lock: the file as another program left it, when it changed since
// this program read or wrote it.
void TakeInPilotAircraftTypes(PilotFileCache<PilotAircraftTypeRecord>& cache) {
    // A reload replaces the cache's contents, so a position found before this call must not be
    // used after it. Call it only with the lock held, or the file could change again before the
    // write.
    if (StampOfFile(cache.FilePath) != cache.Stamp) LoadPilotAircraftTypesFile(cache.FilePath, cache);
}

// A type's fields one by one: its texts and each hour value.
const std::vector<RecordField>& PilotAircraftTypeFields() {
    namespace L = PilotAircraftTypeLayout;
    // Built once, at the first call. The list has to follow the record layout, since it decides
    // which bytes are compared and carried over together as one field.
    static const std::vector<RecordField> fields = [] {
        std::vector<RecordField> f;
        AddTextFields(f, L::TheType, L::TheTypeLength);
        AddTextFields(f, L::Remarks, L::RemarksLength);
        // The number of 4-byte hour values comes from the distance between two offsets: a stretch
        // of 40 bytes would give 10 fields. The reserved texts split the hours into two such runs.
        AddFieldRun(f, L::SingleEngineICUSDay, 4, (L::ReservedTexts - L::SingleEngineICUSDay) / 4);
        AddTextFields(f, L::ReservedTexts, L::ReservedTextsLength);
        AddFieldRun(f, L::SingleEngineCoPilotDay, 4, (L::Reserved - L::SingleEngineCoPilotDay) / 4);
        AddFieldRun(f, L::Reserved, L::ReservedLength);
        return f;
    }();
    return fields;
}

// The record on disk with the fields changed from read to mine taken from mine.
PilotAircraftTypeRecord ChangedFieldsOver(const PilotAircraftTypeRecord& read, const PilotAircraftTypeRecord& mine,
                                          const PilotAircraftTypeRecord& onDisk) {
    // Works on the encoded bytes, field by field. If this program changed only InstrumentFlight
    // while another one rewrote the remark, the result has the new InstrumentFlight and the other
    // program's remark.
    return PilotAircraftTypeRecord::decode(
        TakeChangedFields(read.encode(), mine.encode(), onDisk.encode(), PilotAircraftTypeFields()));
}

// The pilot's name in the message is the file name without its last extension, so "ABC.60A" gives
// "ABC".
[[noreturn]] void RaiseAircraftTypeRemovedElsewhere(const QString& filePath, const QString& theType) {
    throw OrvError(RuntimeError::PermissionDenied,
                   QStringLiteral("Another program deleted the aircraft type %1 of pilot %2 after it was read, so it "
                                  "was not saved. Open the pilot's aircraft types again to see them as they are now.")
                       .arg(theType, QFileInfo(filePath).completeBaseName()));
}

void RequireAircraftType(const QString& theType) {
    if (theType.isEmpty()) RaiseAppError(AppError::InvalidIndex, QStringLiteral("Aircraft type is null"));
}

}  // namespace

void AddLogbookEntryHours(PilotFlightHours& total, const LogbookEntryRecord& e, bool multiEngine) {
    // These are references into total, so the additions below change the caller's sums directly.
    HoursDayNight& icus = multiEngine ? total.MultiEngineICUS() : total.SingleEngineICUS();
    HoursDayNight& dual = multiEngine ? total.MultiEngineDual() : total.SingleEngineDual();
    HoursDayNight& command = multiEngine ? total.MultiEngineCommand() : total.SingleEngineCommand();
    HoursDayNight& coPilot = multiEngine ? total.MultiEngineCoPilot() : total.SingleEngineCoPilot();
    icus.Add(HoursDayNight{e.ICUSDay, e.ICUSNight});
    dual.Add(HoursDayNight{e.DualDay, e.DualNight});
    command.Add(HoursDayNight{e.CommandDay, e.CommandNight});
    coPilot.Add(HoursDayNight{e.CoPilotDay, e.CoPilotNight});
    total.AddInstructor(e.Instructor[0], e.Instructor[1], e.Instructor[2]);
    total.InstrumentFlight = total.InstrumentFlight + e.InstrumentFlight;
    total.InstrumentGround = total.InstrumentGround + e.InstrumentGround;
}

PilotFlightHours SumLogbookFlightHours(const PilotFileCache<LogbookEntryRecord>& logbook, const AircraftTable& aircraft,
                                       double start, double end, const std::vector<int16_t>* ids) {
    QSet<int16_t> counted;
    // A null ids means no filter, whereas an empty list counts no entry at all and gives zero
    // hours.
    if (ids) counted = QSet<int16_t>(ids->begin(), ids->end());
    const QHash<int16_t, int16_t> engines = EnginesOfEachId(aircraft);
    PilotFlightHours total;
    for (int n = 1; n <= logbook.Count; ++n) {
        const LogbookEntryRecord& e = logbook.at(n);
        if (ids && !counted.contains(e.AircraftID)) continue;
        // Both filters come before the engine lookup, so an entry that is not counted never raises
        // an error for an aircraft missing from the table.
        if (e.TheDate < start || e.TheDate > end) continue;
        const auto found = engines.constFind(e.AircraftID);
        if (found == engines.constEnd()) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
        AddLogbookEntryHours(total, e, *found != 0);
    }
    return total;
}

namespace {
// A count and not a flag, so that an inner switch-off leaves an outer switch-on in force. It
// applies to every pilot, and each switch-on needs its own switch-off.
int gInMemoryCompletions = 0;
}  // namespace

void SetAircraftTypeCompletionInMemory(bool inMemory) { gInMemoryCompletions += inMemory ? 1 : -1; }

// The struct is passed by value but holds references, so the records added here appear in the
// caller's cache.
void AddFlownAircraftTypes(PilotAircraftTypeFiles files) {
    const std::vector<AircraftTypeGroup> groups = GroupAircraftByType(files.Aircraft);
    // Types are compared trimmed and case-folded, so a record "c172 " already covers the aircraft
    // type "C172".
    QSet<QString> recorded;
    for (int n = 1; n <= files.AircraftTypes.Count; ++n)
        recorded.insert(TrimStoredText(files.AircraftTypes.at(n).TheType).toCaseFolded());
    std::vector<PilotFlightHours> sums;
    for (size_t g = 0; g < groups.size(); ++g) {
        const QString& type = groups[g].TheType;
        // An aircraft without a type names no type the pilot could have flown.
        if (type.isEmpty() || recorded.contains(type.toCaseFolded())) continue;
        // The logbook is summed only once a type without a record turns up, and then for all
        // groups together. When every type has a record, the logbook is not read.
        if (sums.empty()) sums = SumLogbookByGroup(files.Logbook, files.Aircraft, groups);
        const PilotFlightHours& h = sums[g];
        if (h.TotalFlightHours() > 0 || h.InstrumentFlight > 0 || h.InstrumentGround > 0) {
            const PilotAircraftTypeValues values{type, QString(), PilotFlightHours()};
            if (gInMemoryCompletions > 0) {
                PilotFileCache<PilotAircraftTypeRecord>& cache = files.AircraftTypes;
                // Cuts off any elements beyond Count, so that the pushed record becomes number
                // Count + 1.
                cache.Records.resize(static_cast<size_t>(cache.Count));
                cache.Records.push_back(NewRecordFor(PilotAircraftTypeRecord::decode(QByteArray()), values));
                cache.Count = AddInt16(cache.Count, 1);
            } else {
                SavePilotAircraftType(files.AircraftTypes, values);
            }
            // Keeps a later group whose type differs only in letter case from getting a second
            // record.
            recorded.insert(type.toCaseFolded());
        }
    }
}

PilotAircraftTypeValues GetPilotAircraftType(PilotAircraftTypeFiles files, const QString& text) {
    AddFlownAircraftTypes(files);
    // The search has to follow the completion, which may have just appended the type asked for.
    // Positions run from 1, and 0 means not found.
    const int16_t p = FindPilotAircraftType(files.AircraftTypes, text);
    if (p == 0) RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    const PilotAircraftTypeRecord& record = files.AircraftTypes.at(p);
    return PilotAircraftTypeValues{text, TrimTrailingBlanks(record.Remarks), FlightHoursFromRecord(record)};
}

std::optional<PilotAircraftTypeRecord> SavePilotAircraftType(PilotFileCache<PilotAircraftTypeRecord>& cache,
                                                             const PilotAircraftTypeValues& values,
                                                             const std::optional<PilotAircraftTypeRecord>& asRead) {
    RequireAircraftType(values.TheType);
    // The type as this program read it: nothing changed from it, nothing to write.
    std::optional<PilotAircraftTypeRecord> before;
    // The caller's snapshot counts only if it is of the type being saved. After a change of type
    // the cache's record of the new type is the starting point, or none when there is no such
    // record.
    if (asRead && TrimStoredText(asRead->TheType).compare(values.TheType, Qt::CaseInsensitive) == 0) {
        before = asRead;
    } else if (const int16_t read = FindPilotAircraftType(cache, values.TheType); read > 0) {
        before = cache.at(read);
    }
    // Lays the changes over the very record they started from; equal bytes mean there were none.
    // This returns before the lock is taken and without looking at the file.
    if (before && ChangedFieldsOver(*before, NewRecordFor(*before, values), *before).encode() == before->encode())
        return std::nullopt;
    const PilotWriteLock lock(cache.FilePath);
    // Then the file as it is now.
    TakeInPilotAircraftTypes(cache);
    // Searched again because the reload may have moved, added or removed records.
    int16_t p = FindPilotAircraftType(cache, values.TheType);
    const bool append = p == 0;
    // The type was known before the lock and is gone now, so appending it would bring back a
    // record that another program deleted.
    if (append && before) RaiseAircraftTypeRemovedElsewhere(cache.FilePath, values.TheType);
    if (append) p = AddInt16(cache.Count, 1);
    const PilotAircraftTypeRecord blank = PilotAircraftTypeRecord::decode(QByteArray());
    // Only the fields this program changed go over the record as it is on disk now; a
    // type another program added meanwhile takes what this one set on a blank record.
    const PilotAircraftTypeRecord read = before.value_or(blank);
    const PilotAircraftTypeRecord record =
        append ? NewRecordFor(blank, values) : ChangedFieldsOver(read, NewRecordFor(read, values), cache.at(p));
    // The file first: a failed write leaves the cache as the file is.
    RecordFile file(cache.FilePath, kPilotAircraftTypeRecordSize);
    file.write(p, record.encode());
    file.close();
    if (append) {
        // With three records the new one was written as number 4; the cache is cut to three
        // elements and the fourth pushed, so cache and file positions agree.
        cache.Records.resize(static_cast<size_t>(p - 1));
        cache.Records.push_back(record);
        cache.Count = p;
    } else {
        cache.at(p) = record;
    }
    // Takes the stamp of this program's own write; with the old one, the next save or delete would
    // reload the file as if another program had changed it.
    cache.Stamp = StampOfFile(cache.FilePath);
    return record;
}

namespace {
// The cache without record p.
PilotFileCache<PilotAircraftTypeRecord> WithoutRecord(const PilotFileCache<PilotAircraftTypeRecord>& cache, int16_t p) {
    // Works on a copy, so the caller's cache stays whole until it is replaced. The position p must
    // lie in 1..Count.
    PilotFileCache<PilotAircraftTypeRecord> remaining = cache;
    remaining.Records.resize(static_cast<size_t>(cache.Count));
    remaining.Records.erase(remaining.Records.begin() + (p - 1));
    remaining.Count = static_cast<int16_t>(cache.Count - 1);
    return remaining;
}

// Switches in-memory completion on for its life, when asked.
class InMemoryCompletions {
public:
    explicit InMemoryCompletions(bool on) : on_(on) {
        if (on_) SetAircraftTypeCompletionInMemory(true);
    }
    ~InMemoryCompletions() {
        if (on_) SetAircraftTypeCompletionInMemory(false);
    }
    InMemoryCompletions(const InMemoryCompletions&) = delete;
    InMemoryCompletions& operator=(const InMemoryCompletions&) = delete;

private:
    bool on_;
};
}  // namespace

void DeletePilotAircraftType(PilotFileCache<PilotAircraftTypeRecord>& cache, const QString& theType) {
    RequireAircraftType(theType);
    // A type the cache does not hold ends here, without the lock or a look at the file.
    if (FindPilotAircraftType(cache, theType) == 0) return;
    const PilotWriteLock lock(cache.FilePath);
    // The rewrite starts from the file as it is now.
    TakeInPilotAircraftTypes(cache);
    const int16_t p = FindPilotAircraftType(cache, theType);
    if (p == 0) return;
    PilotFileCache<PilotAircraftTypeRecord> remaining = WithoutRecord(cache, p);
    WritePilotAircraftTypesFile(remaining);
    // The cache is replaced only after the rewrite, so an error raised by the write leaves the
    // record in it.
    cache = std::move(remaining);
    cache.Stamp = StampOfFile(cache.FilePath);
}

void MoveBroughtForwardType(PilotAircraftTypeFiles files, const std::function<PilotConfigRecord()>& readConfig,
                            const std::function<void(const PilotConfigRecord&)>& writeConfig, bool inMemory) {
    const QString broughtForward = QStringLiteral("Brought Fwd");
    const int16_t version = readConfig().PastExperienceVersion();
    if (version <= 0 && FindPilotAircraftType(files.AircraftTypes, broughtForward) > 0) {
        // Must be alive before the lookup below, which completes the flown types and would
        // otherwise write them to the file.
        const InMemoryCompletions completions(inMemory);
        const PilotAircraftTypeValues old = GetPilotAircraftType(files, broughtForward);
        PilotConfigRecord config = readConfig();
        // Starts from the stored bytes, so only the hour values in the brought-forward field are
        // replaced and the rest of it is kept.
        PilotAircraftTypeRecord totals = PilotAircraftTypeRecord::decode(config.BroughtForward());
        FlightHoursToRecord(totals, old.PastExperience);
        config.setBroughtForward(totals.encode());
        // The hours are stored before the old record is deleted. If the deletion fails, the
        // version is still 0 or less and the next run repeats the move; as the hours are set and
        // not added, they are not counted twice.
        writeConfig(config);
        if (inMemory)
            files.AircraftTypes =
                WithoutRecord(files.AircraftTypes, FindPilotAircraftType(files.AircraftTypes, broughtForward));
        else
            DeletePilotAircraftType(files.AircraftTypes, broughtForward);
    }
    // Version 1 skips the move above but is still raised to 2; from 2 on nothing is written.
    if (version > 1) return;
    // Read afresh, because the move may have just written the configuration and an earlier copy
    // would put the old brought-forward hours back.
    PilotConfigRecord config = readConfig();
    config.setPastExperienceVersion(2);
    writeConfig(config);
}
