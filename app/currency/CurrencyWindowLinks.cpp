/*
 * Fills the program's link table with routines that open, load and unload the currency windows, so
 * callers need not know those windows. The routines run later than this set-up and refer to the
 * session, which must outlive them.
 */
#include "CurrencyWindowLinks.h"

#include "CurrencyChecksDue.h"
#include "DateSerial.h"
#include "DayEntrySession.h"
#include "ProgramState.h"
#include "frmCheckCaptains.h"
#include "frmCurrency.h"

#include <memory>

namespace {
// The pilot list's working date; today before the list exists.
double PilotListWorkDate(const PilotWindowLinks& links) {
    return links.PilotListWorkDate ? links.PilotListWorkDate() : Clock::todaySerial();
}
}  // namespace

void InstallCurrencyWindowLinks(DayEntrySession& session) {
    ProgramLinks& program = session.Program.Links;
    FeatureWindowLinks& links = program.Features;
    links.ShowPilotCurrency = [&session](frmMain& form, const ::Pilot& pilot, double workDate) {
        ShowPilotCurrency(session, form, pilot, workDate);
    };
    // The working date is looked up when the link is called, not when it is installed.
    links.LoadCurrencyChecksWindow = [&program] { LoadCurrencyChecksDue(PilotListWorkDate(program.Pilots)); };
    links.UnloadCurrencyChecksWindow = [] { UnloadCurrencyChecksDue(); };
    // The check captains window, one per session, held by its two routines.
    auto checkCaptains = std::make_shared<CheckCaptainsSlot>();
    links.ToggleCheckCaptains = [&session, checkCaptains](frmMain&) {
        ToggleCheckCaptainsWindow(*checkCaptains, session);
    };
    links.UnloadCheckCaptains = [checkCaptains] { UnloadCheckCaptainsWindow(*checkCaptains); };
    program.Pilots.ShowCurrencyChecksDue = [](double workDate) { ShowCurrencyChecksDue(true, workDate); };
}
