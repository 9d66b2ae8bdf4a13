#pragma once
// The bridge between the Day Hours boxes and the pilot's day file: the day record
// built from the window, the comparison that decides whether it changed, the
// store of a changed day with the next day's duty time, the remarks, and the
// display of a stored day, its totals and the per-pilot titles of the page.
#include "DayRecordSet.h"
#include "PilotConfig.h"
#include "PilotSummaryTotals.h"

#include <QString>
#include <cstdint>

class Pilot;
class PilotHours;
class QLineEdit;

// Writes the working date's record when the window's differs from the stored one,
// then the next date's record with its duty time recomputed; True when written.
bool StoreDay(DayRecordSet& days, double date, const PilotConfigRecord& config);
// The working date's record as the window shows it. Fields the window does not
// show keep their stored values.
DayRecord BuildDayRecordFromWindow();
// Equal in every field that counts: flags as flags, the date, the duty time, the
// aircraft split, field 27, extensions 2 to 4 and the second text left out.
bool DayRecordsEqual(const DayRecord& a, const DayRecord& b);
// The sectors box into the date's hours, saved by the data library.
void StoreSectors(PilotHours& hours);
// The date's record read again from the day file after the data library wrote it.
void ReadBackDayRecord(double date);
void StoreDayRemarks(DayRecordSet& days, double date);
void ShowDayRemarks(const QString& text);

void ShowDayAndTotals(const QString& pilotName, const PilotSummaryLine& line);
void ShowDayRecord(const DayRecord& record);
void ShowSummaryTotals(const ::Pilot& pilot, const PilotSummaryTotals& totals);
// Shows the working date's stored record again (Undo on the Day Hours page).
void ShowStoredWorkDay();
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
