// The file helpers that show a message when they fail.
#include "PilotFileWarnings.h"
#include "PilotFiles.h"
#include "ScriptedPrompts.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Gives each test a fresh temporary data folder and an empty list of recorded messages. The folder
// member exists before the constructor body hands its path to SetDataFolder, and the destructor
// body resets that path before the member removes the folder.
class PilotFileWarningsTest : public ::testing::Test {
protected:
    PilotFileWarningsTest() { SetDataFolder(dir.path()); }
    ~PilotFileWarningsTest() override { SetDataFolder(QString()); }
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    // WriteOnly truncates, so writing a name again replaces its former content.
    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile file(path(name));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    QTemporaryDir dir;
    ScriptedPrompts prompts;
};

TEST_F(PilotFileWarningsTest, AMissingFolderIsReported) {
    EXPECT_TRUE(DirectoryExistsOrWarn(dir.path()));
    EXPECT_TRUE(prompts.messages.empty());

    // A plain file at the path must count as a missing folder, so a check that something merely
    // exists there would not pass.
    write(QStringLiteral("plain.txt"), "x");
    EXPECT_FALSE(DirectoryExistsOrWarn(path(QStringLiteral("plain.txt"))));
    // ASSERT rather than EXPECT, because the lines below index the first message and must not run
    // on an empty list.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("The directory: ") + path(QStringLiteral("plain.txt")) +
                                            QStringLiteral(" does not exist"));
    EXPECT_EQ(prompts.messages[0].icon(), mbCritical);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Files"));
}

// The messages add up through the test: none after the good copy, one after the missing source,
// still one after CopyFileIfExists, two at the end.
TEST_F(PilotFileWarningsTest, ACopyReplacesTheTargetOrReportsAndLeavesItAlone) {
    write(QStringLiteral("Smith.60D"), "new days");
    write(QStringLiteral("copy.60D"), "old days");
    EXPECT_TRUE(CopyFileWithWarning(path(QStringLiteral("Smith.60D")), path(QStringLiteral("copy.60D"))));
    EXPECT_EQ(read(QStringLiteral("copy.60D")), QByteArray("new days"));
    EXPECT_TRUE(prompts.messages.empty());

    const QString missing = path(QStringLiteral("Missing.60D"));
    EXPECT_FALSE(CopyFileWithWarning(missing, path(QStringLiteral("copy.60D"))));
    // The target still holds the bytes of the first copy, which shows that the failed call did not
    // clear it beforehand.
    EXPECT_EQ(read(QStringLiteral("copy.60D")), QByteArray("new days"));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Error copying file: ") + missing +
                                            QStringLiteral(" to destination: ") + path(QStringLiteral("copy.60D")) +
                                            QStringLiteral("."));
    EXPECT_EQ(prompts.messages[0].icon(), mbExclamation);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Copying Error"));

    // A missing source is no failure for the copy-if-exists form.
    EXPECT_FALSE(CopyFileIfExists(missing, path(QStringLiteral("copy.60D"))));
    EXPECT_EQ(prompts.messages.size(), 1u);
    // The source exists this time, so the failure comes from the target, whose folder is not
    // there.
    EXPECT_FALSE(CopyFileWithWarning(path(QStringLiteral("Smith.60D")), path(QStringLiteral("No/Folder/x.60D"))));
    EXPECT_EQ(prompts.messages.size(), 2u);
}

// The file on disk is all lower case while the name asked for has a capital, so on a
// case-sensitive file system a lookup by exact name would miss it. The result is true when the
// pilot exists and the warning was shown, false when the name is free.
TEST_F(PilotFileWarningsTest, AnExistingPilotInAnyLetterCaseIsReported) {
    // An empty file is enough, as the name alone decides.
    write(QStringLiteral("smith.60d"), "");
    EXPECT_FALSE(WarnIfPilotExists(QStringLiteral("Jones")));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(WarnIfPilotExists(QStringLiteral("Smith")));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Pilot already exists."));
    EXPECT_EQ(prompts.messages[0].icon(), mbExclamation);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Error"));
}

}  // namespace
