// Moving the main window's working date on a pilot with 30 years of days, in a
// folder of 100 such pilots: each move reloads the pilot's day files, validates,
// stores a changed day and shows the new date with its totals.
#include "DateSerial.h"
#include "DayEntry.h"
#include "DayRecord.h"
#include "OrvDatabase.h"
#include "PilotConfig.h"
#include "PilotFiles.h"
#include "frmMain.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kPilots = 100;
constexpr int kYears = 30;
const double kLastDate = DateSerialFromParts(2024, 6, 30);

DayRecord WorkingDay(double date, int n) {
    DayRecord day = DayRecord::blank(date);
    if (n % 7 == 5 || n % 7 == 6) return day;
    day.setField(dayFieldDuty1On, 600 + (n % 4) * 100);
    day.setField(dayFieldDuty1Off, 1500 + (n % 3) * 100);
    day.setField(dayFieldDutyTime, 90 + n % 20);
    day.setField(dayFieldFlightTime, 20 + n % 40);
    day.setField(dayFieldNightFlightTime, n % 11 == 0 ? 12 : 0);
    day.setField(dayFieldNightTakeOffs, n % 11 == 0 ? 1 : 0);
    day.setField(dayFieldNightLandings, n % 11 == 0 ? 1 : 0);
    return day;
}

QString WriteFolder(const QTemporaryDir& dir) {
    const QString folder = dir.path() + QStringLiteral("/");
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

void BM_GoToDate(benchmark::State& state) {
    QTemporaryDir dir;
    const QString folder = WriteFolder(dir);
    SetDataFolder(folder);
    OrvDatabase().OpenDatabase(folder);
    frmMain window;
    ApplyEditionLayout();
    const QString pilot = QStringLiteral("Pilot042");
    if (!OpenPilot(folder + pilot, pilot, true)) {
        state.SkipWithError("the pilot did not open");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        // Every other move stores a changed day.
        if (state.range(0) != 0 && n % 2 == 0) window.mskEntry[1]->setText(n % 4 == 0 ? QStringLiteral("1700") : QStringLiteral("1800"));
        const bool moved = (n++ % 2 == 0) ? GoToNextDay() : GoToPreviousDay();
        benchmark::DoNotOptimize(moved);
    }
    ClosePilotDays(DayEntry().CurrentDays);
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
