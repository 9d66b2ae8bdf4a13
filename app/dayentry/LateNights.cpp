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
#include "frmMain.h"

#include <QLabel>
#include <QRadioButton>

namespace {

// A duty period counts as a late night when it holds more than this many minutes of the window.
constexpr int16_t kMarginMinutes = 30;
constexpr float kDutyHoursLimit = 40;

ToolWindowSlot<frmLateNights>& Slot() {
    static ToolWindowSlot<frmLateNights> slot;
    return slot;
}

int16_t LateNightsIn(const DayRecordSet& days, const PilotConfigRecord& config, double date, int16_t n) {
    return CountLateNights(days, config, date, n, kMarginMinutes);
}

void ShowLateNightWarning(const QString& text) {
    ShowMessage(text, mbOKOnly | mbInformation, QStringLiteral("Warning"));
}

}  // namespace

frmLateNights* LateNightsWindow() { return Slot().loaded(); }

frmLateNights& LoadLateNightsWindow(DayEntrySession& session) { return Slot().load(session); }

void UnloadLateNightsWindow() { Slot().unload(); }

void LateNightWarnings(const DayRecordSet& days, const PilotConfigRecord& config, double date) {
    if (LateNightsIn(days, config, date, 1) <= 0 || config.CAOSetup() != dbCAO48DispensationPart5) return;
    const int16_t lastSeven = LateNightsIn(days, config, date, 7);
    if (LateNightsIn(days, config, date, 4) > 3) {
        ShowLateNightWarning(QStringLiteral("You have completed the maximum of 4 consecutive late night operations."));
    } else if (lastSeven > 3) {
        ShowLateNightWarning(QStringLiteral("You have completed the maximum of 4 late night operations") + u'\r' +
                             QStringLiteral("in the preceeding 7 consecutive nights."));
    }
    if (SumDutyHoursInWindow(days, date, 7) > kDutyHoursLimit && lastSeven > 1) {
        ShowLateNightWarning(QStringLiteral("You have completed the maximum of ") + QStringLiteral("2") +
                             QStringLiteral(" late night operation(s)") + u'\r' +
                             QStringLiteral("in the preceeding 7 consecutive nights and exceeded") + u'\r' +
                             QStringLiteral("the 40 hour maximum limit."));
    }
}

void FillLateNights(DayEntrySession& session, const DayRecordSet& days, const PilotConfigRecord& config, double date) {
    frmLateNights& window = LoadLateNightsWindow(session);
    if (!window.isEnabled()) return;
    const int16_t lastSeven = LateNightsIn(days, config, date, 7);
    const int16_t lastTwentyEight = LateNightsIn(days, config, date, 28);
    const float dutyHours = SumDutyHoursInWindow(days, date, 7);

    window.lblNumNightDuties->setText(QString::number(lastSeven) + u' ');
    window.lblNumNightDuties28Days->setText(QString::number(lastTwentyEight) + u' ');
    window.lblDutyHours->setText(CStrNumber(dutyHours) + u' ');

    window.MouseChangable = false;
    for (QRadioButton* marker : window.rdLateNight) marker->setChecked(false);
    for (int i = 1; i <= 7; ++i) {
        const int16_t periods = LateNightsIn(days, config, date - (7 - i), 1);
        if (periods > 0) window.Marker(i)->setChecked(true);
        // A night with two late-night periods marks the following night as well.
        if (periods > 1 && i < 7) window.Marker(i + 1)->setChecked(true);
    }
    window.lbl4in4Days->setText(BooleanText(LateNightsIn(days, config, date, 4) > 3));
    window.lbl4in7Days->setText(BooleanText(lastSeven > 3));
    window.lbl2in7Days->setText(BooleanText(dutyHours > kDutyHoursLimit && lastSeven > 1));
    window.MouseChangable = true;
}

void ToggleLateNightsWindow(DayEntrySession& session) {
    frmLateNights& window = LoadLateNightsWindow(session);
    if (window.isVisible()) {
        UnloadLateNightsWindow();
        return;
    }
    window.lblWarning3->setText(QStringLiteral("Completed ") + QStringLiteral("2") +
                                QStringLiteral(" Late Night(s) in the past 7 days and 40 hrs of ") +
                                QStringLiteral("Duty") + QStringLiteral(" exceeded:"));
    FillLateNights(session, session.CurrentDays, session.Program.CurrentPilotConfig, session.CurrentWorkDate);
    window.show();
    if (frmMain* main = MainWindow()) main->activateWindow();
}
