/*
 * Fills two banded reports on currency checks, one for a single pilot and one across the pilots
 * that can be read. Each constructor takes its layout, Load writes captions into that layout and
 * rows into records_, and Show previews the result, so Load has to come first. Both work out the
 * days due against the date passed in, while the printed date comes from the clock. They differ on
 * checks without a date: the single report lists them last, the other leaves them out.
 */
#include "rptCurrencyChecks.h"

#include "CurrencyChecksLayouts.h"
#include "DataStore.h"
#include "DateSerial.h"
#include "DaysDueText.h"
#include "Pilot.h"
#include "PilotAircraftHours.h"
#include "PilotCurrencyCheck.h"
#include "ReportDates.h"
#include "VbFormat.h"

#include <QApplication>

namespace {

// What sorts a check without a date after every dated one.
constexpr double kNoDueDate = 2958465;  // 31 Dec 9999
// The largest 16-bit value, and DaysDue results are held in 16 bits, so no dated check can sort
// after it.
constexpr int32_t kNoDueDays = 32767;

// Both layouts carry these two controls: the date the checks are measured at, and the day of
// printing.
void SetDates(ReportSection& header, double date) {
    header.Control(QStringLiteral("txtDate")).caption = LongDate(date);
    header.Control(QStringLiteral("txtDatePrinted")).caption = LongDate(Clock::todaySerial());
}

}  // namespace

rptPilotCurrencyChecks::rptPilotCurrencyChecks() { layout_ = PilotCurrencyChecksLayout(); }

void rptPilotCurrencyChecks::Load(const Pilot& objPilot, double dtWorkDate) {
    layout_.orientation = PageOrientation::Portrait;
    ReportSection& header = layout_.Section(QStringLiteral("ReportHeader"));
    SetDates(header, dtWorkDate);
    const PilotDetails details = objPilot.Details();
    const std::pair<const char*, QString> captions[] = {{"lblName", details.FullName()},
                                                        {"lblSeniority", details.Seniority()},
                                                        {"lblLicenceNumber", details.LicenseNumber()},
                                                        {"lblCommencedEmployment", details.CommencedEmployment()},
                                                        {"lblBaseOrLocation", details.BaseOrLocation()},
                                                        {"lblAddress", details.Address()},
                                                        {"lblParentGuardian", details.ParentOrGuardian()},
                                                        {"lblPhone", details.Phone()},
                                                        {"lblFax", details.Fax()}};
    for (const auto& [name, text] : captions) header.Control(QString::fromLatin1(name)).caption = text;

    const PilotAircraftHours hours = ReadPilotAircraftHours(GetDataDirectory(), objPilot.EntryName(), 0);
    const QString figure = QStringLiteral("#,##0.0");
    // Shown explicitly, so the aircraft block appears whatever visibility the layout gave these
    // controls.
    for (const char* name :
         {"lblAircraftHours", "lblAircraft1", "lblAircraft2", "lblAircraft3", "lblAircraftOther", "lblAircraftTotal",
          "txtAircraft1", "txtAircraft2", "txtAircraft3", "txtAircraftOther", "txtAircraftTotal"})
        header.Control(QString::fromLatin1(name)).visible = true;
    // Control names count from 1 and the arrays from 0: lblAircraft1 takes Names[0].
    for (int i = 0; i < 3; ++i) {
        header.Control(QStringLiteral("lblAircraft%1").arg(i + 1)).caption = hours.Names[static_cast<size_t>(i)];
        header.Control(QStringLiteral("txtAircraft%1").arg(i + 1)).caption =
            FormatNumber(hours.Aircraft[static_cast<size_t>(i)], figure);
    }
    header.Control(QStringLiteral("txtAircraftOther")).caption = FormatNumber(hours.Other, figure);
    header.Control(QStringLiteral("txtAircraftTotal")).caption = FormatNumber(hours.Total, figure);
    layout_.Section(QStringLiteral("ReportFooter")).Control(QStringLiteral("txtComments")).caption = details.Comments();

    // Starts from an empty set, so loading again does not add to the rows of the previous pilot.
    records_ = RecordSet();
    PilotCurrencyChecksColumns().AppendFields(records_);
    const std::shared_ptr<PilotCurrencyChecks> checks = objPilot.CurrencyChecks();
    // Items are numbered from 1 to Count, inclusive.
    for (int16_t i = 1; i <= checks->Count(); ++i) {
        const PilotCurrencyCheck check = checks->Item(i);
        records_.AddNew();
        records_.SetValue(QStringLiteral("CurrencyCheck"), check.Name());
        // The expiry goes in as the text it was entered as, so a check whose text is no date still
        // shows what was written.
        records_.SetValue(QStringLiteral("DueDateDescription"), check.ExpiryDate());
        double due = 0;
        // DaysDue is asked only once the text has parsed as a date; the other branch uses the two
        // sentinels and sets no days description.
        if (ParseExpiryDate(check.ExpiryDate(), &due)) {
            const int16_t days = check.DaysDue(dtWorkDate);
            records_.SetValue(QStringLiteral("DueDate"), due);
            records_.SetValue(QStringLiteral("DueDays"), int32_t{days});
            records_.SetValue(QStringLiteral("DueDaysDescription"), DaysDueText(days));
        } else {
            records_.SetValue(QStringLiteral("DueDate"), kNoDueDate);
            records_.SetValue(QStringLiteral("DueDays"), kNoDueDays);
        }
        records_.Update();
    }
    // Checks due in 3 and 10 days come out in that order, then the undated ones at 32767. Those
    // tie on both days and date, so their names decide.
    records_.Sort(QStringLiteral("DueDays, DueDate, CurrencyCheck"));
}

rptWendrelCurrencyChecks::rptWendrelCurrencyChecks() { layout_ = WendrelCurrencyChecksLayout(); }

// Rows are gathered in a local set and moved into records_ at the end, so each load replaces the
// rows of the last.
bool rptWendrelCurrencyChecks::Load(double dtDate) {
    SetDates(layout_.Section(1), dtDate);
    RecordSet flat;
    WendrelCurrencyChecksColumns().AppendFields(flat);
    const ReportPilots pilots = PilotsForReport();
    leftOut_ = pilots.LeftOut;
    for (const Pilot& pilot : pilots.Usable) {
        QString base = pilot.Details().BaseOrLocation();
        // Pilots without a base share this placeholder and so fall into one group instead of a
        // group with a blank heading.
        if (base.isEmpty()) base = QStringLiteral("(Unknown Location)");
        const std::shared_ptr<PilotCurrencyChecks> checks = pilot.CurrencyChecks();
        for (int16_t j = 1; j <= checks->Count(); ++j) {
            const PilotCurrencyCheck check = checks->Item(j);
            // Filled by the parse in the condition below, which runs only when the check is in
            // alert; past the condition it holds a real date.
            double due = 0;
            // A check without a date is never in alert: it never reaches DaysDue.
            if (check.AlertLevel(dtDate) == dbPilotCurrencyCheckAlertNone || !ParseExpiryDate(check.ExpiryDate(), &due))
                continue;
            const int16_t days = check.DaysDue(dtDate);
            flat.AddNew();
            flat.SetValue(QStringLiteral("BaseLocation"), base);
            flat.SetValue(QStringLiteral("PilotName"), pilot.Name());
            flat.SetValue(QStringLiteral("CurrencyCheck"), check.Name());
            flat.SetValue(QStringLiteral("DueDate"), due);
            flat.SetValue(QStringLiteral("DueDays"), int32_t{days});
            flat.SetValue(QStringLiteral("DueDaysDescription"), DaysDueText(days));
            flat.Update();
        }
    }
    // The base leads the sort, so the rows of one base lie together before the grouping is built,
    // with the fewest days due first.
    flat.Sort(QStringLiteral("BaseLocation, DueDays, DueDate"));
    shaped_ = std::make_shared<const ShapedRecordset>(
        OpenShapedRecordset(flat, {QStringLiteral("Details")}, {QStringLiteral("BaseLocation")}));
    // Comes after the shaping, since the move empties the flat set that the shaping reads.
    records_ = std::move(flat);
    return records_.RecordCount() > 0;
}

void ShowCurrencyChecksReport(const Pilot& objPilot, double dtWorkDate) {
    // The report lives in this function, which works because Show is modal and returns after the
    // preview closes.
    rptPilotCurrencyChecks report;
    report.Load(objPilot, dtWorkDate);
    report.Show(QApplication::activeWindow());
}

void ShowWendrelCurrencyChecksReport(double dtDate) {
    rptWendrelCurrencyChecks report;
    const bool any = report.Load(dtDate);
    // Told before the preview and even when nothing is in alert, so an absent report is not taken
    // to cover the pilots who could not be read.
    ShowPilotsLeftOut(report.PilotsLeftOut());
    if (any) report.Show(QApplication::activeWindow());
}
