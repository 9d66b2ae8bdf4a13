#pragma once
// The duty and flight time sheet of one pilot, printed straight to the printer
// line by line: a header on page 1, column headings on every page, two or more
// lines a date (the day line, the second duty or an empty line for the pilots
// crew group, the remark when asked) and the page number after each page's last
// line. Each copy is a document of its own, from page 1.
#include "DayRecordSet.h"
#include "PilotConfig.h"
#include "PilotSummaryTotals.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class LinePrinter;

// What one pilot's sheet prints, worked out once so every copy reuses it.
struct DutySheet {
    QString PilotName;
    // The pilots crew group keeps an empty second line under a day without a second duty.
    bool EmptySecondLine = true;
    bool TwoGpsUnits = false;
    std::array<QString, 2> GpsNames;

    // A summary item: its window for the headings and its place among the totals.
    struct Item {
        int16_t Days = 0;
        int16_t Value = 0;  // PilotSummaryTotals::Values index
    };
    std::array<Item, 2> Duty;
    std::array<Item, 4> Flight;
    Item InstrumentFlight, InstrumentCheck, NightFlight, NightTakeOffs, NightLandings, DualGps;
    std::array<Item, 4> Approaches;  // ILS, VOR, NDB, DGA
    std::array<Item, 2> Gps;

    struct Date {
        PilotSummaryLine Line;
        QString Remark;  // without trailing blanks; empty unless remarks were asked for
    };
    std::vector<Date> Dates;  // start date to end date
};

// The sheet of a pilot from its own day records (read without writing) and its own
// configuration; the summary items come from the data library's store.
DutySheet GatherDutySheet(const QString& pilotName, const DayRecordSet& days, const PilotConfigRecord& config,
                          double dtStartDate, double dtEndDate, bool includeRemarks);

// Prints the sheet for the dates from start to end, once per copy. The busy
// pointer shows while it prints and goes however printing ends.
void PrintDutySheet(LinePrinter& printer, const DutySheet& sheet, double dtStartDate, double dtEndDate,
                    bool includeRemarks, int16_t copies);
