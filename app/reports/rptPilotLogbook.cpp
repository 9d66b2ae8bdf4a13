/*
 * Turns a pilot's logbook entries between two dates into report rows. Load first fills the
 * captions, then EntriesInRange collects the date and index of the entries from the pilot's table
 * record, and Load fetches the entry behind each pair through the PilotLogbook object. The
 * aircraft of the entry decides whether its role hours go under the SE or the ME fields. The two
 * FittedNames objects shorten the crew names and last for one Load.
 */
#include "rptPilotLogbook.h"

#include "DataStore.h"
#include "DateSerial.h"
#include "OrvError.h"
#include "Pilot.h"
#include "PilotLogbook.h"
#include "PilotLogbookLayout.h"
#include "ReportDates.h"
#include "ReportPage.h"
#include "VbFormat.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// Zero and negative hours give an empty string, so unused columns of a line stay blank.
QString Hours(float value) { return value > 0 ? FormatNumber(value, QStringLiteral("0.0")) : QString(); }

// Each (date, index) of the pilot's entries in the range, in date and entry order:
// the dates that have entries, however far apart, and every index a date holds.
std::vector<std::pair<double, int16_t>> EntriesInRange(const QString& pilotName, double start, double end) {
    const PilotTableEntry& pilot = PilotEntry(pilotName);
    std::vector<std::pair<double, int16_t>> keys;
    for (int n = 1; n <= pilot.Logbook.Count; ++n) {
        const LogbookEntryRecord& record = pilot.Logbook.at(n);
        if (record.TheDate >= start && record.TheDate <= end) keys.emplace_back(record.TheDate, record.EntryIndex);
    }
    // Pairs compare by date and then by index, and the sort has to come first because unique drops
    // only equal neighbours. The keys (5,2), (3,1), (5,1), (5,1) become (3,1), (5,1), (5,2), so a
    // repeated key yields one row.
    std::stable_sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// A name cut to its box, each distinct name measured once.
class FittedNames {
public:
    // Font and width are copied from one control and the cache key is the text alone, so a column
    // with another box needs its own object.
    FittedNames(const ReportControl& box) : font_(box.font), width_(box.width) {}
    QString operator()(const QString& text) {
        auto found = fitted_.constFind(text);
        if (found == fitted_.constEnd()) found = fitted_.insert(text, FitTextToWidthTwips(font_, text, width_));
        return *found;
    }

private:
    ReportFont font_;
    int width_;
    QHash<QString, QString> fitted_;
};

}  // namespace

rptPilotLogbook::rptPilotLogbook() { layout_ = PilotLogbookLayout(); }

void rptPilotLogbook::Load(const Pilot& objPilot, double dtStartDate, double dtEndDate) {
    const PilotSettings settings = objPilot.Settings();
    ReportSection& header = layout_.Section(QStringLiteral("ReportHeader"));
    header.Control(QStringLiteral("txtName")).caption = objPilot.Name();
    header.Control(QStringLiteral("txtDatePrinted")).caption = LongDate(Clock::todaySerial());
    header.Control(QStringLiteral("txtEntriesFrom")).caption = LongDateRange(dtStartDate, dtEndDate);
    ReportSection& page = layout_.Section(QStringLiteral("PageHeader"));
    // The year is that of the start date alone, so a range from December into January is headed
    // with the December year.
    page.Control(QStringLiteral("lblYear")).caption =
        QStringLiteral("YR ") + QString::number(DateFromSerial(dtStartDate).year());
    for (int16_t i = 1; i <= 3; ++i)
        page.Control(QStringLiteral("lblInstructor%1").arg(i)).caption = settings.InstructorTitle(i);
    // Writes an empty caption when the certification is off, replacing whatever text the layout
    // holds.
    layout_.Section(QStringLiteral("ReportFooter")).Control(QStringLiteral("lblCertification")).caption =
        settings.DisplayReportCertification() ? CertificationText(objPilot.Name()) : QString();

    records_ = RecordSet();
    PilotLogbookColumns().AppendFields(records_);

    const ReportSection& detail = layout_.Section(QStringLiteral("Detail"));
    FittedNames pilotInCommand(detail.Control(QStringLiteral("txtPilotInCommand")));
    FittedNames otherPilot(detail.Control(QStringLiteral("txtOtherPilotOrCrew")));
    const std::shared_ptr<PilotLogbook> logbook = objPilot.Logbook();
    for (const auto& [date, index] : EntriesInRange(objPilot.Name(), dtStartDate, dtEndDate)) {
        const PilotLogbookEntry entry = logbook->Item(date).Item(index);
        // Declared outside the try block with blank and single-engine defaults, which stand when
        // the aircraft lookup throws. Exceptions other than OrvError leave Load.
        QString type, rego;
        bool multiEngine = false;
        try {
            const Aircraft aircraft = entry.Aircraft();
            type = aircraft.TheType();
            rego = aircraft.Registration();
            multiEngine = aircraft.Engines() != 0;
        } catch (const OrvError&) {
            // The aircraft has left the table: blank, with its hours under single-engine as the logbook shows them.
        }
        records_.AddNew();
        records_.SetValue(QStringLiteral("Month"), FormatDate(date, QStringLiteral("mmm")));
        records_.SetValue(QStringLiteral("Day"), int32_t{DateFromSerial(date).day()});
        records_.SetValue(QStringLiteral("AircraftType"), type);
        records_.SetValue(QStringLiteral("AircraftRego"), rego);
        records_.SetValue(QStringLiteral("PilotInCommand"), pilotInCommand(entry.PilotInCommand()));
        records_.SetValue(QStringLiteral("OtherPilotOrCrew"), otherPilot(entry.OtherPilotOrCrew()));
        records_.SetValue(QStringLiteral("Details"), entry.Details());
        for (int16_t i = 1; i <= 3; ++i)
            records_.SetValue(QStringLiteral("Instructor%1").arg(i), Hours(entry.Instructor(i)));
        // Only the four roles of one prefix are set: 1.5 command day hours in an aircraft whose
        // Engines is not 0 go to MECommandDay, and the SE fields of that row stay unset.
        const QString prefix = multiEngine ? QStringLiteral("ME") : QStringLiteral("SE");
        const std::pair<const char*, const HoursDayNight&> roles[] = {
            {"ICUS", entry.ICUS()}, {"Dual", entry.Dual()}, {"Command", entry.Command()}, {"CoPilot", entry.CoPilot()}};
        for (const auto& [role, hours] : roles) {
            records_.SetValue(prefix + QString::fromLatin1(role) + QStringLiteral("Day"), Hours(hours.Day));
            records_.SetValue(prefix + QString::fromLatin1(role) + QStringLiteral("Night"), Hours(hours.Night));
        }
        records_.SetValue(QStringLiteral("InstrumentFlight"), Hours(entry.InstrumentFlight()));
        records_.SetValue(QStringLiteral("InstrumentGround"), Hours(entry.InstrumentGround()));
        records_.Update();
    }
}
