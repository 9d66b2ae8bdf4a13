#pragma once
// Saving the shown day's figures to the pilot's files and showing a stored day:
// what the user changed of the day as shown written over the day as it is on disk,
// with the next day's duty time, the sectors and the remarks; a stored record and
// its totals on the page; the last-entry date. The record build and its comparison
// are in DayHoursRecord.h.
#include "DayHoursFigures.h"
#include "DayHoursRecord.h"
#include "DayRecordSet.h"
#include "PilotConfig.h"
#include "PilotSummaryTotals.h"

#include <QString>
#include <cstdint>

class Pilot;
struct DayEntrySession;
struct ProgramState;
class PilotHours;

// When the figures change the day as shown, writes the fields they change over the
// working date's record as it is on disk under the pilot's lock (another program's
// change of another field stays; the same field takes this one's), and, when they
// change the duty periods, the next date's duty time recomputed from the day as
// written; True when written.
bool StoreDay(DayEntrySession& session, const DayHoursFigures& figures, const DayAsShown& shown);
// The figures' sectors or remarks differ from the day as shown.
bool SectorsChanged(const DayHoursFigures& figures, const DayAsShown& shown);
bool RemarksChanged(const DayHoursFigures& figures, const DayAsShown& shown);
// The sectors figure into the date's hours, saved by the data library.
void StoreSectors(PilotHours& hours, const DayHoursFigures& figures);
// The date's record read again from the day file after the data library wrote it.
void ReadBackDayRecord(DayEntrySession& session, double date);
void StoreDayRemarks(DayRecordSet& days, double date, const QString& remarks);

// What the Day Hours page shows of a stored record: its figures with the date's
// sectors and these remarks, and the duty hours.
struct StoredDayShown {
    DayHoursFigures Figures;
    double DutyHours = 0;
};
StoredDayShown StoredDayToShow(const ::Pilot& pilot, const DayRecord& record, const QString& remarks);
// The open pilot's last-entry date, into its configuration file and the program's copy
// (the "Last Entry" panel is the window's to show).
void StoreLastEntryDate(ProgramState& program, double date);
