// The earliest next sign-on for every pilot of a 200-pilot folder with 30 years of
// days each, under every scheme and with the operator's rules, at the end of the
// history and in its middle (where the forward searches walk through duty days).
#include "DataStore.h"
#include "DateSerial.h"
#include "DayRecord.h"
#include "OrvDatabase.h"
#include "PilotConfig.h"
#include "PilotDays.h"
#include "PilotSettings.h"
#include "SummaryItemSetup.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kPilots = 200;
constexpr int kYears = 30;
// 30 * 365.25 is 10957.5, which the cast cuts to 10957.
const int kDays = static_cast<int>(kYears * 365.25);
const double kLastDate = DateSerialFromParts(2024, 6, 30);

// A roster with day, split, evening and past-midnight duties, five on and two off.
DayRecord RosterDay(double date, int n) {
    DayRecord day = DayRecord::blank(date);
    // Days off stay blank, with no duty or flight time.
    if (n % 7 == 5 || n % 7 == 6) return day;
    // The five duty patterns turn against the seven-day week, so the same pairing of weekday and
    // pattern returns after 35 days. Day 4 has the default duty, days 5 and 6 are off, and day 7
    // starts with case 2.
    switch (n % 5) {
    case 0:
        day.setField(dayFieldDuty1On, 600);
        day.setField(dayFieldDuty1Off, 1530);
        break;
    case 1:
        day.setField(dayFieldDuty1On, 700);
        day.setField(dayFieldDuty1Off, 1100);
        day.setField(dayFieldDuty2On, 1500);
        day.setField(dayFieldDuty2Off, 2000);
        break;
    case 2:
        day.setField(dayFieldDuty1On, 1400);
        day.setField(dayFieldDuty1Off, 2330);
        break;
    case 3:
        day.setField(dayFieldDuty1On, 1800);
        // A sign-off of 130 is below the sign-on of 1800: the duty ends on the next day.
        day.setField(dayFieldDuty1Off, 130);
        break;
    default:
        day.setField(dayFieldDuty1On, 900);
        day.setField(dayFieldDuty1Off, 1800);
        break;
    }
    // Duty time runs from 80 to 129 and flight time from 20 to 79, each on its own cycle.
    day.setField(dayFieldDutyTime, 80 + n % 50);
    day.setField(dayFieldFlightTime, 20 + n % 60);
    return day;
}

// Builds the folder on the first call and returns the same one afterwards, so the benchmarks share
// it and the writing is done before their timed loops. The static QTemporaryDir keeps the files
// until the program ends.
const QString& BenchFolder() {
    static QTemporaryDir dir;
    static QString folder;
    if (!folder.isEmpty()) return folder;
    folder = dir.path() + QStringLiteral("/");
    QByteArray dayFile;
    dayFile.reserve(qsizetype{kDays} * kDayRecordSize);
    // Dates rise by one: n = 0 is kLastDate - 10956 and n = 10956 is kLastDate itself. The pilots
    // share these bytes and differ in their configuration.
    for (int n = 0; n < kDays; ++n) dayFile += RosterDay(kLastDate - kDays + 1 + n, n).toBytes();
    for (int p = 0; p < kPilots; ++p) {
        PilotConfigRecord config;
        SetPilotConfigDefaults(config);
        config.setConfigVersion(6);
        config.setPastExperienceVersion(2);
        config.setLateNightDutyEndTime(530);
        // The setup repeats every 4 pilots and the exemption every 5, so each setup occurs with
        // and without it: pilots 0, 5, 10 and 15 have the exemption with setups 0, 1, 2 and 3.
        config.setCAOSetup(static_cast<int16_t>(p % 4));
        config.setCorrowanExemptionX(p % 5 == 0);
        const QString name = QStringLiteral("Pilot%1").arg(p, 3, 10, QLatin1Char('0'));
        QFile file(folder + name + QStringLiteral(".60D"));
        if (file.open(QIODevice::WriteOnly)) file.write(dayFile);
        SavePilotConfigIn(folder, name, config);
    }
    return folder;
}

void EveryPilotsEarliestSignOn(benchmark::State& state, double date) {
    OrvDatabase db;
    db.OpenDatabase(BenchFolder());
    for (auto _ : state) {
        // Pilots count from 1 here, while the file names start at Pilot000.
        for (int16_t p = 1; p <= PilotCount(); ++p) {
            PilotDay day = PilotDays(PilotNameAt(p)).Item(date);
            const auto earliest = day.EarliestSignOn();
            // Both options are set before Value() is read, so the result is worked out with them.
            // Pilot 1 has neither, pilot 2 the first, pilot 3 the second and pilot 6 both.
            earliest->setRestSubsequent2200To0600(p % 2 == 0);
            earliest->setSubsequentDutyTourUnder6Hours(p % 3 == 0);
            benchmark::DoNotOptimize(earliest->Value());
        }
    }
    // Time per read.
    state.counters["read"] = benchmark::Counter(
        static_cast<double>(PilotCount()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EarliestSignOnAtTheLastDay(benchmark::State& state) { EveryPilotsEarliestSignOn(state, kLastDate); }
BENCHMARK(BM_EarliestSignOnAtTheLastDay)->Unit(benchmark::kMillisecond);

// NOLINTNEXTLINE(bugprone-integer-division): a whole day
void BM_EarliestSignOnMidHistory(benchmark::State& state) { EveryPilotsEarliestSignOn(state, kLastDate - kDays / 2); }
// kDays / 2 is 5478, which leaves 5478 days on either side. That day has n = 5478, a duty from
// 1800 to 130.
BENCHMARK(BM_EarliestSignOnMidHistory)->Unit(benchmark::kMillisecond);

// Takes the same figure through Summary(), with no options set. Three days before the end is n =
// 10953, and 10953 % 7 is 5, so the date read is a day off.
void BM_EarliestSignOnSummaryValue(benchmark::State& state) {
    OrvDatabase db;
    db.OpenDatabase(BenchFolder());
    for (auto _ : state)
        for (int16_t p = 1; p <= PilotCount(); ++p)
            benchmark::DoNotOptimize(
                PilotDays(PilotNameAt(p)).Item(kLastDate - 3).Summary(dbSummaryItemEarliestSignOn));
    // The rate is pilots times iterations over time, and kInvert turns it into time per read: 200
    // reads in 50 ms show as 0.25 ms.
    state.counters["read"] = benchmark::Counter(
        static_cast<double>(PilotCount()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EarliestSignOnSummaryValue)->Unit(benchmark::kMillisecond);

}  // namespace
