// Opening a data folder of 200 pilots with 15 years of days each, and working out
// every pilot's summary for one date, as the pilot list does. The roster folder
// holds only day files and configurations, so its first open writes every missing
// file: that first open is timed apart (FirstOpen, a fresh folder each time), and
// OpenFolder times opens of the folder once it is complete (the median of five).
// FirstOpenGrowth shows how the first open grows with the folder: 1,000 such pilots
// beside 200.
#include "DataStore.h"
#include "DateSerial.h"
#include "DayRecord.h"
#include "OrvDatabase.h"
#include "PilotConfig.h"
#include "PilotDays.h"
#include "SummaryItemTable.h"
#include "support/RosterFolder.h"
#include "support/SideBySide.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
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

// The first open of 1,000 pilots of two files each (".60D" and ".60C", a year of
// days) beside that of 200: "per_200" is their ratio, linear 5, the goal 6 or less
// ("goal" prints it). Fresh folders for each iteration, written untimed.
void BM_FirstOpenGrowth(benchmark::State& state) {
    constexpr int kFewer = 200, kMore = 1000;
    OrvDatabase db;
    SideBySide timings;
    for (auto _ : state) {
        state.PauseTiming();
        const auto fewer = std::make_unique<QTemporaryDir>();
        const auto more = std::make_unique<QTemporaryDir>();
        WriteRosterFolder(fewer->path() + u'/', kFewer, 1, kLastDate);
        WriteRosterFolder(more->path() + u'/', kMore, 1, kLastDate);
        state.ResumeTiming();
        timings.time("open_200", [&] { db.OpenDatabase(fewer->path() + u'/'); });
        timings.time("open_1000", [&] { db.OpenDatabase(more->path() + u'/'); });
        if (PilotCount() != kMore) state.SkipWithError("the folder did not open whole");
    }
    timings.setMedians(state);
    timings.setRatio(state, "per_200", "open_1000", "open_200");
    state.counters["goal"] = 6;
}
BENCHMARK(BM_FirstOpenGrowth)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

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

// A one-pilot report's read-only open of the first pilot beside the open of a folder
// holding that pilot alone: "to_alone" is their ratio, 1.5 or less to meet the goal.
void BM_OnePilotReadOnly(benchmark::State& state) {
    const QString& folder = BenchFolder();
    OrvDatabase db;
    db.OpenDatabase(folder);
    const QString name = PilotNameAt(1);
    QTemporaryDir aloneDir;
    const QString alone = aloneDir.path() + QStringLiteral("/");
    // The pilot's files and the shared ones.
    for (const QString& file : QDir(folder).entryList(QDir::Files))
        if (file.startsWith(name + u'.') || !file.contains(QStringLiteral(".60")))
            QFile::copy(folder + file, alone + file);
    SideBySide timings;
    for (auto _ : state) {
        timings.time("in_folder", [&] { OpenDataStoreReadOnly(folder, name); });
        benchmark::DoNotOptimize(PilotCount());
        timings.time("alone", [&] { OpenDataStoreReadOnly(alone, name); });
        benchmark::DoNotOptimize(PilotCount());
    }
    timings.setMedians(state);
    timings.setRatio(state, "to_alone", "in_folder", "alone");
}
BENCHMARK(BM_OnePilotReadOnly)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
