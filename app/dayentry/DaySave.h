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
class PilotHours;

// Writes the working date's record when the figures differ from the stored one,
// then the next date's record with its duty time recomputed; True when written.
bool StoreDay(DayEntrySession& session, const DayHoursFigures& figures);
// The sectors figure into the date's hours, saved by the data library.
void StoreSectors(PilotHours& hours, const DayHoursFigures& figures);
// The date's record read again from the day file after the data library wrote it.
void ReadBackDayRecord(DayEntrySession& session, double date);
void StoreDayRemarks(DayRecordSet& days, double date, const QString& remarks);

void ShowDayAndTotals(const QString& pilotName, const PilotSummaryLine& line, const QString& remarks);
// A stored record on the page, with the date's sectors and these remarks.
void ShowDayRecord(const DayRecord& record, const QString& remarks);
// Shows the working date's stored record again (Undo on the Day Hours page) with these remarks.
void ShowStoredWorkDay(DayEntrySession& session, const QString& remarks);
// The "Last Entry" panel and the pilot's configuration file.
void SetLastEntryDate(DayEntrySession& session, double date);
