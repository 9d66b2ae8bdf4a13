/*
 * Drives the earliest sign-on window held by the session. The toggle and the working-date refresh
 * both lead to RefreshSignOnWindow, which reads the window's ticks, has EarliestSignOnToShow work
 * out the figures from the pilot's day and hands them back to the window. A 36-hour tick the date
 * does not allow is cleared and the refresh is run again.
 */
#include "SignOn.h"

#include "DayEntry.h"
#include "Pilot.h"
#include "PilotDay.h"
#include "PilotDays.h"
#include "PilotSettings.h"
#include "ProgramState.h"
#include "ToolWindows.h"
#include "frmMain.h"
#include "frmSignOn.h"

frmSignOn& LoadSignOnWindow(DayEntrySession& session) { return session.SignOnWindow.load(session); }

void UnloadSignOnWindow(DayEntrySession& session) { session.SignOnWindow.unload(); }

void ToggleEarliestSignOn(DayEntrySession& session) {
    frmSignOn& window = LoadSignOnWindow(session);
    if (window.isVisible()) {
        UnloadSignOnWindow(session);
        return;
    }
    // Shown before the refresh, because RefreshSignOnWindow returns at once for a hidden window.
    window.show();
    RefreshSignOnWindowForWorkingDate(session);
    session.RequireWindow().activateWindow();
}

void RefreshSignOnWindowForWorkingDate(DayEntrySession& session) {
    RefreshSignOnWindow(session, session.RequireWindow().Pilot(), session.CurrentWorkDate);
}

EarliestSignOnShown EarliestSignOnToShow(const ::Pilot& pilot, double date, int16_t scheme,
                                         const SignOnAssumptions& assumptions) {
    PilotDay day = pilot.Days().Item(date);
    const std::shared_ptr<PilotDayEarliestSignOn> earliest = day.EarliestSignOn();
    // All three assumptions are set before Value is read, so that the figure takes them into
    // account.
    earliest->setRestSubsequent2200To0600(assumptions.Free2200To0600);
    earliest->setRestSubsequent36Hours(assumptions.Free36Hours);
    earliest->setSubsequentDutyTourUnder6Hours(assumptions.DutyTourUnder6Hours);
    EarliestSignOnShown shown;
    shown.Value = earliest->Value();
    shown.Free2200To0600Allowed = earliest->RestSubsequent2200To0600Valid();
    // A split duty under Part V gives false, and so does a scheme other than these two.
    shown.Free36HoursAllowed =
        scheme == dbCAO48DispensationPart4 || (scheme == dbCAO48DispensationPart5 && !day.Hours().DutyIsSplit());
    return shown;
}

void RefreshSignOnWindow(DayEntrySession& session, const ::Pilot& objPilot, double dtDate) {
    frmSignOn& window = LoadSignOnWindow(session);
    if (!window.isVisible()) return;
    const SignOnAssumptions assumptions = window.readAssumptions();
    const EarliestSignOnShown shown =
        EarliestSignOnToShow(objPilot, dtDate, session.Program.CurrentPilotConfig.CAOSetup(), assumptions);
    window.showEarliestSignOn(shown);
    // The figure just shown rested on the disallowed tick. With the box cleared, the second pass
    // skips this branch and goes on to RefreshSetup, so the recursion ends there.
    if (!shown.Free36HoursAllowed && assumptions.Free36Hours) {
        // The box's own handler would refresh for the working date, which a move has not replaced yet.
        window.clearFree36HoursQuietly();
        RefreshSignOnWindow(session, objPilot, dtDate);
        return;
    }
    window.RefreshSetup();
}
