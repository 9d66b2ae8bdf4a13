#pragma once
// Starting a report over every pilot: the printer check, the prompt the type
// needs (none, a date range, one date or a month range) titled with the report's
// name, and on its OK the report itself, previewed or printed.
#include "CollectionEx.h"
#include "Month.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

// The all-pilots report types by their published numbers.
enum class AllPilotsReport : int32_t {
    CurrencyChecksDue = 0,
    PilotSummary = 1,
    ExperienceSummary = 2,
    ExperienceSummaryDateRange = 3,
    Audit = 4,
    // Types 5 and 6 ask for a date range and start no report.
    DatesOnly5 = 5,
    DatesOnly6 = 6,
    DutyAndFlightTotals = 7,
    NightShiftsNotAvailable = 8,
    DutyExtensions = 9,
    DutySheets = 10,
    AllPilotsORV = 11,
};
// The type of that number; none outside 0 to 11.
std::optional<AllPilotsReport> AllPilotsReportOf(int32_t eReport);

class frmMonthRange;
class frmPrint;
class LinePrinter;
struct PilotWindowLinks;
class QWidget;

class AllPilotsReports {
public:
    AllPilotsReports() = default;
    // links: the pilot list the pilot summary previews over.
    explicit AllPilotsReports(const PilotWindowLinks& links);

    // Returns after the prompt (and what it started) has closed. The pilots are
    // kept and never read: every report covers every pilot of the store.
    void DoPrint(int32_t eReport, double dtWorkDate, const CollectionEx& colSelectedPilots);

    // The prompts' events.
    void pfrmPrint_PrintReportWithDateRange(double dtStartDate, double dtEndDate);
    void pfrmPrint_PrintReportWithDate(double dtDate);
    void pfrmMonthRange_OK(const Month& objStartMonth, const Month& objEndMonth);
    void pfrmMonthRange_Cancel();

private:
    // The pilot list window, or null (no list: the preview has no owner).
    std::function<QWidget*()> pilotListOwner_;
    std::optional<AllPilotsReport> report_;
    CollectionEx pilots_;
    QString title_;
    frmPrint* pfrmPrint_ = nullptr;
    frmMonthRange* pfrmMonthRange_ = nullptr;
};

// The name of an all-pilots report type, as the list has none; empty for a number
// that is no type.
QString AllPilotsReportTitle(AllPilotsReport report);
QString AllPilotsReportTitle(int32_t eReport);

// The pilot list report as at the date, previewed over the owner (the pilot list window).
void ShowPilotSummaryReport(double dtWorkDate, QWidget* owner);

// Every usable pilot's duty and flight time sheet, each from the pilot's own day
// records (read without writing) and configuration, copies times. Returns the
// pilots left out: unusable, or whose day file cannot be read.
QStringList PrintAllDutySheets(LinePrinter& printer, double dtStartDate, double dtEndDate, bool includeRemarks,
                               int16_t copies);
