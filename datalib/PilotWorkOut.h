#pragma once
// Everything the programs show of a pilot on a date, worked out as they work it
// out: a file the readers accept but whose figures cannot be worked out (an
// overflowing summary item, a logbook whose totals fail) shows itself here.
#include "Pilot.h"

// Works out the day's hours and remarks, every summary item, the earliest sign-on,
// the logbook entries of the date, the experience and the currency checks; raises
// the error of the first that cannot be. part, when given, names what was being
// worked out ("the summary items") when it raised.
void WorkOutPilot(const Pilot& pilot, double date, QString* part = nullptr);
