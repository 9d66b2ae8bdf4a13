#pragma once
// The dates a report's headings show, in the long date form.
#include <QString>

QString LongDate(double serial);
// "start - end".
QString LongDateRange(double start, double end);
