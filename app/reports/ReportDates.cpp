/*
 * Formats range ends through LongDate too, so one format string governs both functions.
 */
#include "ReportDates.h"

#include "VbFormat.h"

QString LongDate(double serial) { return FormatDate(serial, QStringLiteral("long date")); }

QString LongDateRange(double start, double end) { return LongDate(start) + QStringLiteral(" - ") + LongDate(end); }
