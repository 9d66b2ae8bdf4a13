// orv-print: lays out one report of a pilot through the program's report layer
// and writes it as PDF (the summary of experience also as HTML), with no window
// and no prompt. The data folder is read in place through the library's read-only
// open, which writes nothing, and finds the same pilots unusable as the program.
#include "AllPilotsReports.h"
#include "BandedReport.h"
#include "DataStore.h"
#include "DateSerial.h"
#include "GraphWidget.h"
#include "LinePrinter.h"
#include "NumericLocale.h"
#include "OrvDatabase.h"
#include "OrvError.h"
#include "Pilot.h"
#include "PilotAircraftTypeTable.h"
#include "PilotExperience.h"
#include "PilotFiles.h"
#include "PilotPeakTimes.h"
#include "Pilots.h"
#include "RecordsCsv.h"
#include "ReportDates.h"
#include "ReportPageSink.h"
#include "ReportPreview.h"
#include "SummaryItemTable.h"
#include "TarrowinORVAuditReport.h"
#include "ToolSupport.h"
#include "frmGraph.h"
#include "rptCurrencyChecks.h"
#include "rptNoruDutyAndFlightTotals.h"
#include "rptNoruMonthTally.h"
#include "rptPilotExperienceSummary.h"
#include "rptPilotLogbook.h"
#include "rptPilotORV.h"
#include "rptPilotSummary.h"
#include "rptRamskellHelicoptersPilotsExperienceSummary.h"
#include "rptWendrelPilotsExperienceSummary.h"
#include "rptYallorinPilotsExperienceSummary.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>
#include <memory>

namespace {

// Turns one command line into one report file: main checks the options, opens the data folder for
// reading, loads a report object and has it written as PDF or HTML. Reports over every pilot go
// through WriteAllPilotsReport or WriteEveryPilotReport, which return the names of the pilots left
// out; main prints those names and changes the exit code. Reports of one pilot are laid out in
// main, apart from the graph and the HTML summary. The Ramskell summary reads a CSV file instead
// and is finished before any folder is opened. The clock has to be set and the folder opened
// before a report loads.
const char* const kTool = "orv-print";

// The limits told here are enforced by separate checks in main and ParseGraphItem, so a changed
// bound or report name has to be changed in both places. A new option also has to join the known
// list in main.
const char* const kUsage =
    "Usage: orv-print --data FOLDER [--pilot NAME | --all] --report NAME --from YYYY-MM-DD [--to YYYY-MM-DD]\n"
    "                 [--remarks] [--kind 0|1] [--item TYPE:INDEX] [--today YYYY-MM-DD] --out FILE.pdf\n"
    "       orv-print --report experience-summary-ramskell --records FILE.csv [--from YYYY-MM-DD --to YYYY-MM-DD]\n"
    "                 [--today YYYY-MM-DD] --out FILE.pdf\n"
    "\n"
    "Lays out one report and writes it as PDF. FOLDER is read in place and nothing in\n"
    "it is written. The printed date is today's, or the --today date.\n"
    "\n"
    "Reports of one pilot (the folder's only pilot when no name is given):\n"
    "  logbook            the logbook entries from --from to --to\n"
    "  experience         the summary of experience as at --from\n"
    "  experience-range   the summary of experience from --from to --to\n"
    "                     (both: --out FILE.html writes the summary's HTML export)\n"
    "  duty-times         duty and flight times from --from to --to (--remarks adds\n"
    "                     the remarks); with --all, a line per pilot on --from\n"
    "  currency           the pilot's currency checks as at --from\n"
    "  graph              the month of --from as the graph prints it; --item -1:0 (duty\n"
    "                     hours of the day, the default), -1:1, -1:2, -3:0 (flight hours\n"
    "                     of the day), -3:1 .. -3:4 (the duty or flight summary items)\n"
    "\n"
    "Reports of every pilot (--pilot is not taken):\n"
    "  pilot-list                   the summary items of every pilot as at --from\n"
    "  duty-sheets                  every pilot's duty and flight time sheet, --from to --to\n"
    "                               (--remarks adds the day remarks)\n"
    "  audit                        the flight and duty times audit, --from to --to\n"
    "  month-tally                  the months of --from to --to (at most 12): --kind 0 the\n"
    "                               days above 12 hours of duty, --kind 1 the duty hours\n"
    "  duty-flight-totals           the duty and flight hours of the months of --from to --to\n"
    "  experience-summary-wendrel   experience by configuration and type as at --from,\n"
    "                               or from --from to --to\n"
    "  experience-summary-yallorin  duty and flight hours from --from to --to\n"
    "  currency-grouped             every pilot's checks due or overdue at --from, by base\n"
    "\n"
    "The Ramskell Helicopters summary has a layout and no figures of its own: it is\n"
    "laid out over the records of FILE.csv, whose first line names the fields\n"
    "PilotName, BaseLocation, AircraftType, TotalFlight, TotalDuty, TotalDayFlight,\n"
    "TotalNightFlight and TotalDutyIncludingRest (hours with \".\" as the decimal\n"
    "point), grouped by pilot, then base, in the order of the file; --from and --to\n"
    "fill its date range.\n"
    "\n"
    "Exit codes: 0 written; 1 the folder, the pilot or the records could not be read,\n"
    "or the output could not be written; 2 bad options; 3 written, but some pilots\n"
    "could not be read (named on standard error).\n";

// The reports over every pilot, and whether each takes --to.
const QStringList kAllPilotsReports = {QStringLiteral("pilot-list"),
                                       QStringLiteral("duty-sheets"),
                                       QStringLiteral("audit"),
                                       QStringLiteral("month-tally"),
                                       QStringLiteral("duty-flight-totals"),
                                       QStringLiteral("experience-summary-wendrel"),
                                       QStringLiteral("experience-summary-yallorin")};

// Lays out a report over every pilot of the opened folder and writes it; the
// pilots it left out, for the caller to name.
QStringList WriteAllPilotsReport(const QString& report, double from, std::optional<double> to, bool remarks, int kind,
                                 const QString& out) {
    // This summary tells a single date from a range by its second argument, where 0 stands for no
    // end date. It is therefore settled before the default end below is applied.
    if (report == QStringLiteral("experience-summary-wendrel")) {
        rptWendrelPilotsExperienceSummary summary;
        // Load answers false when there is nothing to print. The throw then leaves before
        // WriteA4Pdf, and main prints the message and exits with the failure code.
        if (!summary.Load(from, to ? *to : 0)) throw OrvError(1, QStringLiteral("There is no information to print"));
        summary.WriteA4Pdf(out);
        return summary.PilotsLeftOut();
    }
    // Main passes no end date for pilot-list, which does not read this value. The other reports
    // that get here have passed main's check that --to is on or after --from.
    const double end = to.value_or(from);
    if (report == QStringLiteral("duty-sheets") || report == QStringLiteral("audit")) {
        // Every sheet's pages go into the one file as they are printed.
        PdfPageWriter pdf(out);
        // The printer draws into pdf, so pdf is declared first and outlives it. Both branches
        // share this pair, and Finish is called once, after the last page of either.
        LinePrinter printer(pdf);
        QStringList leftOut;
        if (report == QStringLiteral("duty-sheets")) {
            printer.setCallerPrintsCopies();
            leftOut = PrintAllDutySheets(printer, from, end, remarks, 1);
        } else {
            PilotPeakTimes peaks;
            // Calculate gathers the peaks of the range, so LeftOut and RecordCount are read only
            // after it. With no records the throw skips both PrintAudit and Finish.
            peaks.Calculate(GetPilotFilePaths(), from, end);
            leftOut = peaks.LeftOut();
            if (peaks.RecordCount() == 0)
                throw OrvError(1, QStringLiteral("There are no pilots to print for the ORV Audit Report"));
            PrintAudit(printer, peaks, from, end);
        }
        pdf.Finish();
        return leftOut;
    }
    // The Load calls differ in their arguments, so each report is built and loaded as its own type
    // and only then moved into the base pointer, through which the shared lines at the end write
    // the PDF and read the left-out names.
    std::unique_ptr<AllPilotsBandedReport> laidOut;
    if (report == QStringLiteral("pilot-list")) {
        auto list = std::make_unique<rptPilotSummary>();
        list->Load(from);
        laidOut = std::move(list);
    } else if (report == QStringLiteral("month-tally")) {
        auto tally = std::make_unique<rptNoruMonthTally>();
        // Dates are widened to whole months: --from 2024-03-15 with --to 2024-05-02 tallies March,
        // April and May. Main has already refused a longer span than the layout takes.
        tally->Load(kind, Month::Containing(from), Month::Containing(end));
        laidOut = std::move(tally);
    } else if (report == QStringLiteral("duty-flight-totals")) {
        auto totals = std::make_unique<rptNoruDutyAndFlightTotals>();
        totals->Load(Month::Containing(from), Month::Containing(end));
        laidOut = std::move(totals);
    } else {
        // This branch takes whatever name is left, so a report added to kAllPilotsReports needs a
        // branch of its own above or it would be laid out as this one.
        auto yallorin = std::make_unique<rptYallorinPilotsExperienceSummary>();
        yallorin->Load(from, end);
        laidOut = std::move(yallorin);
    }
    laidOut->WriteA4Pdf(out);
    return laidOut->PilotsLeftOut();
}

// "-1:2" as type and index: duty (-1) or flight (-3), 0 up to the type's items.
bool ParseGraphItem(const QString& text, int32_t& type, int16_t& index) {
    // "-1" gives one part and "-1:0:1" three, and both are refused before type and index are
    // touched. Past this point the two are overwritten even when the answer is false, so a caller
    // must not use them then.
    const QStringList parts = text.split(u':');
    if (parts.size() != 2) return false;
    bool typeOk = false, indexOk = false;
    type = parts[0].toInt(&typeOk);
    index = static_cast<int16_t>(parts[1].toInt(&indexOk));
    // The highest index depends on the type: -1:2 and -3:4 pass, while -1:3 fails. A type such as
    // -2 gets 4 here too, but the type test in the return refuses it.
    const int most = type == -1 ? 2 : 4;
    return typeOk && indexOk && (type == -1 || type == -3) && index >= 0 && index <= most;
}

// The graph's page through the line printer into the PDF file.
void WriteGraphPdf(const Pilot& pilot, int32_t type, int16_t index, double month, const QString& out) {
    GraphWidget graph;
    // Only the month and year of the date are used, so --from 2024-03-01 and --from 2024-03-31
    // draw the same graph.
    const QDate date = DateFromSerial(month);
    DrawMonthGraph(graph, pilot, type, index, date.month(), date.year(), GraphItemText(type, index));
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(out);
    // Full page puts the origin at the corner of the paper instead of the printable area. It is
    // set, like the format and file name, before the line printer is given the device.
    pdf.setFullPage(true);
    LinePrinter printer(&pdf);
    PrintGraphPage(printer, graph, pilot.Name());
    // The graph is a single page, so the document is closed straight after it.
    printer.EndDoc();
}

// The duty times of every pilot on a date, or every pilot's checks in alert by
// base, written as PDF; the pilots left out, for the caller to name.
QStringList WriteEveryPilotReport(const QString& report, double date, const QString& out) {
    std::unique_ptr<BandedReport> laidOut;
    QStringList leftOut;
    if (report == QStringLiteral("duty-times")) {
        auto all = std::make_unique<rptPilotORV>();
        all->LoadForAllPilots(date);
        // The names are taken before the move: afterwards the local pointer is null, and laidOut
        // is held as a plain BandedReport instead of the type that was asked for the names.
        leftOut = all->PilotsLeftOut();
        laidOut = std::move(all);
    } else {
        auto grouped = std::make_unique<rptWendrelCurrencyChecks>();
        grouped->Load(date);
        leftOut = grouped->PilotsLeftOut();
        laidOut = std::move(grouped);
    }
    laidOut->WriteA4Pdf(out);
    return leftOut;
}

// Takes a flag that stands alone out of the arguments; "--remarks yes" (or "no"),
// as it was once written, is taken too. Nothing when it is not there.
std::optional<bool> TakeFlag(QStringList& arguments, const QString& flag) {
    std::optional<bool> given;
    // The search starts again after each removal, so a flag given several times is taken out
    // completely and the last one decides.
    for (qsizetype i = arguments.indexOf(flag); i >= 0; i = arguments.indexOf(flag)) {
        arguments.removeAt(i);
        given = true;
        // After removeAt, index i holds the word that followed the flag. In "--remarks no --kind
        // 1" that is "no", which is taken out as well and gives false; in "--remarks --kind 1" it
        // is "--kind", which stays. The size test covers a flag at the very end.
        if (i < arguments.size() && (arguments[i] == QStringLiteral("yes") || arguments[i] == QStringLiteral("no")))
            given = arguments.takeAt(i) == QStringLiteral("yes");
    }
    // The joined forms "--remarks=yes" and "--remarks=no" are looked for last, so they override
    // the separate form, and "no" wins when both are present.
    for (const QString& value : {QStringLiteral("yes"), QStringLiteral("no")}) {
        if (arguments.removeAll(flag + u'=' + value) > 0) given = value == QStringLiteral("yes");
    }
    return given;
}

// Why a pilot was left out: the load's problem when it was loaded unusable.
QString LeftOutReason(const QString& name) {
    // The name is checked before its entry is looked up. A pilot without an entry, or whose entry
    // records no problem, gets the general reason below.
    if (PilotExists(name)) {
        QString problem = FindPilotEntry(name).Problem;
        if (!problem.isEmpty()) return problem;
    }
    return QStringLiteral("its files cannot be read");
}

// The Ramskell Helicopters summary over the records of the file; false, with the
// problem printed, when they cannot be read.
bool WriteRamskellSummary(const QString& records, std::optional<double> from, std::optional<double> to,
                          const QString& out) {
    QString problem;
    // The first list names the text fields and the second the number fields. A file that cannot be
    // read gives no record set and fills problem, which is all the caller's user sees.
    std::optional<RecordSet> flat = ReadRecordsCsv(
        records, {QStringLiteral("PilotName"), QStringLiteral("BaseLocation"), QStringLiteral("AircraftType")},
        {QStringLiteral("TotalFlight"), QStringLiteral("TotalDuty"), QStringLiteral("TotalDayFlight"),
         QStringLiteral("TotalNightFlight"), QStringLiteral("TotalDutyIncludingRest")},
        problem);
    if (!flat) {
        PrintToolError(kTool, problem);
        return false;
    }
    rptRamskellHelicoptersPilotsExperienceSummary summary;
    // The flat records are grouped on two levels, pilot outside and base inside, so the two lists
    // must stay in the same order as each other.
    summary.setDataSource(std::make_shared<const ShapedRecordset>(
        OpenShapedRecordset(*flat, {QStringLiteral("B"), QStringLiteral("ATD")},
                            {QStringLiteral("PilotName"), QStringLiteral("BaseLocation")})));
    ReportSection& header = summary.Layout().Section(QStringLiteral("ReportHeader"));
    // Without --from main leaves both dates empty, and the caption keeps what the layout gave it.
    if (from && to) header.Control(QStringLiteral("txtDate")).caption = LongDateRange(*from, *to);
    // The date comes from Clock, so --today fixes it here as well. Both captions have to be set
    // before WriteA4Pdf lays out the page.
    header.Control(QStringLiteral("txtDatePrinted")).caption = LongDate(Clock::todaySerial());
    summary.WriteA4Pdf(out);
    return true;
}

// The summary of experience's HTML export, as at the end date (start 0) or over the range.
void WriteSummaryHtml(const Pilot& pilot, double start, double end, const QString& out) {
    rptPilotExperienceSummary summary;
    // Load and ExportHtmlTemplate take the end date before the start, while ExperienceBetweenDates
    // takes the start first. All are plain doubles, so the compiler would not notice a swap.
    summary.Load(pilot, end, start);
    const std::shared_ptr<PilotExperience> experience =
        start != 0 ? pilot.ExperienceBetweenDates(start, end) : pilot.Experience(end);
    // The template is filled from the records that Load gathered and from the experience worked
    // out above, so both come first; the export format is picked up only afterwards.
    summary.ExportHtmlTemplate(pilot, end, start, summary.Records(), *experience);
    WriteReportHtml(summary.ExportFormats().front(), summary.Layout().caption, out);
}

// Letter case does not matter, so "Summary.HTML" counts. A name with another ending, even ".txt",
// is written as PDF.
bool IsHtmlFile(const QString& path) {
    return path.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive) ||
           path.endsWith(QStringLiteral(".htm"), Qt::CaseInsensitive);
}

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is built, so this has to come
    // first. The offscreen plugin needs no display; a platform already set in the environment is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // It follows the application object because on Unix Qt may set the C locale from the
    // environment while that object is built.
    PinNumericLocale();
    int exitCode = ToolExit::Success;
    const QStringList known = {QStringLiteral("data"),   QStringLiteral("pilot"), QStringLiteral("report"),
                               QStringLiteral("from"),   QStringLiteral("to"),    QStringLiteral("today"),
                               QStringLiteral("out"),    QStringLiteral("kind"),  QStringLiteral("item"),
                               QStringLiteral("records")};
    // "--all" and "--remarks" stand alone; every other option takes a value.
    QStringList arguments = app.arguments().mid(1);
    // The two flags without a value are taken out first, since ReadToolOptions treats each known
    // option as one followed by a value.
    const bool allOption = arguments.removeAll(QStringLiteral("--all")) > 0;
    const bool remarks = TakeFlag(arguments, QStringLiteral("--remarks")).value_or(false);
    const std::optional<ToolOptions> options =
        ReadToolOptions(kTool, kUsage, arguments, known, {QStringLiteral("report"), QStringLiteral("out")}, exitCode);
    if (!options) return exitCode;
    // A missing option reads as an empty string, so code that must tell missing from empty asks
    // contains instead.
    const auto value = [&](const char* name) { return options->values.value(QString::fromLatin1(name)); };

    const QString report = value("report");
    const bool ramskell = report == QStringLiteral("experience-summary-ramskell");
    // These two cannot be in the required list above, because the Ramskell summary does without
    // them.
    for (const char* name : {"data", "from"}) {
        if (!ramskell && !options->values.contains(QString::fromLatin1(name)))
            return RefuseToolOptions(kTool, QStringLiteral("option --%1 is required").arg(QString::fromLatin1(name)));
    }
    // The two truths must agree: --records with another report is refused, and so is the Ramskell
    // summary without --records.
    if (ramskell != options->values.contains(QStringLiteral("records")))
        return RefuseToolOptions(kTool,
                                 QStringLiteral("--records goes with experience-summary-ramskell, which needs it"));
    // The duty times of every pilot and the grouped currency checks are laid out over
    // every pilot on one date; the other reports over every pilot are the list's.
    const bool everyPilotOnDate =
        report == QStringLiteral("currency-grouped") || (allOption && report == QStringLiteral("duty-times"));
    const bool allPilots = kAllPilotsReports.contains(report) || everyPilotOnDate;
    const bool wendrel = report == QStringLiteral("experience-summary-wendrel");
    // True when the report needs an end date. Duty times need one for a single pilot but not with
    // --all, the Wendrel summary only when --to is given, and the Ramskell summary only when
    // --from is given.
    const bool range = report == QStringLiteral("logbook") || report == QStringLiteral("experience-range") ||
                       (report == QStringLiteral("duty-times") && !allOption) ||
                       (kAllPilotsReports.contains(report) && report != QStringLiteral("pilot-list") && !wendrel) ||
                       (wendrel && options->values.contains(QStringLiteral("to"))) ||
                       (ramskell && options->values.contains(QStringLiteral("from")));
    const QStringList onDate = {QStringLiteral("experience"), QStringLiteral("duty-times"), QStringLiteral("currency"),
                                QStringLiteral("currency-grouped"), QStringLiteral("graph")};
    // A name is unknown when none of the groups holds it. A new report on one date has to join
    // onDate, or it is refused here before its branch is reached.
    if (!range && !allPilots && !ramskell && !onDate.contains(report))
        return RefuseToolOptions(kTool, QStringLiteral("no report named \"%1\"").arg(report));
    if (allOption && report != QStringLiteral("duty-times"))
        return RefuseToolOptions(kTool, QStringLiteral("--all goes with duty-times only"));
    const bool html = IsHtmlFile(value("out"));
    if (html && report != QStringLiteral("experience") && report != QStringLiteral("experience-range"))
        return RefuseToolOptions(kTool, QStringLiteral("only the summary of experience is written as HTML"));
    int32_t graphType = -1;
    int16_t graphIndex = 0;
    if (options->values.contains(QStringLiteral("item")) && !ParseGraphItem(value("item"), graphType, graphIndex))
        return RefuseToolOptions(kTool, QStringLiteral("--item is no graph item (write it TYPE:INDEX, such as -1:1)"));
    // For the Ramskell summary a missing --from is allowed, but one that is given and malformed is
    // still refused.
    std::optional<double> from = ParseIsoDate(value("from"));
    if (!from && (!ramskell || options->values.contains(QStringLiteral("from"))))
        return RefuseToolOptions(kTool, QStringLiteral("--from is no date (write it YYYY-MM-DD)"));
    // A report on one date gets the same day as start and end, so later code can read to without
    // asking which kind it is. Both stay empty for a Ramskell summary without dates.
    std::optional<double> to = from;
    if (range) {
        to = ParseIsoDate(value("to"));
        if (!to || *to < *from) return RefuseToolOptions(kTool, QStringLiteral("--to is no date on or after --from"));
    }
    if (options->values.contains(QStringLiteral("today"))) {
        const std::optional<double> today = ParseIsoDate(value("today"));
        if (!today) return RefuseToolOptions(kTool, QStringLiteral("--today is no date (write it YYYY-MM-DD)"));
        // The clock is pinned at noon of the given day before any report is loaded, so the printed
        // date no longer depends on when the tool runs.
        const QDateTime pinned(DateFromSerial(*today), QTime(12, 0));
        // NOLINTNEXTLINE(performance-no-automatic-move): the clock is read many times, each a copy
        Clock::setSource([pinned] { return pinned; });
    }

    int kind = 0;
    if (options->values.contains(QStringLiteral("kind"))) {
        if (value("kind") != QStringLiteral("0") && value("kind") != QStringLiteral("1"))
            return RefuseToolOptions(kTool, QStringLiteral("--kind is 0 or 1"));
        kind = value("kind").toInt();
    }
    const bool months = report == QStringLiteral("month-tally") || report == QStringLiteral("duty-flight-totals");
    // The difference counts steps between months: January to December of one year is 11 and
    // passes, January to the next January is 12 and is refused.
    if (months && Month::Containing(*to).Difference(Month::Containing(*from)) > 11)
        return RefuseToolOptions(kTool, QStringLiteral("--from and --to span more than 12 months"));
    if (allPilots && options->values.contains(QStringLiteral("pilot")))
        return RefuseToolOptions(kTool, QStringLiteral("the report covers every pilot: leave out --pilot"));

    // This branch returns before the data folder is opened and so needs its own catch for
    // OrvError.
    if (ramskell) {
        try {
            return WriteRamskellSummary(value("records"), from, to, value("out")) ? ToolExit::Success
                                                                                  : ToolExit::Failure;
        } catch (const OrvError& failure) {
            PrintToolError(kTool, OrvErrorText(failure));
            return ToolExit::Failure;
        }
    }

    const QString folder = value("data");
    // Nothing the reports read may write: no summary row registered, no flown type
    // added to a pilot's aircraft types (both stay in memory).
    const ReadOnlySummaryItems readOnlyItems;
    // This and the guard object above are in place before the folder is opened. The guard is a
    // local of main, so it lasts until the tool ends.
    SetAircraftTypeCompletionInMemory(true);
    try {
        // A one-pilot report reads that pilot alone beside the shared files.
        OpenDataStoreReadOnly(folder, allPilots ? QString() : value("pilot"));
    } catch (const OrvError& failure) {
        PrintToolError(kTool, QStringLiteral("cannot read the data folder %1: %2").arg(folder, OrvErrorText(failure)));
        return ToolExit::Failure;
    }
    // The folder is made known before the output path is checked, and the check comes before any
    // report is written. An empty refusal means the path may be used.
    SetDataFolder(GetDataDirectory());
    // Nothing of the folder is written: not even through a link, nor in other letters.
    if (const QString refusal = UserFileRefusal(value("out")); !refusal.isEmpty()) {
        PrintToolError(kTool, refusal);
        return ToolExit::Failure;
    }
    QString pilotName = value("pilot");
    if (pilotName.isEmpty() && !allPilots) {
        // With no name given, an empty folder is refused just like one with several pilots. Pilots
        // are numbered from 1, so the only one is number 1.
        if (PilotCount() != 1)
            return RefuseToolOptions(
                kTool, QStringLiteral("the folder holds %1 pilots: name one with --pilot").arg(PilotCount()));
        pilotName = PilotNameAt(1);
    }

    try {
        OrvDatabase database;
        if (allPilots) {
            // The end date is passed on only for a range. For the Wendrel summary on one date, to
            // equals from here, and passing it would turn the report into a range of a single day.
            const QStringList leftOut =
                everyPilotOnDate
                    ? WriteEveryPilotReport(report, *from, value("out"))
                    : WriteAllPilotsReport(report, *from, range ? to : std::nullopt, remarks, kind, value("out"));
            for (const QString& name : leftOut)
                PrintToolError(kTool, QStringLiteral("left out pilot %1: %2").arg(name, LeftOutReason(name)));
            // The file has been written by now, so left-out pilots give a code of their own
            // instead of the failure code.
            return leftOut.isEmpty() ? ToolExit::Success : ToolExit::SomePilotsUnreadable;
        }
        if (!PilotExists(pilotName))
            return RefuseToolOptions(kTool, QStringLiteral("no pilot named \"%1\" in %2").arg(pilotName, folder));
        const Pilot pilot = database.Pilots().Item(OrvVariant::fromString(pilotName));
        // A pilot can be listed and still have been loaded unusable. That is told here, before a
        // report is laid out from it.
        if (!pilot.IsUsable()) {
            PrintToolError(kTool, QStringLiteral("cannot read pilot %1: %2").arg(pilotName, pilot.Problem()));
            return ToolExit::Failure;
        }
        if (report == QStringLiteral("graph")) {
            WriteGraphPdf(pilot, graphType, graphIndex, *from, value("out"));
            return ToolExit::Success;
        }
        if (html) {
            // A start of 0 asks for the summary as at the end date.
            WriteSummaryHtml(pilot, range ? *from : 0, *to, value("out"));
            return ToolExit::Success;
        }
        std::unique_ptr<BandedReport> laidOut;
        if (report == QStringLiteral("duty-times")) {
            auto duty = std::make_unique<rptPilotORV>();
            duty->Load(pilot, *from, *to, remarks);
            laidOut = std::move(duty);
        } else if (report == QStringLiteral("currency")) {
            auto currency = std::make_unique<rptPilotCurrencyChecks>();
            currency->Load(pilot, *from);
            laidOut = std::move(currency);
        } else if (report == QStringLiteral("logbook")) {
            auto logbook = std::make_unique<rptPilotLogbook>();
            logbook->Load(pilot, *from, *to);
            laidOut = std::move(logbook);
        } else {
            auto summary = std::make_unique<rptPilotExperienceSummary>();
            // For experience, to equals from, so --from 2024-03-31 loads the summary as at that
            // day with start 0. For experience-range the same call gets --to as its end and --from
            // as its start.
            summary->Load(pilot, *to, range ? *from : 0);
            laidOut = std::move(summary);
        }
        laidOut->WriteA4Pdf(value("out"));
    } catch (const OrvError& failure) {
        PrintToolError(kTool, OrvErrorText(failure));
        return ToolExit::Failure;
    }
    return ToolExit::Success;
}
