// Experience of a data folder of 200 pilots with 5,000 logbook entries each: every
// pilot's per-type rows and grand totals, as the summary-of-experience report
// works them out, and a month of one pilot's logbook as the logbook grid lists it.
#include "AircraftRecord.h"
#include "DataStore.h"
#include "DateSerial.h"
#include "DayRecord.h"
#include "LogbookEntryRecord.h"
#include "OrvDatabase.h"
#include "PilotAircraftType.h"
#include "PilotConfig.h"
#include "PilotExperience.h"
#include "PilotLogbook.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kPilots = 200;
constexpr int kEntries = 5000;
constexpr int kAircraft = 40;

const double kLastDate = DateSerialFromParts(2024, 6, 30);

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

// Forty aircraft of twelve types, one of them spelled in other letter case.
QByteArray AircraftTable() {
    // Picked by i % 12 with i starting at 1, so aircraft 1 is a C182, aircraft 11 the lower-case
    // c172 and aircraft 12 the C172. Both spellings occur, so grouping by type has to deal with
    // letter case.
    static const char* const types[] = {"C172", "C182", "C206", "C210", "PA28", "PA31",
                                        "BE20", "BE58", "B350", "PC12", "GA8",  "c172"};
    QByteArray bytes;
    for (int i = 1; i <= kAircraft; ++i) {
        AircraftRecord record;
        // IDs run from 1 to 40, the range that Logbook() draws from, so each entry finds its
        // aircraft.
        record.AircraftID = static_cast<int16_t>(i);
        record.Registration = QStringLiteral("VH-%1").arg(i, 3, 10, QLatin1Char('0'));
        record.TheType = QString::fromLatin1(types[i % 12]);
        record.Engines = static_cast<int16_t>(i % 3 == 0 ? 1 : 0);
        bytes += record.encode();
    }
    return bytes;
}

// Entries over about seven years, two a day, in varied roles.
QByteArray Logbook(int pilot) {
    QByteArray bytes;
    bytes.reserve(qsizetype{kEntries} * kLogbookEntryRecordSize);
    // index and date carry over from one entry to the next, to number the entries within a day.
    int16_t index = 0;
    double date = 0;
    for (int n = 0; n < kEntries; ++n) {
        // The division drops the half: n = 0 falls 2500 days before the last date, n = 1 and n = 2
        // both 2499 days before, and n = 4999 on the last date. The first and last days thus have
        // one entry, the others two.
        const double entryDate = kLastDate - (kEntries - n) / 2;  // NOLINT(bugprone-integer-division): two a day
        // A repeated date counts on and a new one starts again at 1. The initial date of 0 matches
        // no entry, so the first entry gets 1 as well.
        index = entryDate == date ? static_cast<int16_t>(index + 1) : int16_t(1);
        date = entryDate;
        LogbookEntryRecord e;
        e.TheDate = date;
        e.EntryIndex = index;
        // 7 and 40 share no factor, so any 40 entries in a row use each aircraft once; the pilot
        // number shifts where the cycle starts.
        e.AircraftID = static_cast<int16_t>(1 + (n * 7 + pilot) % kAircraft);
        // Runs from 0.0 to 2.2 in steps of 0.1, so some entries carry no command time.
        e.CommandDay = 0.1f * static_cast<float>(n % 23);
        e.CoPilotNight = n % 5 == 0 ? 0.7f : 0.0f;
        e.DualDay = n % 11 == 0 ? 1.3f : 0.0f;
        e.InstrumentFlight = 0.1f * static_cast<float>(n % 4);
        e.Instructor[0] = n % 17 == 0 ? 0.5f : 0.0f;
        bytes += e.encode();
    }
    return bytes;
}

// The first call writes the folder, later calls return it, and the static directory lives until
// the program ends. Both benchmarks read the same 200 pilots.
const QString& BenchFolder() {
    static QTemporaryDir dir;
    static QString folder;
    if (!folder.isEmpty()) return folder;
    folder = dir.path() + QStringLiteral("/");
    WriteFile(folder + QStringLiteral("Aircraft.dat"), AircraftTable());
    PilotConfigRecord config;
    SetPilotConfigDefaults(config);
    config.setConfigVersion(6);
    config.setPastExperienceVersion(2);
    // The day file holds one blank day, so the hours come from the logbook.
    const QByteArray day = DayRecord::blank(kLastDate).toBytes();
    for (int p = 0; p < kPilots; ++p) {
        const QString name = QStringLiteral("Pilot%1").arg(p, 3, 10, QLatin1Char('0'));
        // One configuration is reused for the pilots; this is the field that changes, 0 for even
        // numbers and 1 for odd.
        config.setPastExperienceHoursTotalling(static_cast<int16_t>(p % 2));
        WriteFile(folder + name + QStringLiteral(".60D"), day);
        WriteFile(folder + name + QStringLiteral(".60L"), Logbook(p));
        SavePilotConfigIn(folder, name, config);
    }
    return folder;
}

void BM_EveryPilotsExperience(benchmark::State& state) {
    OrvDatabase db;
    db.OpenDatabase(BenchFolder());
    for (auto _ : state) {
        for (int16_t p = 1; p <= PilotCount(); ++p) {
            const QString name = PilotNameAt(p);
            // Built anew for each pilot in each iteration, so the cost of gathering the types is
            // part of the time.
            PilotAircraftTypeSet types(name);
            const int16_t count = types.Count();
            for (int16_t i = 1; i <= count; ++i) benchmark::DoNotOptimize(types.Item(i).Experience(kLastDate));
            PilotExperience experience;
            // The name and the period are set before the totals are read, as they choose what is
            // added up.
            experience.setPilotName(name);
            experience.SetPeriod(kLastDate, 0);
            benchmark::DoNotOptimize(experience.GrandTotals());
            benchmark::DoNotOptimize(experience.TotalAeronauticalExperience());
            benchmark::DoNotOptimize(experience.GrandTotalFlyingHours());
        }
    }
    // An iteration covers the whole folder; dividing its time by this count gives the time per
    // pilot.
    state.counters["pilots"] = PilotCount();
}
BENCHMARK(BM_EveryPilotsExperience)->Unit(benchmark::kMillisecond);

void BM_ListOneMonthOfALogbook(benchmark::State& state) {
    OrvDatabase db;
    db.OpenDatabase(BenchFolder());
    // Made once outside the loop, so the loop times the reading of days and not the making of this
    // object.
    const PilotLogbook logbook(PilotNameAt(1));
    for (auto _ : state) {
        // Both ends count, which makes 30 dates. The last has one entry and the other 29 have two,
        // so an iteration reads 59 entries.
        for (double date = kLastDate - 29; date <= kLastDate; ++date) {
            const PilotLogbookDay day = logbook.Item(date);
            for (int16_t i = 1; i <= day.Count(); ++i) benchmark::DoNotOptimize(day.Item(i));
        }
    }
}
BENCHMARK(BM_ListOneMonthOfALogbook)->Unit(benchmark::kMicrosecond);

}  // namespace
