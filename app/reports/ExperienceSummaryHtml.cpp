// The summary of experience as one HTML table, the template of its HTML export.
#include "DateSerial.h"
#include "HtmlElements.h"
#include "Pilot.h"
#include "PilotExperience.h"
#include "ReportDates.h"
#include "ReportPagination.h"
#include "VbFormat.h"
#include "rptPilotExperienceSummary.h"

namespace {

// Four columns for the type, time, date and remarks, three for the instructor titles, sixteen for
// the engine hours and two for instrument time.
constexpr int16_t kColumns = 25;

// Builds the table from the top down: NewRow gives the number of the row to fill and Put fills its
// cells. Rows and columns count from 1.
class SummaryTable {
public:
    SummaryTable() { table_.setColumns(kColumns); }
    int16_t NewRow() {
        // The first call adds nothing and hands out the row the table already has, so no empty row
        // leads the table.
        if (started_) table_.setRows(static_cast<int16_t>(table_.Rows() + 1));
        started_ = true;
        return table_.Rows();
    }
    // A cell of the row with its text, alignment (0 none, 2 right, 3 centre) and spans.
    HTMLTableCell& Put(int16_t row, int16_t column, const QString& text, bool bold, int32_t alignment = 0,
                       int16_t columnSpan = 0, int16_t rowSpan = 0) {
        HTMLTableCell& cell = *table_.Cell(row, column);
        cell.Body->Text = text;
        if (bold) cell.Body->Style->Font().setBold(true);
        // Zero leaves the alignment of the cell's style as it was.
        if (alignment != 0) cell.Body->Style->Alignment = alignment;
        cell.ColumnSpan = columnSpan;
        cell.RowSpan = rowSpan;
        // Returned so that the caller can set what Put has no argument for, such as the font size
        // of the title.
        return cell;
    }
    QString toString() { return table_.toString(); }

private:
    HTMLTable table_;
    bool started_ = false;
};

// One decimal with thousands separated: 1234.56 gives "1,234.6" and 0 gives "0.0".
QString Figure(double value) { return FormatNumber(value, QStringLiteral("#,##0.0")); }

}  // namespace

// Fills the table row by row with title, captions, three heading rows, records and totals, then
// stores it as the one export format. The cells hold the actual figures, so the result fits only
// the pilot and dates passed in.
void rptPilotExperienceSummary::ExportHtmlTemplate(const Pilot& objPilot, double dtEndDate, double dtStartDate,
                                                   const RecordSet& rsExperience,
                                                   const PilotExperience& objExperience) {
    constexpr int32_t right = 2, centre = 3;
    SummaryTable table;
    int16_t row = table.NewRow();
    table.Put(row, 1, QStringLiteral("Pilot Summary of Experience"), true, 0, kColumns).Body->Style->Font().setSize(12);

    // A start date of 0 means there is no range, and the caption then names the end date alone.
    const bool range = dtStartDate != 0;
    const std::pair<QString, QString> captions[] = {
        {QStringLiteral("Pilot:"), objPilot.Name()},
        range ? std::pair{QStringLiteral("Date Range:"), LongDateRange(dtStartDate, dtEndDate)}
              : std::pair{QStringLiteral("Date as at:"), LongDate(dtEndDate)},
        {QStringLiteral("Date Printed:"), LongDate(Clock::todaySerial())}};
    for (const auto& [caption, value] : captions) {
        row = table.NewRow();
        table.Put(row, 1, caption, true);
        table.Put(row, 2, value, true, 0, kColumns - 1);
    }

    row = table.NewRow();
    const char* const spanning[] = {"AIRCRAFT TYPE", "TOTAL TIME ON TYPE", "DATE LAST FLOWN", "REMARKS"};
    // These headings reach down over all three heading rows, which is why the next two rows put
    // nothing in columns 1 to 4.
    for (int16_t c = 0; c < 4; ++c)
        table.Put(row, static_cast<int16_t>(c + 1), QString::fromLatin1(spanning[c]), false, centre, 0, 3);
    // Marked as HTML so that the BR breaks the line and is not shown as text.
    table.Put(row, 5, QStringLiteral("SPECIALIST<BR>INSTRUCTOR"), false, centre, 3).Body->TextIsHTML = true;
    table.Put(row, 8, QStringLiteral("SINGLE-ENGINE"), false, centre, 8);
    table.Put(row, 16, QStringLiteral("MULTI-ENGINE"), false, centre, 8);
    table.Put(row, 24, QStringLiteral("INSTRUMENT"), false, centre, 2);
    row = table.NewRow();
    const PilotSettings settings = objPilot.Settings();
    for (int16_t i = 1; i <= 3; ++i)
        table.Put(row, static_cast<int16_t>(4 + i), settings.InstructorTitle(i), false, 0, 0, 2);
    const char* const roles[] = {"I.C.U.S.", "DUAL", "COMMAND", "CO-PILOT"};
    // The four roles run twice, first for single-engine and then for multi-engine, two columns
    // each: r = 5 gives column 18 and roles[1], "DUAL".
    for (int16_t r = 0; r < 8; ++r)
        table.Put(row, static_cast<int16_t>(8 + 2 * r), QString::fromLatin1(roles[r % 4]), false, centre, 2);
    table.Put(row, 24, QStringLiteral("Flight"), false, centre, 0, 2);
    table.Put(row, 25, QStringLiteral("Ground"), false, centre, 0, 2);
    row = table.NewRow();
    // Only the day and night pairs are left for the third row, as the cells around them span down
    // into it.
    for (int16_t r = 0; r < 8; ++r) {
        table.Put(row, static_cast<int16_t>(8 + 2 * r), QStringLiteral("Day"), false, centre);
        table.Put(row, static_cast<int16_t>(9 + 2 * r), QStringLiteral("Night"), false, centre);
    }

    for (int record = 0; record < rsExperience.RecordCount(); ++record) {
        row = table.NewRow();
        // Fields go to columns by position, so the record set must keep the order of the headings.
        // Fields past the 25th are left out, and those from the fifth on are figures, set to the
        // right.
        for (int field = 0; field < rsExperience.FieldCount() && field < kColumns; ++field)
            table.Put(row, static_cast<int16_t>(field + 1),
                      FieldValueText(rsExperience.ValueAt(record, field), rsExperience.FieldAt(field).type, QString()),
                      false, field >= 4 ? right : 0);
    }

    const PilotFlightHours totals = objExperience.GrandTotals();
    row = table.NewRow();
    table.Put(row, 1, QStringLiteral("Total Hours:"), true, right, 4);
    // The order of this list is the order of the columns: 3 instructor figures, 8 pairs of day and
    // night and 2 instrument figures make 21, which fill columns 5 to 25.
    std::vector<float> values = {totals.Instructor(1), totals.Instructor(2), totals.Instructor(3)};
    for (const HoursDayNight& pair :
         {totals.SingleEngineICUS(), totals.SingleEngineDual(), totals.SingleEngineCommand(),
          totals.SingleEngineCoPilot(), totals.MultiEngineICUS(), totals.MultiEngineDual(), totals.MultiEngineCommand(),
          totals.MultiEngineCoPilot()}) {
        values.push_back(pair.Day);
        values.push_back(pair.Night);
    }
    values.push_back(totals.InstrumentFlight);
    values.push_back(totals.InstrumentGround);
    for (size_t i = 0; i < values.size(); ++i)
        table.Put(row, static_cast<int16_t>(5 + i), Figure(values[i]), true, right);

    const std::pair<const char*, float> summaries[] = {
        {"Total Aeronautical Experience (50% Co-Pilot Time):", objExperience.TotalAeronauticalExperience()},
        {"Grand Total Flying Hours (Bold Totals):", objExperience.GrandTotalFlyingHours()}};
    // The caption spans 23 columns and the figure the last two, so it stands under the instrument
    // columns.
    for (const auto& [caption, value] : summaries) {
        row = table.NewRow();
        table.Put(row, 1, QString::fromLatin1(caption), true, right, kColumns - 2);
        table.Put(row, 24, Figure(value), true, right, 2);
    }

    // The template marks sit in the value of a hidden input, so the text contains them but a
    // browser does not show them.
    const QString templateText =
        table.toString() + QStringLiteral("<input type=hidden value=") +
        QuoteValue(QStringLiteral("<!--MSDBRPT_Template_Title--><!--MSDBRPT_Template_Body-->")) + u'>';
    // Emptied first, so a second export replaces the template and does not add another.
    exportFormats_.clear();
    exportFormats_.push_back(ExportFormat{QStringLiteral("HTML"), 1, QStringLiteral("HTML Export (*.htm)"),
                                          QStringLiteral("*.htm"), templateText});
}
