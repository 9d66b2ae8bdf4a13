#pragma once
// Saving the shown day's figures to the pilot's files and showing a stored day:
// the record written when the figures changed it, with the next day's duty time,
// the sectors and the remarks; a stored record and its totals on the page; the
// last-entry date. The record build and its comparison are in DayHoursRecord.h.
#include "DayHoursFigures.h"
#include "DayRecordSet.h"
#include "PilotConfig.h"
#include "PilotSummaryTotals.h"

#include <QString>
#include <cstdint>

class Pilot;
struct DayEntrySession;
struct ProgramState;
class PilotHours;

// Writes the working date's record when the figures differ from the stored one,
// then the next date's record with its duty time recomputed; True when written.
bool StoreDay(DayEntrySession& session, const DayHoursFigures& figures);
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
