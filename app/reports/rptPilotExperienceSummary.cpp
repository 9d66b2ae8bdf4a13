/*
 * Fills a banded report with a pilot's flying hours by aircraft type and puts the overall totals
 * in the footer. Load sets the header captions, starts a new record set and passes the hours of
 * each type to AddExperienceRecord, which turns them into text fields. The footer figures come
 * from a separate PilotExperience object, not from adding up the rows. EngineValues gives rows and
 * footer the same sixteen names, so record fields and footer controls stay in step. The
 * constructor installs the layout first, since AddExperienceRecord measures text against its boxes
 * and Load writes into its controls.
 */
#include "rptPilotExperienceSummary.h"

#include "DateSerial.h"
#include "ExperienceSummaryLayout.h"
#include "OptionLists.h"
#include "Pilot.h"
#include "PilotAircraftType.h"
#include "PilotExperience.h"
#include "ReportDates.h"
#include "ReportPage.h"
#include "VbFormat.h"

#include <functional>
#include <memory>

namespace {

// A zero is formatted like any other value here, so an engine column without hours shows a figure
// rather than a blank.
QString Hours(float value) { return FormatNumber(value, QStringLiteral("0.0")); }

// The sixteen engine fields with their values, in field order.
std::vector<std::pair<QString, float>> EngineValues(const PilotFlightHours& hours) {
    // The field name is built from a member name and a suffix, so SEICUS gives SEICUSDay and
    // SEICUSNight. The record fields use these names as they are, and Load puts txt in front to
    // find the footer controls, so a name changed here has to change in the columns and the layout
    // too.
    const std::pair<const char*, const HoursDayNight&> members[] = {
        {"SEICUS", hours.SingleEngineICUS()},       {"SEDual", hours.SingleEngineDual()},
        {"SECommand", hours.SingleEngineCommand()}, {"SECoPilot", hours.SingleEngineCoPilot()},
        {"MEICUS", hours.MultiEngineICUS()},        {"MEDual", hours.MultiEngineDual()},
        {"MECommand", hours.MultiEngineCommand()},  {"MECoPilot", hours.MultiEngineCoPilot()}};
    std::vector<std::pair<QString, float>> values;
    for (const auto& [name, pair] : members) {
        values.emplace_back(QString::fromLatin1(name) + QStringLiteral("Day"), pair.Day);
        values.emplace_back(QString::fromLatin1(name) + QStringLiteral("Night"), pair.Night);
    }
    return values;
}

}  // namespace

rptPilotExperienceSummary::rptPilotExperienceSummary() { layout_ = ExperienceSummaryLayout(); }

void rptPilotExperienceSummary::AddExperienceRecord(const QString& name, double lastFlown, const QString& remarks,
                                                    const PilotFlightHours& hours) {
    const ReportSection& detail = layout_.Section(QStringLiteral("Details"));
    const ReportControl& typeBox = detail.Control(QStringLiteral("txtAircraftType"));
    const ReportControl& remarksBox = detail.Control(QStringLiteral("txtRemarks"));
    records_.AddNew();
    // The name is cut to the text box's font and width before it is stored, so Load's final sort
    // works on the cut text.
    records_.SetValue(QStringLiteral("AircraftType"), FitTextToWidthTwips(typeBox.font, name, typeBox.width));
    // With a last-flown value of 0, as the brought-forward line passes, the field is left unset.
    if (lastFlown > 0)
        records_.SetValue(QStringLiteral("DateLastFlown"), FormatDate(lastFlown, QStringLiteral("medium date")));
    records_.SetValue(QStringLiteral("Remarks"), FitTextToWidthTwips(remarksBox.font, remarks, remarksBox.width));
    records_.SetValue(QStringLiteral("TotalTime"), Hours(hours.TotalFlightHours()));
    for (int16_t i = 1; i <= 3; ++i)
        records_.SetValue(QStringLiteral("Instructor%1").arg(i),
                          FormatNumber(hours.Instructor(i), HoursColumnFormat(i)));
    for (const auto& [field, value] : EngineValues(hours)) records_.SetValue(field, Hours(value));
    records_.SetValue(QStringLiteral("InstrumentFlight"), Hours(hours.InstrumentFlight));
    records_.SetValue(QStringLiteral("InstrumentGround"), Hours(hours.InstrumentGround));
    records_.Update();
}

void rptPilotExperienceSummary::Load(const Pilot& objPilot, double dtEndDate, double dtStartDate) {
    // Completing the aircraft-type records with the flown types stays in memory.
    const ReadOnlyAircraftTypes readOnly(objPilot.Name());
    const PilotSettings settings = objPilot.Settings();
    const bool range = dtStartDate != 0;

    ReportSection& header = layout_.Section(QStringLiteral("Section4"));
    header.Control(QStringLiteral("txtName")).caption = objPilot.Name();
    header.Control(QStringLiteral("lblDate")).caption =
        range ? QStringLiteral("Date Range:") : QStringLiteral("Date as at:");
    header.Control(QStringLiteral("txtDate")).caption =
        range ? LongDateRange(dtStartDate, dtEndDate) : LongDate(dtEndDate);
    header.Control(QStringLiteral("txtDatePrinted")).caption = LongDate(Clock::todaySerial());
    for (int16_t i = 1; i <= 3; ++i)
        layout_.Section(QStringLiteral("PageHeader")).Control(QStringLiteral("lblInstructor%1").arg(i)).caption =
            settings.InstructorTitle(i);

    // A new record set drops the rows of an earlier Load; its columns have to exist before
    // AddExperienceRecord sets values.
    records_ = RecordSet();
    ExperienceSummaryColumns().AppendFields(records_);

    const std::shared_ptr<PilotAircraftTypeSet> types = objPilot.AircraftTypes();
    if (!range && settings.PastExperienceHoursTotalling() == dbPastExperienceTotalsBroughtForward)
        AddExperienceRecord(
            QStringLiteral("(Brought Fwd)"), 0,
            QStringLiteral("From: ") + FormatDate(settings.PastExperienceReferenceDate(), QStringLiteral("short date")),
            types->BroughtForward());
    const int16_t count = types->Count();
    for (int16_t i = 1; i <= count; ++i) {
        const PilotAircraftType type = types->Item(OrvVariant(i));
        AddExperienceRecord(type.TheType(), type.LastFlown(), type.Remarks(),
                            range ? type.ExperienceBetweenDates(dtStartDate, dtEndDate) : type.Experience(dtEndDate));
    }

    // The same choice between range and end date as for the rows, so that totals and lines cover
    // the same dates.
    const std::shared_ptr<PilotExperience> experience =
        range ? objPilot.ExperienceBetweenDates(dtStartDate, dtEndDate) : objPilot.Experience(dtEndDate);
    const PilotFlightHours totals = experience->GrandTotals();
    ReportSection& footer = layout_.Section(QStringLiteral("Section5"));
    for (int16_t i = 1; i <= 3; ++i)
        footer.Control(QStringLiteral("txtInstructor%1").arg(i)).caption =
            FormatNumber(totals.Instructor(i), HoursColumnFormat(i));
    for (const auto& [field, value] : EngineValues(totals))
        footer.Control(QStringLiteral("txt") + field).caption = Hours(value);
    footer.Control(QStringLiteral("txtInstrumentFlight")).caption = Hours(totals.InstrumentFlight);
    footer.Control(QStringLiteral("txtInstrumentGround")).caption = Hours(totals.InstrumentGround);
    footer.Control(QStringLiteral("txtGrandTotalFlyingHours")).caption = Hours(experience->GrandTotalFlyingHours());
    footer.Control(QStringLiteral("txtTotalAeronauticalExperience")).caption =
        Hours(experience->TotalAeronauticalExperience());

    // The sort comes after the brought-forward line and the types are all in, so that line is
    // placed by its text and not by having been added first.
    records_.Sort(QStringLiteral("AircraftType"));
}
