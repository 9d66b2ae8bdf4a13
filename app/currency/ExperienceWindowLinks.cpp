/*
 * Installs the routines that open the experience windows into the session's link table. Each keeps
 * a reference to the session, which must therefore outlive the links, and takes the main form from
 * the caller to hand on to the window.
 */
#include "ExperienceWindowLinks.h"

#include "DayEntrySession.h"
#include "ProgramState.h"
#include "frmAircraftChk.h"
#include "frmMain.h"
#include "frmPilotExperienceSummary.h"
#include "frmPilotPastExperience.h"

void InstallExperienceWindows(DayEntrySession& session) {
    FeatureWindowLinks& links = session.Program.Links.Features;
    links.ShowExperienceSummary = [&session](frmMain& form, const ::Pilot& pilot, double workDate) {
        ShowExperienceSummary(session.Program.Links.Reports, &form, pilot, workDate);
    };
    links.ShowPastExperience = [&session](frmMain& form, const ::Pilot& pilot, double workDate) {
        ShowPastExperienceWindow(session.Program, &form, pilot, workDate);
    };
    links.ShowAircraftCheck = [&session](frmMain& form) { ShowAircraftCheckWindow(session, &form); };
}
