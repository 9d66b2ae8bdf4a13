// The cost of the pilot write lock a store sequence takes: the first take opens
// the folder's lock file and locks the pilot's byte of it, a nested take (a record
// store inside a date move) only counts, through any of the pilot's files.
#include "PilotWriteLock.h"

#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString WritePilot(const QTemporaryDir& dir) {
    QString pilot = dir.path() + QStringLiteral("/Pilot042");
    for (const char* extension : {".60D", ".60R"}) {
        QFile file(pilot + QLatin1String(extension));
        if (file.open(QIODevice::WriteOnly)) file.write(QByteArray(168, '\0'));
    }
    return pilot;
}

void BM_FirstTake(benchmark::State& state) {
    QTemporaryDir dir;
    const QString dayFile = WritePilot(dir) + QStringLiteral(".60D");
    for (auto _ : state) {
        const PilotWriteLock lock(dayFile);
        benchmark::DoNotOptimize(lock.held());
    }
}
BENCHMARK(BM_FirstTake);

void BM_NestedTake(benchmark::State& state) {
    QTemporaryDir dir;
    const QString pilot = WritePilot(dir);
    const PilotWriteLock outer(pilot + QStringLiteral(".60D"));
    const QString file = pilot + (state.range(0) == 0 ? QStringLiteral(".60D") : QStringLiteral(".60R"));
    for (auto _ : state) {
        const PilotWriteLock lock(file);
        benchmark::DoNotOptimize(lock.held());
    }
}
BENCHMARK(BM_NestedTake)->Arg(0)->Arg(1);

}  // namespace
