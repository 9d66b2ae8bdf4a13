#pragma once
// Opening, closing and refreshing the earliest sign-on window. It follows the
// working date: every date shown refreshes it while it is visible.
class Pilot;
class frmSignOn;
struct DayEntrySession;

// Shows the window for the working date, or unloads it when it is shown.
void ToggleEarliestSignOn(DayEntrySession& session);
// Shows the pilot's earliest sign-on after the date with the window's assumptions;
// only while the window is visible (the first call loads it hidden).
void RefreshSignOnWindow(DayEntrySession& session, const ::Pilot& objPilot, double dtDate);
// The same for the main window's pilot and working date.
void RefreshSignOnWindowForWorkingDate(DayEntrySession& session);

// The loaded window, or null.
frmSignOn* SignOnWindow();
// The window, loaded hidden when it is not loaded yet.
frmSignOn& LoadSignOnWindow(DayEntrySession& session);
void UnloadSignOnWindow();
