// orv-figures and orv-print on a folder whose lock file is not a regular file (a
// link aimed at a file elsewhere or at nothing, a named pipe, a folder): each ends
// at once with status 1, naming the lock file, what it is and what to do, and
// writes nothing through it.
#include "ToolTestSupport.h"
#include "UnsoundLockFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// A tool that waited on the pipe would be cut off here and fail the test.
constexpr int kPatienceMs = 20000;

TEST(ToolsLockFileTest, EachToolNamesALockFileThatIsNotARegularFileAndEndsWritingNothingThroughIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath(QStringLiteral("data"));
    ASSERT_EQ(RunSample({QStringLiteral("--data"), data, QStringLiteral("--pilots=1"), QStringLiteral("--years=1"),
                         QStringLiteral("--end=2024-06-30"), QStringLiteral("--seed=3")})
                  .exitCode,
              0);
    const QString pilot = RawPilotNames(data).value(0);
    const QString lock = data + QStringLiteral("/.orv-lock");
    const QString target = dir.filePath(QStringLiteral("someone-elses-file"));
    const QString missing = dir.filePath(QStringLiteral("nothing-here"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept\n");
    }
    const struct {
        const char* tool;
        QString program;
        QStringList arguments;
    } tools[] = {
        {"orv-figures",
         QStringLiteral(ORV_FIGURES_PATH),
         {QStringLiteral("--data"), data, QStringLiteral("--date"), QStringLiteral("2024-06-30")}},
        {"orv-print",
         QStringLiteral(ORV_PRINT_PATH),
         {QStringLiteral("--data"), data, QStringLiteral("--pilot"), pilot, QStringLiteral("--report"),
          QStringLiteral("logbook"), QStringLiteral("--from"), QStringLiteral("2024-06-01"), QStringLiteral("--to"),
          QStringLiteral("2024-06-30"), QStringLiteral("--out"), dir.filePath(QStringLiteral("logbook.pdf"))}},
    };
    for (const UnsoundLockFile& shape : UnsoundLockFiles()) {
        SCOPED_TRACE(shape.what);
        ASSERT_TRUE(PutUnsoundLockFile(shape, lock, target, missing));
        const auto before = FolderBytes(data);
        for (const auto& tool : tools) {
            SCOPED_TRACE(tool.tool);
            const ToolRun run = RunTool(tool.program, tool.arguments, kPatienceMs);
            EXPECT_EQ(run.exitCode, 1);
            const QString said = QString::fromUtf8(run.err);
            EXPECT_TRUE(said.contains(UnsoundLockFileRefusal(shape, lock))) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("Remove it"))) << said.toStdString();
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("logbook.pdf"))));
        }
        EXPECT_EQ(FolderBytes(data), before);
        QFile kept(target);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "kept\n");
        EXPECT_FALSE(QFileInfo::exists(missing));
    }
}

}  // namespace
