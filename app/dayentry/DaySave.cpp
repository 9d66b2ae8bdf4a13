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
#include "PilotWriteLock.h"
#include "ProgramState.h"
#include "TextHelpers.h"
#include "VbFormat.h"

namespace {

// The sectors as the data library stores them.
int16_t SectorsOf(const DayHoursFigures& figures) { return RealToInt16(figures.Sectors); }

// The day's duty time: its periods with the part of the day before's past midnight.
int32_t DutyTimeOf(const DayRecord& day, const DayRecord& dayBefore, const PilotConfigRecord& config) {
    return DutyMinutesForDay(GetDutyTimesArray(day), GetDutyTimesArray(dayBefore), config, false, true);
}

}  // namespace

bool StoreDay(DayEntrySession& session, const DayHoursFigures& figures, const DayAsShown& shown) {
    DayRecordSet& days = session.CurrentDays;
    const double date = session.CurrentWorkDate;
    const PilotConfigRecord& config = session.Program.CurrentPilotConfig;
    const DutyTimes previous = GetDutyTimesArray(GetDayRecord(days, date - 1));
    const DayRecord mine = BuildDayRecord(figures, shown.Record, date, previous, config);
    if (DayRecordsEqual(mine, shown.Record)) return false;

    const PilotWriteLock lock(days.DayFile.path());
    // The day and the day before as another program may have saved them since.
    ReloadDayRecord(days, date - 1);
    ReloadDayRecord(days, date);
    const DayRecord onDisk = GetDayRecord(days, date);
    // Another program's changes since the page was filled, then this desk's over them:
    // a field the user did not change is never written from the page.
    const DayRecord asFilled = BuildDayRecord(shown.Figures, shown.Record, date, previous, config);
    DayRecord merged = TakeChangedDayFields(asFilled, mine, TakeChangedDayFields(shown.Record, onDisk, mine));
    merged.setField(dayFieldDutyTime, DutyTimeOf(merged, GetDayRecord(days, date - 1), config));

    const QString& pilotName = session.Program.CurrentPilotName;
    SaveDayRecord(merged, days, pilotName);
    if (figures.Duties != shown.Figures.Duties) {
        // The next day takes over the part of this day's duty that ran past midnight.
        ReloadDayRecord(days, date + 1);
        DayRecord next = GetDayRecord(days, date + 1);
        next.setField(dayFieldDutyTime, DutyTimeOf(next, GetDayRecord(days, date), config));
        SaveDayRecord(next, days, pilotName);
    }
    return true;
}

bool SectorsChanged(const DayHoursFigures& figures, const DayAsShown& shown) {
    return SectorsOf(figures) != SectorsOf(shown.Figures);
}

bool RemarksChanged(const DayHoursFigures& figures, const DayAsShown& shown) {
    return figures.Remarks != shown.Figures.Remarks;
}

void StoreSectors(PilotHours& hours, const DayHoursFigures& figures) {
    hours.setSectors(SectorsOf(figures));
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
