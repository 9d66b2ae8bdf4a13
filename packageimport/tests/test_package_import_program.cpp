// The import program as a process: its command line, its boxes answered by a
// script, its refusal while Orv8 runs.
#include "ImportProgram.h"
#include "PackageFixtures.h"
#include "Prompts.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QLockFile>
#include <QTemporaryDir>

using namespace packagefixture;

namespace {

// Fixture that builds, under one temporary root, a program folder with the installed import
// program and sample data, a separate sender folder, and a package zipped from the sender's first
// pilot. The package lies beside the program folder, so a snapshot of that folder shows only what
// the run changed.
class PackageImportProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        QDir().mkpath(folder());
        QDir().mkpath(runtime());
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_TRUE(InstallImportProgram(folder()));
        ASSERT_TRUE(WriteSample(folder(), 2, 2));
        ASSERT_TRUE(WriteSample(root.path() + QStringLiteral("/sender"), 1, 1));
        // The file name without its four-character ".60D" ending is the pilot's name, which the
        // expected box texts and the day file's path are built from.
        pilot = QDir(root.path() + QStringLiteral("/sender")).entryList({QStringLiteral("*.60D")}).value(0).chopped(4);
        packagePath = root.path() + u'/' + pilot + QStringLiteral(".orvp");
        ASSERT_TRUE(WriteAll(packagePath, RawZip(PackageEntries(root.path() + QStringLiteral("/sender"), pilot))));
    }
    QString folder() const { return root.path() + QStringLiteral("/program"); }
    QString runtime() const { return root.path() + QStringLiteral("/runtime"); }
    ImportRun run(const QStringList& arguments, const QStringList& answers = {}) {
        return RunImportProgram(folder(), arguments, answers, runtime());
    }
    QByteArray dayFile() const { return ReadAll(folder() + u'/' + pilot + QStringLiteral(".60D")); }

    QTemporaryDir root;
    QString pilot;
    QString packagePath;
};

}  // namespace

// Two boxes appear but only the question needs a scripted answer. The import is proved by the
// bytes of the pilot's day file, which must equal the sender's.
TEST_F(PackageImportProgramTest, ABarePathImportsIntoTheProgramsFolder) {
    const ImportRun result = run({packagePath}, {QStringLiteral("Yes")});
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_EQ(result.boxes.size(), 2u);
    EXPECT_EQ(result.boxes[0].title, QStringLiteral("ORV Package Import"));
    EXPECT_EQ(result.boxes[0].text,
              QStringLiteral("Are you sure you want to import the ORV package for '%1'?").arg(pilot));
    EXPECT_EQ(result.boxes[1].text, QStringLiteral("'%1' was successfully imported to '%2'").arg(pilot, folder()));
    EXPECT_EQ(result.boxes[1].style, mbInformation);
    EXPECT_EQ(dayFile(), ReadAll(root.path() + QStringLiteral("/sender/") + pilot + QStringLiteral(".60D")));
}

// The quotation marks are part of the argument itself, so the program has to strip them before it
// can name the pilot. Declining is no failure: the exit code stays 0.
TEST_F(PackageImportProgramTest, AQuotedPathAskedAndAnsweredNoWritesNothing) {
    const auto before = Snapshot(folder());
    const ImportRun result = run({u'"' + packagePath + u'"'}, {QStringLiteral("No")});
    EXPECT_EQ(result.exitCode, 0);
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].text,
              QStringLiteral("Are you sure you want to import the ORV package for '%1'?").arg(pilot));
    EXPECT_EQ(result.boxes[0].style, mbYesNo | mbQuestion);
    EXPECT_EQ(DifferingNames(before, Snapshot(folder())), QStringList());
}

TEST_F(PackageImportProgramTest, AnEmptyCommandLineAndAMissingFileAreNamed) {
    // Neither case scripts an answer, because the program must stop at its one exclamation box
    // with exit code 1 before it asks anything.
    const struct {
        QStringList arguments;
        QString text;
    } cases[] = {
        {{}, QStringLiteral("The ORV package (.orvp) file path was not specified.")},
        {{root.path() + QStringLiteral("/gone.orvp")},
         QStringLiteral("ORV Package: '%1/gone.orvp' does not exist.").arg(root.path())},
    };
    for (const auto& c : cases) {
        const ImportRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 1);
        ASSERT_EQ(result.boxes.size(), 1u);
        EXPECT_EQ(result.boxes[0].text, c.text);
        EXPECT_EQ(result.boxes[0].style, mbExclamation);
        EXPECT_EQ(result.boxes[0].title, QStringLiteral("ORV Package Import"));
    }
}

TEST_F(PackageImportProgramTest, WhileOrv8RunsTheImportIsRefused) {
    // The test process stands in for a running Orv8 by holding its lock file in the runtime folder
    // given to the import program. The lock lasts until this object goes out of scope, so it
    // covers the whole run.
    QLockFile orv8(runtime() + QStringLiteral("/Orv8.lock"));
    ASSERT_TRUE(orv8.tryLock(0));
    const auto before = Snapshot(folder());
    // "Yes" is scripted although no question is expected: should the refusal fail, the import
    // would go ahead and the snapshots would differ.
    const ImportRun result = run({packagePath}, {QStringLiteral("Yes")});
    EXPECT_EQ(result.exitCode, 1);
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].text, QStringLiteral("Please close ORV before importing an ORV package."));
    EXPECT_EQ(DifferingNames(before, Snapshot(folder())), QStringList());
}
