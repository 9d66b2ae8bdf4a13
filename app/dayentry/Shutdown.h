#pragma once
// The program's end: the windows close in order and, once per run, the automatic
// backup of the data folder is offered.
class frmPilotSum;
struct DayEntrySession;

void EndProgram(DayEntrySession& session);
// The pilot list shown modeless.
void ShowPilotListWindow();

// The loaded pilot list window, or null. The start-up sets it; the shutdown unloads it.
frmPilotSum* PilotListWindow();
void SetPilotListWindow(frmPilotSum* window);
