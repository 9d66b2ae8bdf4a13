#include "CurrencyWindowLinks.h"

#include "CurrencyChecksDue.h"
#include "DateSerial.h"
#include "DayEntrySession.h"
#include "PilotWindowLinks.h"
#include "Shutdown.h"
#include "frmCheckCaptains.h"
#include "frmCurrency.h"
#include "frmPilotSum.h"

namespace {
// The pilot list's working date; today before the list exists.
double PilotListWorkDate() {
    if (frmPilotSum* list = PilotListWindow()) return list->WorkDate();
    return Clock::todaySerial();
}
}  // namespace

void InstallCurrencyWindowLinks(DayEntrySession& session) {
    FeatureWindowLinks& links = session.FeatureWindows;
    links.ShowPilotCurrency = [&session](frmMain& form, const ::Pilot& pilot, double workDate) {
        ShowPilotCurrency(session, form, pilot, workDate);
    };
    links.LoadCurrencyChecksWindow = [] { LoadCurrencyChecksDue(PilotListWorkDate()); };
    links.UnloadCurrencyChecksWindow = [] { UnloadCurrencyChecksDue(); };
    links.ToggleCheckCaptains = [&session](frmMain&) { ToggleCheckCaptainsWindow(session); };
    links.UnloadCheckCaptains = [] { UnloadCheckCaptainsWindow(); };
    WindowLinks().ShowCurrencyChecksDue = [](double workDate) { ShowCurrencyChecksDue(true, workDate); };
}
