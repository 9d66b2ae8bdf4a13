// Opening a data folder of 200 pilots with 15 years of days each, and working out
// every pilot's summary for one date, as the pilot list does. The roster folder
// holds only day files and configurations, so its first open writes every missing
// file: that first open is timed apart (FirstOpen, a fresh folder each time), and
// OpenFolder times opens of the folder once it is complete (the median of five).
#include "DataStore.h"
#include "DateSerial.h"
#include "DayRecord.h"
#include "OrvDatabase.h"
#include "PilotConfig.h"
#include "PilotDays.h"
#include "SummaryItemTable.h"
#include "support/RosterFolder.h"

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kPilots = 200;
constexpr int kYears = 15;

const double kLastDate = DateSerialFromParts(2024, 6, 30);

// The roster folder, opened once so that every pilot file is there.
const QString& BenchFolder() {
    static QTemporaryDir dir;
    static QString folder;
    if (!folder.isEmpty()) return folder;
    folder = dir.path() + QStringLiteral("/");
    WriteRosterFolder(folder, kPilots, kYears, kLastDate);
    OrvDatabase().OpenDatabase(folder);
    return folder;
}

void BM_FirstOpen(benchmark::State& state) {
    OrvDatabase db;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = std::make_unique<QTemporaryDir>();
        const QString folder = dir->path() + QStringLiteral("/");
        WriteRosterFolder(folder, kPilots, kYears, kLastDate);
        state.ResumeTiming();
        db.OpenDatabase(folder);
        benchmark::DoNotOptimize(PilotCount());
        state.PauseTiming();
        dir.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstOpen)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_OpenFolder(benchmark::State& state) {
    const QString& folder = BenchFolder();
    OrvDatabase db;
    for (auto _ : state) {
        db.OpenDatabase(folder);
        benchmark::DoNotOptimize(PilotCount());
    }
    state.counters["pilots"] = PilotCount();
}
BENCHMARK(BM_OpenFolder)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

void BM_EveryPilotsSummary(benchmark::State& state) {
    OrvDatabase db;
    db.OpenDatabase(BenchFolder());
    for (auto _ : state) {
        for (int16_t p = 1; p <= PilotCount(); ++p) {
            PilotDay day = PilotDays(PilotNameAt(p)).Item(kLastDate);
            for (int32_t kind = dbSummaryItemDutyCompletedTime; kind >= dbSummaryItemLastEntry; --kind) {
                if (kind == dbSummaryItemEarliestSignOn) continue;
                for (int16_t i = 1; i <= SummaryItemsPerType(kind); ++i) benchmark::DoNotOptimize(day.Summary(kind, i));
            }
        }
    }
}
BENCHMARK(BM_EveryPilotsSummary)->Unit(benchmark::kMillisecond);

}  // namespace
