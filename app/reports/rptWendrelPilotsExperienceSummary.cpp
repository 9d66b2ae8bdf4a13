/*
 * Turns the usable pilots' aircraft-type experience into flat records, one per pilot and type, and
 * groups them by pilot and aircraft configuration for a landscape report. The constructor builds
 * the sections and the date controls; Load then fills in the dates, collects and sorts the records
 * and shapes them into the levels that the sections name in dataMember. Both stages use the same
 * column list, so a field renamed there must also be renamed where Load sets it. Load can run
 * again on the same report, as it starts from a fresh record set and replaces the captions.
 */
#include "rptWendrelPilotsExperienceSummary.h"

#include "AircraftTypeSet.h"
#include "CustomerSummaryLayout.h"
#include "DateSerial.h"
#include "OptionLists.h"
#include "OrvDatabase.h"
#include "PilotAircraftType.h"
#include "PilotFlightHours.h"
#include "ReportDates.h"
#include "ShapedRecordset.h"

#include <iterator>

namespace {

constexpr int kWidth = 11070;

constexpr int kBoxWidth = 1050;

// The record's fields: the pilot's and the configuration's shown in their group
// headers, then the aircraft type and its five hours in the detail.
const ReportColumns& SummaryColumns() {
    // The list defines the record set's fields in Load as well as the printed columns. The first
    // four entries have no position: their text boxes are placed by hand in the group headers and
    // bound by field name.
    static const ReportColumns columns(
        {FieldColumn("PilotName", FieldType::VarChar, 255), FieldColumn("BaseLocation", FieldType::VarChar, 255),
         FieldColumn("SeniorityNumber", FieldType::VarChar, 255),
         FieldColumn("AircraftConfiguration", FieldType::VarChar, 255),
         TextColumn("AircraftType", 1361, 2500, TextAlign::Left, 255), HoursColumn("TotalICUSHours", 4252, kBoxWidth),
         HoursColumn("TotalDualHours", 5612, kBoxWidth), HoursColumn("TotalCommandHours", 6973, kBoxWidth),
         HoursColumn("TotalCoPilotHours", 8333, kBoxWidth), HoursColumn("TotalHours", 9921, kBoxWidth)},
        std::nullopt);
    return columns;
}

// The hours headings; the last is the total's, whose column is shaded.
const HoursHeading kHeadings[] = {{"TotalICUSHours", "Total ICUS Hours", 3969},
                                  {"TotalDualHours", "Total Dual Hours", 5385},
                                  {"TotalCommandHours", "Total Command Hours", 6633},
                                  {"TotalCoPilotHours", "Total CoPilot Hours", 8220},
                                  {"TotalHours", "Total Hours", 9751}};

// The Total Hours column's shading in a section.
void ShadeTotal(ReportSection& section) {
    // The band reaches 60 twips beyond the heading's left and the column's right. With the heading
    // at 9,751 and the column ending at 9,921 + 1,050 = 10,971, it starts at 9,691 and is 1,340
    // wide, ending at 11,031, inside kWidth. Name and height come from the section, so the section
    // must have both before this is called.
    const auto& heading = kHeadings[std::size(kHeadings) - 1];
    const int right = SummaryColumns().Column(QString::fromLatin1(heading.field)).right;
    section.Add(GreyBand(QStringLiteral("shdTotal") + section.name, heading.left - 60, 0, right - heading.left + 120,
                         section.height));
}

}  // namespace

QString AircraftConfigurationText(const QString& aircraftType) {
    // The text is also the grouping key in Load: aircraft types with the same two descriptions
    // fall under one configuration heading and share its subtotal.
    const AircraftType type = OrvDatabase().AircraftTypes()->Item(OrvVariant(aircraftType));
    return EngineConfigurationList().Description(static_cast<int16_t>(type.Engines())) + QStringLiteral(" / ") +
           EngineTypeList().Description(static_cast<int16_t>(type.EngineType()));
}

rptWendrelPilotsExperienceSummary::rptWendrelPilotsExperienceSummary() {
    layout_ = CustomerSummaryLayout(QStringLiteral("Wendrel Australia - Pilots' Experience Summary"), kWidth,
                                    PageOrientation::Landscape);
    ReportSection& header = layout_.Add(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 2235);
    AddCustomerTitles(header, kWidth, QStringLiteral("WENDREL AUSTRALIA"));
    // The caption stays empty here because Load chooses between a range and an as-at wording.
    AddCustomerDates(header, 57, 1260, QString());

    ReportSection& page = layout_.Add(SectionKind::PageHeader, QStringLiteral("PageHeader"), 960);
    ShadeTotal(page);
    page.Add(MakeLabel(QStringLiteral("lblPilotName"), 57, 40, 1900, 220, QStringLiteral("Pilot Name"), TextAlign::Left,
                       BoldReportFont()));
    page.Add(MakeLabel(QStringLiteral("lblBaseLocation"), 2098, 40, 1800, 220, QStringLiteral("Base Location"),
                       TextAlign::Left, BoldReportFont()));
    page.Add(MakeLabel(QStringLiteral("lblSeniority"), 4025, 40, 1300, 220, QStringLiteral("Seniority No."),
                       TextAlign::Left, BoldReportFont()));
    page.Add(MakeLine(QStringLiteral("lnPilot"), 57, 300, 5300, 0));
    page.Add(MakeLabel(QStringLiteral("lblConfiguration"), 624, 360, 2400, 220,
                       QStringLiteral("Aircraft Configuration"), TextAlign::Left, BoldReportFont()));
    page.Add(MakeLabel(QStringLiteral("lblAircraftType"), 1361, 620, 2000, 220, QStringLiteral("Aircraft Type"),
                       TextAlign::Left, BoldReportFont()));
    const ReportColumns& columns = SummaryColumns();
    AddHoursHeadings(page, columns, kHeadings, 380);
    page.Add(MakeLine(QStringLiteral("lnHeader"), 0, 940, kWidth, 0));

    ReportSection& pilots = layout_.Add(SectionKind::GroupHeader, QStringLiteral("Pilots_Header"), 397);
    pilots.Add(GreyBand(QStringLiteral("bndPilot"), 0, 40, kWidth, 300));
    pilots.Add(MakeTextBox(QStringLiteral("txtPilotName"), 57, 70, 1950, 240, QStringLiteral("PilotName"),
                           TextAlign::Left, BoldReportFont()));
    pilots.Add(MakeTextBox(QStringLiteral("txtBaseLocation"), 2098, 70, 1800, 240, QStringLiteral("BaseLocation")));
    pilots.Add(
        MakeTextBox(QStringLiteral("txtSeniorityNumber"), 3969, 70, 1300, 240, QStringLiteral("SeniorityNumber")));
    pilots.Add(MakeLine(QStringLiteral("lnPilotsHeader"), 0, 380, kWidth, 0));

    ReportSection& configuration =
        layout_.Add(SectionKind::GroupHeader, QStringLiteral("AircraftConfiguration_Header"), 240);
    // The member names "AC" and "AD" must equal those Load passes to OpenShapedRecordset. The
    // pilot sections set none and so stay on the top level.
    configuration.dataMember = QStringLiteral("AC");
    configuration.Add(MakeTextBox(QStringLiteral("txtAircraftConfiguration"), 680, 10, 3200, 220,
                                  QStringLiteral("AircraftConfiguration"), TextAlign::Left, BoldReportFont()));

    ReportSection& detail = layout_.Add(SectionKind::Detail, QStringLiteral("AircraftTypeDetails"), 227);
    detail.dataMember = QStringLiteral("AD");
    ShadeTotal(detail);
    columns.AddTextBoxes(detail, 5, 210);

    ReportSection& configurationFooter =
        layout_.Add(SectionKind::GroupFooter, QStringLiteral("AircraftConfiguration_Footer"), 343);
    configurationFooter.dataMember = QStringLiteral("AC");
    ShadeTotal(configurationFooter);
    // The rule above the subtotals starts at the first hours heading, 3,969, and runs to the right
    // edge, leaving the space under the aircraft types clear.
    const int hoursLeft = kHeadings[0].left;
    configurationFooter.Add(MakeLine(QStringLiteral("lnConfiguration"), hoursLeft, 40, kWidth - hoursLeft, 0));
    AddHoursSums(configurationFooter, columns, 80);

    ReportSection& pilotsFooter = layout_.Add(SectionKind::GroupFooter, QStringLiteral("Pilots_Footer"), 840);
    ShadeTotal(pilotsFooter);
    // The caption ends 60 twips before the first sum: the box starts at 4,252, so the label is
    // 4,252 - 1,361 - 60 = 2,831 wide and its right-aligned text ends at 4,192.
    const int firstBox = columns.Column(QString::fromLatin1(kHeadings[0].field)).left;
    pilotsFooter.Add(MakeLabel(QStringLiteral("lblGrandTotal"), 1361, 200, firstBox - 1361 - 60, 240,
                               QStringLiteral("Grand Total Hours:"), TextAlign::Right, BoldReportFont()));
    AddHoursSums(pilotsFooter, columns, 200);
    pilotsFooter.Add(MakeLine(QStringLiteral("lnPilotsFooter"), 0, 700, kWidth, 0));

    layout_.Add(SectionKind::PageFooter, QStringLiteral("PageFooter"), 383)
        .Add(MakeLabel(QStringLiteral("lblPage"), 57, 80, 3000, 240, QStringLiteral("Page: %p of %P")));
    layout_.Add(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 0);
}

bool rptWendrelPilotsExperienceSummary::Load(double dtDate, double dtEndDate) {
    ReportSection& header = layout_.Section(QStringLiteral("ReportHeader"));
    // An end date of 0 is the switch for the whole run: it decides the captions, which experience
    // is read per type and whether a brought-forward record may appear.
    const bool range = dtEndDate != 0;
    header.Control(QStringLiteral("lblDate")).caption =
        range ? QStringLiteral("Date range:") : QStringLiteral("Date as at:");
    header.Control(QStringLiteral("txtDate")).caption = range ? LongDateRange(dtDate, dtEndDate) : LongDate(dtDate);
    header.Control(QStringLiteral("txtDatePrinted")).caption = LongDate(Clock::todaySerial());

    RecordSet flat;
    // The fields must be in the set before the first AddNew, since the values below are set by
    // field name.
    SummaryColumns().AppendFields(flat);

    const ReportPilots pilots = PilotsForReport();
    // Pilots that could not be used are kept aside in leftOut_ and add no record.
    leftOut_ = pilots.LeftOut;
    for (const Pilot& pilot : pilots.Usable) {
        // Completing the aircraft-type records with the flown types stays in memory.
        const ReadOnlyAircraftTypes readOnly(pilot.EntryName());
        const PilotDetails details = pilot.Details();
        // Called while readOnly exists, which lasts to the end of this pilot's pass and so also
        // covers the items and BroughtForward below.
        const std::shared_ptr<PilotAircraftTypeSet> types = pilot.AircraftTypes();
        // Writes one complete record; pilot name, base and seniority are repeated on each, as the
        // grouping later lifts them into the pilot header. The co-pilot column takes the
        // multi-engine co-pilot hours, and Total Hours comes from TotalFlightHours() instead of
        // being added up from the other four columns.
        auto add = [&](const QString& configuration, const QString& type, const PilotFlightHours& hours) {
            flat.AddNew();
            flat.SetValue(QStringLiteral("PilotName"), pilot.Name());
            flat.SetValue(QStringLiteral("BaseLocation"), details.BaseOrLocation());
            flat.SetValue(QStringLiteral("SeniorityNumber"), details.Seniority());
            flat.SetValue(QStringLiteral("AircraftConfiguration"), configuration);
            flat.SetValue(QStringLiteral("AircraftType"), type);
            // The hours are single-precision sums, kept as they are in the double fields.
            const std::pair<const char*, float> values[] = {
                {"TotalICUSHours", hours.TotalICUS().TotalDayNight()},
                {"TotalDualHours", hours.TotalDual().TotalDayNight()},
                {"TotalCommandHours", hours.TotalCommand().TotalDayNight()},
                {"TotalCoPilotHours", hours.MultiEngineCoPilot().TotalDayNight()},
                {"TotalHours", hours.TotalFlightHours()}};
            for (const auto& [field, value] : values)
                flat.SetValue(QString::fromLatin1(field), static_cast<double>(value));
            flat.Update();
        };
        const int16_t count = types->Count();
        // Items are numbered from 1, so the last one is count itself. A pilot with no types adds
        // no record and is absent from the report.
        for (int16_t j = 1; j <= count; ++j) {
            const PilotAircraftType type = types->Item(OrvVariant(j));
            add(AircraftConfigurationText(type.TheType()), type.TheType(),
                range ? type.ExperienceBetweenDates(dtDate, dtEndDate) : type.Experience(dtDate));
        }
        // Brought-forward hours belong to no aircraft type, so they get a configuration group of
        // their own with an empty type and count in the pilot's grand total. They are added only
        // as at a date, never for a range, and only for a pilot who has at least one type record
        // and whose settings total past experience as brought forward.
        if (count > 0 && !range &&
            pilot.Settings().PastExperienceHoursTotalling() == dbPastExperienceTotalsBroughtForward)
            add(QStringLiteral("(Brought Fwd)"), QString(), types->BroughtForward());
    }
    // The grouping fields lead the sort, in the order of the levels, so the records of one pilot
    // and of one configuration stand together and the types are in order within them.
    flat.Sort(QStringLiteral("PilotName, AircraftConfiguration, AircraftType"));
    // Two grouping fields give three levels: pilot, "AC" and "AD". The extra fields are listed per
    // level, and base and seniority go with the first because the pilot header prints them.
    shaped_ = std::make_shared<const ShapedRecordset>(OpenShapedRecordset(
        flat, {QStringLiteral("AC"), QStringLiteral("AD")},
        {QStringLiteral("PilotName"), QStringLiteral("AircraftConfiguration")},
        AdditionalGroupByFields{{QStringList{QStringLiteral("BaseLocation"), QStringLiteral("SeniorityNumber")},
                                 QStringList{}, QStringList{}}}));
    // Moved only after shaping, which still needs the contents of flat.
    records_ = std::move(flat);
    return records_.RecordCount() > 0;
}
