// The data exchange against the tools it stands beside, on a sample operator
// (orv-sample, 200 pilots x 15 years ending 2024-06-30, seed 1; ORV_BENCH_PILOTS and
// ORV_BENCH_YEARS choose another size): the backup zip against `zip -r` of the same
// files, the archive copy against `cp` followed by `sync -f` (the copy flushes what
// it wrote, so its floor does too; `cp` alone is printed beside), the FAID roster of every pilot, and the day
// export of a pilot with 30 years of days. Each prints its ratio or its share.
#include "Archive.h"
#include "AutomaticBackup.h"
#include "DataExport.h"
#include "DateSerial.h"
#include "Drives.h"
#include "FAIDExport.h"
#include "OrvDatabase.h"
#include "PilotFiles.h"
#include "RecordCounter.h"
#include "support/RosterFolder.h"
#include "support/SampleFolder.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Kept at namespace scope so that a folder held here lasts until the program ends, across the
// benchmarks that share the sample.
std::unique_ptr<QTemporaryDir> gTemporary;
SampleFolder gSample{"operator", 200, 15, {}};

// An empty path marks the sample as not yet prepared: the first benchmark to ask prepares it and
// later ones reuse it. Call this ahead of the timing loop, or the preparation is measured too. A
// size variable that is unset, zero or not a number reads as 0 and falls back to the default.
const QString& Sample() {
    if (gSample.path.isEmpty()) {
        gSample.pilots =
            qEnvironmentVariableIntValue("ORV_BENCH_PILOTS") ? qEnvironmentVariableIntValue("ORV_BENCH_PILOTS") : 200;
        gSample.years =
            qEnvironmentVariableIntValue("ORV_BENCH_YEARS") ? qEnvironmentVariableIntValue("ORV_BENCH_YEARS") : 15;
        PrepareSampleFolder(gSample, SampleFoldersParent(gTemporary), QStringLiteral("2024-06-30"));
    }
    return gSample.path;
}

// The files the backup takes, as names in the folder.
QStringList BackupFiles(const QString& folder) {
    return QDir(folder).entryList({"Aircraft.dat", "GlobalOptions.dat", "*.60D", "*.60R", "*.60C", "*.60L", "*.60A"},
                                  QDir::Files, QDir::Name);
}

double SecondsSince(const QElapsedTimer& timer) { return static_cast<double>(timer.nsecsElapsed()) / 1e9; }

// Call this after the loop, when iterations() is the number of passes over which the seconds were
// summed.
double PerIteration(double seconds, const benchmark::State& state) {
    return seconds / static_cast<double>(state.iterations());
}

double RunSeconds(const QString& program, const QStringList& arguments, const QString& workingFolder) {
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    // -1 waits without limit; the default would give up after 30 seconds, which a large sample can
    // exceed. The time taken includes starting the process.
    process.waitForFinished(-1);
    return SecondsSince(timer);
}

void BM_BackupAgainstZip(benchmark::State& state) {
    const QString folder = AddTrailingBackslash(Sample());
    QTemporaryDir out;
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        // zip updates an archive that already exists, so both results are removed to make each
        // pass start from nothing. The removal lies outside both measured spans.
        QFile::remove(out.filePath("ours.zip"));
        QFile::remove(out.filePath("theirs.zip"));
        QElapsedTimer timer;
        timer.start();
        const QString failure = WriteBackupZip(out.filePath("ours.zip"), folder, {});
        ours += SecondsSince(timer);
        if (!failure.isEmpty()) state.SkipWithError(failure.toLocal8Bit().constData());
        theirs += RunSeconds(QStringLiteral("zip"),
                             QStringList{"-q", "-r", out.filePath("theirs.zip")} + BackupFiles(folder), folder);
    }
    state.counters["zip_s"] = PerIteration(ours, state);
    state.counters["zip_r_s"] = PerIteration(theirs, state);
    // Above 1 this program is the slower: 3 s against 2 s gives 1.5.
    state.counters["ratio"] = ours / theirs;
}
// Wall-clock time is used because the work of the child process does not show in this process's
// own CPU time.
BENCHMARK(BM_BackupAgainstZip)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_ArchiveCopyAgainstCp(benchmark::State& state) {
    const QString folder = AddTrailingBackslash(Sample());
    const QStringList pilots = ListPilotNames(folder);
    const QStringList files = ArchiveSetFiles(folder, pilots, true);
    double ours = 0, copied = 0, synced = 0;
    for (auto _ : state) {
        // New folders in each pass keep either side from meeting files of the pass before. Their
        // removal at the end of the pass is in the framework's time but in none of the counters.
        QTemporaryDir first, second;
        Archive archive;
        archive.DataPath = folder;
        archive.ArchivePath = first.path();
        archive.OverwriteFiles = true;
        QElapsedTimer timer;
        timer.start();
        archive.ArchivePilots(0, pilots);
        ours += SecondsSince(timer);
        const double cp = RunSeconds(QStringLiteral("cp"), files + QStringList{second.path()}, folder);
        copied += cp;
        // The cp time is counted again here: 2 s of cp and 1 s of sync add 2 to copied and 3 to
        // synced, and the ratio is taken against the latter.
        synced += cp + RunSeconds(QStringLiteral("sync"), {QStringLiteral("-f"), second.path()}, folder);
    }
    state.counters["copy_s"] = PerIteration(ours, state);
    state.counters["cp_s"] = PerIteration(copied, state);
    state.counters["cp_sync_s"] = PerIteration(synced, state);
    state.counters["ratio"] = ours / synced;
}
BENCHMARK(BM_ArchiveCopyAgainstCp)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_FAIDRoster(benchmark::State& state) {
    const QString folder = AddTrailingBackslash(Sample());
    const QStringList pilots = ListPilotNames(folder);
    QTemporaryDir out;
    FAIDExport roster;
    roster.BeginningDate = DateSerialFromParts(1990, 1, 1);
    roster.EndingDate = DateSerialFromParts(2024, 6, 30);
    roster.ExportFilePath = out.filePath("roster.avr");
    roster.PilotDirectory = folder;
    double exportSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        roster.Export(pilots);
        exportSeconds += SecondsSince(timer);
    }
    // The counter alone, over as many records as the roster counted.
    const int64_t records = int64_t(gSample.years) * 365 * pilots.size();
    RecordCounter counter;
    // At the default size this is 15 x 365 x 200 = 1,095,000 records.
    counter.setRecordCount(static_cast<int32_t>(records));
    // DoNotOptimize keeps the compiler from dropping the handler, so the cost of calling it stays
    // in the measurement.
    counter.DonePercent = [](int16_t percent) { benchmark::DoNotOptimize(percent); };
    QElapsedTimer timer;
    timer.start();
    // The calls equal the expected total, so the last one lands on 100 % and the counter never
    // starts again within the measurement.
    for (int64_t i = 0; i < records; ++i) counter.DoneRecord();
    const double counterSeconds = SecondsSince(timer);
    state.counters["records"] = static_cast<double>(records);
    // The counter ran once, so it is set against one average export: 5 ms beside 500 ms is a share
    // of 1 %.
    state.counters["counter_share_%"] = 100.0 * counterSeconds / PerIteration(exportSeconds, state);
}
BENCHMARK(BM_FAIDRoster)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_DayExportOfThirtyYears(benchmark::State& state) {
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/");
    const double last = DateSerialFromParts(2024, 6, 30);
    // One pilot with 30 years of days, in a folder of its own instead of the shared sample.
    // Writing it and opening the database come before the loop, which leaves only Export to be
    // timed.
    WriteRosterFolder(folder, 1, 30, last);
    SetDataFolder(folder);
    OrvDatabase().OpenDatabase(folder);
    DataExport day;
    day.Pilot = OrvDatabase().Pilots().Item(ListPilotNames(folder).first());
    // 30 x 365 is 10950 days. The eight leap days are not counted, so the range starts that much
    // later than 30 calendar years back.
    day.BeginningDate = last - 30 * 365;
    day.EndingDate = last;
    day.ExportFilePath = dir.filePath("days.csv");
    for (auto _ : state) benchmark::DoNotOptimize(day.Export());
    state.counters["days"] = 30 * 365;
}
// No pass count is fixed, so the library repeats the export until its timing settles.
BENCHMARK(BM_DayExportOfThirtyYears)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which chooses its platform plugin while it is constructed;
    // "offscreen" lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication has by now taken its own options out of argc and argv, and the benchmark
    // library parses what remains.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
