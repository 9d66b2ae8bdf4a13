// The all-pilots currency due list as start-up builds it: 200 pilots with 50 checks
// each (about two in five due), collected and put into the tree under each grouping.
// Goal: 25 ms per build; the goal_% column prints the time against it.
#include "CurrencyChecksDue.h"
#include "DateSerial.h"
#include "DayRecord.h"
#include "OrvDatabase.h"
#include "PilotConfig.h"
#include "VbFormat.h"
#include "frmCurrencyChk.h"
#include "support/GoalReporter.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

namespace {

constexpr int kPilots = 200;
constexpr int kChecks = 50;
const double kWorkDate = DateSerialFromParts(2024, 6, 30);

const QString& BenchFolder() {
    static QTemporaryDir dir;
    static QString folder;
    if (!folder.isEmpty()) return folder;
    folder = dir.path() + QStringLiteral("/");
    const QByteArray dayFile = DayRecord::blank(kWorkDate).toBytes();
    for (int p = 0; p < kPilots; ++p) {
        PilotConfigRecord config;
        SetPilotConfigDefaults(config);
        config.setConfigVersion(6);
        config.setPastExperienceVersion(2);
        for (int row = 1; row <= kChecks; ++row) {
            const int n = p * kChecks + row;
            config.setCurrencyCheck(row, currencyColumnName, QStringLiteral("Check %1").arg(row));
            // Expiries from 30 days past to 70 days ahead, and now and then no date at all.
            const QString expiry =
                n % 13 == 0 ? QStringLiteral("N/A") : FormatDate(kWorkDate - 30 + n % 100, QStringLiteral("d/m/yyyy"));
            config.setCurrencyCheck(row, currencyColumnExpiry, expiry);
            config.setCurrencyCheck(row, currencyColumnRequired, row <= 4 ? QStringLiteral("1") : QStringLiteral("0"));
        }
        config.setOldCurrencyCheckCount(kChecks);
        config.setCurrencyCheckCount(kChecks);
        config.setCurrencyChecksUpgraded(true);
        const QString name = QStringLiteral("Pilot%1").arg(p, 3, 10, QLatin1Char('0'));
        QFile file(folder + name + QStringLiteral(".60D"));
        if (file.open(QIODevice::WriteOnly)) file.write(dayFile);
        SavePilotConfigIn(folder, name, config);
    }
    return folder;
}

void BM_CollectAndFillTheDueList(benchmark::State& state) {
    OrvDatabase db;
    db.OpenDatabase(BenchFolder());
    frmCurrencyChk window(kWorkDate);
    {
        // The grouping chosen as the user would, without the fill its change runs.
        auto* grouping = window.findChild<QComboBox*>(QStringLiteral("cmbSortType"));
        const QSignalBlocker quiet(grouping);
        grouping->setCurrentIndex(static_cast<int>(state.range(0)));
    }
    for (auto _ : state) window.FillCurrencyChecksTree(kWorkDate);
    state.counters["due"] = static_cast<double>(CollectDueCurrencyChecks(kWorkDate).Entries.size());
    state.counters["goal_s"] = GoalSeconds(0.025);
}

// Collecting alone, as the library answers it.
void BM_CollectTheDueChecks(benchmark::State& state) {
    OrvDatabase db;
    db.OpenDatabase(BenchFolder());
    for (auto _ : state) benchmark::DoNotOptimize(CollectDueCurrencyChecks(kWorkDate).Entries.size());
}

// Grouping and ordering alone.
void BM_GroupTheDueChecks(benchmark::State& state) {
    OrvDatabase db;
    db.OpenDatabase(BenchFolder());
    const DueCurrencyChecks due = CollectDueCurrencyChecks(kWorkDate);
    for (auto _ : state)
        benchmark::DoNotOptimize(GroupDueCurrencyChecks(due.Entries, static_cast<int>(state.range(0))).size());
}

}  // namespace

BENCHMARK(BM_GroupTheDueChecks)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
// Pilot, Currency Check, Due Date.
BENCHMARK(BM_CollectAndFillTheDueList)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectTheDueChecks)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Day-first dates, as the expiries are written.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
