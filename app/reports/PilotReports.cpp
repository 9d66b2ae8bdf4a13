/*
 * Takes a pilot and a report number through a date prompt to the matching report. DoPrint stores
 * both in members before showing the prompt, because the prompt's callbacks bring back only dates;
 * the two handlers then choose the launcher from report_. Reports 0, 1 and 3 run from a date
 * range, 2 and 4 from a single date. InstallReportLinks offers the same routines to other windows
 * as callbacks.
 */
#include "PilotReports.h"

#include "CommandGuard.h"
#include "OptionLists.h"
#include "Prompts.h"
#include "ReportLinks.h"
#include "WindowHelpers.h"
#include "frmPrint.h"
#include "rptCurrencyChecks.h"
#include "rptPilotExperienceSummary.h"
#include "rptPilotLogbook.h"
#include "rptPilotORV.h"

#include <QApplication>

QString PilotReportTitle(int32_t eReport) {
    if (eReport == 0) return QStringLiteral("Stratavane");
    if (eReport == 4) return QStringLiteral("Pilot Details & Currency");
    // The range test comes before the cast, since 65537 narrowed to 16 bits would pass as report
    // 1.
    if (eReport < 0 || eReport > 32767 || PilotReportList().Ordinal(static_cast<int16_t>(eReport)) == 0)
        return QString();
    return PilotReportList().Description(static_cast<int16_t>(eReport));
}

void PilotReports::DoPrint(const Pilot& objPilot, int32_t eReport, double dtWorkDate) {
    if (!PrinterInstalledOrWarn()) return;
    frmPrint prompt(QApplication::activeWindow());
    // Points at a local object, so it is cleared again before DoPrint returns.
    pfrmPrint_ = &prompt;
    pilot_ = objPilot;
    report_ = eReport;
    CentreForm(&prompt);
    // The second argument is 0 for the reports handled by pfrmPrint_PrintReportWithDate and 1 for
    // those handled by the range handler. A new report number has to be added here and in the
    // matching handler.
    if (eReport >= 0 && eReport <= 4)
        prompt.Initialize(PilotReportTitle(eReport), eReport == 2 || eReport == 4 ? 0 : 1, dtWorkDate);
    ShowDatePrompt(
        prompt, [this](double start, double end) { pfrmPrint_PrintReportWithDateRange(start, end); },
        [this](double date) { pfrmPrint_PrintReportWithDate(date); });
    pfrmPrint_ = nullptr;
}

void PilotReports::pfrmPrint_PrintReportWithDateRange(double dtStartDate, double dtEndDate) {
    if (report_ == 0)
        ShowPilotORVReport(pilot_, dtStartDate, dtEndDate, AskIncludeRemarks());
    else if (report_ == 1)
        ShowLogbookReport(pilot_, dtStartDate, dtEndDate);
    else if (report_ == 3)
        ShowExperienceSummaryReport(pilot_, dtEndDate, dtStartDate);
}

void PilotReports::pfrmPrint_PrintReportWithDate(double dtDate) {
    if (report_ == 2)
        ShowExperienceSummaryReport(pilot_, dtDate, 0);
    else if (report_ == 4)
        ShowCurrencyChecksReport(pilot_, dtDate);
}

void ShowLogbookReport(const Pilot& objPilot, double dtStartDate, double dtEndDate) {
    rptPilotLogbook report;
    report.Load(objPilot, dtStartDate, dtEndDate);
    report.Show(QApplication::activeWindow());
}

// The end date comes before the start date here, unlike in ShowLogbookReport; both are doubles, so
// the compiler will not notice a swap.
void ShowExperienceSummaryReport(const Pilot& objPilot, double dtEndDate, double dtStartDate) {
    rptPilotExperienceSummary report;
    SetHourglass(true);
    try {
        report.Load(objPilot, dtEndDate, dtStartDate);
    } catch (...) {
        SetHourglass(false);
        throw;
    }
    // Restored before Show, as the preview is modal and would otherwise keep the busy pointer
    // until closed.
    SetHourglass(false);
    report.Show(QApplication::activeWindow());
}

bool AskIncludeRemarks() {
    return ShowMessage(QStringLiteral("Do you want to include Remarks in the print out?"),
                       mbYesNo | mbQuestion | mbDefaultButton2, QStringLiteral("Print Remarks")) == answerYes;
}

void InstallReportLinks(ReportLinks& links) {
    // The temporary PilotReports lives until DoPrint returns, so the prompt's callbacks can use
    // its members.
    links.DoPrintPilotReport = [](const Pilot& pilot, int32_t report, double workDate) {
        PilotReports().DoPrint(pilot, report, workDate);
    };
    links.ShowExperienceSummaryReport = ShowExperienceSummaryReport;
    links.ShowCurrencyChecksReport = ShowCurrencyChecksReport;
}
