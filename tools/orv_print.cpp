// orv-print: lays out one report of a pilot through the program's report layer
// and writes it as PDF, with no window and no prompt. The data folder is only
// read: the pilot's files are copied into a private folder that the library opens.
#include "BandedReport.h"
#include "DateSerial.h"
#include "OrvDatabase.h"
#include "OrvError.h"
#include "Pilot.h"
#include "PilotFiles.h"
#include "Pilots.h"
#include "ReportPreview.h"
#include "ToolSupport.h"
#include "rptPilotExperienceSummary.h"
#include "rptPilotLogbook.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

namespace {

const char* const kTool = "orv-print";

const char* const kUsage =
    "Usage: orv-print --data FOLDER [--pilot NAME] --report NAME --from YYYY-MM-DD [--to YYYY-MM-DD]\n"
    "                 [--remarks yes] [--today YYYY-MM-DD] --out FILE.pdf\n"
    "\n"
    "Lays out one report of the pilot (the folder's only pilot when no name is given)\n"
    "and writes it as PDF. Nothing in FOLDER is written. The printed date is today's,\n"
    "or the --today date.\n"
    "\n"
    "Reports:\n"
    "  logbook            the logbook entries from --from to --to\n"
    "  experience         the summary of experience as at --from\n"
    "  experience-range   the summary of experience from --from to --to\n"
    "\n"
    "Exit codes: 0 written; 1 the folder or the pilot could not be read, or the PDF\n"
    "could not be written; 2 bad options.\n";

// The pilot's files and every file that is no pilot's, copied into the private folder.
bool CopyForReading(const QString& folder, const QString& pilot, const QString& target, QString& problem) {
    const QDir source(folder);
    const QStringList pilotExtensions = {QStringLiteral("60d"), QStringLiteral("60r"), QStringLiteral("60c"),
                                         QStringLiteral("60l"), QStringLiteral("60a")};
    for (const QFileInfo& file : source.entryInfoList(QDir::Files)) {
        const bool pilotFile = pilotExtensions.contains(file.suffix().toLower());
        if (pilotFile && file.completeBaseName().compare(pilot, Qt::CaseInsensitive) != 0) continue;
        if (!QFile::copy(file.filePath(), target + u'/' + file.fileName())) {
            problem = QStringLiteral("cannot read ") + file.filePath();
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int exitCode = ToolExit::Success;
    const QStringList known = {QStringLiteral("data"), QStringLiteral("pilot"), QStringLiteral("report"),
                               QStringLiteral("from"),  QStringLiteral("to"),    QStringLiteral("remarks"),
                               QStringLiteral("today"), QStringLiteral("out")};
    const std::optional<ToolOptions> options =
        ReadToolOptions(kTool, kUsage, app.arguments().mid(1), known,
                        {QStringLiteral("data"), QStringLiteral("report"), QStringLiteral("from"), QStringLiteral("out")},
                        exitCode);
    if (!options) return exitCode;
    const auto value = [&](const char* name) { return options->values.value(QString::fromLatin1(name)); };

    const QString report = value("report");
    const bool range = report == QStringLiteral("logbook") || report == QStringLiteral("experience-range");
    if (!range && report != QStringLiteral("experience"))
        return RefuseToolOptions(kTool, QStringLiteral("no report named \"%1\"").arg(report));
    const std::optional<double> from = ParseIsoDate(value("from"));
    if (!from) return RefuseToolOptions(kTool, QStringLiteral("--from is no date (write it YYYY-MM-DD)"));
    std::optional<double> to = from;
    if (range) {
        to = ParseIsoDate(value("to"));
        if (!to || *to < *from) return RefuseToolOptions(kTool, QStringLiteral("--to is no date on or after --from"));
    }
    if (options->values.contains(QStringLiteral("today"))) {
        const std::optional<double> today = ParseIsoDate(value("today"));
        if (!today) return RefuseToolOptions(kTool, QStringLiteral("--today is no date (write it YYYY-MM-DD)"));
        const QDateTime pinned(DateFromSerial(*today), QTime(12, 0));
        Clock::setSource([pinned] { return pinned; });
    }

    const QString folder = value("data");
    QString pilotName = value("pilot");
    QStringList names;
    try {
        names = ListPilotNames(folder);
    } catch (const OrvError& failure) {
        PrintToolError(kTool, QStringLiteral("cannot read the data folder %1: %2").arg(folder, OrvErrorText(failure)));
        return ToolExit::Failure;
    }
    if (!QFileInfo(folder).isDir()) {
        PrintToolError(kTool, QStringLiteral("cannot read the data folder ") + folder);
        return ToolExit::Failure;
    }
    if (pilotName.isEmpty()) {
        if (names.size() != 1)
            return RefuseToolOptions(kTool, QStringLiteral("the folder holds %1 pilots: name one with --pilot").arg(names.size()));
        pilotName = names.first();
    }

    QTemporaryDir copy;
    QString problem;
    if (!copy.isValid() || !CopyForReading(folder, pilotName, copy.path(), problem)) {
        PrintToolError(kTool, problem.isEmpty() ? QStringLiteral("cannot make a private folder") : problem);
        return ToolExit::Failure;
    }
    try {
        OrvDatabase database;
        database.OpenDatabase(copy.path());
        Pilot pilot;
        bool found = false;
        ::Pilots pilots = database.Pilots();
        const auto all = pilots.Enumerator();
        for (const Pilot& each : all) {
            if (each.Name().compare(pilotName, Qt::CaseInsensitive) != 0) continue;
            pilot = each;
            found = true;
        }
        if (!found) return RefuseToolOptions(kTool, QStringLiteral("no pilot named \"%1\" in %2").arg(pilotName, folder));
        if (!pilot.IsUsable()) {
            PrintToolError(kTool, QStringLiteral("cannot read pilot %1: %2").arg(pilotName, pilot.Problem()));
            return ToolExit::Failure;
        }
        std::unique_ptr<BandedReport> laidOut;
        if (report == QStringLiteral("logbook")) {
            auto logbook = std::make_unique<rptPilotLogbook>();
            logbook->Load(pilot, *from, *to);
            laidOut = std::move(logbook);
        } else {
            auto summary = std::make_unique<rptPilotExperienceSummary>();
            summary->Load(pilot, *to, range ? *from : 0);
            laidOut = std::move(summary);
        }
        WriteReportPdf(laidOut->LayOutOnA4(), value("out"));
    } catch (const OrvError& failure) {
        PrintToolError(kTool, OrvErrorText(failure));
        return ToolExit::Failure;
    }
    return ToolExit::Success;
}
