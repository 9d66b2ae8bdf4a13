// Storing 200 edited rows of a pilot's logbook of 5,000 entries: each entry saved
// on its own (one write of the ".60L" and one day update per entry) against one
// batched save (one replacement of the file, one update per touched day).
#include "DateSerial.h"
#include "DayRecord.h"
#include "LogbookEntryRecord.h"
#include "OrvDatabase.h"
#include "PilotConfig.h"
#include "PilotLogbook.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

namespace {

constexpr int kEntries = 5000;
constexpr int kEdited = 200;
const QString kPilot = QStringLiteral("Pilot000");
const double kLastDate = DateSerialFromParts(2024, 6, 30);

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

// Two entries a day over about seven years.
double EntryDate(int n) { return kLastDate - (kEntries - n) / 2; }  // NOLINT(bugprone-integer-division): two a day

const QString& BenchFolder() {
    static QTemporaryDir dir;
    static QString folder;
    if (!folder.isEmpty()) return folder;
    folder = dir.path() + QStringLiteral("/");
    QByteArray logbook;
    for (int n = 0; n < kEntries; ++n) {
        LogbookEntryRecord e;
        e.TheDate = EntryDate(n);
        e.EntryIndex = static_cast<int16_t>(1 + n % 2);
        e.AircraftID = 1;
        e.CommandDay = 0.1f * static_cast<float>(n % 23);
        e.InstrumentFlight = 0.1f * static_cast<float>(n % 4);
        logbook += e.encode();
    }
    QByteArray days;
    for (double date = EntryDate(0); date <= kLastDate; ++date) days += DayRecord::blank(date).toBytes();
    PilotConfigRecord config;
    SetPilotConfigDefaults(config);
    config.setConfigVersion(6);
    config.setPastExperienceVersion(2);
    WriteFile(folder + kPilot + QStringLiteral(".60L"), logbook);
    WriteFile(folder + kPilot + QStringLiteral(".60D"), days);
    SavePilotConfigIn(folder, kPilot, config);
    return folder;
}

// The last 200 entries (the last 100 days, as a grid of a few months shows them),
// each given new hours that alternate between runs so every save changes them.
std::vector<PilotLogbookEntry> EditedEntries(const PilotLogbook& logbook, int run) {
    std::vector<PilotLogbookEntry> entries;
    entries.reserve(kEdited);
    for (int n = kEntries - kEdited; n < kEntries; ++n) {
        PilotLogbookEntry entry = logbook.Item(EntryDate(n)).Item(static_cast<int16_t>(1 + n % 2));
        entry.Command().Day = run % 2 == 0 ? 1.2f : 0.8f;
        entries.push_back(entry);
    }
    return entries;
}

// Times save on each run's 200 edited entries; fetching and editing them is not timed.
template <typename Save>
void SaveEditedEntries(benchmark::State& state, Save save) {
    OrvDatabase db;
    db.OpenDatabase(BenchFolder());
    const PilotLogbook logbook(kPilot);
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<PilotLogbookEntry> entries = EditedEntries(logbook, run++);
        std::vector<PilotLogbookEntry*> batch;
        batch.reserve(entries.size());
        for (PilotLogbookEntry& entry : entries) batch.push_back(&entry);
        state.ResumeTiming();
        save(logbook, batch);
    }
    state.counters["entries"] = kEdited;
}

void BM_SaveEditedEntriesOneByOne(benchmark::State& state) {
    SaveEditedEntries(state, [](const PilotLogbook&, const std::vector<PilotLogbookEntry*>& batch) {
        for (PilotLogbookEntry* entry : batch) entry->Save();
    });
}
BENCHMARK(BM_SaveEditedEntriesOneByOne)->Unit(benchmark::kMillisecond);

void BM_SaveEditedEntriesBatched(benchmark::State& state) {
    SaveEditedEntries(state, [](const PilotLogbook& logbook, const std::vector<PilotLogbookEntry*>& batch) {
        logbook.SaveEntries(batch);
    });
}
BENCHMARK(BM_SaveEditedEntriesBatched)->Unit(benchmark::kMillisecond);

// One edited entry saved, as the logbook grid stores a day with one changed row:
// the save-marker, the record, the day and the folder syncs included. Wall-clock
// time, since the syncs wait on the disk.
void BM_SaveOneEditedEntry(benchmark::State& state) {
    OrvDatabase db;
    db.OpenDatabase(BenchFolder());
    const PilotLogbook logbook(kPilot);
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PilotLogbookEntry entry =
            logbook.Item(EntryDate(kEntries - 1)).Item(static_cast<int16_t>(1 + (kEntries - 1) % 2));
        entry.Command().Day = run++ % 2 == 0 ? 1.2f : 0.8f;
        state.ResumeTiming();
        entry.Save();
    }
}
BENCHMARK(BM_SaveOneEditedEntry)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
