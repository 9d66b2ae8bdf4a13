// orv-print as a script uses it: a month of a sample pilot's logbook and a
// summary of experience written as PDF, the folder left as it was, and the exit
// codes of a bad request and an unreadable folder.
#include "PdfTools.h"
#include "ToolTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

ToolRun RunPrint(const QStringList& arguments) { return RunTool(QStringLiteral(ORV_PRINT_PATH), arguments); }

class OrvPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        data = dir.filePath(QStringLiteral("data"));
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
    const auto before = FolderBytes(data);
    const ToolRun logbook =
        RunPrint({QStringLiteral("--data"), data, QStringLiteral("--report"), QStringLiteral("logbook"), QStringLiteral("--from"),
                  QStringLiteral("2024-05-01"), QStringLiteral("--to"), QStringLiteral("2024-05-31"), QStringLiteral("--today"),
                  QStringLiteral("2024-06-30"), QStringLiteral("--out"), out(QStringLiteral("logbook.pdf"))});
    ASSERT_EQ(logbook.exitCode, 0) << logbook.err.toStdString();
    const QString text = PdfText(out(QStringLiteral("logbook.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("LOGBOOK")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sunday, 30 June 2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("YR 2024")));
    const int pages = PdfPageCount(out(QStringLiteral("logbook.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page: %1 of %1").arg(pages)));
    EXPECT_TRUE(PdfPageToPng(out(QStringLiteral("logbook.pdf")), 1, out(QStringLiteral("logbook.png"))));

    for (const char* report : {"experience", "experience-range"}) {
        const ToolRun run = RunPrint({QStringLiteral("--data"), data, QStringLiteral("--report"), QString::fromLatin1(report),
                                      QStringLiteral("--from"), QStringLiteral("2023-07-01"), QStringLiteral("--to"),
                                      QStringLiteral("2024-06-30"), QStringLiteral("--out"), out(QStringLiteral("summary.pdf"))});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(PdfText(out(QStringLiteral("summary.pdf"))).contains(QStringLiteral("SUMMARY OF EXPERIENCE")));
    }
    EXPECT_EQ(FolderBytes(data), before);
}

TEST_F(OrvPrintTest, RefusesBadOptionsAndReportsAnUnreadableFolder) {
    const struct {
        QStringList arguments;
        int exitCode;
    } cases[] = {
        {{QStringLiteral("--report"), QStringLiteral("nonsense"), QStringLiteral("--from"), QStringLiteral("2024-01-01")}, 2},
        {{QStringLiteral("--report"), QStringLiteral("logbook"), QStringLiteral("--from"), QStringLiteral("2024-02-30"),
          QStringLiteral("--to"), QStringLiteral("2024-03-01")}, 2},
        {{QStringLiteral("--report"), QStringLiteral("logbook"), QStringLiteral("--from"), QStringLiteral("2024-03-01")}, 2},
        {{QStringLiteral("--report"), QStringLiteral("experience"), QStringLiteral("--from"), QStringLiteral("2024-03-01"),
          QStringLiteral("--pilot"), QStringLiteral("Nobody")}, 2},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunPrint(QStringList{QStringLiteral("--data"), data, QStringLiteral("--out"), out(QStringLiteral("x.pdf"))} +
                                     c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments.join(u' ').toStdString() << run.err.toStdString();
    }
    const ToolRun missing = RunPrint({QStringLiteral("--data"), dir.filePath(QStringLiteral("missing")), QStringLiteral("--report"),
                                      QStringLiteral("experience"), QStringLiteral("--from"), QStringLiteral("2024-01-01"),
                                      QStringLiteral("--out"), out(QStringLiteral("x.pdf"))});
    EXPECT_EQ(missing.exitCode, 1);
    const ToolRun help = RunPrint({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* name : {"logbook", "experience", "experience-range"})
        EXPECT_TRUE(QString::fromUtf8(help.out + help.err).contains(QString::fromLatin1(name))) << name;
}
