#pragma once
// Brings a version-5 pilot over: the outside converter writes the pilot's day
// table (".99D") and remarks (".99R"); they and the shared "Orv5.cfg" become the
// pilot's day, remarks and configuration files. A failed conversion leaves the
// pilot's files as they were before it.
#include "DayRecord.h"
#include "PilotConfig.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

constexpr int kVersion5Rows = 370;
constexpr int kVersion5Columns = 20;
constexpr int kVersion5Slots = 366;
using Version5Row = std::array<int16_t, kVersion5Columns>;

// The 7,400 numbers of a day table, row by row. Too few numbers raise error 62,
// text that is no number 13, a number beyond 16 bits 6.
std::vector<Version5Row> ParseVersion5DayTable(const QByteArray& text);
// The 366 remarks lines; fewer raise error 62.
QStringList ParseVersion5Remarks(const QByteArray& text);
// The configuration record the 16 items of "Orv5.cfg" give; fewer raise error 62,
// a number beyond 16 bits error 6 naming its item.
PilotConfigRecord Version5Config(const QStringList& items);

struct Version5Day {
    double Date = 0;
    int Slot = 0;  // the table row, 1 to 366
};
// The dates of the year that ends with the last recorded day (row 370: its slot
// and year), each with its row. A slot outside 1 to 366 or a year without dates
// raises error 6.
std::vector<Version5Day> Version5Days(int16_t lastSlot, int16_t lastYear);
// The first row that gives one of the dates a day no day may hold (negative duty
// or flight hours, a duty time that is not an hhmm time of day, night take-offs or
// landings outside 0 to 99: DayRecordProblem), named: "Row 12: the duty time -5
// is negative."; empty when there is none. The approach flags take any value.
QString Version5DaysProblem(const std::vector<Version5Row>& rows, const std::vector<Version5Day>& days);
// The day record of a date from its row of the table.
DayRecord Version5DayRecord(const Version5Row& row, double date);

// strPath: data folder + pilot name. True when the pilot's new files were written.
bool ConvertVersion5Pilot(const QString& strPath);

// Tests: the converter program run instead of "Convert.exe" in the program's
// folder (empty: that one), and how long it may run.
void SetVersion5Converter(const QString& program, int timeoutMilliseconds = 60000);
