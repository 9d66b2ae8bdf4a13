#include "AllPilotsReports.h"

#include "CommandGuard.h"
#include "CommonDialogs.h"
#include "CurrencyChecksDue.h"
#include "DataStore.h"
#include "DayRecordSet.h"
#include "DutySheet.h"
#include "LinePrinter.h"
#include "PilotReports.h"
#include "PrintDialogs.h"
#include "ReportPilots.h"
#include "SummaryItemTable.h"
#include "PilotWindowLinks.h"
#include "TarrowinORVAuditReport.h"
#include "WindowHelpers.h"
#include "frmPilotSum.h"
#include "frmMonthRange.h"
#include "frmPrint.h"
#include "rptPilotORV.h"
#include "rptNoruDutyAndFlightTotals.h"
#include "rptNoruMonthTally.h"
#include "rptPilotSummary.h"
#include "rptWendrelPilotsExperienceSummary.h"
#include "Prompts.h"

#include <QApplication>

namespace {

QWidget* Owner() { return QApplication::activeWindow(); }

// The pilots the report left out, then its preview.
void Preview(AllPilotsBandedReport& report, QWidget* owner) {
    ShowPilotsLeftOut(report.PilotsLeftOut());
    report.Show(owner);
}

bool NeedsDateRange(int32_t report) { return (report >= 3 && report <= 6) || report == 10; }
bool NeedsMonthRange(int32_t report) { return report >= 7 && report <= 9; }

// As at the date (end 0) or over the range; a summary with no aircraft-type
// record says so instead of previewing.
void ShowWendrelSummary(double dtDate, double dtEndDate, const QString& title) {
    rptWendrelPilotsExperienceSummary report;
    SetHourglass(true);
    bool hasRecords = false;
    try {
        hasRecords = report.Load(dtDate, dtEndDate);
    } catch (...) {
        SetHourglass(false);
        throw;
    }
    SetHourglass(false);
    if (hasRecords) {
        Preview(report, Owner());
        return;
    }
    ShowPilotsLeftOut(report.PilotsLeftOut());
    ShowMessage(QStringLiteral("There is no information to print"), mbInformation, title);
}

}  // namespace

QString AllPilotsReportTitle(int32_t eReport) {
    switch (eReport) {
    case 1: return QStringLiteral("Pilot Summary");
    case 2: return QStringLiteral("Pilots' Experience Summary");
    case 3: return QStringLiteral("Pilots' Experience Summary (Date Range)");
    case 4: return QStringLiteral("Flight & Duty Times Audit");
    case 5:
    case 6: return QStringLiteral("Print Dates");
    case 7: return QStringLiteral("Total Stratavane");
    case 8: return QStringLiteral("Night Shifts Not Available Due To 40 Hour Rule");
    case 9: return QStringLiteral("Duty Extensions");
    case 10: return QStringLiteral("Duty and Flight Time Sheets");
    case 11: return QStringLiteral("Stratavane - All Pilots");
    default: return QString();
    }
}

AllPilotsReports::AllPilotsReports(const PilotWindowLinks& links) : pilotListOwner_(links.PilotListOwner) {}

void AllPilotsReports::DoPrint(int32_t eReport, double dtWorkDate, const CollectionEx& colSelectedPilots) {
    report_ = eReport;
    if (!PrinterInstalledOrWarn()) return;
    pilots_ = colSelectedPilots;
    title_ = AllPilotsReportTitle(eReport);
    switch (eReport) {
    case 0: PrintCurrencyChecksDue(dtWorkDate); return;
    case 1: ShowPilotSummaryReport(dtWorkDate, pilotListOwner_ ? pilotListOwner_() : nullptr); return;
    case 2: ShowWendrelSummary(dtWorkDate, 0, title_); return;
    default: break;
    }
    if (NeedsDateRange(eReport) || eReport == 11) {
        frmPrint prompt(Owner());
        pfrmPrint_ = &prompt;
        prompt.Initialize(title_, eReport == 11 ? 0 : 1, dtWorkDate);
        ShowDatePrompt(
            prompt, [this](double start, double end) { pfrmPrint_PrintReportWithDateRange(start, end); },
            [this](double date) { pfrmPrint_PrintReportWithDate(date); });
        pfrmPrint_ = nullptr;
    } else if (NeedsMonthRange(eReport)) {
        frmMonthRange prompt(Owner());
        pfrmMonthRange_ = &prompt;
        CentreForm(&prompt);
        prompt.Initialize(title_, dtWorkDate);
        prompt.OK = [this](const Month& start, const Month& end) {
            RunCommand([&] { pfrmMonthRange_OK(start, end); });
            pfrmMonthRange_->accept();
        };
        prompt.Cancel = [this] { pfrmMonthRange_Cancel(); };
        prompt.exec();
        pfrmMonthRange_ = nullptr;
    }
}

void AllPilotsReports::pfrmPrint_PrintReportWithDateRange(double dtStartDate, double dtEndDate) {
    switch (report_) {
    case 3: ShowWendrelSummary(dtStartDate, dtEndDate, title_); break;
    case 4: TarrowinORVAuditReport().DoPrint(dtStartDate, dtEndDate); break;
    case 10: {
        const bool remarks = AskIncludeRemarks();
        if (!ShowPrinterDialog(Owner())) break;
        LinePrinter printer(&ProgramPrinter());
        printer.setCallerPrintsCopies();
        ShowPilotsLeftOut(PrintAllDutySheets(printer, dtStartDate, dtEndDate, remarks,
                                             static_cast<int16_t>(std::clamp(ChosenCopies(), 1, 32767))));
        break;
    }
    default: break;  // 5 and 6 stand for no report
    }
}

void AllPilotsReports::pfrmPrint_PrintReportWithDate(double dtDate) {
    if (report_ == 11) ShowAllPilotsORVReport(dtDate);
}

void AllPilotsReports::pfrmMonthRange_OK(const Month& objStartMonth, const Month& objEndMonth) {
    if (report_ == 7) {
        rptNoruDutyAndFlightTotals report;
        report.Load(objStartMonth, objEndMonth);
        Preview(report, Owner());
    } else if (report_ == 8 || report_ == 9) {
        rptNoruMonthTally report;
        report.Load(report_ == 8 ? 0 : 1, objStartMonth, objEndMonth);
        Preview(report, Owner());
    }
}

void AllPilotsReports::pfrmMonthRange_Cancel() {
    if (pfrmMonthRange_) pfrmMonthRange_->reject();
}

void ShowPilotSummaryReport(double dtWorkDate, QWidget* owner) {
    rptPilotSummary report;
    report.Load(dtWorkDate);
    Preview(report, owner);
}

QStringList PrintAllDutySheets(LinePrinter& printer, double dtStartDate, double dtEndDate, bool includeRemarks,
                               int16_t copies) {
    const ReadOnlySummaryItems readOnly;
    const ReportPilots pilots = PilotsForReport();
    QStringList leftOut = pilots.LeftOut;
    const QString folder = GetDataDirectory();
    for (const Pilot& pilot : pilots.Usable) {
        DayRecordSet days;
        if (!ReadReportPilotDays(folder + pilot.EntryName(), days)) {
            leftOut << pilot.Name();
            continue;
        }
        const DutySheet sheet = GatherDutySheet(pilot.EntryName(), days, ReadCachedPilotConfig(pilot.EntryName()), dtStartDate,
                                                dtEndDate, includeRemarks);
        ClosePilotDays(days);
        PrintDutySheet(printer, sheet, dtStartDate, dtEndDate, includeRemarks, copies);
    }
    return leftOut;
}
