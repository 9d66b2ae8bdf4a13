// The check of a pilot brought in from outside, on a pilot of 15 years: a day
// record for every date and two logbook entries for every working day. The goal
// is tens of milliseconds: the check runs before every package, restore and copy.
#include "DateSerial.h"
#include "IncomingPilotCheck.h"
#include "LogbookEntryRecord.h"
#include "support/GoalReporter.h"
#include "support/RosterFolder.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kYears = 15;
constexpr int kAircraft = 40;
const double kLastDate = DateSerialFromParts(2024, 6, 30);

// The folder of one roster pilot, "Pilot000", with its logbook and the aircraft its entries fly.
struct CheckedPilot {
    QTemporaryDir dir;
    QString folder = dir.path() + QStringLiteral("/");
    std::vector<AircraftRecord> aircraft;

    CheckedPilot() {
        WriteRosterFolder(folder, 1, kYears, kLastDate);
        for (int16_t id = 1; id <= kAircraft; ++id) {
            AircraftRecord record;
            record.AircraftID = id;
            aircraft.push_back(record);
        }
        const int days = static_cast<int>(kYears * 365.25);
        QByteArray logbook;
        for (int n = 0; n < days; ++n) {
            if (n % 7 == 5 || n % 7 == 6) continue;
            for (int16_t index = 1; index <= 2; ++index) {
                LogbookEntryRecord entry;
                entry.TheDate = kLastDate - days + 1 + n;
                entry.EntryIndex = index;
                entry.AircraftID = static_cast<int16_t>(1 + (n + index) % kAircraft);
                entry.CommandDay = 1.2f;
                entry.CommandNight = n % 11 == 0 ? 0.6f : 0.0f;
                logbook += entry.encode();
            }
        }
        QFile file(folder + QStringLiteral("Pilot000.60L"));
        if (file.open(QIODevice::WriteOnly)) file.write(logbook);
    }
};

void BM_CheckAFifteenYearPilot(benchmark::State& state) {
    static const CheckedPilot pilot;
    for (auto _ : state) {
        const IncomingPilotCheck check = CheckIncomingPilot(pilot.folder, QStringLiteral("Pilot000"), pilot.aircraft);
        if (!check.Refusal.isEmpty()) state.SkipWithError(check.Refusal.toStdString().c_str());
        benchmark::DoNotOptimize(check.UnknownAircraft.size());
    }
    state.counters["goal_s"] = GoalSeconds(0.030);
}
BENCHMARK(BM_CheckAFifteenYearPilot)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
