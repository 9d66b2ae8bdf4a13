#pragma once
// What the month tally and the duty and flight totals share: their report header,
// the twelve month columns (headings, rules and the lines that close each
// column), and filling them for a range of one to twelve months.
#include "Month.h"
#include "ReportLayout.h"

#include <array>
#include <functional>

// Where month column i (0-based) starts and where its closing line stands.
extern const std::array<int, 12> kMonthLabelLeft;
extern const std::array<int, 12> kMonthTextLeft;
extern const std::array<int, 12> kMonthMajorLine;

// Landscape, 14910 wide, margins 700 top and bottom, 600 left, 750 right, caption
// "Total Stratavane"; the report header with its title, "Date Printed:" and "Month Range:".
ReportLayout MonthReportLayout(const QString& title);
// The page header with "Pilot", the month headings and their lines, height as given.
ReportSection& AddMonthPageHeader(ReportLayout& layout, int height, int pilotLeft, int pilotWidth, int verticalHeight);
// The detail with its pilot name, the rule under it and the lines at 113 and 2041.
ReportSection& AddMonthDetail(ReportLayout& layout);
// The page footer (its label at top) and the empty report footer.
void AddMonthFooters(ReportLayout& layout, int footerHeight, int labelTop);

// Dates printed and the range; each month heading ("Jan", with " (07)" on the
// first column and on January); columns past count hidden through `visible`; the
// page header's top rule and the detail's rule cut at the last month shown.
// Returns the number of months shown.
int FillMonthColumns(ReportLayout& layout, const Month& start, const Month& end,
                     const std::function<void(int column, bool visible)>& showColumn);
// Where the last of count month columns closes (count taken as 1 to 12).
int MonthColumnsRight(int count);
// The text of month heading column (1-based) for month m.
QString MonthHeading(int column, const Month& month);
