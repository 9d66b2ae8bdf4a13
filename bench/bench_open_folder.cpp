// Opening a data folder of 200 pilots with 15 years of days each, and working out
// every pilot's summary for one date, as the pilot list does.
#include "DataStore.h"
#include "DateSerial.h"
#include "DayRecord.h"
#include "OrvDatabase.h"
#include "PilotConfig.h"
#include "PilotDays.h"
#include "SummaryItemTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPilots = 200;
constexpr int kYears = 15;

const double kLastDate = DateSerialFromParts(2024, 6, 30);

// A day of a working roster: duty most days, some flying, the odd night.
DayRecord WorkingDay(double date, int n) {
    DayRecord day = DayRecord::blank(date);
    if (n % 7 == 5 || n % 7 == 6) return day;
    day.setField(dayFieldDuty1On, 600 + (n % 4) * 100);
    day.setField(dayFieldDuty1Off, 1500 + (n % 3) * 100);
    day.setField(dayFieldDutyTime, 90 + n % 20);
    day.setField(dayFieldFlightTime, 20 + n % 40);
    day.setField(dayFieldInstrumentFlightTime, n % 9);
    day.setField(dayFieldNightFlightTime, n % 11 == 0 ? 12 : 0);
    day.setField(dayFieldNightTakeOffs, n % 11 == 0 ? 1 : 0);
    day.setField(dayFieldNightLandings, n % 11 == 0 ? 1 : 0);
    day.setField(dayFieldApproachILS, n % 13 == 0 ? -1 : 0);
    day.setField(dayFieldGPSApproach1, n % 17 == 0 ? -1 : 0);
    day.setExtension(dayExtSectors, n % 5);
    return day;
}

const QString& BenchFolder() {
    static QTemporaryDir dir;
    static QString folder;
    if (!folder.isEmpty()) return folder;
    folder = dir.path() + QStringLiteral("/");
    const int days = static_cast<int>(kYears * 365.25);
    QByteArray dayFile;
    dayFile.reserve(days * kDayRecordSize);
    for (int n = 0; n < days; ++n) dayFile += WorkingDay(kLastDate - days + 1 + n, n).toBytes();
    PilotConfigRecord config;
    SetPilotConfigDefaults(config);
    config.setConfigVersion(6);
    config.setPastExperienceVersion(2);
    for (int p = 0; p < kPilots; ++p) {
        const QString name = QStringLiteral("Pilot%1").arg(p, 3, 10, QLatin1Char('0'));
        QFile file(folder + name + QStringLiteral(".60D"));
        if (file.open(QIODevice::WriteOnly)) file.write(dayFile);
        SavePilotConfigIn(folder, name, config);
    }
    return folder;
}

void BM_OpenFolder(benchmark::State& state) {
    const QString& folder = BenchFolder();
    OrvDatabase db;
    for (auto _ : state) {
        db.OpenDatabase(folder);
        benchmark::DoNotOptimize(PilotCount());
    }
    state.counters["pilots"] = PilotCount();
}
BENCHMARK(BM_OpenFolder)->Unit(benchmark::kMillisecond);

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

}  // namespace
