// orv-print reads the data folder where it lies and writes nothing into it: on a
// folder the program's own open would change (missing files, an empty day file, a
// configuration older than version 6) every report is written and the folder stays
// byte for byte as it was; pilots whose files cannot be used are the ones
// orv-figures reports, left out of the reports over every pilot and named on
// standard error with exit status 3. Also the plain --remarks flag, the summary's
// HTML export and the Ramskell Helicopters summary over records of a file. --out
// never lands on a file of the folder, whatever path leads there.
#include "PdfTools.h"
#include "ToolTestSupport.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstdio>
#include <vector>

namespace {

ToolRun RunPrint(const QStringList& arguments) { return RunTool(QStringLiteral(ORV_PRINT_PATH), arguments); }

// Every entry of the folder, hidden ones and folders included, with the bytes of each file.
std::map<QString, QByteArray> EverythingIn(const QString& folder) {
    // Keys are paths relative to the folder and the map is sorted, so two snapshots compare equal
    // whatever order the directory lists its entries in. A file added, removed, renamed or changed
    // makes them differ.
    std::map<QString, QByteArray> entries;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        QFile file(path);
        // The type is tested before the open, so a pipe is never opened, which could block.
        // Whatever is not a readable regular file gets the marker in place of its bytes.
        entries[QDir(folder).relativeFilePath(path)] =
            it.fileInfo().isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<folder>");
    }
    return entries;
}

// Overwrites two bytes in place, low byte first, and leaves the rest of the file as it is, since
// ReadWrite does not truncate. The file is closed on return, so the tools run afterwards see the
// new value. A failed ASSERT leaves this helper only.
void Patch(const QString& path, qint64 at, int16_t value) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(at));
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    ASSERT_EQ(file.write(bytes), 2);
}

// The names orv-figures gives a "problem" for, run on a copy (it may write).
QStringList PilotsFiguresCannotRead(const QString& folder, const QString& scratch) {
    // Clearing the scratch folder first keeps files of an earlier call from standing in for ones
    // the source no longer has.
    QDir(scratch).removeRecursively();
    CopyFolder(folder, scratch);
    // CopyFolder takes files only: a folder standing in for a file is made again.
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(scratch).mkdir(entry.fileName());
    const ToolRun run =
        RunFigures({QStringLiteral("--data"), scratch, QStringLiteral("--date"), QStringLiteral("2024-06-30")});
    // Output that is not JSON parses to an empty document and so to an empty list. The caller
    // therefore compares the result with the names it expects instead of just looping over it.
    QStringList names;
    for (const QJsonValue pilot : QJsonDocument::fromJson(run.out).object().value(QStringLiteral("pilots")).toArray())
        if (pilot.toObject().contains(QStringLiteral("problem")))
            names << pilot.toObject().value(QStringLiteral("name")).toString();
    return names;
}

// Each test damages its own fresh sample of three pilots and then compares the folder with a
// snapshot. Outputs, links and copies go into the parent directory, outside what
// EverythingIn(data) sees. Unlike a report name, the output path is passed to print in full,
// because its extension and location are part of what is tested.
class OrvPrintInPlaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        data = dir.filePath(QStringLiteral("data"));
        ASSERT_EQ(RunSample({QStringLiteral("--data"), data, QStringLiteral("--pilots=3"), QStringLiteral("--years=1"),
                             QStringLiteral("--end=2024-06-30"), QStringLiteral("--seed=1")})
                      .exitCode,
                  0);
        names = RawPilotNames(data);
        // The tests index names[0] to names[2] without checking, so a short list must stop here; a
        // fatal failure in SetUp keeps the test body from running.
        ASSERT_EQ(names.size(), 3);
    }
    QString file(const QString& pilot, const char* extension) const {
        return data + u'/' + pilot + QLatin1String(extension);
    }
    QString out(const QString& name) const { return dir.filePath(name); }
    ToolRun print(const QStringList& arguments, const QString& output) {
        return RunPrint(QStringList{QStringLiteral("--data"), data, QStringLiteral("--today"),
                                    QStringLiteral("2024-07-01"), QStringLiteral("--out"), output} +
                        arguments);
    }
    QTemporaryDir dir;
    QString data;
    QStringList names;
};

}  // namespace

TEST_F(OrvPrintInPlaceTest, EveryReportOfAFolderTheOpenWouldChangeLeavesItAsItWas) {
    // The first pilot's remarks and aircraft types are missing, the second's
    // configuration is of version 5, and a new pilot has an empty day file and no
    // other file; the folder has no options file.
    ASSERT_TRUE(QFile::remove(file(names[0], ".60R")));
    ASSERT_TRUE(QFile::remove(file(names[0], ".60A")));
    // Version 5 is the newest that still counts as older than 6, so this is the edge case of an
    // outdated configuration.
    Patch(file(names[1], ".60C"), 3298, 5);
    QFile empty(data + QStringLiteral("/Newcomer.60D"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    // The result is not checked, as the sample may have no such file; what matters is that it is
    // absent afterwards.
    QFile::remove(data + QStringLiteral("/GlobalOptions.dat"));
    // Taken after the damage is done: the folder must stay in this incomplete state, with nothing
    // filled in or upgraded by the tool.
    const auto before = EverythingIn(data);

    const QStringList range = {QStringLiteral("--from"), QStringLiteral("2024-04-01"), QStringLiteral("--to"),
                               QStringLiteral("2024-06-30")};
    const QStringList onDate = {QStringLiteral("--from"), QStringLiteral("2024-06-30")};
    // The output field is the file extension, and it alone picks the format: the two experience
    // rows below differ in nothing but "pdf" and "html".
    struct Run {
        const char* report;
        QStringList options;
        const char* output;
    };
    // Reports run without --pilot. The duty-times report can go either way, so it has --all here
    // and a pilot's name in the second list.
    const Run everyPilot[] = {
        {"pilot-list", onDate, "pdf"},
        {"duty-sheets", range + QStringList{QStringLiteral("--remarks")}, "pdf"},
        {"audit", range, "pdf"},
        {"month-tally", range, "pdf"},
        {"month-tally", range + QStringList{QStringLiteral("--kind"), QStringLiteral("1")}, "pdf"},
        {"duty-flight-totals", range, "pdf"},
        {"experience-summary-wendrel", onDate, "pdf"},
        {"experience-summary-wendrel", range, "pdf"},
        {"experience-summary-yallorin", range, "pdf"},
        {"currency-grouped", onDate, "pdf"},
        {"duty-times", onDate + QStringList{QStringLiteral("--all")}, "pdf"},
    };
    for (const auto& c : everyPilot) {
        const QString output = out(QStringLiteral("all.") + QLatin1String(c.output));
        const ToolRun run =
            print(QStringList{QStringLiteral("--report"), QString::fromLatin1(c.report)} + c.options, output);
        // Status 0 and not 3: missing files, an empty day file and an old configuration are no
        // reason to leave a pilot out. Each run writes over the same all.pdf, so the page count
        // below speaks for this run only together with this status.
        EXPECT_EQ(run.exitCode, 0) << c.report << ": " << run.err.toStdString();
        EXPECT_GE(PdfPageCount(output), 1) << c.report;
    }
    const Run onePilot[] = {
        {"logbook", range, "pdf"},           {"experience", onDate, "pdf"},
        {"experience", onDate, "html"},      {"experience-range", range, "pdf"},
        {"experience-range", range, "html"}, {"duty-times", range + QStringList{QStringLiteral("--remarks")}, "pdf"},
        {"currency", onDate, "pdf"},         {"graph", onDate, "pdf"},
    };
    // Eight reports for each of the three altered pilots, 24 runs. The third sample pilot is left
    // out because its files were not touched. Newcomer is known to the tool only by the name of
    // its empty day file.
    for (const QString& pilot : {names[0], names[1], QStringLiteral("Newcomer")}) {
        for (const auto& c : onePilot) {
            const QString output = out(QStringLiteral("one.") + QLatin1String(c.output));
            const ToolRun run = print(QStringList{QStringLiteral("--report"), QString::fromLatin1(c.report),
                                                  QStringLiteral("--pilot"), pilot} +
                                          c.options,
                                      output);
            EXPECT_EQ(run.exitCode, 0) << pilot.toStdString() << " " << c.report << ": " << run.err.toStdString();
            // Size is checked instead of pages because some of these outputs are HTML.
            EXPECT_TRUE(QFileInfo(output).size() > 0) << pilot.toStdString() << " " << c.report;
        }
    }
    EXPECT_EQ(EverythingIn(data), before);
}

TEST_F(OrvPrintInPlaceTest, AnOutputOnAFileOfTheFolderIsRefusedWhateverPathLeadsThere) {
    // QFile::link takes the target first and then the link's name. The links lie outside the
    // folder and two carry the extension of an ordinary output, so their names alone do not show
    // where a write would end up.
    ASSERT_TRUE(QFile::link(file(names[0], ".60D"), out(QStringLiteral("days-link.pdf"))));
    ASSERT_TRUE(QFile::link(file(names[1], ".60L"), out(QStringLiteral("logbook-link.html"))));
    ASSERT_TRUE(QFile::link(data, out(QStringLiteral("data-link"))));
    const auto before = EverythingIn(data);
    const QStringList onDate = {QStringLiteral("--from"), QStringLiteral("2024-06-30")};
    const QStringList experience =
        QStringList{QStringLiteral("--report"), QStringLiteral("experience"), QStringLiteral("--pilot"), names[0]} +
        onDate;
    const QStringList graph =
        QStringList{QStringLiteral("--report"), QStringLiteral("graph"), QStringLiteral("--pilot"), names[0]} + onDate;
    const QStringList everyPilot = QStringList{QStringLiteral("--report"), QStringLiteral("pilot-list")} + onDate;
    // The routes are the file itself, its name in other letter case, a link to the file, and a
    // path through a link to the folder. Where the file system tells case apart, the second names
    // no existing file and is refused all the same. The days link is tried with three kinds of
    // report, the logbook link with the HTML export, and the last case is a file that belongs to
    // no pilot.
    const struct {
        QString output;
        QStringList arguments;
    } cases[] = {
        {file(names[0], ".60D"), experience},
        {file(names[0].toUpper(), ".60d"), experience},
        {out(QStringLiteral("days-link.pdf")), experience},
        {out(QStringLiteral("data-link/")) + names[2] + QStringLiteral(".60D"), experience},
        {out(QStringLiteral("days-link.pdf")), graph},
        {out(QStringLiteral("days-link.pdf")), everyPilot},
        {out(QStringLiteral("logbook-link.html")), experience},
        {data + QStringLiteral("/Aircraft.dat"), everyPilot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output.toStdString() + " " + c.arguments.join(u' ').toStdString());
        const ToolRun run = print(c.arguments, c.output);
        // The arguments are well formed, so the status is 1 and not the 2 of a usage error. The
        // message repeats the path as it was given, not the file it resolves to.
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(
            c.output + QStringLiteral(" is one of the data folder's own files, which is never written over.")))
            << run.err.toStdString();
    }
    EXPECT_EQ(EverythingIn(data), before);
    // Replacing the link by a new PDF would leave the folder untouched and still lose the link, so
    // its target is checked separately.
    EXPECT_EQ(QFileInfo(out(QStringLiteral("days-link.pdf"))).symLinkTarget(), file(names[0], ".60D"));
}

TEST_F(OrvPrintInPlaceTest, PilotsThatCannotBeUsedAreTheOnesOrvFiguresReportsAndAreNamed) {
    // The second pilot's remarks file is a folder; the third's currency table runs past its end.
    ASSERT_TRUE(QFile::remove(file(names[1], ".60R")));
    // The name has to be freed first, since a folder cannot be made where a file exists. The entry
    // is still there but cannot be read as a file, unlike the missing remarks file of the first
    // test, which is accepted.
    ASSERT_TRUE(QDir(data).mkdir(names[1] + QStringLiteral(".60R")));
    Patch(file(names[2], ".60C"), 7407, 0);
    Patch(file(names[2], ".60C"), 3264, 30);
    const auto before = EverythingIn(data);
    // orv-figures works on a copy beside the data folder, so whatever it writes cannot disturb the
    // comparison with the snapshot.
    const QStringList unreadable = PilotsFiguresCannotRead(data, dir.filePath(QStringLiteral("copy")));
    // The list is pinned to these two names because the loops below run over it: were it empty,
    // they would check nothing and pass.
    EXPECT_EQ(unreadable, (QStringList{names[1], names[2]}));

    for (const char* report :
         {"pilot-list", "duty-sheets", "audit", "experience-summary-wendrel", "currency-grouped"}) {
        const QString output = out(QStringLiteral("all.pdf"));
        const ToolRun run = print({QStringLiteral("--report"), QString::fromLatin1(report), QStringLiteral("--from"),
                                   QStringLiteral("2024-06-01"), QStringLiteral("--to"), QStringLiteral("2024-06-30")},
                                  output);
        // Status 3 says the report was written but is not complete. The PDF must hold the healthy
        // pilot and neither of the others, and standard error must name just those two.
        EXPECT_EQ(run.exitCode, 3) << report << ": " << run.err.toStdString();
        const QString err = QString::fromUtf8(run.err);
        for (const QString& name : unreadable)
            EXPECT_TRUE(err.contains(QStringLiteral("left out pilot ") + name + u':'))
                << report << ": " << err.toStdString();
        EXPECT_FALSE(err.contains(names[0])) << report;
        const QString text = PdfText(output);
        EXPECT_TRUE(text.contains(names[0])) << report;
        for (const QString& name : unreadable) EXPECT_FALSE(text.contains(name)) << report << " " << name.toStdString();
    }
    // With a single pilot there is nobody left to report on, so the same damage gives status 1,
    // and the message names the file at fault.
    const ToolRun one = print({QStringLiteral("--report"), QStringLiteral("experience"), QStringLiteral("--pilot"),
                               names[1], QStringLiteral("--from"), QStringLiteral("2024-06-30")},
                              out(QStringLiteral("one.pdf")));
    EXPECT_EQ(one.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(one.err).contains(names[1] + QStringLiteral(".60R"))) << one.err.toStdString();
    EXPECT_EQ(EverythingIn(data), before);
}

TEST_F(OrvPrintInPlaceTest, RemarksIsAFlagOfItsOwn) {
    // A remark of the last month of the first pilot, as the sheet prints it.
    QString remark;
    // Blank remarks are skipped, and the last one that fits is kept. An empty string is contained
    // in every text, so without the check that follows the cases expecting a remark would prove
    // nothing.
    for (const auto& [date, text] : ReadRawRemarks(data, names[0]))
        if (date >= DateSerialOf(QStringLiteral("2024-06-01")) && !text.trimmed().isEmpty()) remark = text.trimmed();
    ASSERT_FALSE(remark.isEmpty());
    const QStringList sheets = {QStringLiteral("--report"), QStringLiteral("duty-sheets"),
                                QStringLiteral("--from"),   QStringLiteral("2024-06-01"),
                                QStringLiteral("--to"),     QStringLiteral("2024-06-30")};
    // The bare flag means yes, leaving it out means no, and a value may follow to say either.
    const struct {
        QStringList flag;
        bool shown;
    } cases[] = {{{}, false},
                 {{QStringLiteral("--remarks")}, true},
                 {{QStringLiteral("--remarks"), QStringLiteral("yes")}, true},
                 {{QStringLiteral("--remarks"), QStringLiteral("no")}, false}};
    for (const auto& c : cases) {
        // The flag before and after the options with values.
        for (const QStringList& arguments : {c.flag + sheets, sheets + c.flag}) {
            // With the flag first, a bare --remarks stands right before --report and must not take
            // that option as its value; with the flag last, it must do without a following
            // argument.
            const QString output = out(QStringLiteral("sheets.pdf"));
            const ToolRun run = print(arguments, output);
            ASSERT_EQ(run.exitCode, 0) << arguments.join(u' ').toStdString() << run.err.toStdString();
            // A long remark may be broken over several lines in the PDF. simplified() turns each
            // run of white space into one space on both sides, so the line breaks do not hide a
            // match.
            EXPECT_EQ(PdfText(output).simplified().contains(remark.simplified()), c.shown)
                << arguments.join(u' ').toStdString();
        }
    }
}

TEST_F(OrvPrintInPlaceTest, WritesTheSummaryAsHtmlAndTheRamskellSummaryFromRecords) {
    const QString html = out(QStringLiteral("summary.html"));
    const ToolRun run = print(
        {QStringLiteral("--report"), QStringLiteral("experience-range"), QStringLiteral("--pilot"), names[0],
         QStringLiteral("--from"), QStringLiteral("2024-01-01"), QStringLiteral("--to"), QStringLiteral("2024-06-30")},
        html);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile written(html);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    for (const QString& expected :
         {QStringLiteral("Pilot Summary of Experience"), QStringLiteral("Date Range:"), names[0],
          QStringLiteral("Total Hours:"), QStringLiteral("Grand Total Flying Hours (Bold Totals):")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    // The same extension that gives the summary as HTML is refused for the logbook, as a usage
    // error with status 2.
    EXPECT_EQ(print({QStringLiteral("--report"), QStringLiteral("logbook"), QStringLiteral("--pilot"), names[0],
                     QStringLiteral("--from"), QStringLiteral("2024-01-01"), QStringLiteral("--to"),
                     QStringLiteral("2024-06-30")},
                    out(QStringLiteral("logbook.html")))
                  .exitCode,
              2);

    const QString csv = out(QStringLiteral("ramskell.csv"));
    QFile records(csv);
    ASSERT_TRUE(records.open(QIODevice::WriteOnly));
    // The quoted "Bob, Jr" holds a comma that must not split the field. Ann's two rows have 2.5
    // and 1.0 flight hours; their sum of 3.5, looked for below, stands in no record and so has to
    // be added up by the report.
    records.write(
        "PilotName,BaseLocation,AircraftType,TotalDayFlight,TotalNightFlight,TotalFlight,TotalDuty,"
        "TotalDutyIncludingRest\n"
        "Ann,Cairns,AS350,2.0,0.5,2.5,8.25,9.25\n"
        "Ann,Cairns,BK117,1.0,0,1.0,4.0,5.0\n"
        "\"Bob, Jr\",Darwin,BK117,3.0,1.0,4.0,9.0,10.0\n");
    // Closing writes out the buffered text; the tool, a separate process, could otherwise read an
    // incomplete file.
    records.close();
    const QString pdf = out(QStringLiteral("ramskell.pdf"));
    // Runs without the fixture's print and without --data: this report needs the records file
    // alone.
    const ToolRun ramskell =
        RunPrint({QStringLiteral("--report"), QStringLiteral("experience-summary-ramskell"),
                  QStringLiteral("--records"), csv, QStringLiteral("--from"), QStringLiteral("2024-01-01"),
                  QStringLiteral("--to"), QStringLiteral("2024-06-30"), QStringLiteral("--out"), pdf});
    ASSERT_EQ(ramskell.exitCode, 0) << ramskell.err.toStdString();
    const QString summary = PdfText(pdf);
    for (const QString& expected :
         {QStringLiteral("RAMSKELL HELICOPTERS"), QStringLiteral("Cairns"), QStringLiteral("Darwin"),
          QStringLiteral("Bob, Jr"), ToolHoursText(QStringLiteral("3.5")), QStringLiteral("1 January 2024")})
        EXPECT_TRUE(summary.contains(expected)) << expected.toStdString() << "\n" << summary.toStdString();

    // The new header stops after TotalDayFlight, so four of the eight fields are gone. The
    // arguments are still in order, hence status 1 with a message naming a missing field, not
    // status 2.
    records.open(QIODevice::WriteOnly | QIODevice::Truncate);
    records.write("PilotName,BaseLocation,AircraftType,TotalDayFlight\nAnn,Cairns,AS350,2.0\n");
    records.close();
    const ToolRun bad = RunPrint({QStringLiteral("--report"), QStringLiteral("experience-summary-ramskell"),
                                  QStringLiteral("--records"), csv, QStringLiteral("--out"), pdf});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(bad.err).contains(QStringLiteral("no field named TotalFlight")))
        << bad.err.toStdString();
}

// Opening a pipe for reading waits until something opens it for writing, which nothing here does.
// A tool that opened the file before looking at its type would never return, and the test would
// hang with it.
TEST_F(OrvPrintInPlaceTest, APipeInPlaceOfAPilotFileNeitherHangsTheToolsNorHidesTheOtherPilots) {
    for (const char* extension : {".60D", ".60L", ".60C"}) {
        SCOPED_TRACE(extension);
        const QString damaged = file(names[0], extension);
        // The lambda closes the file before it is removed, and the bytes are kept to put it back
        // at the end of the round.
        const QByteArray kept = [&] {
            QFile original(damaged);
            return original.open(QIODevice::ReadOnly) ? original.readAll() : QByteArray();
        }();
        ASSERT_TRUE(QFile::remove(damaged));
        ASSERT_EQ(::mkfifo(QFile::encodeName(damaged).constData(), 0644), 0);
        const QStringList logbook = {QStringLiteral("--report"), QStringLiteral("logbook"),
                                     QStringLiteral("--from"),   QStringLiteral("2024-04-01"),
                                     QStringLiteral("--to"),     QStringLiteral("2024-06-30")};
        // The pipe belongs to the first pilot, so the second one's logbook must still print with
        // status 0.
        const ToolRun other = print(logbook + QStringList{QStringLiteral("--pilot"), names[1]}, out("other.pdf"));
        EXPECT_EQ(other.exitCode, 0) << other.err.toStdString();
        const ToolRun piped = print(logbook + QStringList{QStringLiteral("--pilot"), names[0]}, out("piped.pdf"));
        EXPECT_EQ(piped.exitCode, 1);
        EXPECT_TRUE(QString::fromUtf8(piped.err).contains(names[0] + QLatin1String(extension) +
                                                          QStringLiteral(": the file is not a regular file")))
            << piped.err.toStdString();
        const ToolRun figures = RunTool(QStringLiteral(ORV_FIGURES_PATH),
                                        {QStringLiteral("--data"), data, QStringLiteral("--date"),
                                         QStringLiteral("2024-06-30"), QStringLiteral("--pilot"), names[0]});
        EXPECT_TRUE(QString::fromUtf8(figures.out).contains(QStringLiteral("not a regular file")))
            << figures.out.toStdString() << figures.err.toStdString();
        // Puts the regular file back so that the next round has one pipe only and its message can
        // be tied to that extension. The restored file is closed at the end of the round, before
        // the tools run again.
        QFile::remove(damaged);
        QFile restored(damaged);
        ASSERT_TRUE(restored.open(QIODevice::WriteOnly));
        restored.write(kept);
    }
}

// orv-print run where its folder's files cannot be written: a read-only bind mount
// of the folder where mounting is allowed (root ignores permission bits), else files
// of mode 0444 in a folder of mode 0555. The exit status, or -1 when neither can be set up.
int PrintOnReadOnlyFolder(const QString& folder, const QStringList& arguments) {
    if (::getuid() != 0) {
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            QFile::setPermissions(folder + u'/' + name, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        ::chmod(QFile::encodeName(folder).constData(), 0555);
        // The status is held so that the folder can be made writable again before returning. Left
        // at 0555, the temporary directory could not be deleted with its contents.
        const int status = RunPrint(arguments).exitCode;
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        return status;
    }
    // Empties the stdio buffers so that the child does not inherit unwritten output.
    std::fflush(nullptr);
    // The mounts are made in a child process with a mount namespace of its own. They vanish when
    // it ends, and the test itself keeps seeing the folder as writable.
    const pid_t child = ::fork();
    if (child == 0) {
        const QByteArray point = QFile::encodeName(folder);
        // The order matters. The process gets its own mount namespace, then propagation is made
        // private so that nothing reaches the system's mounts. The folder is bound onto itself to
        // become a mount point, and only a second call can make it read-only, because a first bind
        // ignores that flag. The first step that fails ends the child with 100.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(point.constData(), point.constData(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, point.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            ::_exit(100);
        // The tool's own process, in this mount namespace.
        QByteArrayList argv = {QByteArrayLiteral(ORV_PRINT_PATH)};
        for (const QString& argument : arguments) argv << argument.toUtf8();
        // execv wants an array of char pointers closed by a null. The pointers refer into argv,
        // which must therefore stay unchanged until the call. execv returns only when it fails,
        // and the child then ends with 101.
        std::vector<char*> pointers;
        for (QByteArray& argument : argv) pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        ::execv(pointers[0], pointers.data());
        ::_exit(101);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit status and is reported as 128, so a crash cannot pass
    // for success.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    // 100 means the mount could not be set up, which the caller turns into a skipped test; 101 is
    // passed on and fails it.
    return code == 100 ? -1 : code;
}

TEST_F(OrvPrintInPlaceTest, PrintsFromAFolderWhoseFilesCannotBeWritten) {
    const auto before = EverythingIn(data);
    const QString output = out(QStringLiteral("readonly.pdf"));
    // The helper does not use the fixture's print, so the data folder, the date and the output are
    // spelled out. The PDF goes beside the folder, where writing is still possible.
    const int status = PrintOnReadOnlyFolder(
        data, {QStringLiteral("--data"), data, QStringLiteral("--today"), QStringLiteral("2024-07-01"),
               QStringLiteral("--out"), output, QStringLiteral("--report"), QStringLiteral("logbook"),
               QStringLiteral("--pilot"), names[0], QStringLiteral("--from"), QStringLiteral("2024-04-01"),
               QStringLiteral("--to"), QStringLiteral("2024-06-30")});
    if (status == -1) GTEST_SKIP() << "running as root where a read-only mount is not allowed";
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(PdfText(output).contains(names[0]));
    EXPECT_EQ(EverythingIn(data), before);
}

TEST_F(OrvPrintInPlaceTest, AOnePilotReportFindsATwinInOtherLettersUnusableAsTheWholeOpenDoes) {
    // A pilot spelled in capitals comes first in table order, so the sample pilot is its twin.
    const QString twin = names[0].toUpper();
    // A name already in capitals would be its own twin, and the copies below would have the same
    // names as their sources.
    ASSERT_NE(twin, names[0]);
    for (const char* extension : {".60D", ".60R", ".60C", ".60L", ".60A"})
        ASSERT_TRUE(QFile::copy(file(names[0], extension), file(twin, extension)));
    const QStringList logbook = {QStringLiteral("--report"),   QStringLiteral("logbook"), QStringLiteral("--from"),
                                 QStringLiteral("2024-04-01"), QStringLiteral("--to"),    QStringLiteral("2024-06-30")};
    const ToolRun first = print(logbook + QStringList{QStringLiteral("--pilot"), twin}, out("first.pdf"));
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    // The files of both pilots are complete and equal, so the spelling is the only thing that can
    // make this one unusable. Although one pilot is asked for, the tool has to look at the other
    // names in the folder to notice it.
    const ToolRun second = print(logbook + QStringList{QStringLiteral("--pilot"), names[0]}, out("second.pdf"));
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(second.err).contains(QStringLiteral("differs only in letter case")))
        << second.err.toStdString();
}
