// orv-print as a script uses it: a month of a sample pilot's logbook and a
// summary of experience written as PDF, the folder left as it was, and the exit
// codes of a bad request and an unreadable folder.
#include "PdfTools.h"
#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// Each run of orv-print in these tests goes through here. QStringLiteral needs a literal, so
// ORV_PRINT_PATH has to be defined as a quoted string when the tests are built. The ToolRun handed
// back carries the exit code and what the tool wrote to its two output streams.
ToolRun RunPrint(const QStringList& arguments) { return RunTool(QStringLiteral(ORV_PRINT_PATH), arguments); }

// GoogleTest builds a new fixture object for each test, so each one starts from its own temporary
// folder and a newly made sample, and a file left by one test cannot help another to pass.
class OrvPrintTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running. The sample goes into a subfolder, so
    // the PDF and PNG files written next to it do not show up when the folder's bytes are
    // compared.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        data = dir.filePath(QStringLiteral("data"));
        // Two years up to 30 June 2024 cover every period the tests print from this folder, the
        // earliest beginning on 1 July 2023. Moving the end or shortening the sample would leave
        // some reports without entries.
        ASSERT_EQ(RunSample({QStringLiteral("--data"), data, QStringLiteral("--pilots"), QStringLiteral("1"),
                             QStringLiteral("--years"), QStringLiteral("2"), QStringLiteral("--end"),
                             QStringLiteral("2024-06-30"), QStringLiteral("--seed"), QStringLiteral("1")})
                      .exitCode,
                  0);
    }
    QString out(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
    QString data;
};

}  // namespace

TEST_F(OrvPrintTest, WritesTheReportsAsPdfAndLeavesTheFolderAlone) {
    // Taken after the sample is made and compared once at the end, so a file added, removed or
    // changed by any of the three report runs fails the test.
    const auto before = FolderBytes(data);
    const ToolRun logbook =
        RunPrint({QStringLiteral("--data"), data, QStringLiteral("--report"), QStringLiteral("logbook"),
                  QStringLiteral("--from"), QStringLiteral("2024-05-01"), QStringLiteral("--to"),
                  QStringLiteral("2024-05-31"), QStringLiteral("--today"), QStringLiteral("2024-06-30"),
                  QStringLiteral("--out"), out(QStringLiteral("logbook.pdf"))});
    ASSERT_EQ(logbook.exitCode, 0) << logbook.err.toStdString();
    const QString text = PdfText(out(QStringLiteral("logbook.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("LOGBOOK")));
    // This date comes from --today, not from the period printed, which is May. Without that option
    // fixed, the expected text would depend on the day the test runs.
    EXPECT_TRUE(text.contains(QStringLiteral("Sunday, 30 June 2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("YR 2024")));
    const int pages = PdfPageCount(out(QStringLiteral("logbook.pdf")));
    // One arg() call replaces both %1 markers, so a PDF of 3 pages must contain "Page: 3 of 3".
    // This ties the total that the report prints to the real number of pages.
    EXPECT_TRUE(text.contains(QStringLiteral("Page: %1 of %1").arg(pages)));
    EXPECT_TRUE(PdfPageToPng(out(QStringLiteral("logbook.pdf")), 1, out(QStringLiteral("logbook.png"))));

    for (const char* report : {"experience", "experience-range"}) {
        const ToolRun run =
            RunPrint({QStringLiteral("--data"), data, QStringLiteral("--report"), QString::fromLatin1(report),
                      QStringLiteral("--from"), QStringLiteral("2023-07-01"), QStringLiteral("--to"),
                      QStringLiteral("2024-06-30"), QStringLiteral("--out"), out(QStringLiteral("summary.pdf"))});
        // Both reports write to the same summary.pdf, so the exit code has to stop the test first;
        // otherwise the text check could pass on the file left by the first report.
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(PdfText(out(QStringLiteral("summary.pdf"))).contains(QStringLiteral("SUMMARY OF EXPERIENCE")));
    }
    EXPECT_EQ(FolderBytes(data), before);
}

TEST_F(OrvPrintTest, RefusesBadOptionsAndReportsAnUnreadableFolder) {
    // Each row holds only the arguments that make the request bad: an unknown report, a day that
    // February 2024 lacks, a logbook without --to, and a pilot the sample does not have. The loop
    // puts a valid folder and output path in front, so these cannot be the cause of the refusal.
    const struct {
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {{QStringLiteral("--report"), QStringLiteral("nonsense"), QStringLiteral("--from"),
          QStringLiteral("2024-01-01")},
         2},
        {{QStringLiteral("--report"), QStringLiteral("logbook"), QStringLiteral("--from"), QStringLiteral("2024-02-30"),
          QStringLiteral("--to"), QStringLiteral("2024-03-01")},
         2},
        {{QStringLiteral("--report"), QStringLiteral("logbook"), QStringLiteral("--from"),
          QStringLiteral("2024-03-01")},
         2},
        {{QStringLiteral("--report"), QStringLiteral("experience"), QStringLiteral("--from"),
          QStringLiteral("2024-03-01"), QStringLiteral("--pilot"), QStringLiteral("Nobody")},
         2},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunPrint(
            QStringList{QStringLiteral("--data"), data, QStringLiteral("--out"), out(QStringLiteral("x.pdf"))} +
            c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(u' ').toStdString() << run.err.toStdString();
    }
    // The request is well formed but the folder was never created, which must give 1 and so stay
    // distinct from the 2 of a bad request.
    const ToolRun missing =
        RunPrint({QStringLiteral("--data"), dir.filePath(QStringLiteral("missing")), QStringLiteral("--report"),
                  QStringLiteral("experience"), QStringLiteral("--from"), QStringLiteral("2024-01-01"),
                  QStringLiteral("--out"), out(QStringLiteral("x.pdf"))});
    EXPECT_EQ(missing.exitCode, 1);
    const ToolRun help = RunPrint({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    // Both streams are joined, so the check holds whichever one the help is written to.
    for (const char* name : {"logbook", "experience", "experience-range"})
        EXPECT_TRUE(QString::fromUtf8(help.out + help.err).contains(QString::fromLatin1(name))) << name;
}

TEST_F(OrvPrintTest, WritesTheDutyCurrencyAndGraphReports) {
    // A second pilot, so the all-pilots reports have two.
    QTemporaryDir two;
    // The sample fills this temporary folder directly, while the PDFs still go to the fixture's
    // folder, so the later comparison sees pilot data only.
    ASSERT_EQ(RunSample({QStringLiteral("--data"), two.path(), QStringLiteral("--pilots"), QStringLiteral("2"),
                         QStringLiteral("--years"), QStringLiteral("1"), QStringLiteral("--end"),
                         QStringLiteral("2024-06-30"), QStringLiteral("--seed"), QStringLiteral("2")})
                  .exitCode,
              0);
    const auto before = FolderBytes(data);
    const auto beforeTwo = FolderBytes(two.path());
    // The name labels failures and is also the stem of the PDF and PNG files, so renaming the
    // "graph" row would break the checks on graph.pdf after the loop.
    const struct {
        const char* name;
        QStringList arguments;
        const char* expected;
    } runs[] = {
        {"duty-times",
         {QStringLiteral("--data"), data, QStringLiteral("--report"), QStringLiteral("duty-times"),
          QStringLiteral("--from"), QStringLiteral("2024-06-01"), QStringLiteral("--to"), QStringLiteral("2024-06-30"),
          QStringLiteral("--remarks"), QStringLiteral("yes")},
         "STRATAVANE"},
        {"duty-times-all",
         {QStringLiteral("--data"), two.path(), QStringLiteral("--all"), QStringLiteral("--report"),
          QStringLiteral("duty-times"), QStringLiteral("--from"), QStringLiteral("2024-06-30")},
         "STRATAVANE - ALL PILOTS"},
        {"currency",
         {QStringLiteral("--data"), data, QStringLiteral("--report"), QStringLiteral("currency"),
          QStringLiteral("--from"), QStringLiteral("2024-06-30")},
         "PILOT DETAILS & CURRENCY"},
        {"currency-grouped",
         {QStringLiteral("--data"), two.path(), QStringLiteral("--report"), QStringLiteral("currency-grouped"),
          QStringLiteral("--from"), QStringLiteral("2024-06-30")},
         "CURRENCY REPORT"},
        {"graph",
         {QStringLiteral("--data"), data, QStringLiteral("--report"), QStringLiteral("graph"), QStringLiteral("--item"),
          QStringLiteral("-3:1"), QStringLiteral("--from"), QStringLiteral("2024-02-01")},
         "February 2024"},
    };
    for (const auto& r : runs) {
        const QString pdf = out(QString::fromLatin1(r.name) + QStringLiteral(".pdf"));
        const ToolRun run = RunPrint(r.arguments + QStringList{QStringLiteral("--out"), pdf});
        // ASSERT leaves the whole test, not just this row, so after a failed run neither the
        // remaining reports nor the folder comparisons are checked.
        ASSERT_EQ(run.exitCode, 0) << r.name << run.err.toStdString();
        EXPECT_TRUE(PdfText(pdf).contains(QString::fromLatin1(r.expected))) << r.name;
        EXPECT_TRUE(PdfPageToPng(pdf, 1, out(QString::fromLatin1(r.name) + QStringLiteral(".png")))) << r.name;
    }
    EXPECT_TRUE(PdfText(out(QStringLiteral("graph.pdf"))).contains(QStringLiteral("Graph:")));
    // Only the start of the size is compared, so decimals after 595 and whatever follows them are
    // left open.
    EXPECT_TRUE(PdfPageSize(out(QStringLiteral("graph.pdf"))).startsWith(QStringLiteral("595")));
    EXPECT_EQ(FolderBytes(data), before);
    EXPECT_EQ(FolderBytes(two.path()), beforeTwo);

    // Folder, report and date match the graph row that succeeded; apart from the output path only
    // the item differs, -2:1 in place of -3:1, so the refusal is down to the item.
    const ToolRun badItem =
        RunPrint({QStringLiteral("--data"), data, QStringLiteral("--report"), QStringLiteral("graph"),
                  QStringLiteral("--item"), QStringLiteral("-2:1"), QStringLiteral("--from"),
                  QStringLiteral("2024-02-01"), QStringLiteral("--out"), out(QStringLiteral("x.pdf"))});
    EXPECT_EQ(badItem.exitCode, 2);
}
