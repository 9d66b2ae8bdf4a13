/*
 * Prints the audit in two stages: DoPrint has PilotPeakTimes work out all values, then PrintAudit
 * lays them out on a LinePrinter. The kColumns table steers the layout: headings, pilot lines and
 * averages take their positions from it, and its order must match the field numbers of
 * PilotPeakTimes. Each text is confined to a room worked out from the neighbouring columns. An
 * OrvError during printing is shown to the user, while errors during the calculation go on to the
 * caller.
 */
#include "TarrowinORVAuditReport.h"

#include "BoxTextFitting.h"
#include "CommonDialogs.h"
#include "DateSerial.h"
#include "LinePrinter.h"
#include "OrvError.h"
#include "PilotFiles.h"
#include "PilotPeakTimes.h"
#include "PrintDialogs.h"
#include "Prompts.h"
#include "ReportDates.h"
#include "ReportPagination.h"
#include "ReportPilots.h"
#include "ReportPrintError.h"
#include "VbFormat.h"
#include "WindowHelpers.h"

#include <QApplication>

namespace {

// For a left-aligned column x is where its text starts, for a right-aligned one where it ends.
struct AuditColumn {
    const char* heading;
    int x;
    bool right;
    const char* format;  // "" a plain number
};
// Fields 0 to 17 in order; field 0 is the name.
constexpr AuditColumn kColumns[kPeakTimesFieldCount] = {
    {"Name", 300, false, ""},        {"Early On", 2300, false, "0000"}, {"Late Off", 3060, false, "0000"},
    {"Peak Day", 4390, true, "0.0"}, {"Peak 14", 5150, true, "0.0"},    {"Cons Days", 5910, true, ""},
    {"Days Off", 6670, true, ""},    {"Peak Day", 7530, true, "0.0"},   {"Peak 28", 8290, true, "0.0"},
    {"Peak 365", 9050, true, "0.0"}, {"IF 90D", 9810, true, "0.0"},     {"NGT 90D", 10570, true, "0.0"},
    {"NTO Mth", 11330, true, ""},    {"NLD Mth", 12090, true, ""},      {"ILS", 12950, true, ""},
    {"VOR", 13710, true, ""},        {"NDB", 14470, true, ""},          {"GPS", 15230, true, ""},
};

// Room kept between the texts of two columns.
constexpr int kColumnGap = 60;

// Where column k's room ends and column k + 1's begins: after a right-aligned
// column its end; before a left-aligned one its start; between a left-aligned and
// a right-aligned column halfway.
double EdgeAfter(int k) {
    // Reads column k + 1, so k must stay below the last column. Late Off starts at 3060 and the
    // first Peak Day ends at 4390, so the edge between them is halfway, at 3725.
    const AuditColumn& a = kColumns[k];
    const AuditColumn& b = kColumns[k + 1];
    if (a.right) return a.x;
    if (!b.right) return b.x;
    return (a.x + b.x) / 2.0;
}

// The room of column k's texts, from left to right; the last column's reaches the page's edge.
std::pair<double, double> RoomOf(int k, double pageRight) {
    const AuditColumn& column = kColumns[k];
    // A right-aligned column gives up the gap on its left, a left-aligned one on its right. Name
    // thus runs from 300 to 2240, the first Peak Day from 3785 to 4390 and Peak 14 from 4450 to
    // 5150. The test for k == 0 keeps EdgeAfter from being asked for column -1.
    if (column.right) return {k == 0 ? 0 : EdgeAfter(k - 1) + kColumnGap, column.x};
    if (k + 1 < kPeakTimesFieldCount) return {column.x, EdgeAfter(k) - kColumnGap};
    return {column.x, pageRight};
}

// A column's value kept to its room: a name wider than it is cut, a figure made smaller.
void Place(LinePrinter& printer, int k, const QString& text) {
    const auto [left, right] = RoomOf(k, printer.Width());
    if (kColumns[k].right)
        PrintRightIn(printer, text, left, right);
    else
        PrintAtIn(printer, text, left, right);
}

// The column headings as one row: each in its column's room, a heading wider than
// that taking the free room beside it before it is cut.
void PrintHeadings(LinePrinter& printer) {
    std::vector<BoxText> row;
    for (int k = 0; k < kPeakTimesFieldCount; ++k) {
        const auto [left, right] = RoomOf(k, printer.Width());
        BoxText box{QString::fromLatin1(kColumns[k].heading),
                    printer.Font(),
                    kColumns[k].right ? TextAlign::Right : TextAlign::Left,
                    left,
                    right - left,
                    0,
                    1};
        box.heading = true;
        row.push_back(box);
    }
    // The whole row is gathered before fitting, because a wide heading can borrow room only when
    // its neighbours are known. Fitting may change the boxes, so the printing below uses their
    // fields and not RoomOf again.
    FitBoxTexts(row, {}, printer.Width());
    for (const BoxText& box : row) {
        if (box.align == TextAlign::Right)
            PrintRight(printer, box.text, box.left + box.width);
        else
            PrintAt(printer, box.text, box.left);
    }
}

QString ValueText(const PeakTimesValue& value, const char* format) {
    // Only the name is held as text. The rest are numbers: with "0000" a sign-on of 630 prints as
    // 0630, and an empty format falls back to whole numbers.
    if (const auto* name = std::get_if<QString>(&value)) return *name;
    const double number = std::get<double>(value);
    return *format ? FormatNumber(number, QString::fromLatin1(format)) : FormatNumber(number, QStringLiteral("0"));
}

void PrintHeader(LinePrinter& printer, double start, double end) {
    printer.Print();
    printer.Print();
    printer.setFontName(QStringLiteral("Tahoma"));
    printer.setFontBold(true);
    printer.setFontSize(16);
    PrintAt(printer, QStringLiteral("FLIGHT & DUTY TIMES AUDIT"), 300);
    printer.setFontSize(8);
    printer.Print();
    printer.Print();
    PrintAt(printer, QStringLiteral("Audit: ") + LongDateRange(start, end), 300);
    printer.Print();
    PrintAt(printer, QStringLiteral("Conducted: ") + LongDate(Clock::todaySerial()), 300);
    for (int i = 0; i < 3; ++i) printer.Print();
    // Measured without bold because the column headings are printed that way. Taking these widths
    // from the right edges 7530 and 12950 makes the group titles start where the headings "Peak
    // Day" and "ILS" below them start. These positions repeat values in kColumns and must be
    // changed along with them.
    printer.setFontBold(false);
    const int peakDayWidth = printer.TextWidth(QStringLiteral("Peak Day"));
    const int ilsWidth = printer.TextWidth(QStringLiteral("ILS"));
    printer.setFontBold(true);
    PrintAt(printer, QStringLiteral("PILOT"), 300);
    PrintAt(printer, QStringLiteral("DUTY PEAKS & DAYS OFF"), 2300);
    PrintAt(printer, QStringLiteral("FLIGHT TIMES"), 7530 - peakDayWidth);
    PrintAt(printer, QStringLiteral("INSTRUMENT CHECKS"), 12950 - ilsWidth);
    printer.Print();
    printer.setFontBold(false);
    SetPrinterUnderline(printer, true);
    PrintHeadings(printer);
    SetPrinterUnderline(printer, false);
    printer.setFontBold(false);
}

}  // namespace

void PrintAudit(LinePrinter& printer, const PilotPeakTimes& peaks, double dtStartDate, double dtEndDate) {
    // In portrait its right-hand columns would fall off most pages.
    if (printer.Width() < kAuditWidestColumn) printer.setOrientation(PageOrientation::Landscape);
    // The width is asked for again because turning the page changes it. An A4 sheet is about 11906
    // twips wide upright and 16838 on its side, less the margins. The check stands before the
    // first output, so a page that is too narrow gets no partial audit.
    if (printer.Width() < kAuditWidestColumn)
        throw OrvError(kReportTooWideError, QStringLiteral("Report width is larger than the paper width"));
    PrintHeader(printer, dtStartDate, dtEndDate);
    printer.setFontName(QStringLiteral("Tahoma"));
    printer.setFontSize(8);
    for (int record = 1; record <= peaks.RecordCount(); ++record) {
        // Moves down before each record, so the first one lands below the headings and not on
        // them.
        printer.Print();
        for (int field = 0; field < kPeakTimesFieldCount; ++field)
            Place(printer, field, ValueText(peaks.FieldValue(record, field), kColumns[field].format));
    }
    printer.Print();
    printer.setFontBold(true);
    PrintAt(printer, QStringLiteral("Averages"), 300);
    // Average k sits under column k + 3. Those columns are all right-aligned, so x serves directly
    // as the right edge.
    for (int k = 0; k < kPeakTimesAverageCount; ++k)
        PrintRight(printer, FormatNumber(peaks.Average(k), QStringLiteral("0.00")), kColumns[k + 3].x);
    printer.setFontBold(false);
    printer.EndDoc();
}

void TarrowinORVAuditReport::DoPrint(double dtStartDate, double dtEndDate) {
    if (!ShowPrinterDialog(QApplication::activeWindow())) return;
    PilotPeakTimes peaks;
    SetHourglass(true);
    try {
        peaks.Calculate(GetPilotFilePaths(), dtStartDate, dtEndDate);
    } catch (...) {
        // The pointer has to be restored on this path too, before the error goes on to the caller.
        SetHourglass(false);
        throw;
    }
    SetHourglass(false);
    // With every pilot left out there is nothing to print, but the names are still shown so the
    // user learns why.
    if (peaks.RecordCount() == 0) {
        ShowMessage(QStringLiteral("There are no pilots to print for the ORV Audit Report"), mbInformation | mbOKOnly,
                    QStringLiteral("Tallowby"));
        ShowPilotsLeftOut(peaks.LeftOut());
        return;
    }
    try {
        // Built inside the try, so an OrvError from setting up the printer is reported like one
        // from printing.
        LinePrinter printer(&ProgramPrinter());
        PrintAudit(printer, peaks, dtStartDate, dtEndDate);
    } catch (const OrvError& failure) {
        ReportPrintError(failure);
    }
    // Reached after a reported printing failure as well, so the left-out pilots are named either
    // way.
    ShowPilotsLeftOut(peaks.LeftOut());
}
