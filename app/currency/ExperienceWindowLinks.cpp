#include "ExperienceWindowLinks.h"

#include "DayEntrySession.h"
#include "frmAircraftChk.h"
#include "frmMain.h"
#include "frmPilotExperienceSummary.h"
#include "frmPilotPastExperience.h"

void InstallExperienceWindows(DayEntrySession& session) {
    FeatureWindowLinks& links = session.FeatureWindows;
    links.ShowExperienceSummary = [](frmMain& form, const ::Pilot& pilot, double workDate) {
        ShowExperienceSummary(&form, pilot, workDate);
    };
    links.ShowPastExperience = [&session](frmMain& form, const ::Pilot& pilot, double workDate) {
        ShowPastExperienceWindow(session.Program, &form, pilot, workDate);
    };
    links.ShowAircraftCheck = [&session](frmMain& form) { ShowAircraftCheckWindow(session, &form); };
}
