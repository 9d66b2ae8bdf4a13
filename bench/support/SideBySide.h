#pragma once
// Timing things side by side in one benchmark run: each iteration times every
// contender once, in turn, so a busy machine slows them alike; the medians and
// their ratios are set as the benchmark's counters. Whole processes are run with
// their output thrown away; their peak memory is measured in a run of its own
// through /usr/bin/time (a child of this large process would inherit its peak).
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

extern char** environ;

class SideBySide {
public:
    // Times one contender's run (milliseconds), under its name.
    template <typename Body>
    void time(const std::string& name, Body body) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        add(name, spent.count());
    }
    // A time measured by the caller (milliseconds), for a contender timed in parts.
    void add(const std::string& name, double milliseconds) { times_[name].push_back(milliseconds); }
    double median(const std::string& name) const {
        std::vector<double> values = times_.at(name);
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2];
    }
    // "<name>_ms" for every contender.
    void setMedians(benchmark::State& state) const {
        for (const auto& [name, values] : times_) state.counters[name + "_ms"] = median(name);
    }
    void setRatio(benchmark::State& state, const std::string& counter, const std::string& over,
                  const std::string& under) const {
        const double floor = median(under);
        state.counters[counter] = floor > 0 ? median(over) / floor : 0;
    }

private:
    std::map<std::string, std::vector<double>> times_;
};

// A side-by-side benchmark: medians of three iterations, in wall-clock milliseconds.
template <typename Subject>
void RegisterSideBySide(const std::string& name, void (*body)(benchmark::State&, const Subject*),
                        const Subject* subject) {
    benchmark::RegisterBenchmark(name.c_str(), body, subject)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3)
        ->UseRealTime();
}

// Runs the program with its output sent to /dev/null and waits for it; true when
// it ends with status 0 (or 3, orv-figures's "printed, some pilots unreadable").
inline bool RunProcess(const QString& program, const QStringList& arguments) {
    std::vector<QByteArray> words{program.toLocal8Bit()};
    for (const QString& argument : arguments) words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (QByteArray& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3);
}

// The program's peak resident memory in MB, 0 when it cannot be measured.
inline double PeakMemoryMB(const QString& program, const QStringList& arguments) {
    QTemporaryFile report;
    if (!report.open()) return 0;
    if (!RunProcess(QStringLiteral("/usr/bin/time"), QStringList{QStringLiteral("-f"), QStringLiteral("%M"),
                                                                 QStringLiteral("-o"), report.fileName(), program} +
                                                         arguments))
        return 0;
    return report.readAll().trimmed().toDouble() / 1024.0;
}

// A memory figure of this process in MB from /proc/self/status ("VmRSS", "VmHWM"), 0 when absent.
inline double ProcessStatusMB(const char* field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    const std::string format = std::string(field) + ": %lf kB";
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, format.c_str(), &kb) == 1) break;
    std::fclose(status);
    return kb / 1024.0;
}

// The resident memory of this process now, in MB.
inline double ResidentMB() { return ProcessStatusMB("VmRSS"); }

// The floor of every figure that reads a folder: each byte of every file of the
// folder (not its subfolders) read in-process through one reused buffer, which stays
// in the core's cache (a larger one misses the cache on every block and flatters
// what is compared); false when a file cannot be read.
inline bool ReadEveryByte(const QString& folder, int64_t& bytes) {
    static std::vector<char> buffer(128 << 10);
    bytes = 0;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::ReadOnly)) return false;
        for (qint64 n; (n = file.read(buffer.data(), static_cast<qint64>(buffer.size()))) > 0;) bytes += n;
    }
    return true;
}

// `cat` of the same files as one process, beside the read loop for comparison with
// what users know: cat maps a fresh buffer for each file, so it is several times
// slower than the loop. Files only: a program started on the folder may have made
// its backup folder there.
inline QStringList CatEveryFileCommand(const QString& folder) {
    return {QStringLiteral("-c"),
            QStringLiteral("find '%1' -maxdepth 1 -type f -exec cat {} + > /dev/null").arg(folder)};
}
