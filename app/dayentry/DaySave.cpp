#include "DaySave.h"

#include "CheckedInt.h"
#include "Constants.h"
#include "DayEntrySession.h"
#include "DayHoursRecord.h"
#include "DayWindows.h"
#include "OptionLists.h"
#include "OrvDatabase.h"
#include "Pilot.h"
#include "PilotDay.h"
#include "PilotDays.h"
#include "PilotHours.h"
#include "ProgramState.h"
#include "TextHelpers.h"
#include "VbFormat.h"

bool StoreDay(DayEntrySession& session, const DayHoursFigures& figures) {
    DayRecordSet& days = session.CurrentDays;
    const double date = session.CurrentWorkDate;
    const PilotConfigRecord& config = session.Program.CurrentPilotConfig;
    const int16_t index = FindDayIndex(days, date);
    const DayRecord stored = index > 0 ? days.Day(index) : DayRecord();
    const DutyTimes previous = GetDutyTimesArray(GetDayRecord(days, date - 1));
    const DayRecord built = BuildDayRecord(figures, GetDayRecord(days, date), date, previous, config);
    if (DayRecordsEqual(built, stored)) return false;

    const QString& pilotName = session.Program.CurrentPilotName;
    SaveDayRecord(built, days, pilotName);
    // The next day takes over the part of this day's duty that ran past midnight.
    DayRecord next = GetDayRecord(days, date + 1);
    next.setField(dayFieldDutyTime,
                  DutyMinutesForDay(GetDutyTimesArray(next), GetDutyTimesArray(built), config, false, true));
    SaveDayRecord(next, days, pilotName);
    return true;
}

void StoreSectors(PilotHours& hours, const DayHoursFigures& figures) {
    hours.setSectors(RealToInt16(figures.Sectors));
    hours.Save();
}

void ReadBackDayRecord(DayEntrySession& session, double date) { ReloadDayRecord(session.CurrentDays, date); }

void StoreDayRemarks(DayRecordSet& days, double date, const QString& remarks) {
    DayRemarksRecord record;
    record.setRemarksDate(date);
    record.setRemarks(remarks);
    SaveDayRemarks(days.RemarksFile, record);
}

StoredDayShown StoredDayToShow(const ::Pilot& pilot, const DayRecord& record, const QString& remarks) {
    const int16_t sectors = pilot.Days().Item(record.date()).Hours().Sectors();
    return {FiguresFromRecord(record, sectors, remarks), record.field(dayFieldDutyTime) / 10.0};
}

void StoreLastEntryDate(ProgramState& program, double date) {
    const QString& pilotName = program.CurrentPilotName;
    SetPilotLastEntryDate(pilotName, date);
    // The library and the program's copy of the configuration take the new date too.
    RefreshCopiesOfPilotConfig(program, pilotName);
}
