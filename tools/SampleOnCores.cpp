/*
 * Spreads the writing of sample pilots over forked child processes. The parent writes the fleet,
 * gives each part a working folder with copies of the aircraft table and options, then forks one
 * child per part. Each child writes its pilots and sends a report through a pipe. The parent reads
 * the reports, waits for the children, and only when all succeeded renames the pilot files into
 * the sample folder. The working folders are removed on success and on failure.
 */
#include "SampleOnCores.h"

#include "AircraftTable.h"
#include "AppErrors.h"
#include "FileRewrite.h"
#include "FileSystem.h"
#include "GlobalOptionsRecord.h"
#include "OrvError.h"

#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// What a part sends back through its pipe: its counts, or the error that stopped it.
struct PartReport {
    long long pilots = 0;
    long long dayRecords = 0;
    long long logbookEntries = 0;
    int32_t errorNumber = 0;  // 0: the part finished
};

// Returns once no process holds the write end any more. A read interrupted by a signal is
// repeated; any other error ends the loop with the bytes read so far.
QByteArray ReadAll(int fd) {
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return bytes;
        bytes.append(buffer, got);
    }
}

void SendText(int fd, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const auto size = static_cast<uint32_t>(utf8.size());
    WriteFully(fd, reinterpret_cast<const char*>(&size), sizeof size);
    WriteFully(fd, utf8.constData(), utf8.size());
}

// Takes one text as SendText wrote it, a four-byte length and then UTF-8, and moves `at` past it
// so that the next call finds the next text. If the length itself is cut off, the result is empty
// and `at` stays where it was.
QString ReceivedText(const QByteArray& bytes, qsizetype& at) {
    uint32_t size = 0;
    if (at + static_cast<qsizetype>(sizeof size) > bytes.size()) return {};
    std::memcpy(&size, bytes.constData() + at, sizeof size);
    at += sizeof size;
    QString text = QString::fromUtf8(bytes.mid(at, size));
    at += size;
    return text;
}

// The body of a part's process; never returns.
[[noreturn]] void RunPart(const SampleRequest& request, int part, int jobs, int fd) {
    PartReport report;
    QString description;
    QString source;
    try {
        const SampleSummary summary = WriteSamplePilots(request, part, jobs);
        report.pilots = summary.pilots;
        report.dayRecords = summary.dayRecords;
        report.logbookEntries = summary.logbookEntries;
    } catch (const OrvError& failure) {
        // Zero tells the parent that the part finished, so an error numbered 0 is sent as -1.
        report.errorNumber = failure.number() != 0 ? failure.number() : -1;
        description = failure.description();
        source = failure.source();
    } catch (const std::exception& failure) {
        report.errorNumber = -1;
        description = QString::fromLocal8Bit(failure.what());
    }
    // The report goes as raw bytes, which works because the reader is the same program, forked.
    // The texts must follow in the order CollectParts reads them: description, then source.
    WriteFully(fd, reinterpret_cast<const char*>(&report), sizeof report);
    SendText(fd, description);
    SendText(fd, source);
    ::close(fd);
    // The parent's objects are the parent's to take apart.
    ::_exit(report.errorNumber == 0 ? 0 : 1);
}

struct Part {
    QString folder;
    pid_t pid = -1;
    int fd = -1;
};

[[noreturn]] void RaiseWriteError(const QString& path) {
    throw OrvError(RuntimeError::PathFileAccess, RuntimeErrorText(RuntimeError::PathFileAccess), path);
}

// A working folder inside the sample folder with the aircraft table and options.
QString PreparePartFolder(const QString& folder, int part) {
    QString partFolder = QDir(folder).filePath(QStringLiteral(".orv-sample-part-%1").arg(part));
    // A folder left from an earlier run would make the copies below fail, as they refuse an
    // existing target.
    if (QFileInfo::exists(partFolder)) RemoveFolderTree(partFolder);
    if (!MakeFolderPath(partFolder)) RaiseWriteError(partFolder);
    for (const QString& source : {AircraftFilePath(folder), GlobalOptionsFilePath(folder)}) {
        const QString target = QDir(partFolder).filePath(QFileInfo(source).fileName());
        // A new folder: the copy replaces nothing.
        if (QFileInfo::exists(target) || !CopyFileWithoutSync(source, target)) RaiseWriteError(target);
    }
    return partFolder;
}

// Renames the part's pilot files into the sample folder; it never replaces a file.
void TakePilotFiles(const QString& partFolder, const QString& folder) {
    QStringList patterns;
    for (int16_t kind = pfkDays; kind <= pfkAircraftTypes; ++kind) patterns << GetPilotFileExtension(kind, true);
    QDir dir(partFolder);
    for (const QString& name : dir.entryList(patterns, QDir::Files | QDir::Hidden)) {
        const QString from = dir.absoluteFilePath(name);
        if (!RenameWithoutReplacing(from, QDir(folder).absoluteFilePath(name))) RaiseWriteError(from);
    }
}

// Waits for every part started; the first failure's error, if any, is raised
// once all have ended.
SampleSummary CollectParts(std::vector<Part>& parts) {
    SampleSummary summary;
    std::optional<OrvError> failure;
    for (Part& part : parts) {
        // A part that was never started, or whose fork failed, still has pid -1 and has nothing to
        // wait for.
        if (part.pid < 0) continue;
        // Reading comes before waiting: a child blocked on a full pipe would never exit, and
        // waitpid would never return.
        const QByteArray bytes = ReadAll(part.fd);
        ::close(part.fd);
        part.fd = -1;
        int status = 0;
        while (::waitpid(part.pid, &status, 0) < 0 && errno == EINTR) {
        }
        PartReport report;
        // A child that died before its report was out leaves fewer bytes than a report holds.
        if (bytes.size() < static_cast<qsizetype>(sizeof report)) {
            if (!failure) failure.emplace(-1, QStringLiteral("a part of the sample ended without a word"), part.folder);
            continue;
        }
        std::memcpy(&report, bytes.constData(), sizeof report);
        if (report.errorNumber != 0) {
            qsizetype at = sizeof report;
            const QString description = ReceivedText(bytes, at);
            const QString source = ReceivedText(bytes, at);
            // The failure kept is the first in part order, not in time; the loop goes on so that
            // the remaining pipes and children are seen to as well.
            if (!failure) failure.emplace(report.errorNumber, description, source);
            continue;
        }
        summary.pilots += static_cast<int>(report.pilots);
        summary.dayRecords += report.dayRecords;
        summary.logbookEntries += report.logbookEntries;
    }
    if (failure) throw *failure;
    return summary;
}

}  // namespace

SampleSummary WriteSampleOnCores(const SampleRequest& request, int jobs) {
    // There are never more parts than pilots: 8 jobs for 3 pilots become 3.
    jobs = std::min(jobs, request.pilots);
    if (jobs <= 1) return WriteSampleOperator(request);

    // The fleet comes first because each part folder copies the aircraft table and options from
    // this folder.
    WriteSampleFleet(request.folder);
    std::vector<Part> parts(static_cast<size_t>(jobs));
    const auto removeWorkingFolders = [&parts] {
        for (const Part& part : parts)
            if (!part.folder.isEmpty()) RemoveFolderTree(part.folder);
    };
    try {
        // All folders are made before the first fork, so a failure here leaves no child running.
        for (int i = 0; i < jobs; ++i) parts[static_cast<size_t>(i)].folder = PreparePartFolder(request.folder, i);
        // Flushed before forking, so that no child inherits buffered output that could be written
        // twice.
        std::fflush(nullptr);
        for (int i = 0; i < jobs; ++i) {
            Part& part = parts[static_cast<size_t>(i)];
            int pipeFds[2];
            if (::pipe(pipeFds) != 0) {
                // The parts already running are waited for first. If one of them failed, its error
                // leaves from here instead of the write error below.
                CollectParts(parts);
                RaiseWriteError(part.folder);
            }
            part.pid = ::fork();
            if (part.pid == 0) {
                ::close(pipeFds[0]);
                SampleRequest partRequest = request;
                partRequest.folder = part.folder;
                RunPart(partRequest, i, jobs, pipeFds[1]);
            }
            ::close(pipeFds[1]);
            // The parent's copy of the write end is closed by now, before the next fork, so later
            // children do not inherit it and ReadAll sees the end of the data when this child
            // exits.
            part.fd = pipeFds[0];
            if (part.pid < 0) {
                ::close(part.fd);
                CollectParts(parts);
                RaiseWriteError(part.folder);
            }
        }
        const SampleSummary summary = CollectParts(parts);
        // Reached only when every part succeeded, so a failed part puts no pilot file into the
        // sample folder.
        for (const Part& part : parts) TakePilotFiles(part.folder, request.folder);
        removeWorkingFolders();
        return summary;
    } catch (...) {
        removeWorkingFolders();
        throw;
    }
}
