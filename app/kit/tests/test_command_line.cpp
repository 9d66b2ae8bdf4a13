/*
 * Feeds argument lists to ReadCommandLine and checks the pilot name, the data folder and the
 * message it gives back. SetUp lays out a temporary folder of empty pilot files, and read() puts
 * that folder's path into the arguments and calls the reader with a fixed program folder and the
 * temporary folder as the current one. The parameterized cases must end without a message. The
 * single tests cover an argument that names nothing, pilot names that differ only in letter case,
 * and a missing folder.
 */
#include "CommandLine.h"
#include "WindowTestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A data folder with two pilots (Smith with all his files, Brown's day file in a
// folder whose name has a blank), a pilot without a day file and the program-wide
// files that are no pilots.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Results are compared with root_ as text, so links in the temporary path are resolved
        // here; otherwise one folder could have two spellings.
        root_ = QDir(dir_.path()).canonicalPath();
        // The files have no content, so the expected choices rest on file names and folders alone.
        // Jones has a ".60C" but no ".60D", which is why he does not count as a pilot to open.
        for (const char* file : {"Smith.60D", "Smith.60C", "Smith.60R", "Jones.60C", "GlobalOptions.dat", "Admin.60C",
                                 "Admin.60D", "My Data/Brown.60D"})
            touch(root_ + u'/' + QString::fromLatin1(file));
    }

    // Makes the missing folders first, which is how "My Data" comes to exist. A failed ASSERT
    // leaves only this function: the test is marked as failed, but its caller goes on.
    static void touch(const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The choice for a command line, with "<root>" standing for the data folder.
    CommandLineChoice read(const QStringList& arguments) const {
        QStringList expanded;
        for (const QString& argument : arguments)
            expanded << QString(argument).replace(QStringLiteral("<root>"), root_);
        // The program folder goes in without a closing separator and is expected back in
        // DataFolder with one. The last argument serves as the current folder, so a bare "Smith"
        // is found in root_.
        return ReadCommandLine(expanded, QStringLiteral("/opt/orv/bin"), root_);
    }

    QTemporaryDir dir_;
    QString root_;
};

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores.
struct CommandLineCase {
    const char* name;
    QStringList arguments;
    QString pilot;
    QString folder;  // under the data folder; "/opt/orv/bin/" is the program folder
};
// GoogleTest finds this by the type's namespace and prints the case's name in failures instead of
// the bytes of the struct.
inline void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }

class CommandLineCases : public CommandLineTest, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLineCases, NamesThePilotAndTheDataFolder) {
    const CommandLineCase& c = GetParam();
    const CommandLineChoice choice = read(c.arguments);
    EXPECT_EQ(choice.PilotName, c.pilot);
    EXPECT_EQ(choice.DataFolder, QString(c.folder).replace(QStringLiteral("<root>"), root_));
    // A null and an empty QString compare equal, so this holds for either kind of "no message".
    EXPECT_EQ(choice.InvalidArgumentMessage, QString());
}

// Arguments that were split at a blank are joined again: "<root>/My" and "Data" give "<root>/My
// Data/". Each expected folder ends in a separator, whether or not the argument had one.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineCases,
    ::testing::Values(
        CommandLineCase{"NoArgumentMeansTheProgramFolder", {}, "", "/opt/orv/bin/"},
        CommandLineCase{"ABlankArgumentMeansTheProgramFolder", {"  "}, "", "/opt/orv/bin/"},
        CommandLineCase{"APilotsConfigurationFileOpensThePilot", {"<root>/Smith.60C"}, "Smith", "<root>/"},
        CommandLineCase{"APilotsDayFileOpensThePilot", {"<root>/Smith.60D"}, "Smith", "<root>/"},
        CommandLineCase{"APilotNameWithItsFolderOpensThePilot", {"<root>/Smith"}, "Smith", "<root>/"},
        CommandLineCase{"ABarePilotNameIsLookedForInTheCurrentFolder", {"Smith"}, "Smith", "<root>/"},
        CommandLineCase{"APilotNameInOtherLettersTakesTheFilesSpelling", {"<root>/SMITH"}, "Smith", "<root>/"},
        CommandLineCase{"TheOptionsFileNamesOnlyItsFolder", {"<root>/GlobalOptions.dat"}, "", "<root>/"},
        CommandLineCase{"TheAdministratorsFileNamesOnlyItsFolder", {"<root>/Admin.60C"}, "", "<root>/"},
        CommandLineCase{"TheAdministratorsNameNamesOnlyItsFolder", {"<root>/Admin"}, "", "<root>/"},
        CommandLineCase{"AFileWithoutADayFileNamesOnlyItsFolder", {"<root>/Jones.60C"}, "", "<root>/"},
        CommandLineCase{"AFolderWithoutTrailingSeparator", {"<root>/My Data"}, "", "<root>/My Data/"},
        CommandLineCase{"AQuotedFolderWithABlank", {"\"<root>/My Data\""}, "", "<root>/My Data/"},
        CommandLineCase{"AFolderSplitIntoArgumentsAtItsBlank", {"<root>/My", "Data"}, "", "<root>/My Data/"},
        CommandLineCase{"ARelativeFolderIsMadeAbsolute", {"My Data/../My Data"}, "", "<root>/My Data/"},
        CommandLineCase{"TheCurrentFolder", {"."}, "", "<root>/"},
        CommandLineCase{"APilotInAFolderWithABlank", {"<root>/My Data/Brown.60D"}, "Brown", "<root>/My Data/"}),
    [](const ::testing::TestParamInfo<CommandLineCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(CommandLineTest, AnArgumentThatNamesNothingIsReportedAndTheProgramFolderUsed) {
    const CommandLineChoice choice = read({QStringLiteral("<root>/Nobody")});
    EXPECT_EQ(choice.PilotName, QString());
    EXPECT_EQ(choice.DataFolder, QStringLiteral("/opt/orv/bin/"));
    EXPECT_EQ(choice.InvalidArgumentMessage, QStringLiteral("An invalid command line argument has been specified: ") +
                                                 root_ + QStringLiteral("/Nobody\rWorking directory is: /opt/orv/bin"));
}

// Needs a file system that tells letter cases apart, as both day files must exist side by side. An
// exact "SMITH" opens, "smith" matches neither spelling and goes to the first in the table, and an
// exact "Smith" is refused.
TEST_F(CommandLineTest, ATwinInOtherLettersIsNotOpenedAndSaysWhy) {
    // The capitals sort first in the pilot table, so "Smith" is the twin.
    touch(root_ + QStringLiteral("/SMITH.60D"));
    const struct {
        const char* argument;
        QString pilot;
        QString message;
    } cases[] = {
        {"<root>/Smith.60D", QString(),
         QStringLiteral(
             "The pilot Smith cannot be opened: the name differs only in letter case from that of pilot SMITH.")},
        {"<root>/Smith", QString(),
         QStringLiteral(
             "The pilot Smith cannot be opened: the name differs only in letter case from that of pilot SMITH.")},
        {"<root>/SMITH", QStringLiteral("SMITH"), QString()},
        {"<root>/smith", QStringLiteral("SMITH"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        const CommandLineChoice choice = read({QString::fromLatin1(c.argument)});
        EXPECT_EQ(choice.PilotName, c.pilot);
        // Even a refused twin keeps its own folder, unlike an unknown name, which falls back to
        // the program folder.
        EXPECT_EQ(choice.DataFolder, root_ + u'/');
        EXPECT_EQ(choice.InvalidArgumentMessage, c.message);
    }
}

TEST_F(CommandLineTest, AMissingFolderIsAnInvalidArgument) {
    EXPECT_FALSE(read({QStringLiteral("<root>/Gone/Away/")}).InvalidArgumentMessage.isEmpty());
}

}  // namespace
