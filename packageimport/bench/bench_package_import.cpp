// An import costs one open of the receiving folder plus one pilot's files: both
// timed on the sample folder of 200 pilots with 15 years each. The package holds
// the folder's own first pilot, so every run leaves the folder as it found it.
#include "OrvDatabase.h"
#include "PackageImport.h"
#include "Zip.h"
#include "support/SampleFolder.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

struct ImportBench {
    QString folder;
    QString package;
};

const ImportBench& Bench() {
    static std::unique_ptr<QTemporaryDir> parent;
    static QTemporaryDir packages;
    static ImportBench bench;
    if (!bench.folder.isEmpty()) return bench;
    SampleFolder sample{"200 pilots x 15 years", 200, 15, {}};
    if (!PrepareSampleFolder(sample, SampleFoldersParent(parent), QStringLiteral("2024-06-30"))) std::abort();
    bench.folder = sample.path;
    const QString pilot = QDir(sample.path).entryList({QStringLiteral("*.60D")}, QDir::Files).value(0).chopped(4);
    bench.package = packages.filePath(pilot + QStringLiteral(".orvp"));
    Zip zip;
    zip.setZipFile(bench.package);
    zip.setBasePath(sample.path);
    zip.AddFileSpec(QStringLiteral("Aircraft.dat"));
    for (const char* extension : {".60D", ".60R", ".60C", ".60L", ".60A"})
        zip.AddFileSpec(pilot + QLatin1StringView(extension));
    zip.ZipFiles();
    return bench;
}

// The import opens a folder the program has open already: the first, cold open (the
// page cache and the record memory still to be filled) is left out of the timing.
void BM_OpenReceivingFolder(benchmark::State& state) {
    const ImportBench& bench = Bench();
    OrvDatabase().OpenDatabase(bench.folder);
    for (auto _ : state) OrvDatabase().OpenDatabase(bench.folder);
}
BENCHMARK(BM_OpenReceivingFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_ImportPackage(benchmark::State& state) {
    const ImportBench& bench = Bench();
    for (auto _ : state) benchmark::DoNotOptimize(PackageImport().Import(bench.folder, bench.package));
    state.counters["package_bytes"] = static_cast<double>(QFileInfo(bench.package).size());
}
BENCHMARK(BM_ImportPackage)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
