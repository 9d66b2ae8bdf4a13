/*
 * Builds the duty and flight time report in two shapes over one layout. Load writes a pilot's
 * headings and lets addPilotDays add rows day by day, while LoadForAllPilots relabels the same
 * columns and lets addAllPilotsRow add one row for a pilot. Both shapes get their figures from
 * FillFigures, whose flag leaves out what the second does not show. ItemCount bounds numbered
 * columns both there and in setColumnCaptions, so a heading and its figures share an index.
 * newRecordSet has to run before rows are added, and the two free functions at the end load a
 * report and then show it.
 */
#include "rptPilotORV.h"

#include "Constants.h"
#include "DateSerial.h"
#include "OrvDatabase.h"
#include "Pilot.h"
#include "PilotDay.h"
#include "PilotORVLayout.h"
#include "PilotReports.h"
#include "ReportDates.h"
#include "VbFormat.h"

#include <QApplication>
#include <algorithm>

namespace {

const QString kHours = QStringLiteral("0.0");

// A summary value as it comes: numbers in their plain text, texts as they are.
QString AsReturned(const OrvVariant& value) {
    switch (value.kind()) {
    case OrvVariant::Kind::Byte:
    case OrvVariant::Kind::Integer:
    case OrvVariant::Kind::Long: return QString::number(value.toWholeNumber());
    case OrvVariant::Kind::Single: return CStrNumber(static_cast<float>(value.toReal()));
    case OrvVariant::Kind::Double: return CStrNumber(value.toReal());
    case OrvVariant::Kind::Date: return FormatDate(value.toReal(), QStringLiteral("short date"));
    case OrvVariant::Kind::String: return value.toText();
    case OrvVariant::Kind::Empty: break;
    }
    return QString();
}

// Only a number below 0 is an exceeded limit; a text or nothing never is.
bool IsNegativeNumber(const OrvVariant& value) {
    if (value.isWholeNumber()) return value.toWholeNumber() < 0;
    const auto kind = value.kind();
    return (kind == OrvVariant::Kind::Single || kind == OrvVariant::Kind::Double) && value.toReal() < 0;
}

// The cap holds the item number within the columns a caller has: a highest index of 4 with a cap
// of 3 gives 3. The default is the largest int16_t, so it limits nothing. Loops call this in their
// condition, so the constant is asked for again on each pass.
int16_t ItemCount(int32_t type, int16_t most = 32767) {
    return std::min(OrvDatabase().Constants().MaxSummaryItemIndex(type), most);
}

void Set(RecordSet& records, const QString& field, const QString& value) { records.SetValue(field, value); }

// The figures a first duty row and an all-pilots row share; true when a duty or
// flight remaining item is below 0.
bool FillFigures(RecordSet& records, PilotDay& day, const PilotHours& hours, bool allPilots, int16_t gpsUnits) {
    // Once true it stays true, so one negative remaining item among the duty and flight limits is
    // enough. With allPilots set, the remaining items are not asked for and the result is false.
    bool exceeded = false;
    Set(records, QStringLiteral("DutyDay"), FormatNonZero(hours.DutyDay(), kHours));
    for (int16_t n = 1; n <= ItemCount(dbSummaryItemDutyCompletedTime, 3); ++n) {
        Set(records, QStringLiteral("DutyTotal%1").arg(n),
            FormatNonZero(day.Summary(dbSummaryItemDutyCompletedTime, n), kHours));
        if (!allPilots && IsNegativeNumber(day.Summary(dbSummaryItemDutyRemainingTime, n))) exceeded = true;
    }
    Set(records, QStringLiteral("FlightTime"), FormatNonZero(hours.FlightTime(), kHours));
    for (int16_t n = 1; n <= ItemCount(dbSummaryItemFlightCompletedTime, 5); ++n) {
        Set(records, QStringLiteral("FlightTotal%1").arg(n),
            FormatNonZero(day.Summary(dbSummaryItemFlightCompletedTime, n), kHours));
        if (!allPilots && IsNegativeNumber(day.Summary(dbSummaryItemFlightRemainingTime, n))) exceeded = true;
    }
    Set(records, QStringLiteral("InstrumentFlightTime"), FormatNonZero(hours.InstrumentFlightTime(), kHours));
    // These two fields stay unset in the all-pilots rows.
    if (!allPilots) {
        Set(records, QStringLiteral("InstrumentGround"), FormatNonZero(hours.InstrumentGround(), kHours));
        Set(records, QStringLiteral("InstrumentTime"), FormatNonZero(hours.InstrumentTime(), kHours));
    }
    for (int16_t k = 1; k <= ItemCount(dbSummaryItemInstrumentTime); ++k)
        Set(records, QStringLiteral("InstrumentTimeTotal%1").arg(k),
            FormatNonZero(day.Summary(dbSummaryItemInstrumentTime, k), kHours));
    Set(records, QStringLiteral("InstrumentFlightCheck"),
        hours.InstrumentFlightCheck ? QStringLiteral("YES") : QString());
    Set(records, QStringLiteral("NightFlightTime"), FormatNonZero(hours.NightFlightTime(), kHours));
    for (int16_t k = 1; k <= ItemCount(dbSummaryItemNightFlightTime); ++k)
        Set(records, QStringLiteral("NightFlightTotal%1").arg(k),
            FormatNonZero(day.Summary(dbSummaryItemNightFlightTime, k), kHours));
    // Counts are written as they are, so 0 take-offs show as 0, while the hours around them go
    // blank at 0.
    Set(records, QStringLiteral("NightTakeoffs"), QString::number(hours.NightTakeOffs));
    Set(records, QStringLiteral("NightLandings"), QString::number(hours.NightLandings));
    for (int16_t k = 1; k <= ItemCount(dbSummaryItemNightTakeOffs); ++k)
        Set(records, QStringLiteral("NightTakeoffsTotal%1").arg(k),
            AsReturned(day.Summary(dbSummaryItemNightTakeOffs, k)));
    for (int16_t k = 1; k <= ItemCount(dbSummaryItemNightLandings); ++k)
        Set(records, QStringLiteral("NightLandingsTotal%1").arg(k),
            AsReturned(day.Summary(dbSummaryItemNightLandings, k)));
    for (int16_t k = 1; k <= ItemCount(dbSummaryItemInstrumentApproach); ++k)
        Set(records, QStringLiteral("InstrumentApproach%1").arg(k),
            AsReturned(day.Summary(dbSummaryItemInstrumentApproach, k)));
    // For a single pilot the item count alone sets how many approach cells are filled, and Load
    // hides the second column for a pilot with one unit. In the all-pilots list the units can
    // differ from row to row, so the cells are limited instead: 1 unit with a maximum of 2 fills
    // GPSApproach1 and leaves GPSApproach2 and GPSnpa unset.
    const int16_t maxGps = OrvDatabase().Constants().MaxGPSApproaches();
    const int16_t gpsItems = allPilots ? std::min(gpsUnits, maxGps) : ItemCount(dbSummaryItemGPSApproach);
    for (int16_t k = 1; k <= gpsItems; ++k)
        Set(records, QStringLiteral("GPSApproach%1").arg(k), AsReturned(day.Summary(dbSummaryItemGPSApproach, k)));
    if (maxGps > 1 && (!allPilots || gpsUnits > 1))
        Set(records, QStringLiteral("GPSnpa"), AsReturned(day.Summary(dbSummaryItemDualGPSnpa, 1)));
    return exceeded;
}

}  // namespace

// Only an exact 0 goes blank, so negative values and small ones such as 0.04 still go through the
// pattern.
QString FormatNonZero(float value, const QString& pattern) {
    return value == 0 ? QString() : FormatNumber(value, pattern);
}

QString FormatNonZero(const OrvVariant& value, const QString& pattern) {
    switch (value.kind()) {
    case OrvVariant::Kind::Single: return FormatNonZero(static_cast<float>(value.toReal()), pattern);
    case OrvVariant::Kind::Double: return value.toReal() == 0 ? QString() : FormatNumber(value.toReal(), pattern);
    case OrvVariant::Kind::Byte:
    case OrvVariant::Kind::Integer:
    case OrvVariant::Kind::Long:
        return value.toWholeNumber() == 0 ? QString() : FormatNumber(value.toWholeNumber(), pattern);
    // Dates, texts and empty values ignore the pattern: a text item shows unchanged, an empty one
    // as a blank.
    default: return AsReturned(value);
    }
}

rptPilotORV::rptPilotORV() { layout_ = PilotORVLayout(); }

void rptPilotORV::setUpPage() {
    // The layout carries the page: landscape A4, margins 600 top, 700 bottom and left, 0 right.
    layout_.orientation = PageOrientation::Landscape;
    layout_.paperA4 = true;
}

void rptPilotORV::setColumnCaptions(const SummaryItemSetups& setups) {
    ReportSection& page = layout_.Section(QStringLiteral("Header"));
    // A summary item is looked up by type and index together. The setups passed in are the pilot's
    // own in Load and the database's in LoadForAllPilots.
    auto item = [&setups](int32_t type, int16_t index) { return setups.Item(OrvVariant::fromLong(type), index); };
    auto caption = [&page](const QString& name, const QString& text) { page.Control(name).caption = text; };
    for (int16_t n = 1; n <= ItemCount(dbSummaryItemDutyCompletedTime, 3); ++n)
        caption(QStringLiteral("lblDutyTotal%1").arg(n),
                QString::number(item(dbSummaryItemDutyCompletedTime, n).Days()));
    for (int16_t n = 1; n <= ItemCount(dbSummaryItemFlightCompletedTime, 5); ++n)
        caption(QStringLiteral("lblFlightTotal%1").arg(n), item(dbSummaryItemFlightCompletedTime, n).DaysString());
    // Each name is a pattern whose %1 takes the item index, so lblNightFlightTotal%1 becomes
    // lblNightFlightTotal2 for the second item, with that item's number of days as its heading.
    const std::pair<int32_t, const char*> byDays[] = {{dbSummaryItemInstrumentTime, "lblInstrumentTimeTotal%1"},
                                                      {dbSummaryItemNightFlightTime, "lblNightFlightTotal%1"},
                                                      {dbSummaryItemNightTakeOffs, "lblNightTakeoffsTotal%1"},
                                                      {dbSummaryItemNightLandings, "lblNightLandingsTotal%1"}};
    for (const auto& [type, name] : byDays)
        for (int16_t k = 1; k <= ItemCount(type); ++k)
            caption(QString::fromLatin1(name).arg(k), QString::number(item(type, k).Days()));
    // Spaces are taken out of the title, so a title of two words is set as one unbroken word.
    for (int16_t k = 1; k <= ItemCount(dbSummaryItemInstrumentApproach); ++k)
        caption(QStringLiteral("lblInstrumentApproach%1").arg(k),
                item(dbSummaryItemInstrumentApproach, k).Title().remove(u' '));
    for (int16_t k = 1; k <= ItemCount(dbSummaryItemGPSApproach); ++k)
        caption(QStringLiteral("lblGPSApproach%1").arg(k), item(dbSummaryItemGPSApproach, k).Title());
}

void rptPilotORV::newRecordSet() {
    records_ = RecordSet();
    PilotORVColumns().AppendFields(records_);
}

void rptPilotORV::Load(const Pilot& objPilot, double dtStartDate, double dtEndDate, bool bIncludeRemarks) {
    setUpPage();
    const PilotSettings settings = objPilot.Settings();
    ReportSection& header = layout_.Section(QStringLiteral("ReportHeader"));
    header.Control(QStringLiteral("txtName")).caption = objPilot.Name();
    header.Control(QStringLiteral("txtDatePrinted")).caption = LongDate(Clock::todaySerial());
    header.Control(QStringLiteral("txtDateRange")).caption = LongDateRange(dtStartDate, dtEndDate);

    // The second GPS heading and the npa heading need both a pilot with more than one unit and a
    // database that allows more than one approach.
    const bool twoUnits = settings.GPSUnits() > 1 && OrvDatabase().Constants().MaxGPSApproaches() > 1;
    ReportSection& page = layout_.Section(QStringLiteral("Header"));
    page.Control(QStringLiteral("lblGPSnpa")).visible = twoUnits;
    page.Control(QStringLiteral("lblGPSApproach2")).visible = twoUnits;
    ReportSection& detail = layout_.Section(QStringLiteral("Details"));
    if (settings.GPSUnits() == 1) {
        detail.Control(QStringLiteral("txtGPSnpa")).visible = false;
        detail.Control(QStringLiteral("txtGPSApproach2")).visible = false;
    }
    detail.Control(QStringLiteral("txtRemarks")).width = 10000;
    if (settings.DisplayReportCertification())
        layout_.Section(QStringLiteral("ReportFooter")).Control(QStringLiteral("lblCertification")).caption =
            CertificationText(objPilot.Name());
    setColumnCaptions(settings.SummaryItemSetups());
    newRecordSet();
    addPilotDays(objPilot, dtStartDate, dtEndDate, bIncludeRemarks);
}

void rptPilotORV::addPilotDays(const Pilot& pilot, double start, double end, bool remarks) {
    const PilotDays days = pilot.Days();
    const int16_t duties = OrvDatabase().Constants().MaxDuties();
    // Serial dates step by whole days with both ends included. The first period gives a row even
    // when no duty times are set, so a day off duty still appears; further periods need times.
    // Three dates with a split duty and a remark on the middle one give 1 + 3 + 1 = 5 rows.
    for (double date = start; date <= end; date += 1) {
        PilotDay day = days.Item(date);
        const PilotHours hours = day.Hours();
        for (int16_t period = 1; period <= duties; ++period) {
            const std::shared_ptr<TimeOnOff> times = hours.Duty(period);
            if (period > 1 && !times->IsSet()) continue;
            records_.AddNew();
            // An hhmm number gets its leading zero from the pattern: 730 shows as 0730.
            Set(records_, QStringLiteral("DutyOn"),
                FormatNonZero(static_cast<float>(times->TimeOn), QStringLiteral("0000")));
            Set(records_, QStringLiteral("DutyOff"),
                FormatNonZero(static_cast<float>(times->TimeOff), QStringLiteral("0000")));
            // The date, the figures and the limitation mark belong to the whole day, so they go on
            // the first row only and are not repeated for a second period.
            if (period == 1) {
                Set(records_, QStringLiteral("Date"), FormatDate(hours.TheDate(), QStringLiteral("short date")));
                const bool exceeded = FillFigures(records_, day, hours, false, 0);
                Set(records_, QStringLiteral("LimitationExceeded"), exceeded ? QStringLiteral("*") : QString());
            }
            records_.Update();
        }
        const QString remark = remarks ? day.Remarks() : QString();
        // The remark gets a row with no other field set, which leaves room for the wide box that
        // Load gives txtRemarks.
        if (!remark.isEmpty()) {
            records_.AddNew();
            Set(records_, QStringLiteral("Remarks"), remark);
            records_.Update();
        }
    }
}

void rptPilotORV::LoadForAllPilots(double dtDate) {
    setUpPage();
    ReportSection& header = layout_.Section(QStringLiteral("ReportHeader"));
    // The suffix is appended to the caption already in the layout, so this counts on a freshly
    // constructed report, as ShowAllPilotsORVReport makes.
    header.Control(QStringLiteral("lblTitle")).caption += QStringLiteral(" - ALL PILOTS");
    header.Control(QStringLiteral("lblName")).caption = QStringLiteral("Date Selected:");
    header.Control(QStringLiteral("txtName")).caption = LongDate(dtDate);
    header.Control(QStringLiteral("txtDatePrinted")).caption = LongDate(Clock::todaySerial());
    header.Control(QStringLiteral("lblDateRange")).visible = false;

    const bool twoApproaches = OrvDatabase().Constants().MaxGPSApproaches() > 1;
    ReportSection& page = layout_.Section(QStringLiteral("Header"));
    page.Control(QStringLiteral("lblGPSnpa")).visible = twoApproaches;
    page.Control(QStringLiteral("lblGPSApproach2")).visible = twoApproaches;
    // The date column is reused for the pilot's name: its heading changes here, its box is widened
    // below, and addAllPilotsRow stores the name in the Date field. Duty on and off times are not
    // filled in this list, so their headings are hidden and the duty heading moves to where the
    // duty-day heading starts.
    page.Control(QStringLiteral("lblDate")).caption = QStringLiteral("Pilot");
    page.Control(QStringLiteral("lblDutyOn")).visible = false;
    page.Control(QStringLiteral("lblDutyOff")).visible = false;
    page.Control(QStringLiteral("lblDuty")).left = page.Control(QStringLiteral("lblDutyDay")).left;
    layout_.Section(QStringLiteral("Details")).Control(QStringLiteral("txtDate")).width = 1890;
    setColumnCaptions(OrvDatabase().SummaryItemSetups());

    newRecordSet();
    const ReportPilots pilots = PilotsForReport();
    // Kept in the object so that PilotsLeftOut can hand the names to the launcher after loading.
    leftOut_ = pilots.LeftOut;
    for (const Pilot& pilot : pilots.Usable) addAllPilotsRow(pilot, dtDate);
}

void rptPilotORV::addAllPilotsRow(const Pilot& pilot, double date) {
    PilotDay day = pilot.Days().Item(date);
    const PilotHours hours = day.Hours();
    const int16_t gpsUnits = pilot.Settings().GPSUnits();
    records_.AddNew();
    Set(records_, QStringLiteral("Date"), pilot.Name());
    FillFigures(records_, day, hours, true, gpsUnits);
    records_.Update();
}

void ShowPilotORVReport(const Pilot& objPilot, double dtStartDate, double dtEndDate, bool bIncludeRemarks) {
    // The report is a local object, so it exists only until the modal Show returns.
    rptPilotORV report;
    report.Load(objPilot, dtStartDate, dtEndDate, bIncludeRemarks);
    report.Show(QApplication::activeWindow());
}

void ShowAllPilotsORVReport(double dtDate) {
    rptPilotORV report;
    report.LoadForAllPilots(dtDate);
    ShowPilotsLeftOut(report.PilotsLeftOut());
    report.Show(QApplication::activeWindow());
}
