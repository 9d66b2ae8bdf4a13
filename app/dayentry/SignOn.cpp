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

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>

namespace {

ToolWindowSlot<frmSignOn>& Slot() {
    static ToolWindowSlot<frmSignOn> slot;
    return slot;
}

}  // namespace

frmSignOn* SignOnWindow() { return Slot().loaded(); }

frmSignOn& LoadSignOnWindow(DayEntrySession& session) { return Slot().load(session); }

void UnloadSignOnWindow() { Slot().unload(); }

void ToggleEarliestSignOn(DayEntrySession& session) {
    frmSignOn& window = LoadSignOnWindow(session);
    if (window.isVisible()) {
        UnloadSignOnWindow();
        return;
    }
    window.show();
    RefreshSignOnWindowForWorkingDate(session);
    session.RequireWindow().activateWindow();
}

void RefreshSignOnWindowForWorkingDate(DayEntrySession& session) {
    RefreshSignOnWindow(session, session.RequireWindow().Pilot(), session.CurrentWorkDate);
}

void RefreshSignOnWindow(DayEntrySession& session, const ::Pilot& objPilot, double dtDate) {
    frmSignOn& window = LoadSignOnWindow(session);
    if (!window.isVisible()) return;
    PilotDay day = objPilot.Days().Item(dtDate);
    const std::shared_ptr<PilotDayEarliestSignOn> earliest = day.EarliestSignOn();
    earliest->setRestSubsequent2200To0600(window.chkFreeSubsequent2200To0600->isChecked());
    earliest->setRestSubsequent36Hours(window.chkFreeSubsequent36Hours->isChecked());
    earliest->setSubsequentDutyTourUnder6Hours(window.chkSubsequentDutyTourUnder6Hours->isChecked());
    window.lblEarliestSO->setText(earliest->Value());
    window.chkFreeSubsequent2200To0600->setEnabled(earliest->RestSubsequent2200To0600Valid());

    const int16_t scheme = session.Program.CurrentPilotConfig.CAOSetup();
    const bool restOf36Hours = scheme == dbCAO48DispensationPart4 ||
                               (scheme == dbCAO48DispensationPart5 && !day.Hours().DutyIsSplit());
    window.chkFreeSubsequent36Hours->setEnabled(restOf36Hours);
    if (!restOf36Hours && window.chkFreeSubsequent36Hours->isChecked()) {
        // The box's own handler would refresh for the working date, which a move has not replaced yet.
        const QSignalBlocker quiet(window.chkFreeSubsequent36Hours);
        window.chkFreeSubsequent36Hours->setChecked(false);
        RefreshSignOnWindow(session, objPilot, dtDate);
        return;
    }
    window.RefreshSetup();
}
