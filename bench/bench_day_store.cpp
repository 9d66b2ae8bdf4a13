// A day store (a day's record read, changed and saved, as the day window stores a
// date) costs the same whatever else the folder holds: beside 20,000 other files,
// and beside a journal near the 4 MiB bound that the program refuses and leaves in
// place. Each ratio is the store's median time there over the same store in a
// folder holding the pilot alone (the floor); the goal is 1.2 or less for both.
#include "DateSerial.h"
#include "OrvDatabase.h"
#include "PilotHours.h"
#include "support/RosterFolder.h"
#include "support/SideBySide.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <thread>

namespace {

constexpr int kStores = 500;
constexpr double kGoal = 1.2;
const QString kPilot = QStringLiteral("Pilot000");
const double kLastDate = DateSerialFromParts(2024, 6, 30);

// In memory where the machine has a memory file system: the syncs' wait on a disk
// would hide what the store costs beside them.
QString Parent() {
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable()
               ? QStringLiteral("/dev/shm/orv-day-store-XXXXXX")
               : QDir::tempPath() + QStringLiteral("/orv-day-store-XXXXXX");
}

// A folder of one pilot's year of days, and whatever else adds; opened once, so the
// shared files it completes are there before anything is timed.
QString PilotFolder(const QTemporaryDir& dir, const std::function<void(const QString&)>& add) {
    QString folder = dir.path() + u'/';
    WriteRosterFolder(folder, 1, 1, kLastDate);
    add(folder);
    OrvDatabase().OpenDatabase(folder);
    return folder;
}

struct Folders {
    QTemporaryDir aloneDir{Parent()}, crowdedDir{Parent()}, refusedDir{Parent()};
    QString alone, crowded, refused;

    Folders() {
        alone = PilotFolder(aloneDir, [](const QString&) {});
        crowded = PilotFolder(crowdedDir, [](const QString& folder) {
            for (int n = 0; n < 20000; ++n)
                QFile(folder + QStringLiteral("other-%1.txt").arg(n)).open(QIODevice::WriteOnly);
        });
        refused = PilotFolder(refusedDir, [](const QString& folder) {
            // A journal's first line, then lines no run writes, to just under the bound.
            QByteArray journal = "orv-changes\t1\n";
            while (journal.size() < (4 << 20) - 4096) journal += "remove\tPilot000.60D\tnot a line of any run\n";
            QFile file(folder + QStringLiteral(".orv-changes-big001"));
            if (file.open(QIODevice::WriteOnly)) file.write(journal);
        });
        // The folders' names are listed again until their last change is older than
        // the grain of their times: a folder in use for a while is past it.
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    }
};

const Folders& BenchFolders() {
    static const Folders folders;
    return folders;
}

// kStores day stores of the pilot in folder, each changing the day's sectors.
void StoreDays(SideBySide& timings, const std::string& name, const QString& folder) {
    OrvDatabase().OpenDatabase(folder);
    timings.time(name, [] {
        for (int n = 0; n < kStores; ++n) {
            PilotHours hours = LoadPilotHours(kPilot, kLastDate - n % 300);
            hours.setSectors(static_cast<int16_t>(1 + n % 2));
            hours.Save();
        }
    });
}

// The stores in the folder beside the pilot alone, one after the other in each iteration.
void StoresBeside(benchmark::State& state, const std::string& name, QString Folders::*folder) {
    const Folders& folders = BenchFolders();
    SideBySide timings;
    for (auto _ : state) {
        StoreDays(timings, "alone", folders.alone);
        StoreDays(timings, name, folders.*folder);
    }
    timings.setMedians(state);
    timings.setRatio(state, name + "_to_alone", name, "alone");
    state.counters["goal"] = kGoal;
    state.counters["stores"] = kStores;
}

void BM_DayStoreBesideOtherFiles(benchmark::State& state) { StoresBeside(state, "crowded", &Folders::crowded); }
BENCHMARK(BM_DayStoreBesideOtherFiles)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();

void BM_DayStoreBesideARefusedJournal(benchmark::State& state) { StoresBeside(state, "refused", &Folders::refused); }
BENCHMARK(BM_DayStoreBesideARefusedJournal)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();

}  // namespace
