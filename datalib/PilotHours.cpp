/*
 * Moves one pilot's day between the cached day record and an editable PilotHours object.
 * LoadPilotHours unpacks the record into the object, the checked setters guard changes, and
 * SavePilotHours packs the figures back, working out the duty time afresh, and hands the record to
 * WriteDayRecord. RefreshDayRecord brings the cache up to date from the day file without touching
 * PilotHours objects already loaded. Hours are held as float hours in the object and as whole
 * tenths in the record, and the procedures all find the pilot through PilotEntry.
 */
#include "PilotHours.h"

#include "AppErrors.h"
#include "CheckedInt.h"
#include "DataStore.h"
#include "DayRecord.h"
#include "DayRecordSet.h"
#include "DayWindows.h"
#include "LogbookEntryRecord.h"
#include "RecordFile.h"
#include "VbFormat.h"

#include <cmath>

// Both periods exist from the start and setDuty refuses null, so DutyIsSplit, DutyTimesOf and
// LoadPilotHours dereference them unchecked. Copying a PilotHours copies the pointers only: both
// copies then share the same two periods.
PilotHours::PilotHours() {
    duties_[0] = std::make_shared<TimeOnOff>();
    duties_[1] = std::make_shared<TimeOnOff>();
}

std::shared_ptr<TimeOnOff> PilotHours::Duty(int16_t intIndex) const {
    if (intIndex < 1 || intIndex > 2) RaiseAppError(AppError::IndexOutOfBounds, QString::number(intIndex));
    return duties_[static_cast<size_t>(intIndex - 1)];
}

// Keeps the caller's object rather than a copy, so later changes the caller makes to the period
// are what Save writes.
void PilotHours::setDuty(int16_t intIndex, std::shared_ptr<TimeOnOff> period) {
    if (intIndex < 1 || intIndex > 2) RaiseAppError(AppError::IndexOutOfBounds, QString::number(intIndex));
    if (!period) RaiseAppError(AppError::ObjectIsNothing);
    duties_[static_cast<size_t>(intIndex - 1)] = std::move(period);
}

// Looks at the second period alone; whether the first is set plays no part.
bool PilotHours::DutyIsSplit() const { return duties_[1]->IsSet(); }

bool PilotHours::InstrumentApproach(int32_t intIndexOrEnum) const {
    if (intIndexOrEnum < 1 || intIndexOrEnum > 4)
        RaiseAppError(AppError::IndexOutOfBounds, QString::number(intIndexOrEnum));
    return instrumentApproaches_[static_cast<size_t>(intIndexOrEnum - 1)];
}

void PilotHours::setInstrumentApproach(int32_t intIndexOrEnum, bool value) {
    if (intIndexOrEnum < 1 || intIndexOrEnum > 4)
        RaiseAppError(AppError::IndexOutOfBounds, QString::number(intIndexOrEnum));
    instrumentApproaches_[static_cast<size_t>(intIndexOrEnum - 1)] = value;
}

bool PilotHours::GPSApproach(int16_t intIndex) const {
    if (intIndex < 1 || intIndex > 2) RaiseAppError(AppError::IndexOutOfBounds, QString::number(intIndex));
    return gpsApproaches_[static_cast<size_t>(intIndex - 1)];
}

void PilotHours::setGPSApproach(int16_t intIndex, bool value) {
    if (intIndex < 1 || intIndex > 2) RaiseAppError(AppError::IndexOutOfBounds, QString::number(intIndex));
    gpsApproaches_[static_cast<size_t>(intIndex - 1)] = value;
}

// Instrument time is the sum of the ground and flight figures and has no store of its own to
// assign to.
void PilotHours::setInstrumentTime(float) { RaiseAppError(AppError::NotSupported, QString()); }

void PilotHours::setSectors(int16_t value) {
    if (value < 0) RaiseAppError(AppError::InvalidArgument, QString::number(value));
    sectors_ = value;
}

void PilotHours::setInstrumentGround(float value) {
    // The test is negated on purpose: comparisons with NaN are false, so asking for value < 0 or
    // value > 24 would let NaN through.
    if (!(value >= 0.0f && value <= 24.0f))
        RaiseAppError(AppError::InvalidArgument, QStringLiteral("Instrument Ground ") + CStrNumber(value));
    instrumentGround_ = value;
}

// Updates the store only. This object keeps its figures, and LoadPilotHours must be called again
// to see the reread ones.
void PilotHours::Refresh() const { RefreshDayRecord(pilotName_, theDate_); }

bool PilotHours::IsPreLogbookEntry() const { return IsPreLogbookDay(pilotName_, theDate_); }

void PilotHours::Save() const { SavePilotHours(*this); }

// In single precision, as the hours came: 2.35 hours make 23.5 tenths and store 24, a half to the even tenth.
int32_t HoursToTenths(float hours) { return RealToInt32(hours * 10.0f); }

namespace {

// Turns periods 1 and 2 into rows 0 and 1, each holding time on, then time off, the layout
// SavePilotHours indexes as today[row][column].
DutyTimes DutyTimesOf(const PilotHours& hours) {
    DutyTimes times{};
    for (int16_t p = 1; p <= 2; ++p) {
        const auto period = hours.Duty(p);
        times[static_cast<size_t>(p - 1)] = {period->TimeOn, period->TimeOff};
    }
    return times;
}

// Day-record flags are -1/0.
int32_t FlagValue(bool b) { return b ? -1 : 0; }

}  // namespace

// Reads the cache, not the file. Ground time and sectors pass through the checked setters, so a
// record with a value outside their range raises an error instead of loading.
PilotHours LoadPilotHours(const QString& pilotName, double date) {
    const PilotTableEntry& entry = PilotEntry(pilotName);
    PilotHours hours;
    hours.setPilotName(pilotName);
    // Positions count from 1, and 0 means the date has no record.
    const int16_t position = FindDayIndex(entry.Days, date);
    const DayRecord record = position > 0 ? entry.Days.Day(position) : DayRecord::blank(date);

    hours.setTheDate(record.field(dayFieldDate));
    hours.Duty(1)->TimeOn = ToInt16(record.field(dayFieldDuty1On));
    hours.Duty(1)->TimeOff = ToInt16(record.field(dayFieldDuty1Off));
    hours.Duty(2)->TimeOn = ToInt16(record.field(dayFieldDuty2On));
    hours.Duty(2)->TimeOff = ToInt16(record.field(dayFieldDuty2Off));
    // Tenths back to hours: a stored 75 becomes 7.5.
    hours.setDutyDay(static_cast<float>(record.field(dayFieldDutyTime)) / 10.0f);
    hours.setInstrumentApproach(1, record.field(dayFieldApproachILS) != 0);
    hours.setInstrumentApproach(2, record.field(dayFieldApproachVOR) != 0);
    hours.setInstrumentApproach(3, record.field(dayFieldApproachNDB) != 0);
    // Approach 4, orvInstrumentApproachGPSArrival in the enum, is kept in the DGA field;
    // SavePilotHours must use the same pairing.
    hours.setInstrumentApproach(4, record.field(dayFieldApproachDGA) != 0);
    hours.setGPSApproach(1, record.field(dayFieldGPSApproach1) != 0);
    hours.setGPSApproach(2, record.field(dayFieldGPSApproach2) != 0);
    hours.InstrumentFlightCheck = record.field(dayFieldInstrumentFlightCheck) != 0;
    hours.NightTakeOffs = ToByte(record.field(dayFieldNightTakeOffs));
    hours.NightLandings = ToByte(record.field(dayFieldNightLandings));
    hours.setFlightTime(static_cast<float>(record.field(dayFieldFlightTime)) / 10.0f);
    hours.setNightFlightTime(static_cast<float>(record.field(dayFieldNightFlightTime)) / 10.0f);
    // The stored limit is therefore 240 tenths: 250 would give 25.0 hours and raise the setter's
    // error.
    hours.setInstrumentGround(static_cast<float>(record.extension(dayExtInstrumentGround)) / 10.0f);
    hours.setInstrumentFlightTime(static_cast<float>(record.field(dayFieldInstrumentFlightTime)) / 10.0f);
    hours.setFieldExtensionWord(record.extension(dayExtVkFieldExtension));
    hours.setSectors(ToInt16(record.extension(dayExtSectors)));
    hours.setFieldExtension2Word(record.extension(dayExtVkFieldExtension2));
    return hours;
}

// All changes go into a local copy of the record, so an error raised before WriteDayRecord leaves
// the cached record as it was. The object itself is not updated: its DutyDay keeps the old figure
// until the day is loaded again.
void SavePilotHours(const PilotHours& hours) {
    PilotTableEntry& entry = PilotEntry(hours.PilotName());
    const DutyTimes today = DutyTimesOf(hours);
    // Yesterday's periods straight from its record: a bad figure there must not block today.
    const int16_t previousPosition = FindDayIndex(entry.Days, hours.TheDate() - 1);
    // Without a record for yesterday, all its times are zero.
    const DutyTimes previous = previousPosition > 0 ? GetDutyTimesArray(entry.Days.Day(previousPosition)) : DutyTimes{};

    const int16_t position = FindDayIndex(entry.Days, hours.TheDate());
    // Starting from the existing record keeps the values of fields not set below. A new record
    // gets its date from setDate.
    DayRecord record = position > 0 ? entry.Days.Day(position) : DayRecord();
    record.setDate(hours.TheDate());
    record.setField(dayFieldDuty1On, today[0][0]);
    record.setField(dayFieldDuty1Off, today[0][1]);
    record.setField(dayFieldDuty2On, today[1][0]);
    record.setField(dayFieldDuty2Off, today[1][1]);
    // Duty time is never stored negative.
    const int16_t dutyTenths = DutyMinutesForDay(today, previous, entry.Config, false, true);
    // The object's own DutyDay is ignored here, so setting it has no effect on what is stored. The
    // field holds tenths, as LoadPilotHours divides it by 10.
    record.setField(dayFieldDutyTime, std::max<int32_t>(0, dutyTenths));
    record.setField(dayFieldApproachILS, FlagValue(hours.InstrumentApproach(1)));
    record.setField(dayFieldApproachVOR, FlagValue(hours.InstrumentApproach(2)));
    record.setField(dayFieldApproachNDB, FlagValue(hours.InstrumentApproach(3)));
    record.setField(dayFieldApproachDGA, FlagValue(hours.InstrumentApproach(4)));
    record.setField(dayFieldGPSApproach1, FlagValue(hours.GPSApproach(1)));
    record.setField(dayFieldGPSApproach2, FlagValue(hours.GPSApproach(2)));
    record.setField(dayFieldInstrumentFlightCheck, FlagValue(hours.InstrumentFlightCheck));
    record.setField(dayFieldNightTakeOffs, hours.NightTakeOffs);
    record.setField(dayFieldNightLandings, hours.NightLandings);
    // The reverse of the division in LoadPilotHours: 7.5 hours are stored as 75.
    record.setField(dayFieldFlightTime, HoursToTenths(hours.FlightTime()));
    record.setField(dayFieldNightFlightTime, HoursToTenths(hours.NightFlightTime()));
    record.setField(dayFieldInstrumentFlightTime, HoursToTenths(hours.InstrumentFlightTime()));
    record.setExtension(dayExtInstrumentGround, HoursToTenths(hours.InstrumentGround()));
    record.setExtension(dayExtVkFieldExtension, hours.FieldExtensionWord());
    record.setExtension(dayExtSectors, hours.Sectors());
    record.setExtension(dayExtVkFieldExtension2, hours.FieldExtension2Word());

    WriteDayRecord(entry, record);
}

// Has two cases: a date already cached is reread in place, and a date not cached is looked for
// among the records the file holds beyond the cached ones.
void RefreshDayRecord(const QString& pilotName, double date) {
    PilotTableEntry& entry = PilotEntry(pilotName);
    // Only reads: the record of the date, or the records another handle appended.
    const RecordFile file(entry.filePath(pfkDays), kDayRecordSize, RecordFile::Mode::ReadOnly);
    DayRecordSet& days = entry.Days;
    const int32_t fileCount = file.recordCount();
    const int16_t position = FindDayIndex(days, date);
    if (position > 0) {
        // If the file is now shorter than this position, the cached record stays as it is.
        if (position <= fileCount) days.replaceDay(position, DayRecord::fromBytes(file.read(position)));
        return;
    }
    // With no more records in the file than in the cache, there is nothing new to search.
    if (fileCount <= days.DayCount()) return;
    int32_t wholeDay = 0;
    // A date that cannot be turned into a whole day number has no value to compare with the
    // records, so the cache is left alone.
    if (!WholeDayOf(date, wholeDay)) return;
    const QByteArray contents = file.readAll();
    std::vector<DayRecord> appended;
    bool holdsDate = false;
    // With 10 days cached and 13 in the file, this reads records 11 to 13, the first at byte
    // offset 10 * kDayRecordSize. They are collected apart, so the cache does not change unless
    // the date turns up.
    for (int32_t n = days.DayCount() + 1; n <= fileCount; ++n) {
        appended.push_back(DayRecord::fromBytes(contents, static_cast<qsizetype>(n - 1) * kDayRecordSize));
        holdsDate = holdsDate || appended.back().date() == wholeDay;
    }
    if (!holdsDate) return;
    // Appends all the new records, not just the one wanted: position n in the cache has to stay
    // record n of the file, or the reread by position above would fetch another day.
    for (const DayRecord& record : appended) days.appendDay(record);
}

// Judges by the cached day records and logbook, without reading the file.
bool IsPreLogbookDay(const QString& pilotName, double date) {
    const PilotTableEntry& entry = PilotEntry(pilotName);
    const int16_t position = FindDayIndex(entry.Days, date);
    if (position == 0) return false;
    // One logbook entry on the date settles it, whatever hours the day record holds.
    if (FindLogbookEntry(entry.Logbook, date, 1) != 0) return false;
    const DayRecord& record = entry.Days.Day(position);
    // A day with only duty periods, approaches or instrument ground time gives false; a flight
    // time of 12 tenths gives true.
    return record.field(dayFieldFlightTime) > 0 || record.field(dayFieldInstrumentFlightTime) > 0 ||
           record.field(dayFieldNightFlightTime) > 0;
}
