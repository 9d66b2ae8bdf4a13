#pragma once
// The day's flight time split over the pilot's aircraft. With "Total" chosen in the
// aircraft combo the flight-time box holds the day's flight time; with an aircraft
// chosen it holds that aircraft's share. Positions 1 to 3 are the pilot's
// configured aircraft, 4 is "Other". The split is kept for the whole run (not per
// pilot or day) and never stored: before a day is stored the box goes back to the
// total, which is all the day record takes.
#include "PilotConfig.h"

#include <QString>
#include <cstdint>

class QComboBox;
class QLineEdit;

// The split's value at position 1..4; any other position raises error 9.
double FlightSplitHours(int16_t position);
void SetFlightSplitHours(int16_t position, double hours);
// The sum of positions 1 to 4.
double FlightSplitTotal();
// Every position 0, then the open pilot's default aircraft takes the hours.
void ResetFlightSplit(double hours, const PilotConfigRecord& config);
// 4: "Other"; a blank aircraft type: "Aircraft" and the position; else the type.
QString FlightSplitAircraftName(int16_t position, const PilotConfigRecord& config);

// "Total", the three aircraft (the default one marked "*") and "Other"; then
// "Total" is selected, which runs the combo's click handling.
void FillAircraftCombo(QComboBox* combo, const PilotConfigRecord& config);
// The combo's click handling: the share typed into the box goes into the split,
// and the box shows the total or the chosen aircraft's share.
void ShowFlightSplit(QLineEdit* flightTimeBox, QComboBox* combo, const PilotConfigRecord& config);
// Before a day is stored: the flight-time box holds the day's total.
void StoreFlightSplit(QLineEdit* flightTimeBox, QComboBox* combo, const PilotConfigRecord& config);
