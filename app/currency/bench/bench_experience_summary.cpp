// The summary of experience window on a pilot of 30 years written by orv-sample,
// whose flights are spread over 30 aircraft types: working out and filling its rows
// against the goal of three times that pilot's PilotExperience.GrandTotals.
// "goal_%" is the fill's CPU time against that goal (100 or less meets it),
// measured on this machine at the start of the run.
#include "AircraftRecord.h"
#include "DateSerial.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "OrvDatabase.h"
#include "Pilot.h"
#include "PilotAircraftType.h"
#include "PilotExperience.h"
#include "PilotSettings.h"
#include "Pilots.h"
#include "ReportLinks.h"
#include "frmPilotExperienceSummary.h"
#include "support/GoalReporter.h"
#include "support/SampleFolder.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QString kEnd = QStringLiteral("2024-06-30");
const double kEndDate = DateSerialFromParts(2024, 6, 30);

constexpr int kTypes = 30;
constexpr int kEntrySize = 314;
constexpr int kEntryAircraftAt = 10;

// A copy of the sample folder whose aircraft table has one aircraft of each of 30
// types (every third multi-engined), the pilot's entries taking them in turn.
bool SpreadOverThirtyTypes(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        if (name.endsWith(QStringLiteral(".60A"))) continue;  // the types are found afresh
        QFile::remove(to + u'/' + name);
        if (!QFile::copy(from + u'/' + name, to + u'/' + name)) return false;
    }
    QByteArray table;
    for (int t = 0; t < kTypes; ++t) {
        AircraftRecord aircraft;
        aircraft.AircraftID = static_cast<int16_t>(2 + t);
        aircraft.Registration = QStringLiteral("VH-T%1").arg(t, 2, 10, QLatin1Char('0'));
        aircraft.TheType = QStringLiteral("TYPE%1").arg(t, 2, 10, QLatin1Char('0'));
        aircraft.Engines = static_cast<int16_t>(t % 3 == 0 ? 1 : 0);
        table += aircraft.encode();
    }
    QFile aircraftFile(to + QStringLiteral("/Aircraft.dat"));
    if (!aircraftFile.open(QIODevice::WriteOnly | QIODevice::Truncate) || aircraftFile.write(table) != table.size())
        return false;
    for (const QString& name : QDir(to).entryList({QStringLiteral("*.60L")}, QDir::Files)) {
        QFile logbook(to + u'/' + name);
        if (!logbook.open(QIODevice::ReadWrite)) return false;
        QByteArray bytes = logbook.readAll();
        for (qsizetype at = 0, n = 0; at + kEntrySize <= bytes.size(); at += kEntrySize, ++n) {
            const auto id = static_cast<int16_t>(2 + n % kTypes);
            bytes[at + kEntryAircraftAt] = static_cast<char>(id & 0xFF);
            bytes[at + kEntryAircraftAt + 1] = static_cast<char>((id >> 8) & 0xFF);
        }
        logbook.seek(0);
        if (logbook.write(bytes) != bytes.size()) return false;
    }
    return true;
}

Pilot OpenFirstPilot(const SampleFolder& folder) {
    OrvDatabase database;
    database.OpenDatabase(folder.path + u'/');
    return database.Pilots().Enumerator().front();
}

// The median time of the pilot's GrandTotals, in seconds.
double GrandTotalsSeconds(const Pilot& pilot) {
    const auto experience = pilot.Experience(kEndDate);
    std::vector<double> times;
    for (int run = 0; run < 51; ++run) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(experience->GrandTotals());
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    std::nth_element(times.begin(), times.begin() + 25, times.end());
    return times[25];
}

void GrandTotals(benchmark::State& state, const SampleFolder* folder) {
    const Pilot pilot = OpenFirstPilot(*folder);
    const auto experience = pilot.Experience(kEndDate);
    for (auto _ : state) benchmark::DoNotOptimize(experience->GrandTotals());
}

// Working out the rows and filling them in, against three times GrandTotals.
void FillSummaryRows(benchmark::State& state, const SampleFolder* folder) {
    const Pilot pilot = OpenFirstPilot(*folder);
    const double goal = 3 * GrandTotalsSeconds(pilot);
    const ReportLinks reports;
    frmPilotExperienceSummary window(reports);
    window.Load(pilot, kEndDate);
    const int32_t totalling = pilot.Settings().PastExperienceHoursTotalling();
    Lattix& grid = *window.findChild<LattixWidget*>(QStringLiteral("grdTotals"))->grid();
    for (auto _ : state) {
        state.PauseTiming();
        grid.Rows().Clear();
        state.ResumeTiming();
        window.FillExperienceRows(totalling);
    }
    state.counters["types"] = pilot.AircraftTypes()->Count();
    const qint64 entries = QFileInfo(folder->path + u'/' + pilot.Name() + QStringLiteral(".60L")).size() / kEntrySize;
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["goal_s"] = GoalSeconds(goal);
}

// The whole Load beside it: headers, placement and widths from the settings store,
// the rows and one paint of the grid.
void LoadSummaryWindow(benchmark::State& state, const SampleFolder* folder) {
    const Pilot pilot = OpenFirstPilot(*folder);
    const ReportLinks reports;
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<frmPilotExperienceSummary>(reports);
        state.ResumeTiming();
        window->Load(pilot, kEndDate);
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window keeps its placement in the settings store: a store of the run's own.
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    std::unique_ptr<QTemporaryDir> temporary;
    const QString parent = SampleFoldersParent(temporary);
    static SampleFolder career{"1 pilot x 30 years", 1, 30, {}};
    if (!PrepareSampleFolder(career, parent, kEnd)) return 1;
    QTemporaryDir spread;
    if (!SpreadOverThirtyTypes(career.path, spread.path())) return 1;
    career.path = spread.path();

    benchmark::RegisterBenchmark("GrandTotals / 1 pilot x 30 years", GrandTotals, &career)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FillSummaryRows / 1 pilot x 30 years", FillSummaryRows, &career)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadSummaryWindow / 1 pilot x 30 years", LoadSummaryWindow, &career)
        ->Unit(benchmark::kMillisecond);

    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
