#pragma once
// Opening, closing and refreshing the earliest sign-on window. It follows the
// working date: every date shown refreshes it while it is visible.
#include "SignOnFigures.h"

#include <cstdint>

class Pilot;
class frmSignOn;
struct DayEntrySession;

// Shows the window for the working date, or unloads it when it is shown.
void ToggleEarliestSignOn(DayEntrySession& session);
// What the window shows for the pilot's date under the scheme and the assumptions;
// the 36-hour rest counts under Part IV, and under Part V after a duty not split.
EarliestSignOnShown EarliestSignOnToShow(const ::Pilot& pilot, double date, int16_t scheme,
                                         const SignOnAssumptions& assumptions);
// Shows the pilot's earliest sign-on after the date with the window's assumptions;
// only while the window is visible (the first call loads it hidden).
void RefreshSignOnWindow(DayEntrySession& session, const ::Pilot& objPilot, double dtDate);
// The same for the main window's pilot and working date.
void RefreshSignOnWindowForWorkingDate(DayEntrySession& session);

// The window, loaded hidden when it is not loaded yet (the session holds it).
frmSignOn& LoadSignOnWindow(DayEntrySession& session);
void UnloadSignOnWindow(DayEntrySession& session);
