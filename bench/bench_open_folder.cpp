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
#include <QCoreApplication>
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

// A one-pilot report over a folder of 200 pilots beside the same report over a
// folder holding that pilot alone. The goal is the user's: `orv-print --pilot`, as a
// process, takes at most 1.5 times as long in the whole folder ("to_alone", "goal").
// "open_to_alone" is the library's read-only open alone, in-process: a few
// milliseconds that list and check a folder of a thousand files weigh against the
// one pilot's, so that ratio is larger and has no goal of its own.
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
    const QString print = QCoreApplication::applicationDirPath() + QStringLiteral("/orv-print");
    const auto report = [&](const QString& data) {
        return QStringList{QStringLiteral("--data"),   data,
                           QStringLiteral("--pilot"),  name,
                           QStringLiteral("--report"), QStringLiteral("duty-times"),
                           QStringLiteral("--from"),   QStringLiteral("2024-06-01"),
                           QStringLiteral("--to"),     QStringLiteral("2024-06-30"),
                           QStringLiteral("--out"),    aloneDir.path() + QStringLiteral("/report.pdf")};
    };
    SideBySide timings;
    for (auto _ : state) {
        timings.time("open_in_folder", [&] { OpenDataStoreReadOnly(folder, name); });
        benchmark::DoNotOptimize(PilotCount());
        timings.time("open_alone", [&] { OpenDataStoreReadOnly(alone, name); });
        benchmark::DoNotOptimize(PilotCount());
        bool ok = true;
        timings.time("print_in_folder", [&] { ok &= RunProcess(print, report(folder)); });
        timings.time("print_alone", [&] { ok &= RunProcess(print, report(alone)); });
        if (!ok) state.SkipWithError("orv-print failed");
    }
    timings.setMedians(state);
    timings.setRatio(state, "to_alone", "print_in_folder", "print_alone");
    timings.setRatio(state, "open_to_alone", "open_in_folder", "open_alone");
    state.counters["goal"] = 1.5;
}
BENCHMARK(BM_OnePilotReadOnly)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
