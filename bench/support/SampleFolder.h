#pragma once
// Data folders written by orv-sample for the benchmarks. orv-sample is taken from
// the running program's own folder. The folders are written into a temporary
// folder on every run, or kept in $ORV_BENCH_DATA and reused.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

struct SampleFolder {
    const char* label;
    int pilots;
    int years;
    QString path;
};

// Where the folders go: $ORV_BENCH_DATA, or a temporary folder that `temporary` keeps alive.
inline QString SampleFoldersParent(std::unique_ptr<QTemporaryDir>& temporary) {
    QString kept = qEnvironmentVariable("ORV_BENCH_DATA");
    if (!kept.isEmpty()) return kept;
    temporary = std::make_unique<QTemporaryDir>();
    return temporary->path();
}

// Writes the folder with orv-sample (days ending on end, "YYYY-MM-DD") unless a
// kept one is already there; false, with a word on stderr, when it cannot.
inline bool PrepareSampleFolder(SampleFolder& folder, const QString& parent, const QString& end) {
    folder.path = parent + QStringLiteral("/%1-pilots-%2-years").arg(folder.pilots).arg(folder.years);
    if (!QDir(folder.path).entryList({QStringLiteral("*.60D")}, QDir::Files).isEmpty()) return true;
    std::fprintf(stderr, "Writing %s with orv-sample ...\n", folder.path.toLocal8Bit().constData());
    QProcess sample;
    sample.setProcessChannelMode(QProcess::ForwardedChannels);
    sample.start(QCoreApplication::applicationDirPath() + QStringLiteral("/orv-sample"),
                 {QStringLiteral("--data"), folder.path, QStringLiteral("--pilots"), QString::number(folder.pilots),
                  QStringLiteral("--years"), QString::number(folder.years), QStringLiteral("--end"), end,
                  QStringLiteral("--seed"), QStringLiteral("1")});
    const bool written =
        sample.waitForFinished(-1) && sample.exitStatus() == QProcess::NormalExit && sample.exitCode() == 0;
    if (!written) std::fprintf(stderr, "orv-sample could not write %s\n", folder.path.toLocal8Bit().constData());
    return written;
}
