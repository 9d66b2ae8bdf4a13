#pragma once
// The hours columns the experience windows share: the instructor titles, the single-
// and multi-engine groups and instrument flight and ground, in the order their
// cells take a set of hours.
#include "PilotFlightHours.h"

#include <array>

class Headers;
class PilotSettings;

constexpr int kHoursColumnCount = 21;
using HoursInColumns = std::array<float, kHoursColumnCount>;

// Positions within the 21 of the sixteen engine values, the bold cells of a totals row.
constexpr int kFirstEngineValue = 3;
constexpr int kLastEngineValue = 18;
// The totals rows' colour behind those cells (red DF, green F8, blue FF).
constexpr int32_t kTotalsBackColour = 0xFFF8DF;

// Appends, all centred: "Specialist/Instructor" over the pilot's instructor titles,
// the engine groups, and "Instrument" over "Flight" and "Ground".
void AddHoursColumnHeaders(Headers headers, const PilotSettings& settings);

// Instructor 1 to 3, the Day and Night of the eight engine members (single-engine
// ICUS, Dual, Command, Co-Pilot, then multi-engine), instrument flight, ground.
HoursInColumns HoursInColumnOrder(const PilotFlightHours& hours);
PilotFlightHours HoursFromColumnOrder(const HoursInColumns& values);
