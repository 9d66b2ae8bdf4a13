// A power cut at every point of a save: each state the disk could be left in (see
// PowerCutReplay.h) is opened through the library, which must find every day
// stored before the save, open the pilot, and show each logbook date's day figures
// equal to its entries; once the save has returned, every state is the save's own.
#include "DataStore.h"
#include "PilotLogbook.h"
#include "PowerCutReplay.h"

#include <QTemporaryDir>
#include <cmath>

namespace {

// Runs each of eight saves once under a recorder and replays the disk states a cut could leave.
// The fixture builds one baseline folder; record() puts it back, opens it and records a save
// there. The test then writes each crash state to a second folder, where Faults opens it and
// compares the days with the logbook. The pilot lookups take no folder, so they answer for the
// folder opened last, and the source folder must be opened again before the next save.
const QString kPilot = QStringLiteral("Anna");
const double kFirst = Serial(2024, 2, 1);
constexpr int kDates = 6;

// Whole tenths, as the day record keeps hours.
int64_t Tenths(float hours) { return static_cast<int64_t>(std::nearbyint(static_cast<double>(hours) * 10)); }

// What is wrong with the folder as the library opens it; empty when nothing.
QString Faults(const QString& folder, const std::vector<double>& datesBefore) {
    OrvDatabase db;
    const QString opened = Attempt([&] { db.OpenDatabase(folder); });
    if (opened != QStringLiteral("ok")) return QStringLiteral("the folder does not open: ") + opened;
    if (PilotIndex(kPilot) == 0) return QStringLiteral("the pilot is gone");
    const PilotTableEntry& pilot = FindPilotEntry(kPilot);
    if (!pilot.Usable) return QStringLiteral("the pilot does not open: ") + pilot.Problem;
    // The checks above return at once because the rest need a usable pilot entry; from here on
    // faults are gathered, so one state can report several.
    QStringList faults;
    for (double date : datesBefore)
        if (FindDayIndex(pilot.Days, date) == 0) faults << QStringLiteral("day %1 is gone").arg(date);
    // The fixture and the saves use only dates in 2024, so an earlier date than 2000 can only come
    // from a damaged record.
    for (const DayRecord& day : pilot.Days.Days())
        if (day.date() < Serial(2000, 1, 1)) faults << QStringLiteral("a day of %1 appeared").arg(day.date());
    std::map<double, std::vector<const LogbookEntryRecord*>> entriesOn;
    for (int n = 1; n <= pilot.Logbook.Count; ++n)
        entriesOn[pilot.Logbook.at(n).TheDate].push_back(&pilot.Logbook.at(n));
    // Only dates with entries are compared, so the pilot's own days are checked for presence but
    // not for figures. Each date is judged by itself: a batch saved for one of its two dates still
    // passes until the save has returned.
    for (auto& [date, entries] : entriesOn) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](auto* a, auto* b) { return a->EntryIndex < b->EntryIndex; });
        // Float sums depend on the order of their terms, hence the sort by EntryIndex. Here flight
        // gathers the day hours alone, and night is added at the comparison.
        float flight = 0, night = 0;
        for (const LogbookEntryRecord* e : entries) {
            for (float hours : {e->ICUSDay, e->DualDay, e->CommandDay, e->CoPilotDay}) flight = flight + hours;
            for (float hours : {e->ICUSNight, e->DualNight, e->CommandNight, e->CoPilotNight}) night = night + hours;
        }
        const int16_t n = FindDayIndex(pilot.Days, date);
        // Index 0 means no day is stored; the entries are then compared with a blank day, so hours
        // without their day show up as a fault.
        const DayRecord day = n > 0 ? pilot.Days.Day(n) : DayRecord::blank(date);
        if (day.field(dayFieldFlightTime) != Tenths(night + flight) ||
            day.field(dayFieldNightFlightTime) != Tenths(night))
            faults << QStringLiteral("day %1 holds %2 tenths of flight, its entries %3 h")
                          .arg(date)
                          .arg(day.field(dayFieldFlightTime))
                          .arg(night + flight);
    }
    return faults.join(QStringLiteral("; "));
}

struct PowerCutCase {
    const char* name;
    std::function<void(OrvDatabase&)> save;
};

PilotLogbook LogbookOf(OrvDatabase& db) { return *db.Pilots().Item(kPilot).Logbook(); }

void AddEntry(OrvDatabase& db, double date, float hours) {
    PilotLogbookEntry entry = LogbookOf(db).Item(date).Add();
    entry.setAircraftID(1);
    entry.Command().Day = hours;
    entry.Save();
}

// Offsets count from kFirst. Offsets 0 to 5 hold logbook entries, and the 18 own days that bring
// the file to 24 records take 20 to 37, so 40, 50, 51 and 60 are new dates.
std::vector<PowerCutCase> Cases() {
    return {
        {"day store over a stored date",
         [](OrvDatabase&) {
             // This date also has entries of 2.0 h and 0.5 h, so its flight time must still read
             // 25 tenths after the sectors change.
             PilotHours hours = LoadPilotHours(kPilot, kFirst + 1);
             hours.setSectors(3);
             hours.Save();
         }},
        {"day store of a new date",
         [](OrvDatabase&) {
             PilotHours hours = LoadPilotHours(kPilot, kFirst + 60);
             hours.setSectors(2);
             hours.Save();
         }},
        {"logbook add on a date with a day", [](OrvDatabase& db) { AddEntry(db, kFirst + 2, 1.5f); }},
        {"logbook add on a new date", [](OrvDatabase& db) { AddEntry(db, kFirst + 40, 2.5f); }},
        {"logbook edit",
         [](OrvDatabase& db) {
             // Entry 1 goes from 4.0 h to 4.5 h, and with the other entry's 0.5 h the day goes
             // from 45 to 50 tenths. A state with the new entry and the old day, or the reverse,
             // is a fault.
             PilotLogbookEntry entry = LogbookOf(db).Item(kFirst + 3).Item(1);
             entry.Command().Day = 4.5f;
             entry.Save();
         }},
        {"logbook delete",
         [](OrvDatabase& db) {
             const PilotLogbook logbook = LogbookOf(db);
             // The date's other entry, 0.5 h, stays, so Faults still compares this date and
             // expects 5 tenths instead of 55.
             logbook.Delete(logbook.Item(kFirst + 4).Item(1));
         }},
        {"logbook batch over two new dates",
         [](OrvDatabase& db) {
             PilotLogbookEntry first = LogbookOf(db).Item(kFirst + 50).Add();
             PilotLogbookEntry second = LogbookOf(db).Item(kFirst + 51).Add();
             first.Command().Day = 1.0f;
             // Night hours count in both figures: this date must show 20 tenths of flight and 20
             // of night flight.
             second.Command().Night = 2.0f;
             SaveLogbookEntries(kPilot, {&first, &second});
         }},
        {"setup save",
         [](OrvDatabase& db) {
             PilotSettings settings = db.Pilots().Item(kPilot).Settings();
             settings.setLateNightDutyStartTime(2330);
             settings.Save();
         }},
    };
}

class PowerCutTest : public FlightFolderTest {
protected:
    void SetUp() override {
        FlightFolderTest::SetUp();
        writeAircraft({{1, "VH-AAA", "C172"}});
        writePilot(kPilot);
        open();
        // Days whose figures the logbook decided, and one of the pilot's own.
        for (int d = 0; d < kDates; ++d) {
            AddEntry(db_, kFirst + d, 1.0f + static_cast<float>(d));
            AddEntry(db_, kFirst + d, 0.5f);
        }
        // Days of the pilot's own up to 24 records, so the next record written
        // straddles the file's first 4 KiB boundary.
        for (int d = 20; FindPilotEntry(kPilot).Days.DayCount() < 24; ++d) {
            PilotHours own = LoadPilotHours(kPilot, kFirst + d);
            own.setSectors(1);
            own.Save();
        }
        // Guards the record count the new-date cases rely on; with another count their record
        // would not fall across the boundary.
        ASSERT_EQ(readBytes(kPilot + ".60D").size(), 24 * kDayRecordSize);
        baseline_ = ReadFolderState(folder_);
    }

    // The save recorded on the baseline folder, and the folder it left.
    powercut::Recording record(const PowerCutCase& c, FolderState& after) {
        // The previous case changed the files, and replaying it left another folder loaded, so
        // both the restore and the open are needed. They stay outside Record, which sees the save
        // alone.
        RestoreFolderState(folder_, baseline_);
        open();
        powercut::Recording recording = powercut::Record(folder_, [&] { c.save(db_); });
        after = WithoutTemporaryFiles(ReadFolderState(folder_));
        return recording;
    }

    std::vector<double> datesBefore() {
        RestoreFolderState(folder_, baseline_);
        open();
        std::vector<double> dates;
        for (const DayRecord& day : FindPilotEntry(kPilot).Days.Days()) dates.push_back(day.date());
        return dates;
    }

    FolderState baseline_;
};

TEST_F(PowerCutTest, EveryStateACutLeavesOpensWithEveryDayAndDayFiguresEqualToTheLogbook) {
    const std::vector<double> before = datesBefore();
    QTemporaryDir replay;
    const QString folder = replay.path() + u'/';
    for (const PowerCutCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        FolderState after;
        const powercut::Recording recording = record(c, after);
        // Without recorded events the loop below would prove nothing about the save.
        ASSERT_FALSE(recording.events.empty());
        const std::vector<powercut::CrashState> states = powercut::CrashStates(recording);
        int bad = 0;
        for (const powercut::CrashState& state : states) {
            RestoreFolderState(folder, state.files);
            QString fault;
            // An untouched old folder is consistent and would pass Faults, so a save lost after it
            // returned is only caught by this comparison.
            if (state.saveReturned && WithoutTemporaryFiles(state.files) != after)
                fault = QStringLiteral("the save had returned, yet the disk holds: ") +
                        QString::fromStdString(StateDifference(WithoutTemporaryFiles(state.files), after));
            if (fault.isEmpty()) fault = Faults(folder, before);
            if (fault.isEmpty()) continue;
            ++bad;
            ADD_FAILURE() << state.cut.toStdString() << ": " << fault.toStdString();
        }
        EXPECT_EQ(bad, 0) << "of " << states.size() << " states";
        std::cout << c.name << ": " << states.size() << " crash states, " << bad << " bad\n";
    }
}

}  // namespace
