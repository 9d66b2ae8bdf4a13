#pragma once
// The open pilot's day figures over a date range as comma-separated text a
// spreadsheet reads: a header, then one line for each day with duty, flight or
// instrument flight time. Written under a temporary name and renamed over the path
// once whole.
#include "Pilot.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class DataExport {
public:
    ::Pilot Pilot;
    double BeginningDate = 0;
    double EndingDate = 0;
    QString ExportFilePath;

    std::function<void(int16_t intPercent)> Percentage;

    // True when the whole file was written; false leaves the path as it was.
    bool Export();
};

// A text cell: between double quotes, inner double quotes doubled.
QString QuotedCell(const QString& text);
// A number cell in the locale's form; quoted when the locale's decimal sign is the
// separator, so "1,5" stays one cell.
QString NumberCell(float value);
QString NumberCell(int value);
// "True", or an empty cell.
QString BooleanCell(bool value);
