#pragma once
// A pilot's flight hours on its three set-up aircraft, on other aircraft, in total
// and on instruments, summed from its day records over its starting hours. Read
// from the pilot's files in the data folder without writing anything: an unreadable
// day file gives the starting hours alone.
#include <QString>
#include <array>

class DayRecordSet;
class PilotConfigRecord;

// The hours of open day records over the configuration's starting hours, each set-up
// aircraft and the total from their own starting dates, other flying from the first
// record; records up to dtEndDate (0: no upper bound).
struct FlownHours {
    std::array<double, 3> Aircraft{};
    double Other = 0;
    double Total = 0;
};
FlownHours SumFlownHours(const DayRecordSet& days, const PilotConfigRecord& config, double dtEndDate);

struct PilotAircraftHours {
    std::array<QString, 3> Names;  // "Aircraft n" for a blank set-up name, else the 15 stored characters
    std::array<float, 3> Aircraft{};
    float Other = 0;
    double Total = 0;
    double Instrument = 0;
};

// The pilot's files in the folder; records dated after each starting date and up
// to dtEndDate (0: no upper bound).
PilotAircraftHours ReadPilotAircraftHours(const QString& folder, const QString& strPilotName, double dtEndDate);
