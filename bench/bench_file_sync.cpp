// What a save's syncs cost on the disk the benchmark's temporary folder lies on:
// a 168-byte record written in place and synced (fdatasync), and a folder synced
// after a name in it changed. Wall-clock time: a sync waits on the disk, not the CPU.
// "keystroke_%" is the mean time as a percentage of 100 ms, the pause between two
// keystrokes that a save must stay well within.
#include "FileSync.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>

namespace {

constexpr double kKeystrokeSeconds = 0.1;

// Times each iteration's call on the wall clock and reports the mean against a keystroke.
template <typename Call>
void TimeAgainstKeystroke(benchmark::State& state, Call call) {
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!call()) {
            state.SkipWithError("the write or sync failed");
            return;
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        total += took.count();
        state.SetIterationTime(took.count());
    }
    if (state.iterations() > 0)
        state.counters["keystroke_%"] = 100.0 * total / static_cast<double>(state.iterations()) / kKeystrokeSeconds;
}

void BM_RecordWrittenAndSynced(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Pilot.60D");
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    const QByteArray record(168, 'd');
    off_t offset = 0;
    TimeAgainstKeystroke(state, [&] {
        // Each write a new record of a growing day file, as a day's store makes.
        const bool written = ::pwrite(fd, record.constData(), record.size(), offset) == record.size();
        offset += record.size();
        return written && SyncFileData(fd, path);
    });
    ::close(fd);
}
BENCHMARK(BM_RecordWrittenAndSynced)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FolderSyncedAfterARename(benchmark::State& state) {
    QTemporaryDir dir;
    const QByteArray a = QFile::encodeName(dir.path() + QStringLiteral("/Pilot.60L-saving"));
    const QByteArray b = QFile::encodeName(dir.path() + QStringLiteral("/Pilot.60L-saved"));
    ::close(::open(a.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    bool there = true;
    TimeAgainstKeystroke(state, [&] {
        // The rename is not timed apart: a save that changes a name syncs its folder right after.
        const bool renamed =
            there ? ::rename(a.constData(), b.constData()) == 0 : ::rename(b.constData(), a.constData()) == 0;
        there = !there;
        return renamed && SyncFolder(dir.path());
    });
}
BENCHMARK(BM_FolderSyncedAfterARename)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
