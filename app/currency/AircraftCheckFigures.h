#pragma once
// The figures of the aircraft hours check: the flight time of the last 35 and 70
// days on each of the pilot's three set-up aircraft, as at the working date.
#include <QString>
#include <array>

class DayRecordSet;
class PilotConfigRecord;

struct AircraftCheckFigures {
    std::array<QString, 3> Captions;  // "<type> :" or "Aircraft n:"
    std::array<QString, 3> Days35;    // hours, "0.0" and four blanks
    std::array<QString, 3> Days70;
    QString DateLine;  // "Calculations are based on: <medium date>"
};

AircraftCheckFigures WorkOutAircraftCheck(const DayRecordSet& days, const PilotConfigRecord& config, double workDate);
