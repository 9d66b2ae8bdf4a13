#pragma once
// What the month tally and the duty and flight totals share: their report header,
// the pilot's column and the twelve month columns (headings, boxes, rules and the
// lines that close each column), and filling them for a range of one to twelve months.
#include "Month.h"
#include "ReportColumns.h"
#include "ReportLayout.h"

#include <array>
#include <functional>

// A month column as placed: where its heading and its first box start, and the
// rule that closes it on the right.
struct MonthPlace {
    int headingLeft = 0;
    int boxLeft = 0;
    int closingRule = 0;
};
extern const std::array<MonthPlace, 12> kMonthPlaces;
// Where the rules that split a month start in the page header: under its heading.
constexpr int kMonthSplitTop = 482;

// A month's columns (month 1-12) left to right; the builder puts the month's edge
// rule at the first one's left.
using MonthFields = std::function<std::vector<ReportColumn>(int month, const MonthPlace& place)>;
// The pilot's name, then each month's columns.
ReportColumns MonthReportColumns(const MonthFields& fields);
// A month figure's box: the record-set field, right-aligned, text of 255.
ReportColumn MonthFigureColumn(const QString& field, int left, int width);

// Landscape, 14910 wide, margins 700 top and bottom, 600 left, 750 right, caption
// "Total Stratavane"; the report header with its title, "Date Printed:" and "Month Range:".
ReportLayout MonthReportLayout(const QString& title);
// The page header with "Pilot", the month headings, the table's rules and its top
// line, height as given; the edge rules run verticalHeight down.
ReportSection& AddMonthPageHeader(ReportLayout& layout, const ReportColumns& columns, int height, int pilotLeft,
                                  int pilotWidth, int verticalHeight);
// The detail with a box for each column, the line under them and the table's rules.
ReportSection& AddMonthDetail(ReportLayout& layout, const ReportColumns& columns);
// The page footer (its label at top) and the empty report footer.
void AddMonthFooters(ReportLayout& layout, int footerHeight, int labelTop);

// Dates printed and the range; each month heading ("Jan", with " (07)" on the
// first column and on January); columns past count hidden through `visible`, with
// the rules past the last month shown; the page header's top rule and the detail's
// rule cut at the last month shown. Returns the number of months shown.
int FillMonthColumns(ReportLayout& layout, const ReportColumns& columns, const Month& start, const Month& end,
                     const std::function<void(int column, bool visible)>& showColumn);
// Where the last of count month columns closes (count taken as 1 to 12).
int MonthColumnsRight(int count);
// The text of month heading column (1-based) for month m.
QString MonthHeading(int column, const Month& month);
