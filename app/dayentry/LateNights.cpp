/*
 * Counts late-night duties over windows of days ending at a date and turns the counts into
 * warnings or into the figures of the late-nights window. Both uses go through the same counting
 * call with the same margin, so they agree on what a late night is. The session holds the window:
 * filling loads it when needed, and toggling either unloads a visible window or fills and shows
 * it.
 */
#include "LateNights.h"

#include "DayEntrySession.h"
#include "DayWindows.h"
#include "PilotSettings.h"
#include "ProgramState.h"
#include "Prompts.h"
#include "TextHelpers.h"
#include "ToolWindows.h"
#include "VbFormat.h"
#include "frmLateNights.h"

namespace {

// A duty period counts as a late night when it holds more than this many minutes of the window.
constexpr int16_t kMarginMinutes = 30;
constexpr float kDutyHoursLimit = 40;

int16_t LateNightsIn(const DayRecordSet& days, const PilotConfigRecord& config, double date, int16_t n) {
    return CountLateNights(days, config, date, n, kMarginMinutes);
}

void ShowLateNightWarning(const QString& text) {
    ShowMessage(text, mbOKOnly | mbInformation, QStringLiteral("Warning"));
}

}  // namespace

frmLateNights& LoadLateNightsWindow(DayEntrySession& session) { return session.LateNightsWindow.load(session); }

void UnloadLateNightsWindow(DayEntrySession& session) { session.LateNightsWindow.unload(); }

void LateNightWarnings(const DayRecordSet& days, const PilotConfigRecord& config, double date) {
    // A day without a late night of its own gives no warning, even when the days before it reach a
    // limit.
    if (LateNightsIn(days, config, date, 1) <= 0 || config.CAOSetup() != dbCAO48DispensationPart5) return;
    const int16_t lastSeven = LateNightsIn(days, config, date, 7);
    if (LateNightsIn(days, config, date, 4) > 3) {
        // Four late nights in four days are also four in seven, so the else below keeps the same
        // nights from being reported twice.
        ShowLateNightWarning(QStringLiteral("You have completed the maximum of 4 consecutive late night operations."));
    } else if (lastSeven > 3) {
        ShowLateNightWarning(QStringLiteral("You have completed the maximum of 4 late night operations") + u'\r' +
                             QStringLiteral("in the preceeding 7 consecutive nights."));
    }
    // Tested apart from the limits above, so a second box can follow the first. Exactly 40 hours
    // with two late nights gives no warning; 40.5 hours does.
    if (SumDutyHoursInWindow(days, date, 7) > kDutyHoursLimit && lastSeven > 1) {
        ShowLateNightWarning(QStringLiteral("You have completed the maximum of ") + QStringLiteral("2") +
                             QStringLiteral(" late night operation(s)") + u'\r' +
                             QStringLiteral("in the preceeding 7 consecutive nights and exceeded") + u'\r' +
                             QStringLiteral("the 40 hour maximum limit."));
    }
}

LateNightsFigures LateNightsToShow(const DayRecordSet& days, const PilotConfigRecord& config, double date) {
    LateNightsFigures figures;
    figures.LateNights7 = LateNightsIn(days, config, date, 7);
    figures.LateNights28 = LateNightsIn(days, config, date, 28);
    figures.DutyHours7 = SumDutyHoursInWindow(days, date, 7);
    for (size_t i = 0; i < figures.Nights.size(); ++i) {
        // Element 0 looks at date - 6 and element 6 at the date itself, each as a window of one
        // day.
        const int16_t periods = LateNightsIn(days, config, date - static_cast<double>(6 - i), 1);
        if (periods > 0) figures.Nights[i] = true;
        // A night with two late-night periods marks the following night as well.
        if (periods > 1 && i + 1 < figures.Nights.size()) figures.Nights[i + 1] = true;
    }
    figures.FourInFourDays = LateNightsIn(days, config, date, 4) > 3;
    figures.FourInSevenDays = figures.LateNights7 > 3;
    figures.TwoInSevenOverDutyLimit = figures.DutyHours7 > kDutyHoursLimit && figures.LateNights7 > 1;
    return figures;
}

void FillLateNights(DayEntrySession& session, const DayRecordSet& days, const PilotConfigRecord& config, double date) {
    frmLateNights& window = LoadLateNightsWindow(session);
    // A disabled window is left loaded but keeps the figures it had.
    if (!window.isEnabled()) return;
    window.showLateNights(LateNightsToShow(days, config, date));
}

void ToggleLateNightsWindow(DayEntrySession& session) {
    frmLateNights& window = LoadLateNightsWindow(session);
    if (window.isVisible()) {
        UnloadLateNightsWindow(session);
        return;
    }
    window.ShowDutyLimitCaption();
    FillLateNights(session, session.CurrentDays, session.Program.CurrentPilotConfig, session.CurrentWorkDate);
    window.show();
    // Showing the window can take the activation, so it is handed back to the main window.
    if (QWidget* main = session.MainWidget()) main->activateWindow();
}
