#pragma once
// Reads everything the programs show of a pilot on a date: the day's hours and
// remarks, every summary item, the earliest sign-on, the logbook entries, the
// experience and the currency checks. A damaged file shows itself here.
#include "PilotWorkOut.h"

inline void ReadWholePilot(const Pilot& pilot, double date) { WorkOutPilot(pilot, date); }
