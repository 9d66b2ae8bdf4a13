/*
 * Decides whether one pilot's files in a folder are fit to be taken in, and answers with the text
 * of the first problem found. CheckIncomingPilot tests the name, then the shape and size of each
 * file, and then the contents: configuration, days, day remarks, logbook and aircraft types. The
 * helpers return a text in which empty means no problem, and errors raised by the file readers are
 * turned into the same kind of text. A file that does not exist is skipped. Logbook entries on
 * aircraft the caller does not know are listed apart and do not cause a refusal.
 */
#include "IncomingPilotCheck.h"

#include "AppErrors.h"
#include "DateSerial.h"
#include "DayRemarksRecord.h"
#include "FolderFileShape.h"
#include "LogbookEntryRecord.h"
#include "OrvError.h"
#include "PilotAircraftTypeRecord.h"
#include "PilotConfig.h"
#include "PilotDay.h"
#include "PilotFiles.h"
#include "RecordFile.h"
#include "TextHelpers.h"
#include "VbFormat.h"

#include <sys/stat.h>
#include <QFile>
#include <QHash>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

constexpr RecordFile::Mode kReadOnly = RecordFile::Mode::ReadOnly;
// What the day page takes in its two-digit boxes.
constexpr int32_t kMostCount = 99;
// The logbook grid's bound on an hours cell, and the day's instrument ground time in tenths.
constexpr float kMostEntryHours = 24.0f;
// In tenths, so 240 stands for 24.0 hours, the same bound as the float above.
constexpr int32_t kMostInstrumentGroundTenths = 240;

// A day's fields that hold hours in tenths, in the order they are told.
constexpr std::array<std::pair<int, const char*>, 8> kDayHours{
    {{dayFieldFlightTime, "flight time"},
     {dayFieldDutyTime, "duty time"},
     {dayFieldInstrumentFlightTime, "instrument flight time"},
     {dayFieldNightFlightTime, "night flight time"},
     {dayFieldAircraft1Time, "aircraft 1 time"},
     {dayFieldAircraft2Time, "aircraft 2 time"},
     {dayFieldAircraft3Time, "aircraft 3 time"},
     {dayFieldOtherAircraftTime, "other aircraft time"}}};
constexpr std::array<std::pair<int, const char*>, 4> kDayTimes{{{dayFieldDuty1On, "duty 1 on"},
                                                                {dayFieldDuty1Off, "duty 1 off"},
                                                                {dayFieldDuty2On, "duty 2 on"},
                                                                {dayFieldDuty2Off, "duty 2 off"}}};

QString quoted(const QString& text) { return u'\'' + text + u'\''; }

QString dateText(double date) { return FormatDate(date, QStringLiteral("dd-mmm-yy")); }

// "the date 2958466 is not a date from 1 Jan 100 to 31 Dec 9999"
QString outOfRangeDate(double value, const char* name = "date") {
    // Twelve significant digits keep a serial such as 2958466 whole; the default of six would
    // print 2.95847e+06.
    return QStringLiteral("the %1 %2 is not a date from 1 Jan 100 to 31 Dec 9999")
        .arg(QLatin1StringView(name))
        .arg(value, 0, 'g', 12);
}

// "'Anna.60D', record 12 (14-Mar-24): " with the date when it is one.
QString recordNamed(const QString& file, int32_t record, const QString& what = {}) {
    // Records are counted from 1. The part in brackets is left out while the date has not yet been
    // found good, since it could not be formatted.
    return quoted(file) + QStringLiteral(", record %1").arg(record) +
           (what.isEmpty() ? QString() : QStringLiteral(" (") + what + u')') + QStringLiteral(": ");
}

// The entry's hours cells the grid shows, named as its columns are.
std::array<std::pair<float, const char*>, 13> entryHours(const LogbookEntryRecord& entry) {
    return {{{entry.ICUSDay, "ICUS day"},
             {entry.ICUSNight, "ICUS night"},
             {entry.DualDay, "dual day"},
             {entry.DualNight, "dual night"},
             {entry.CommandDay, "command day"},
             {entry.CommandNight, "command night"},
             {entry.CoPilotDay, "co-pilot day"},
             {entry.CoPilotNight, "co-pilot night"},
             {entry.InstrumentFlight, "instrument flight"},
             {entry.InstrumentGround, "instrument ground"},
             {entry.Instructor[0], "instructor 1"},
             {entry.Instructor[1], "instructor 2"},
             {entry.Instructor[2], "instructor 3"}}};
}

// The sum of the eight day and night cells. Instrument and instructor hours are not added: dual
// day 1.0, dual night 0.5 and instrument flight 0.3 give 1.5.
float flightHours(const LogbookEntryRecord& entry) {
    return entry.ICUSDay + entry.ICUSNight + entry.DualDay + entry.DualNight + entry.CommandDay + entry.CommandNight +
           entry.CoPilotDay + entry.CoPilotNight;
}

// Why the file at path cannot be read as a file of its kind, or an empty text;
// exists tells whether there is one at all.
QString fileShapeProblem(const QString& path, int16_t kind, bool& exists) {
    // Set before any return, because the caller uses it later to choose which files to read. A
    // missing file gives an empty text, the same as a good one, so the two are told apart by this
    // flag.
    exists = NameExists(path);
    if (!exists) return {};
    if (QString shape = UnsoundFileProblem(path); !shape.isEmpty()) return shape;
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return QStringLiteral("the file cannot be read");
    // Tested before any contents are read, so an oversized file is refused without being loaded. A
    // file of exactly the largest size passes.
    if (status.st_size > LargestPilotFileSize(kind))
        return QStringLiteral("the file is larger than a file of its kind can be (%1 bytes)").arg(status.st_size);
    return {};
}

// Why a reader could not load a file, or an empty text when it did.
template <typename Load>
QString loadFailure(const Load& load) {
    // The callable may return a text for damage it finds itself, or raise an OrvError; both end up
    // as the returned text. Exceptions of other types pass through to the caller.
    try {
        return load();
    } catch (const OrvError& error) {
        return error.source().isEmpty() ? error.description()
                                        : error.description() + QStringLiteral(": ") + error.source();
    }
}

// The whole records of a file, or the damage: a record of zeros is what a cut-short write leaves.
QString readRecords(const QString& path, int16_t kind, QByteArray& records) {
    // The records are handed back through the reference even when a text is returned, so callers
    // look at the text first. Opening or reading may raise, which is why the calls are wrapped in
    // loadFailure.
    const int size = PilotFileRecordSize(kind);
    records = RecordFile(path, size, kReadOnly).readWholeRecords(INT16_MAX);
    // One record of zeros is enough to refuse the file, and the first one found is named.
    const std::vector<int32_t> zeros = AllZeroRecordNumbers(records, size);
    return zeros.empty() ? QString() : QStringLiteral("record %1 is all zeros").arg(zeros.front());
}

// Goes through the days in file order and stops at the first problem: date range, then the day's
// own values, then a date already seen.
QString dayFileProblem(const QString& path, bool withInstrumentGround) {
    const QString file = GetFileNameFromPath(path);
    QByteArray records;
    if (const QString damage = loadFailure([&] { return readRecords(path, pfkDays, records); }); !damage.isEmpty())
        return quoted(file) + QStringLiteral(" is damaged: ") + damage + u'.';
    std::unordered_map<int32_t, int32_t> recordOfDate;
    recordOfDate.reserve(static_cast<size_t>(records.size() / kDayRecordSize));
    // Record n ends at byte n times the record size, so the loop ends before any incomplete
    // record. The product is taken in qsizetype to keep it from overflowing 32 bits.
    for (int32_t n = 1; qsizetype{n} * kDayRecordSize <= records.size(); ++n) {
        const DayRecord day = DayRecord::fromBytes(records, qsizetype{n - 1} * kDayRecordSize);
        // Must come before the date is formatted for the messages below.
        if (!IsSerialInRange(day.date())) return recordNamed(file, n) + outOfRangeDate(day.date()) + u'.';
        const QString named = recordNamed(file, n, dateText(day.date()));
        if (const QString problem = DayRecordProblem(day, withInstrumentGround); !problem.isEmpty())
            return named + problem + u'.';
        // emplace does not replace an existing key, so "first" still points to the earlier record:
        // with the same date in records 3 and 9, the message names record 9 and mentions record 3.
        const auto [first, added] = recordOfDate.emplace(day.date(), n);
        if (!added) return named + QStringLiteral("the date is there twice (record %1 too).").arg(first->second);
    }
    return {};
}

// When refusal is set, unknown may hold the entries met before the problem, and the caller leaves
// them aside.
struct LogbookOutcome {
    QString refusal;
    std::vector<EntryOnUnknownAircraft> unknown;
};

QString entryProblem(const LogbookEntryRecord& entry) {
    if (entry.EntryIndex < 1) return QStringLiteral("the entry index %1 is not 1 or more").arg(entry.EntryIndex);
    for (const auto& [hours, name] : entryHours(entry))
        if (!(hours >= 0.0f && hours <= kMostEntryHours))
            return QStringLiteral("the %1 hours %2 are not 0 to 24").arg(QLatin1StringView(name)).arg(hours);
    return {};
}

// Refuses at the first bad date, bad entry or repeated entry, while entries on unknown aircraft
// are gathered and the scan goes on.
LogbookOutcome logbookProblem(const QString& path, const std::vector<AircraftRecord>& aircraft) {
    const QString file = GetFileNameFromPath(path);
    LogbookOutcome outcome;
    QByteArray records;
    if (const QString damage = loadFailure([&] { return readRecords(path, pfkLogbook, records); }); !damage.isEmpty()) {
        outcome.refusal = quoted(file) + QStringLiteral(" is damaged: ") + damage + u'.';
        return outcome;
    }
    // Indexed directly by aircraft id, with 32768 slots for 0 to 32767. Ids of zero or less are
    // not marked, so slot 0 stays false.
    std::vector<bool> known(size_t{INT16_MAX} + 1, false);
    for (const AircraftRecord& record : aircraft)
        if (record.AircraftID > 0) known[static_cast<size_t>(record.AircraftID)] = true;
    // A date's entries are told apart by their index: the first record of each pair.
    QHash<QPair<int32_t, int16_t>, int32_t> recordOfEntry;
    recordOfEntry.reserve(static_cast<qsizetype>(records.size() / kLogbookEntryRecordSize));
    for (int32_t n = 1; qsizetype{n} * kLogbookEntryRecordSize <= records.size(); ++n) {
        const LogbookEntryRecord entry =
            LogbookEntryRecord::decodeAt(records, static_cast<int>((n - 1) * kLogbookEntryRecordSize));
        // The date is stored as a floating-point number, so NaN and infinity are ruled out first.
        // The range test also keeps the conversion to int32_t below within bounds.
        if (!std::isfinite(entry.TheDate) || !IsSerialInRange(entry.TheDate)) {
            outcome.refusal = recordNamed(file, n) + outOfRangeDate(entry.TheDate) + u'.';
            return outcome;
        }
        const QString named =
            recordNamed(file, n, dateText(entry.TheDate) + QStringLiteral(", entry %1").arg(entry.EntryIndex));
        if (const QString problem = entryProblem(entry); !problem.isEmpty()) {
            outcome.refusal = named + problem + u'.';
            return outcome;
        }
        // The time of day is dropped so that entries are compared by day: 45000.25 and 45000.75,
        // both with index 1, count as the same entry twice.
        const int32_t day = static_cast<int32_t>(std::floor(entry.TheDate));
        const auto first = recordOfEntry.constFind({day, entry.EntryIndex});
        if (first != recordOfEntry.constEnd()) {
            outcome.refusal = named + QStringLiteral("the entry is there twice (record %1 too).").arg(*first);
            return outcome;
        }
        recordOfEntry.insert({day, entry.EntryIndex}, n);
        // The test for zero or less must stay in front: a negative id cast to size_t would index
        // far outside the vector. The entry's own record number, full date and hours go along so
        // that the caller can describe it.
        if (entry.AircraftID <= 0 || !known[static_cast<size_t>(entry.AircraftID)])
            outcome.unknown.push_back({n, entry.TheDate, entry.EntryIndex, entry.AircraftID, flightHours(entry)});
    }
    return outcome;
}

}  // namespace

// A kind outside the list raises the subscript error, so callers get either a size or an
// exception.
int PilotFileRecordSize(int16_t kind) {
    switch (kind) {
    case pfkDays: return kDayRecordSize;
    case pfkDayRemarks: return kDayRemarksRecordSize;
    case pfkConfig: return kPilotConfigRecordSize;
    case pfkLogbook: return kLogbookEntryRecordSize;
    case pfkAircraftTypes: return kPilotAircraftTypeRecordSize;
    default: RaiseRuntimeError(RuntimeError::SubscriptOutOfRange);
    }
}

int64_t LargestPilotFileSize(int16_t kind) {
    // The configuration's second record is shorter than its first, in a slot of the first's size.
    if (kind == pfkConfig) return int64_t{2} * kPilotConfigRecordSize;
    return LargestRecordFileSize(PilotFileRecordSize(kind));
}

// Returns the first problem in a fixed order: hours, clock times, instrument ground time, counts.
// The date is not looked at here; dayFileProblem tests that before it calls.
QString DayRecordProblem(const DayRecord& record, bool withInstrumentGround) {
    // Negative values are refused, with no upper bound: a duty time of -5 gives "the duty time -5
    // is negative".
    for (const auto& [field, name] : kDayHours)
        if (record.field(field) < 0)
            return QStringLiteral("the %1 %2 is negative").arg(QLatin1StringView(name)).arg(record.field(field));
    for (const auto& [field, name] : kDayTimes)
        if (!IsValidHhmm(record.field(field)))
            return QStringLiteral("the %1 time %2 is not a time of day (hhmm)")
                .arg(QLatin1StringView(name))
                .arg(record.field(field));
    // Looked at when the flag is set; otherwise the stored value is ignored, whatever it is. 240
    // is accepted and 241 refused.
    const int32_t ground = record.extension(dayExtInstrumentGround);
    if (withInstrumentGround && (ground < 0 || ground > kMostInstrumentGroundTenths))
        return QStringLiteral("the instrument ground time %1 is not 0 to 24 hours (in tenths)").arg(ground);
    // Take-offs and landings are ordinary fields and sectors come from the record's extension;
    // gathering them as int32_t lets one loop apply the same bound to all three.
    const std::array<std::pair<int32_t, const char*>, 3> counts{
        {{record.field(dayFieldNightTakeOffs), "night take-offs"},
         {record.field(dayFieldNightLandings), "night landings"},
         {record.extension(dayExtSectors), "sectors"}}};
    for (const auto& [count, name] : counts)
        if (count < 0 || count > kMostCount)
            return QStringLiteral("the %1 %2 are not 0 to 99").arg(QLatin1StringView(name)).arg(count);
    return {};
}

// Turns one item of the UnknownAircraft list into a sentence. The hours are the total from
// flightHours, shown with one decimal, such as 1.5.
QString UnknownAircraftEntryText(const QString& pilotName, const EntryOnUnknownAircraft& entry) {
    return QStringLiteral(
               "Pilot %1: the logbook entry %2 of %3 (%4 hours) is on aircraft id %5, which no aircraft "
               "of the folder holds")
        .arg(pilotName)
        .arg(entry.EntryIndex)
        .arg(dateText(entry.Date))
        .arg(FormatNumber(entry.Hours, QStringLiteral("0.0")))
        .arg(entry.AircraftID);
}

// An empty Refusal means nothing was found wrong, and UnknownAircraft may still hold entries for
// the caller to deal with. When Refusal is set, UnknownAircraft is empty. A valid name with no
// files at all also gives an empty Refusal.
IncomingPilotCheck CheckIncomingPilot(const QString& folder, const QString& pilotName,
                                      const std::vector<AircraftRecord>& aircraft) {
    IncomingPilotCheck check;
    // The name names the files: one no pilot may carry names none.
    if (const QString problem = IncomingPilotNameProblem(pilotName); !problem.isEmpty()) {
        check.Refusal = QStringLiteral("'%1' is not a valid pilot name: %2.").arg(pilotName, problem);
        return check;
    }
    // Indexed by the file kind itself, hence the one extra slot. The loop below relies on the
    // kinds being consecutive numbers from pfkDays to pfkAircraftTypes.
    std::array<QString, pfkAircraftTypes + 1> paths;
    std::array<bool, pfkAircraftTypes + 1> present{};
    // Each file's shape is tested before any contents are read, so a bad last file is refused
    // without reading the first ones.
    for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind) {
        paths[static_cast<size_t>(kind)] = ResolvePilotFilePath(folder, pilotName, kind);
        bool& exists = present[static_cast<size_t>(kind)];
        const QString shape = fileShapeProblem(paths[static_cast<size_t>(kind)], kind, exists);
        if (!shape.isEmpty()) {
            check.Refusal =
                quoted(GetFileNameFromPath(paths[static_cast<size_t>(kind)])) + QStringLiteral(": ") + shape + u'.';
            return check;
        }
    }
    const auto pathOf = [&](int16_t kind) { return paths[static_cast<size_t>(kind)]; };
    const auto there = [&](int16_t kind) { return present[static_cast<size_t>(kind)]; };
    const auto damaged = [&](int16_t kind, const QString& cause) {
        return quoted(GetFileNameFromPath(pathOf(kind))) + QStringLiteral(" is damaged: ") + cause + u'.';
    };

    // The configuration first: its version tells whether the days' instrument ground time counts.
    PilotConfigRecord config;
    // Without the file, config keeps its default values, and the version test further down asks
    // for the file's presence before it looks at the version.
    if (there(pfkConfig)) {
        PilotConfigSecondRecord second;
        const QString cause = loadFailure([&] {
            LoadPilotConfigIn(folder, pilotName, config, second);
            return QString();
        });
        if (!cause.isEmpty()) {
            check.Refusal = damaged(pfkConfig, cause);
            return check;
        }
        const double lastEntry = config.LastEntryDate();
        // Zero passes without the range test; any other value has to be a finite date in range.
        if (lastEntry != 0 && !(std::isfinite(lastEntry) && IsSerialInRange(lastEntry))) {
            check.Refusal = quoted(GetFileNameFromPath(pathOf(pfkConfig))) + QStringLiteral(": ") +
                            outOfRangeDate(lastEntry, "last entry date") + u'.';
            return check;
        }
    }
    // A ground time of 300 tenths is refused with version 6 or with no configuration file, and
    // ignored with version 5.
    const bool withInstrumentGround = !there(pfkConfig) || config.ConfigVersion() >= 6;
    if (there(pfkDays)) {
        check.Refusal = dayFileProblem(pathOf(pfkDays), withInstrumentGround);
        if (!check.Refusal.isEmpty()) return check;
    }
    if (there(pfkDayRemarks)) {
        const QString cause = loadFailure([&] {
            QByteArray records;
            // The scan for zeros comes before the load, so this damage is reported by its record
            // number.
            if (QString zeros = readRecords(pathOf(pfkDayRemarks), pfkDayRemarks, records); !zeros.isEmpty())
                return zeros;
            // Loaded as a test alone: the cache is dropped when the lambda returns, and what
            // counts is whether the loader raises an error.
            PilotFileCache<DayRemarksRecord> remarks;
            LoadDayRemarks(pathOf(pfkDayRemarks), remarks, kReadOnly);
            return QString();
        });
        if (!cause.isEmpty()) {
            check.Refusal = damaged(pfkDayRemarks, cause);
            return check;
        }
    }
    if (there(pfkLogbook)) {
        // The result is kept apart until the refusal has been looked at, so entries from a refused
        // logbook do not reach the caller.
        LogbookOutcome logbook = logbookProblem(pathOf(pfkLogbook), aircraft);
        if (!logbook.refusal.isEmpty()) {
            check.Refusal = logbook.refusal;
            return check;
        }
        check.UnknownAircraft = std::move(logbook.unknown);
    }
    if (there(pfkAircraftTypes)) {
        // The same two steps as for the day remarks: the scan for zeros, then a trial load whose
        // result is dropped.
        const QString cause = loadFailure([&] {
            QByteArray records;
            if (QString zeros = readRecords(pathOf(pfkAircraftTypes), pfkAircraftTypes, records); !zeros.isEmpty())
                return zeros;
            PilotFileCache<PilotAircraftTypeRecord> types;
            LoadPilotAircraftTypesFile(pathOf(pfkAircraftTypes), types, kReadOnly);
            return QString();
        });
        if (!cause.isEmpty()) {
            check.Refusal = damaged(pfkAircraftTypes, cause);
            // The logbook step may have filled the list already; emptying it keeps a refusal from
            // arriving with entries to deal with.
            check.UnknownAircraft.clear();
        }
    }
    return check;
}
