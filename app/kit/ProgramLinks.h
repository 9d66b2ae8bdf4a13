#pragma once
// The one way up: what a window asks of a part built above it. The program's state
// holds the one table (ProgramState::Links); start-up installs each part's routines
// into it, and a window reaches it through the program state or session it is built
// with. A routine left unset does nothing, so a window also runs on its own in a test.
#include "FeatureWindowLinks.h"
#include "PilotWindowLinks.h"
#include "ReportLinks.h"

struct ProgramLinks {
    // The pilot windows' calls into the day entry, the main window and the pilot list.
    PilotWindowLinks Pilots;
    // The per-pilot reports, for the main window and the currency windows.
    ReportLinks Reports;
    // The windows the day entry's commands open: currency, experience, exchange, graph.
    FeatureWindowLinks Features;
};
