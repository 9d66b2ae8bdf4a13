// Extracting with Unzip beside Debian's `unzip` (Info-ZIP), on 5,000 small files
// and on the backup archive of the 200-pilot folder (both archives written by our
// Zip, which deflates at level 6). Each iteration extracts into fresh folders with
// both, in turn; unzip_per_debian is the ratio of the medians. Unzip syncs every
// file it writes before giving it its final name; `unzip` syncs nothing.
#include "Unzip.h"
#include "Zip.h"
#include "support/SampleFolder.h"
#include "support/SideBySide.h"

#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

struct Archive {
    const char* label;
    QString path;
    int files = 0;
};

// 5,000 files of 200 to 2,200 bytes of text, as many small files as a folder of notes.
bool WriteSmallFiles(const QString& folder) {
    if (QDir(folder).entryList(QDir::Files).size() == 5000) return true;
    QDir().mkpath(folder);
    for (int n = 0; n < 5000; ++n) {
        QFile file(folder + QStringLiteral("/note-%1.txt").arg(n, 4, 10, QChar(u'0')));
        if (!file.open(QIODevice::WriteOnly)) return false;
        QByteArray text;
        for (int line = 0; text.size() < 200 + (n * 37) % 2000; ++line)
            text += QByteArray("Sector ") + QByteArray::number(n) + " line " + QByteArray::number(line) +
                    " YSSY-YMML 1.5\n";
        file.write(text);
    }
    return true;
}

// The archive of every file of the folder, written once by our Zip.
bool ZipFolder(const QString& folder, const QString& archive) {
    if (QFile::exists(archive)) return true;
    std::fprintf(stderr, "Writing %s ...\n", archive.toLocal8Bit().constData());
    Zip zip;
    zip.setZipFile(archive);
    zip.setBasePath(folder);
    zip.AddFileSpec(QStringLiteral("*"));
    zip.ZipFiles();
    return QFile::exists(archive);
}

int FileCount(const QString& folder) { return static_cast<int>(QDir(folder).entryList(QDir::Files).size()); }

void ExtractBesideUnzip(benchmark::State& state, const Archive* archive) {
    QTemporaryDir scratch(QDir::currentPath() + QStringLiteral("/bench-unzip-XXXXXX"));
    SideBySide timings;
    int round = 0;
    for (auto _ : state) {
        const QString ours = scratch.path() + QStringLiteral("/ours-%1").arg(round);
        const QString debian = scratch.path() + QStringLiteral("/debian-%1").arg(round++);
        bool ok = true;
        timings.time("unzip", [&] {
            Unzip unzip;
            unzip.setZipFile(archive->path);
            unzip.setUnzipFolder(ours);
            unzip.setOverwriteExisting(true);
            unzip.setMessageLevel(euzNoMessages);
            ok &= unzip.UnzipFiles();
        });
        timings.time("debian", [&] {
            ok &= RunProcess(QStringLiteral("/usr/bin/unzip"),
                             {QStringLiteral("-q"), QStringLiteral("-o"), archive->path, QStringLiteral("-d"), debian});
        });
        if (!ok || FileCount(ours) != archive->files || FileCount(debian) != archive->files)
            state.SkipWithError("an extraction failed or left files out");
        state.PauseTiming();
        QDir(ours).removeRecursively();
        QDir(debian).removeRecursively();
        state.ResumeTiming();
    }
    timings.setMedians(state);
    timings.setRatio(state, "unzip_per_debian", "unzip", "debian");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    std::unique_ptr<QTemporaryDir> temporary;
    const QString parent = SampleFoldersParent(temporary);
    SampleFolder operatorFolder{"200 pilots x 15 years", 200, 15, {}};
    if (!PrepareSampleFolder(operatorFolder, parent, QStringLiteral("2024-06-30"))) return 1;
    const QString small = parent + QStringLiteral("/unzip-5000-small-files");
    if (!WriteSmallFiles(small)) return 1;

    static std::vector<Archive> archives = {
        {"5,000 small files", parent + QStringLiteral("/unzip-5000-small-files.zip"), FileCount(small)},
        {"200-pilot folder backup", parent + QStringLiteral("/200-pilots-15-years.zip"),
         FileCount(operatorFolder.path)},
    };
    if (!ZipFolder(small, archives[0].path) || !ZipFolder(operatorFolder.path, archives[1].path)) return 1;
    for (const Archive& archive : archives)
        RegisterSideBySide(std::string("ExtractBesideUnzip / ") + archive.label, ExtractBesideUnzip, &archive);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
