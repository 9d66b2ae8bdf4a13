// The data library on whole data folders written by orv-sample: 200 pilots with
// 15 years each, and one pilot with 15 and with 30 years (the pair shows how the
// costs grow with a pilot's history). Reading every byte of a folder is the
// floor the other figures compare with: OpenBesideRead and FiguresBesideCat print
// their ratio to it (medians of the iterations, each timing every contender once);
// PilotOpen times the log-in refresh against its goal and the memory it adds.
#include "DateSerial.h"
#include "OrvDatabase.h"
#include "Pilot.h"
#include "PilotDay.h"
#include "PilotExperience.h"
#include "PilotReadAhead.h"
#include "Pilots.h"
#include "SummaryItemTable.h"
#include "support/SampleFolder.h"
#include "support/SideBySide.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const QString kEnd = QStringLiteral("2024-06-30");
const double kEndDate = DateSerialFromParts(2024, 6, 30);

void ReadFolderBytes(benchmark::State& state, const SampleFolder* folder) {
    int64_t bytes = 0;
    for (auto _ : state) {
        if (!ReadEveryByte(folder->path, bytes)) state.SkipWithError("a file of the folder cannot be read");
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// The open on every core and on one, beside the read loop: open_per_read is the
// goal's ratio, one_thread_per_open what the threads bring; rss_MB after the open.
void OpenBesideRead(benchmark::State& state, const SampleFolder* folder) {
    SideBySide timings;
    OrvDatabase database;
    double resident = 0;
    for (auto _ : state) {
        int64_t bytes = 0;
        timings.time("read", [&] { ReadEveryByte(folder->path, bytes); });
        SetFolderOpenThreads(1);
        timings.time("open_one_thread", [&] { database.OpenDatabase(folder->path); });
        SetFolderOpenThreads(0);
        timings.time("open", [&] { database.OpenDatabase(folder->path); });
        resident = ResidentMB();
    }
    timings.setMedians(state);
    timings.setRatio(state, "open_per_read", "open", "read");
    timings.setRatio(state, "one_thread_per_open", "open_one_thread", "open");
    state.counters["rss_MB"] = resident;
    state.counters["threads"] = FolderOpenThreads();
}

// orv-figures as a whole process on every core and on one, beside the read loop and
// `cat` of the folder's files: figures_per_read is the honest ratio, figures_per_cat
// the goal's; the peaks are the processes'.
void FiguresBesideCat(benchmark::State& state, const SampleFolder* folder) {
    const QString figures = QCoreApplication::applicationDirPath() + QStringLiteral("/orv-figures");
    const QStringList arguments = {QStringLiteral("--data"), folder->path, QStringLiteral("--date"), kEnd};
    const QStringList oneThread = arguments + QStringList{QStringLiteral("--threads"), QStringLiteral("1")};
    SideBySide timings;
    for (auto _ : state) {
        bool ok = true;
        int64_t bytes = 0;
        timings.time("read", [&] { ok &= ReadEveryByte(folder->path, bytes); });
        timings.time("cat", [&] { ok &= RunProcess(QStringLiteral("/bin/sh"), CatEveryFileCommand(folder->path)); });
        timings.time("figures_one_thread", [&] { ok &= RunProcess(figures, oneThread); });
        timings.time("figures", [&] { ok &= RunProcess(figures, arguments); });
        if (!ok) state.SkipWithError("cat or orv-figures failed");
    }
    timings.setMedians(state);
    timings.setRatio(state, "figures_per_read", "figures", "read");
    timings.setRatio(state, "figures_per_cat", "figures", "cat");
    timings.setRatio(state, "one_thread_per_figures", "figures_one_thread", "figures");
    state.counters["peak_MB"] = PeakMemoryMB(figures, arguments);
    state.counters["peak_one_thread_MB"] = PeakMemoryMB(figures, oneThread);
}

// The peak resident memory of this process since the last ResetPeakMemory, in MB.
double PeakResidentMB() { return ProcessStatusMB("VmHWM"); }

void ResetPeakMemory() {
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

// Opening a pilot at log-in: the store refreshed (every pilot read afresh), then
// the pilot itself, on the open folder. Goals: 0.3 s (goal_%, wall-clock) and a
// peak at most 10 % above the memory held before (peak_rise_%).
void PilotOpen(benchmark::State& state, const SampleFolder* folder) {
    OrvDatabase database;
    database.OpenDatabase(folder->path);
    const Pilot pilot = database.Pilots().Enumerator().front();
    SideBySide timings;
    double before = 0, peak = 0;
    for (auto _ : state) {
        before = ResidentMB();
        ResetPeakMemory();
        timings.time("open_pilot", [&] {
            database.Refresh();
            database.Pilots().Item(pilot.Name()).Refresh();
        });
        peak = std::max(peak, PeakResidentMB());
    }
    timings.setMedians(state);
    state.counters["goal_%"] = 100.0 * timings.median("open_pilot") / 300.0;
    state.counters["rss_before_MB"] = before;
    state.counters["peak_MB"] = peak;
    state.counters["peak_rise_%"] = before > 0 ? 100.0 * (peak - before) / before : 0;
}

void OpenFolder(benchmark::State& state, const SampleFolder* folder) {
    OrvDatabase database;
    for (auto _ : state) database.OpenDatabase(folder->path);
    state.counters["pilots"] = database.Pilots().Count();
}

// The folder opened, and its pilots in the store's order.
std::vector<Pilot> OpenPilots(const SampleFolder* folder) {
    OrvDatabase database;
    database.OpenDatabase(folder->path);
    return database.Pilots().Enumerator();
}

// Every summary item of every pilot on one date, as the pilot list shows them
// (the earliest sign-on has a benchmark of its own).
void EveryPilotsSummary(benchmark::State& state, const SampleFolder* folder) {
    const std::vector<Pilot> pilots = OpenPilots(folder);
    for (auto _ : state) {
        for (const Pilot& pilot : pilots) {
            PilotDay day = pilot.Days().Item(kEndDate);
            for (int32_t kind = dbSummaryItemDutyCompletedTime; kind >= dbSummaryItemLastEntry; --kind) {
                if (kind == dbSummaryItemEarliestSignOn) continue;
                for (int16_t index = 1; index <= SummaryItemsPerType(kind); ++index)
                    benchmark::DoNotOptimize(day.Summary(kind, index));
            }
        }
    }
}

void EveryPilotsEarliestSignOn(benchmark::State& state, const SampleFolder* folder) {
    const std::vector<Pilot> pilots = OpenPilots(folder);
    for (auto _ : state)
        for (const Pilot& pilot : pilots)
            benchmark::DoNotOptimize(pilot.Days().Item(kEndDate).EarliestSignOn()->Value());
}

// The three figures of the summary-of-experience window.
void EveryPilotsExperience(benchmark::State& state, const SampleFolder* folder) {
    const std::vector<Pilot> pilots = OpenPilots(folder);
    for (auto _ : state) {
        for (const Pilot& pilot : pilots) {
            const std::shared_ptr<PilotExperience> experience = pilot.Experience(kEndDate);
            benchmark::DoNotOptimize(experience->GrandTotals().TotalHours());
            benchmark::DoNotOptimize(experience->TotalAeronauticalExperience());
            benchmark::DoNotOptimize(experience->GrandTotalFlyingHours());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    std::unique_ptr<QTemporaryDir> temporary;
    const QString parent = SampleFoldersParent(temporary);
    static std::vector<SampleFolder> folders = {
        {"200 pilots x 15 years", 200, 15, {}},
        {"1 pilot x 15 years", 1, 15, {}},
        {"1 pilot x 30 years", 1, 30, {}},
    };
    for (SampleFolder& folder : folders)
        if (!PrepareSampleFolder(folder, parent, kEnd)) return 1;
    using Body = void (*)(benchmark::State&, const SampleFolder*);
    const std::vector<std::pair<const char*, Body>> bodies = {
        {"ReadFolderBytes", ReadFolderBytes},
        {"OpenFolder", OpenFolder},
        {"EveryPilotsSummary", EveryPilotsSummary},
        {"EveryPilotsEarliestSignOn", EveryPilotsEarliestSignOn},
        {"EveryPilotsExperience", EveryPilotsExperience},
    };
    for (const SampleFolder& folder : folders)
        for (const auto& [name, body] : bodies)
            benchmark::RegisterBenchmark((std::string(name) + " / " + folder.label).c_str(), body, &folder)
                ->Unit(benchmark::kMillisecond);
    for (const SampleFolder& folder : folders) {
        RegisterSideBySide(std::string("OpenBesideRead / ") + folder.label, OpenBesideRead, &folder);
        RegisterSideBySide(std::string("FiguresBesideCat / ") + folder.label, FiguresBesideCat, &folder);
        RegisterSideBySide(std::string("PilotOpen / ") + folder.label, PilotOpen, &folder);
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
