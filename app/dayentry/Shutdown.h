#pragma once
// The program's end: the windows close in order and, once per run, the automatic
// backup of the data folder is offered. EndProgram itself is declared with the
// other steps in LaterSteps.h.
#include "LaterSteps.h"

class frmPilotSum;

// The loaded pilot list window, or null. The start-up sets it; the shutdown unloads it.
frmPilotSum* PilotListWindow();
void SetPilotListWindow(frmPilotSum* window);
