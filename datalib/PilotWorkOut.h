#pragma once
// Everything the programs show of a pilot on a date, worked out as they work it
// out: a file the readers accept but whose figures cannot be worked out (an
// overflowing summary item, a logbook whose totals fail) shows itself here.
#include "Pilot.h"

#include <QString>
#include <functional>

// Works out the day's hours and remarks, every summary item, the earliest sign-on,
// the logbook entries of the date, the experience and the currency checks; raises
// the error of the first that cannot be. part, when given, names what was being
// worked out ("the summary items") when it raised.
void WorkOutPilot(const Pilot& pilot, double date, QString* part = nullptr);

// The pilot of the open store opened as the program opens it, and everything that
// open shows worked out in memory (no file written) on today and on the pilot's
// last entry date, as a second look after the record checks: the file each failing
// figure comes from first, as fileNameOf names a kind (1 to 5), and why ("'Anna.60C':
// the summary items of 14-Mar-24 cannot be worked out (error 6: Overflow)."), or
// an empty text.
QString PilotWorkOutProblem(const QString& pilotName, const std::function<QString(int16_t kind)>& fileNameOf);

// The same for pilots of another folder (a working copy about to come in), each
// opened from it read-only; the program's own store is opened again afterwards as it
// was. The first problem, or an error opening either folder, in words; empty when none.
QString PilotsWorkOutProblemIn(const QString& folder, const QStringList& pilotNames);
