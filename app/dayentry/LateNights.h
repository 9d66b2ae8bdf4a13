#pragma once
// Late-night duties: duty periods that reach more than half an hour into the
// pilot's late-night window (evening start to next-morning end, from the pilot's
// configuration). Pilots under CAO 48 Dispensation Part V get warnings after a
// stored day; the late-nights window shows the figures of the last date filled.
#include "DayRecordSet.h"
#include "LateNightsFigures.h"
#include "PilotConfig.h"

class frmLateNights;
struct DayEntrySession;

// After a store: the Part V limits on late nights, as information boxes.
void LateNightWarnings(const DayRecordSet& days, const PilotConfigRecord& config, double date);
// The late-nights window's figures for the date.
LateNightsFigures LateNightsToShow(const DayRecordSet& days, const PilotConfigRecord& config, double date);
// Writes the date's figures into the late-nights window, loading it hidden when needed.
void FillLateNights(DayEntrySession& session, const DayRecordSet& days, const PilotConfigRecord& config, double date);
// Shows the window for the working date, or unloads it when it is shown.
void ToggleLateNightsWindow(DayEntrySession& session);

// The window, loaded hidden when it is not loaded yet (the session holds it).
frmLateNights& LoadLateNightsWindow(DayEntrySession& session);
void UnloadLateNightsWindow(DayEntrySession& session);
