#pragma once
// What the operators' experience summaries share: the two title lines, the dates
// of the report header, and the right-aligned hours columns with their sums.
#include "ReportColumns.h"
#include "ReportLayout.h"

#include <span>

// An operator's summary: all four margins 1440, the preview's caption.
ReportLayout CustomerSummaryLayout(const QString& caption, int width, PageOrientation orientation);
// The operator's name and "PILOTS' EXPERIENCE SUMMARY", 14.25 point bold, centred over the width.
void AddCustomerTitles(ReportSection& header, int width, const QString& customer);
// lblDate with txtDate, then "Date Printed:" with txtDatePrinted, from the left given.
void AddCustomerDates(ReportSection& header, int left, int top, const QString& dateCaption);
// An hours column: a double, right-aligned in "0.0".
ReportColumn HoursColumn(const char* field, int left, int width);
// An hours column's heading, from its own left to its box's right.
struct HoursHeading {
    const char* field;
    const char* caption;
    int left;
};
// The headings at top, bold, right-aligned, two lines high.
void AddHoursHeadings(ReportSection& page, const ReportColumns& columns, std::span<const HoursHeading> headings,
                      int top);
// Under each hours column of the table, the bold total over what the footer covers,
// at top; named "sum" + field + the footer's name.
void AddHoursSums(ReportSection& footer, const ReportColumns& columns, int top);
// A light grey band or shading behind a column.
ReportControl GreyBand(const QString& name, int left, int top, int width, int height);
