// Moving the main window's working date on a pilot with 30 years of days, in a
// folder of 100 such pilots: each move reloads the pilot's day files, validates,
// stores a changed day and shows the new date with its totals.
#include "DateSerial.h"
#include "DayEntry.h"
#include "DayRecord.h"
#include "OrvDatabase.h"
#include "PilotConfig.h"
#include "PilotFiles.h"
#include "ProgramState.h"
#include "frmMain.h"
#include "support/RosterFolder.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

constexpr int kPilots = 100;
constexpr int kYears = 30;
const double kLastDate = DateSerialFromParts(2024, 6, 30);

QString WriteFolder(const QTemporaryDir& dir) {
    QString folder = dir.path() + QStringLiteral("/");
    WriteRosterFolder(folder, kPilots, kYears, kLastDate);
    return folder;
}

void BM_GoToDate(benchmark::State& state) {
    QTemporaryDir dir;
    const QString folder = WriteFolder(dir);
    SetDataFolder(folder);
    OrvDatabase().OpenDatabase(folder);
    ProgramState program;
    DayEntrySession session(program);
    frmMain window(session);
    window.ApplyEditionLayout();
    const QString pilot = QStringLiteral("Pilot042");
    if (!OpenPilot(session, folder + pilot, pilot, true)) {
        state.SkipWithError("the pilot did not open");
        return;
    }
    QLineEdit* firstSignOff = window.findChild<QLineEdit*>(QStringLiteral("mskEntry(1)"));
    int n = 0;
    for (auto _ : state) {
        // Every other move stores a changed day.
        if (state.range(0) != 0 && n % 2 == 0)
            firstSignOff->setText(n % 4 == 0 ? QStringLiteral("1700") : QStringLiteral("1800"));
        const bool moved = (n++ % 2 == 0) ? GoToNextDay(session) : GoToPreviousDay(session);
        benchmark::DoNotOptimize(moved);
    }
    ClosePilotDays(session.CurrentDays);
}
BENCHMARK(BM_GoToDate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
