#pragma once
// The Day Hours figures and the day record: the record a shown day is stored as,
// the figures a stored record is shown as, and the comparison that decides whether
// the shown day changed.
#include "DayHoursFigures.h"
#include "DayRecord.h"
#include "PilotConfig.h"

// The day the page was last filled from (every display of a date, and this desk's
// own store) with the page's figures as that left them. What the page holds beyond
// them is what the user changed, the only thing a store writes.
struct DayAsShown {
    DayRecord Record;
    DayHoursFigures Figures;
};

// The date's record from the figures. stored is the date's record as it is (blank
// when none): goggle figures, mission flags and the other fields the page does not
// show keep their stored values. previousDuties are the day before's duty times,
// whose duty past midnight counts on this day. Hours become tenths here.
DayRecord BuildDayRecord(const DayHoursFigures& figures, const DayRecord& stored, double date,
                         const DutyTimes& previousDuties, const PilotConfigRecord& config);
// The figures a stored record shows; sectors and remarks are kept elsewhere and given.
DayHoursFigures FiguresFromRecord(const DayRecord& record, int16_t sectors, const QString& remarks);
// Equal in every field that counts: flags as flags, the date, the duty time, the
// aircraft split, field 27, extensions 2 to 4 and the second text left out.
bool DayRecordsEqual(const DayRecord& a, const DayRecord& b);
