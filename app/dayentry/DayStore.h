#pragma once
// The bridge between the Day Hours boxes and the pilot's day file: the day record
// built from the window, the comparison that decides whether it changed, the
// store of a changed day with the next day's duty time, the remarks, and the
// display of a stored day, its totals and the per-pilot titles of the page.
#include "DayHoursFigures.h"
#include "DayRecordSet.h"
#include "PilotConfig.h"
#include "PilotSummaryTotals.h"

#include <QString>
#include <cstdint>

class Pilot;
class PilotHours;
class QLineEdit;

// Writes the working date's record when the figures differ from the stored one,
// then the next date's record with its duty time recomputed; True when written.
bool StoreDay(DayRecordSet& days, double date, const PilotConfigRecord& config, const DayHoursFigures& figures);
// The sectors figure into the date's hours, saved by the data library.
void StoreSectors(PilotHours& hours, const DayHoursFigures& figures);
// The date's record read again from the day file after the data library wrote it.
void ReadBackDayRecord(double date);
void StoreDayRemarks(DayRecordSet& days, double date, const QString& remarks);

void ShowDayAndTotals(const QString& pilotName, const PilotSummaryLine& line, const QString& remarks);
// A stored record on the page, with the date's sectors and these remarks.
void ShowDayRecord(const DayRecord& record, const QString& remarks);
void ShowSummaryTotals(const ::Pilot& pilot, const PilotSummaryTotals& totals);
// Shows the working date's stored record again (Undo on the Day Hours page) with these remarks.
void ShowStoredWorkDay(const QString& remarks);
void ShowConsecutiveDays(double date, const PilotConfigRecord& config);
// The "Last Entry" panel and the pilot's configuration file.
void SetLastEntryDate(double date);
void ShowPilotPanel(const ::Pilot& pilot);
void ShowGpsCaptions(const PilotConfigRecord& config);
void ShowConsecutiveDayLabels(bool usesNonConsecutive);
void ShowSecondGpsBoxes(bool visible);
void ShowSummaryTitles();
void ShowRemainingTotalsVisibility();
void TickVorWithIls(int index);

// The value of an entry box: the number its text starts with, 0 when none.
double BoxValue(const QLineEdit* box);
