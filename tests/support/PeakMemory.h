#pragma once
// How much memory a call takes at its peak, and how long it runs, measured in a
// forked child so the test's own heap counts for nothing: the child resets its
// high-water mark (/proc/self/clear_refs), runs the call, and reports the growth
// of getrusage's peak resident size with the call's outcome text.
#include "PipeBytes.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QByteArray>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <functional>

struct PeakMemoryReport {
    QString outcome;  // what the call answered; empty when the child died
    long growthKilobytes = -1;
    qint64 milliseconds = -1;
};

inline long PeakResidentKilobytesNow() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

inline PeakMemoryReport MeasurePeakMemoryInChild(const std::function<QString()>& call) {
    int channel[2];
    if (::pipe(channel) != 0) return {};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly)) clear.write("5");
        clear.close();
        const long before = PeakResidentKilobytesNow();
        QElapsedTimer timer;
        timer.start();
        const QString outcome = call();
        const qint64 elapsed = timer.elapsed();
        const long growth = PeakResidentKilobytesNow() - before;
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << outcome << static_cast<qint64>(growth) << elapsed;
        }
        WriteAllBytes(channel[1], bytes);
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray bytes;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    PeakMemoryReport report;
    if (bytes.isEmpty()) return report;
    QDataStream in(bytes);
    qint64 growth = -1;
    in >> report.outcome >> growth >> report.milliseconds;
    report.growthKilobytes = static_cast<long>(growth);
    return report;
}
