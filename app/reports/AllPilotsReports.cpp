/*
 * Turns a report number into a running report. DoPrint keeps the type, pilots and title in
 * members, then either runs the report at once or opens a prompt whose callbacks lead to the pfrm
 * handlers. Those handlers read report_ again to choose what to build, so it has to be set before
 * a prompt opens. The banded reports built here load first, then name the pilots left out, then
 * preview, while duty sheets go straight to the printer. The prompts live on DoPrint's stack, and
 * the member pointers to them are meant for use just while they are open.
 */
#include "AllPilotsReports.h"

#include "CommandGuard.h"
#include "CommonDialogs.h"
#include "CurrencyChecksDue.h"
#include "DataStore.h"
#include "DayRecordSet.h"
#include "DutySheet.h"
#include "LinePrinter.h"
#include "PilotReports.h"
#include "PilotWindowLinks.h"
#include "PrintDialogs.h"
#include "Prompts.h"
#include "ReportPilots.h"
#include "SummaryItemTable.h"
#include "TarrowinORVAuditReport.h"
#include "WindowHelpers.h"
#include "frmMonthRange.h"
#include "frmPilotSum.h"
#include "frmPrint.h"
#include "rptNoruDutyAndFlightTotals.h"
#include "rptNoruMonthTally.h"
#include "rptPilotORV.h"
#include "rptPilotSummary.h"
#include "rptWendrelPilotsExperienceSummary.h"

#include <QApplication>

using enum AllPilotsReport;

namespace {

QWidget* Owner() { return QApplication::activeWindow(); }

// The pilots the report left out, then its preview.
void Preview(AllPilotsBandedReport& report, QWidget* owner) {
    // Show waits until the preview is closed, so the list has to come first for the user to know
    // of the gaps while reading.
    ShowPilotsLeftOut(report.PilotsLeftOut());
    report.Show(owner);
}

// AllPilotsORV uses the same form but is answered with one date, so it is not listed here and
// DoPrint tests for it separately. DatesOnly5 and DatesOnly6 are listed because they still prompt.
bool NeedsDateRange(AllPilotsReport report) {
    switch (report) {
    case ExperienceSummaryDateRange:
    case Audit:
    case DatesOnly5:
    case DatesOnly6:
    case DutySheets: return true;
    default: return false;
    }
}

bool NeedsMonthRange(AllPilotsReport report) {
    return report == DutyAndFlightTotals || report == NightShiftsNotAvailable || report == DutyExtensions;
}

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
    // Cleared before a window opens, since the preview and the message both wait for the user. The
    // catch above does the same for a failed Load and lets the error travel on.
    SetHourglass(false);
    if (hasRecords) {
        Preview(report, Owner());
        return;
    }
    ShowPilotsLeftOut(report.PilotsLeftOut());
    ShowMessage(QStringLiteral("There is no information to print"), mbInformation, title);
}

}  // namespace

std::optional<AllPilotsReport> AllPilotsReportOf(int32_t eReport) {
    // The check comes before the cast and leans on AllPilotsORV being the highest number: 11
    // passes, while 12 and -1 give nullopt. A type added after it must move this bound.
    if (eReport < 0 || eReport > static_cast<int32_t>(AllPilotsORV)) return std::nullopt;
    return static_cast<AllPilotsReport>(eReport);
}

QString AllPilotsReportTitle(AllPilotsReport report) {
    switch (report) {
    case CurrencyChecksDue: return QString();
    case PilotSummary: return QStringLiteral("Pilot Summary");
    case ExperienceSummary: return QStringLiteral("Pilots' Experience Summary");
    case ExperienceSummaryDateRange: return QStringLiteral("Pilots' Experience Summary (Date Range)");
    case Audit: return QStringLiteral("Flight & Duty Times Audit");
    case DatesOnly5:
    case DatesOnly6: return QStringLiteral("Print Dates");
    case DutyAndFlightTotals: return QStringLiteral("Total Stratavane");
    case NightShiftsNotAvailable: return QStringLiteral("Night Shifts Not Available Due To 40 Hour Rule");
    case DutyExtensions: return QStringLiteral("Duty Extensions");
    case DutySheets: return QStringLiteral("Duty and Flight Time Sheets");
    case AllPilotsORV: return QStringLiteral("Stratavane - All Pilots");
    }
    return QString();
}

QString AllPilotsReportTitle(int32_t eReport) {
    const std::optional<AllPilotsReport> report = AllPilotsReportOf(eReport);
    return report ? AllPilotsReportTitle(*report) : QString();
}

// Just the owner function is copied, so links need not outlive this object.
AllPilotsReports::AllPilotsReports(const PilotWindowLinks& links) : pilotListOwner_(links.PilotListOwner) {}

void AllPilotsReports::DoPrint(int32_t eReport, double dtWorkDate, const CollectionEx& colSelectedPilots) {
    report_ = AllPilotsReportOf(eReport);
    if (!PrinterInstalledOrWarn()) return;
    pilots_ = colSelectedPilots;
    title_ = AllPilotsReportTitle(eReport);
    if (!report_) return;  // a number that is no type starts nothing
    const AllPilotsReport report = *report_;
    switch (report) {
    case CurrencyChecksDue: PrintCurrencyChecksDue(dtWorkDate); return;
    // The owner is looked up at the moment of printing; with no function set, as after default
    // construction, it is null.
    case PilotSummary: ShowPilotSummaryReport(dtWorkDate, pilotListOwner_ ? pilotListOwner_() : nullptr); return;
    case ExperienceSummary: ShowWendrelSummary(dtWorkDate, 0, title_); return;
    default: break;
    }
    if (NeedsDateRange(report) || report == AllPilotsORV) {
        frmPrint prompt(Owner());
        pfrmPrint_ = &prompt;
        // The second argument is 0 for AllPilotsORV, which the single-date handler answers, and 1
        // for the types the range handler answers.
        prompt.Initialize(title_, report == AllPilotsORV ? 0 : 1, dtWorkDate);
        ShowDatePrompt(
            prompt, [this](double start, double end) { pfrmPrint_PrintReportWithDateRange(start, end); },
            [this](double date) { pfrmPrint_PrintReportWithDate(date); });
        pfrmPrint_ = nullptr;
    } else if (NeedsMonthRange(report)) {
        frmMonthRange prompt(Owner());
        pfrmMonthRange_ = &prompt;
        CentreForm(&prompt);
        prompt.Initialize(title_, dtWorkDate);
        prompt.OK = [this](const Month& start, const Month& end) {
            // The report is started while the month prompt is still open; accept comes after it
            // and ends exec below.
            RunCommand([&] { pfrmMonthRange_OK(start, end); });
            pfrmMonthRange_->accept();
        };
        prompt.Cancel = [this] { pfrmMonthRange_Cancel(); };
        prompt.exec();
        pfrmMonthRange_ = nullptr;
    }
}

void AllPilotsReports::pfrmPrint_PrintReportWithDateRange(double dtStartDate, double dtEndDate) {
    if (!report_) return;
    switch (*report_) {
    case ExperienceSummaryDateRange: ShowWendrelSummary(dtStartDate, dtEndDate, title_); break;
    case Audit: TarrowinORVAuditReport().DoPrint(dtStartDate, dtEndDate); break;
    case DutySheets: {
        const bool remarks = AskIncludeRemarks();
        // Declining the printer dialog ends the case before a printer is set up or a pilot's
        // records are read.
        if (!ShowPrinterDialog(Owner())) break;
        LinePrinter printer(&ProgramPrinter());
        // The copy count goes to PrintAllDutySheets and on to each PrintDutySheet call, so the
        // printer is told that the caller handles copies.
        printer.setCallerPrintsCopies();
        // Clamping before the cast keeps the count within int16_t: 0 becomes 1 and 40000 becomes
        // 32767. The left-out names are known once the run has finished, so here they are shown
        // after printing.
        ShowPilotsLeftOut(PrintAllDutySheets(printer, dtStartDate, dtEndDate, remarks,
                                             static_cast<int16_t>(std::clamp(ChosenCopies(), 1, 32767))));
        break;
    }
    default: break;  // types 5 and 6 stand for no report
    }
}

void AllPilotsReports::pfrmPrint_PrintReportWithDate(double dtDate) {
    // An empty report_ compares unequal, so nothing happens before DoPrint has set a type.
    if (report_ == AllPilotsORV) ShowAllPilotsORVReport(dtDate);
}

void AllPilotsReports::pfrmMonthRange_OK(const Month& objStartMonth, const Month& objEndMonth) {
    if (report_ == DutyAndFlightTotals) {
        rptNoruDutyAndFlightTotals report;
        report.Load(objStartMonth, objEndMonth);
        Preview(report, Owner());
    } else if (report_ == NightShiftsNotAvailable || report_ == DutyExtensions) {
        rptNoruMonthTally report;
        // The first argument selects the tally: 0 for night shifts not available, 1 for duty
        // extensions.
        report.Load(report_ == NightShiftsNotAvailable ? 0 : 1, objStartMonth, objEndMonth);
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
    // Declared before the pilots are gathered and alive until return, so it spans each read in the
    // loop.
    const ReadOnlySummaryItems readOnly;
    const ReportPilots pilots = PilotsForReport();
    QStringList leftOut = pilots.LeftOut;
    const QString folder = GetDataDirectory();
    for (const Pilot& pilot : pilots.Usable) {
        DayRecordSet days;
        // One unreadable day file costs just that pilot's sheet: the name joins those
        // PilotsForReport already left out, and the loop goes on.
        if (!ReadReportPilotDays(folder + pilot.EntryName(), days)) {
            leftOut << pilot.Name();
            continue;
        }
        const DutySheet sheet = GatherDutySheet(pilot.EntryName(), days, ReadCachedPilotConfig(pilot.EntryName()),
                                                dtStartDate, dtEndDate, includeRemarks);
        // The days are closed before printing, so the sheet must already hold what PrintDutySheet
        // needs; gathering has to stay above this line.
        ClosePilotDays(days);
        PrintDutySheet(printer, sheet, dtStartDate, dtEndDate, includeRemarks, copies);
    }
    return leftOut;
}
