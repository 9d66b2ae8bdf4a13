// Loading a pilot with 10,000 days and answering window queries over them.
#include "DayRecordSet.h"
#include "DayWindows.h"
#include "PilotConfig.h"
#include "PilotFiles.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

#include <random>
#include <vector>

namespace {

constexpr int kDays = 10000;
constexpr int32_t kFirstDate = 35000;

// Mostly in date order, with one day in fifty entered late (as a pilot catching up does).
std::vector<DayRecord> pilotHistory() {
    // The fixed seed gives the same history on every run, so timings can be compared.
    std::mt19937 random(1);
    std::vector<DayRecord> days;
    days.reserve(kDays);
    std::vector<int32_t> dates;
    dates.reserve(kDays);
    for (int i = 0; i < kDays; ++i) dates.push_back(kFirstDate + i);
    // For i = 50 this swaps 35050 with 35043: the later date comes seven places early, and 35043
    // follows 35049. Loading therefore meets records out of date order.
    for (int i = 50; i < kDays; i += 50) std::swap(dates[i], dates[i - 7]);
    for (int32_t date : dates) {
        DayRecord record = DayRecord::blank(date);
        record.setField(dayFieldFlightTime, static_cast<int32_t>(random() % 60));
        record.setField(dayFieldDuty1On, 600);
        // About one duty in ten ends at 130, earlier than its sign-on at 600, and so runs past
        // midnight.
        record.setField(dayFieldDuty1Off, random() % 10 == 0 ? 130 : 1500);
        record.setField(dayFieldDutyTime, static_cast<int32_t>(random() % 120));
        record.setField(dayFieldNightTakeOffs, static_cast<int32_t>(random() % 3));
        days.push_back(record);
    }
    return days;
}

// A temporary data folder with one pilot, Bench: a day file and a configuration. The directory
// goes when the object does, so the object has to outlive the reads from it.
class PilotFolder {
public:
    PilotFolder() {
        // Comes before SavePilotConfig, which is given a pilot name but no folder.
        SetDataFolder(dir.path());
        QByteArray bytes;
        // The records are joined in the order of pilotHistory(), so the late entries are out of
        // order in the file too.
        for (const DayRecord& day : pilotHistory()) bytes += day.toBytes();
        QFile days(dir.path() + QStringLiteral("/Bench.60D"));
        days.open(QIODevice::WriteOnly);
        days.write(bytes);
        PilotConfigRecord config;
        SetPilotConfigDefaults(config);
        config.setConfigVersion(6);
        SavePilotConfig(QStringLiteral("Bench"), config);
    }
    // The path has no extension; the day file is this path with .60D added.
    QString pilotPath() const { return dir.path() + QStringLiteral("/Bench"); }

private:
    QTemporaryDir dir;
};

void LoadTenThousandDays(benchmark::State& state) {
    const PilotFolder folder;
    for (auto _ : state) {
        // A new set each time, so an iteration starts with no days from the last one.
        DayRecordSet set;
        benchmark::DoNotOptimize(OpenPilotDays(folder.pilotPath(), set));
        ClosePilotDays(set);
    }
}
BENCHMARK(LoadTenThousandDays)->Unit(benchmark::kMillisecond);

void ThousandWindowQueries(benchmark::State& state) {
    const DayRecordSet set(pilotHistory());
    PilotConfigRecord config;
    SetPilotConfigDefaults(config);
    config.setLateNightDutyEndTime(530);
    std::mt19937 random(2);
    std::vector<double> ends;
    ends.reserve(1000);
    // Ends run from 35400 to 44999, the last day of the history, so there are at least 400 days
    // before each end and the 366-day window is never cut short.
    for (int i = 0; i < 1000; ++i) ends.push_back(kFirstDate + 400 + static_cast<double>(random() % (kDays - 400)));
    for (auto _ : state) {
        int64_t total = 0;
        for (double end : ends) {
            // One 366-day window serves the three queries with spans of 28, 365 and 90 days; the
            // other three search the full set. One iteration covers 1,000 ends, so the reported
            // time is for the whole batch.
            const DayRecordSet window = GetDaysInWindow(set, end, 366, false);
            total += SumFieldInWindow(window, dayFieldFlightTime, end, 28, false, 0);
            total += SumFieldInWindow(window, dayFieldDutyTime, end, 365, false, 0);
            total += ThreeInWindowRecency(window, dayFieldNightTakeOffs, end, 90);
            total += CountLateNights(set, config, end, 28, 30);
            total += static_cast<int64_t>(SumDutyHoursInWindow(set, end, 7));
            total += GetDayRecord(set, end).field(dayFieldFlightTime);
        }
        // Using the sum keeps the compiler from dropping the queries.
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(ThousandWindowQueries)->Unit(benchmark::kMillisecond);

}  // namespace
