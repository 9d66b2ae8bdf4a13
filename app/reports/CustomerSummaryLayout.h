#pragma once
// What the operators' experience summaries share: the two title lines, the dates
// of the report header, and the right-aligned hours boxes of their columns.
#include "ReportLayout.h"

// An operator's summary: all four margins 1440, the preview's caption.
ReportLayout CustomerSummaryLayout(const QString& caption, int width, PageOrientation orientation);
// The operator's name and "PILOTS' EXPERIENCE SUMMARY", 14.25 point bold, centred over the width.
void AddCustomerTitles(ReportSection& header, int width, const QString& customer);
// lblDate with txtDate, then "Date Printed:" with txtDatePrinted, from the left given.
void AddCustomerDates(ReportSection& header, int left, int top, const QString& dateCaption);
// An hours box in "0.0", right-aligned: a record's value, or with sum the total
// over what its section covers (bold).
ReportControl HoursBox(const QString& name, int left, int width, int top, const QString& field, bool sum = false);
// A light grey band or shading behind a column.
ReportControl GreyBand(const QString& name, int left, int top, int width, int height);
