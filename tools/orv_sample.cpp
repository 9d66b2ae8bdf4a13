// orv-sample: writes a made-up operator's data folder through the data library,
// for tests, benchmarks and anyone trying the program.
#include "DateSerial.h"
#include "FileSync.h"
#include "FileSystem.h"
#include "NumericLocale.h"
#include "OrvError.h"
#include "SampleOnCores.h"
#include "ToolSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// Fills a folder with invented pilots' files from a handful of options. main checks every option
// before it touches the disk, then makes the folder if needed, refuses one that already holds
// pilot files, pins the clock to the end date and lets WriteSampleOnCores write the files in
// several jobs. The request it builds carries folder, counts, end date and seed; the number of
// jobs is passed apart from it. The clock has to be pinned and the bulk write opened before the
// writing starts.
const char* const kTool = "orv-sample";

// The bounds and defaults told here are repeated in main's ParseBoundedNumber calls and their
// messages, so they have to be changed together.
const char* const kUsage =
    "Usage: orv-sample --data FOLDER --pilots N --years Y --end YYYY-MM-DD [--seed S] [--jobs J]\n"
    "\n"
    "Writes a made-up operator into FOLDER (created when missing) the way the main\n"
    "program would have: an aircraft table, and for each of N pilots a setup, duty\n"
    "limits, Y years of rostered days ending on --end, a logbook, brought-forward\n"
    "hours and currency checks. The clock reads --end throughout, so the same\n"
    "options and seed (default 1) write the same folder byte for byte.\n"
    "\n"
    "  --pilots   1 to 5000\n"
    "  --years    1 to 60\n"
    "  --seed     0 to 9223372036854775807\n"
    "  --jobs     1 to 256: the pilots are written in J processes side by side (by\n"
    "             default one per core); the folder is the same whatever J is\n"
    "\n"
    "Exit codes: 0 written; 1 the folder already holds pilot files or could not be\n"
    "written; 2 bad options.\n";

// Any of a pilot's five kinds of file, in any letter case.
bool HoldsPilotFiles(const QString& folder) {
    const QStringList patterns = {QStringLiteral("*.60D"), QStringLiteral("*.60R"), QStringLiteral("*.60C"),
                                  QStringLiteral("*.60L"), QStringLiteral("*.60A")};
    QDir dir(folder);
    dir.setNameFilters(patterns);
    // QDir leaves out hidden and system entries unless asked, so both are added to let such files
    // count too. Name filters ignore letter case by default, so "a.60d" matches "*.60D".
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    return !dir.entryList().isEmpty();
}

// Returns the exit code for bad options, so main can report and leave in one statement.
int BadRequest(const QString& message) { return RefuseToolOptions(kTool, message); }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    PinNumericLocale();
    int exitCode = ToolExit::Success;
    const std::optional<ToolOptions> options = ReadToolOptions(
        kTool, kUsage, app.arguments().mid(1),
        {QStringLiteral("data"), QStringLiteral("pilots"), QStringLiteral("years"), QStringLiteral("end"),
         QStringLiteral("seed"), QStringLiteral("jobs")},
        {QStringLiteral("data"), QStringLiteral("pilots"), QStringLiteral("years"), QStringLiteral("end")}, exitCode);
    if (!options) return exitCode;

    SampleRequest request;
    request.folder = options->values.value(QStringLiteral("data"));
    const auto pilots = ParseBoundedNumber(options->values.value(QStringLiteral("pilots")), 1, 5000);
    if (!pilots) return BadRequest(QStringLiteral("--pilots must be a whole number from 1 to 5000"));
    const auto years = ParseBoundedNumber(options->values.value(QStringLiteral("years")), 1, 60);
    if (!years) return BadRequest(QStringLiteral("--years must be a whole number from 1 to 60"));
    const QString endText = options->values.value(QStringLiteral("end"));
    const std::optional<double> end = ParseIsoDate(endText);
    if (!end) return BadRequest(QStringLiteral("--end \"%1\" is not a date written YYYY-MM-DD").arg(endText));
    // The start is worked out with the calendar: --end 0150-06-01 with 60 years reaches back to
    // the year 90 and is refused. The years are already bounded, so the cast to int cannot
    // overflow.
    if (!IsSerialInRange(SerialFromDate(DateFromSerial(*end).addYears(-static_cast<int>(*years)))))
        return BadRequest(QStringLiteral("--years reaches back before the year 100"));
    // The default passes through the same parser as a given seed. The upper bound is the largest
    // signed 64-bit number and the lower is 0, so the later cast to unsigned keeps the value.
    const auto seed = ParseBoundedNumber(options->values.value(QStringLiteral("seed"), QStringLiteral("1")), 0,
                                         9223372036854775807LL);
    if (!seed) return BadRequest(QStringLiteral("--seed must be a whole number from 0 to 9223372036854775807"));
    // hardware_concurrency may answer 0 when the number of cores is unknown; the clamp makes that
    // 1, and turns 300 cores into 256, so the default stays within the bounds.
    const auto jobs = ParseBoundedNumber(
        options->values.value(QStringLiteral("jobs"),
                              QString::number(std::clamp(std::thread::hardware_concurrency(), 1u, 256u))),
        1, 256);
    if (!jobs) return BadRequest(QStringLiteral("--jobs must be a whole number from 1 to 256"));
    request.pilots = static_cast<int>(*pilots);
    request.years = static_cast<int>(*years);
    request.endDate = *end;
    request.seed = static_cast<uint64_t>(*seed);

    if (request.folder.isEmpty()) return BadRequest(QStringLiteral("--data needs a folder"));
    const QFileInfo folder(request.folder);
    // The disk is first looked at here, after the options have passed, so a mistyped option leaves
    // no new folder behind.
    if (folder.exists() && !folder.isDir()) {
        PrintToolError(kTool, QStringLiteral("%1 is not a folder").arg(request.folder));
        return ToolExit::Failure;
    }
    if (!folder.exists() && !MakeFolderPath(request.folder)) {
        PrintToolError(kTool, QStringLiteral("cannot create the folder %1").arg(request.folder));
        return ToolExit::Failure;
    }
    // Only the five pilot file patterns count: a folder with other files in it is accepted. The
    // test comes before the first write.
    if (HoldsPilotFiles(request.folder)) {
        PrintToolError(kTool,
                       QStringLiteral("%1 already holds pilot files; give an empty or new folder").arg(request.folder));
        return ToolExit::Failure;
    }

    // Noon of the end date becomes the current time for the run, set before any pilot is written.
    const QDateTime pinned(DateFromSerial(request.endDate), QTime(12, 0));
    // NOLINTNEXTLINE(performance-no-automatic-move): the clock is read many times, each a copy
    Clock::setSource([pinned] { return pinned; });
    try {
        // A sample is written whole or not at all, so its saves skip their own syncs
        // and the folder is synced once at the end.
        BulkWrites bulk;
        const SampleSummary summary = WriteSampleOnCores(request, static_cast<int>(*jobs));
        // finish is reached only when the writing threw nothing; a failed sync is reported as a
        // failure even though the files were written.
        if (!bulk.finish(request.folder)) {
            PrintToolError(kTool, QStringLiteral("cannot sync the folder %1: %2")
                                      .arg(request.folder, QString::fromLocal8Bit(std::strerror(errno))));
            return ToolExit::Failure;
        }
        // The temporary byte array holding the path lives until the end of the whole statement, so
        // the pointer stays valid while printf reads it.
        std::printf("%d pilots, %lld day records, %lld logbook entries written to %s\n", summary.pilots,
                    summary.dayRecords, summary.logbookEntries,
                    QDir(request.folder).absolutePath().toLocal8Bit().constData());
    } catch (const OrvError& failure) {
        PrintToolError(kTool, OrvErrorText(failure));
        return ToolExit::Failure;
    }
    return ToolExit::Success;
}
