// Orv8 from its start to the pilot list, as a process on the offscreen platform:
// the store opened, the windows loaded (the all-pilots currency due list hidden,
// as start-up loads it) and the pilot list shown and painted once. Each run starts
// this program again as "bench_orv8_start --start-once FOLDER", which runs the
// program's own start-up and ends as soon as the list is up. Goal: 0.35 s wall
// clock on 200 pilots x 15 years (goal_%, 100 or less meets it); peak_MB is the
// started process's peak memory. Folders as in bench_orv_folder (ORV_BENCH_DATA).
#include "DayEntrySession.h"
#include "ProgramState.h"
#include "Startup.h"
#include "frmPilotSum.h"
#include "support/SampleFolder.h"
#include "support/SideBySide.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QCoreApplication>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The start-up of Orv8 on the folder; exits 0 when the pilot list is up, 1 when not.
[[noreturn]] void StartOnce(int argc, char** argv, const QString& folder) {
    ProgramState program;
    DayEntrySession session(program);
    QApplication app(argc, argv);
    const bool up = Main({folder}, session);
    QCoreApplication::processEvents();
    const bool shown = up && session.PilotList && session.PilotList->isVisible();
    std::_Exit(shown ? 0 : 1);
}

void StartToPilotList(benchmark::State& state, const SampleFolder* folder) {
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList arguments = {QStringLiteral("--start-once"), folder->path};
    SideBySide timings;
    for (auto _ : state) {
        bool ok = true;
        timings.time("start", [&] { ok = RunProcess(self, arguments); });
        if (!ok) state.SkipWithError("Orv8's start-up did not reach the pilot list");
    }
    timings.setMedians(state);
    state.counters["goal_%"] = 100.0 * timings.median("start") / 350.0;
    state.counters["peak_MB"] = PeakMemoryMB(self, arguments);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], "--start-once") == 0) StartOnce(1, argv, QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    std::unique_ptr<QTemporaryDir> temporary;
    const QString parent = SampleFoldersParent(temporary);
    static std::vector<SampleFolder> folders = {{"200 pilots x 15 years", 200, 15, {}}};
    for (SampleFolder& folder : folders)
        if (!PrepareSampleFolder(folder, parent, QStringLiteral("2024-06-30"))) return 1;
    for (const SampleFolder& folder : folders)
        RegisterSideBySide(std::string("StartToPilotList / ") + folder.label, StartToPilotList, &folder);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
