// Path helpers, the trapping file helpers, the listing and renaming of pilots'
// files and the rules for file and pilot names.
#include "AppErrors.h"
#include "FolderLockFile.h"
#include "OrvError.h"
#include "PilotFileFixtures.h"
#include "PilotFiles.h"

#include <gtest/gtest.h>

using namespace fixture;

namespace {

// The folder starts without a pilot, so each test lays out the exact names, letter case included,
// that its rule is about.
class PilotFilesTest : public ::testing::Test {
protected:
    DataFolderFixture data;
    void touch(const QString& name, const QByteArray& bytes = "x") const { writeFile(data.path(name), bytes); }
    // Hidden files too, but the folder's lock file, which a rename's lock leaves for good.
    QStringList filesInFolder() const {
        // QDir leaves hidden files out unless asked, and a temporary file that a rename left
        // behind could be one. Sorting by name puts capitals before small letters, so the expected
        // lists have "Smith.60D" ahead of "brown.60c".
        QStringList names = QDir(data.folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        names.removeAll(FolderLockFileName());
        return names;
    }
};

TEST(PathHelpers, SplitAndJoinTexts) {
    struct Case {
        // The helpers share one signature, text in and text out, so a single table can drive them
        // all.
        QString (*function)(const QString&);
        const char* input;
        const char* expected;
    };
    // Slash, backslash and the colon of a drive all end a folder part, so "C:Smith" gives "Smith".
    // An extension starts at the last dot of the last part only: "archive.tar.gz" loses just
    // ".gz", and the dot in "/data.old/Smith" does not count. A separator that is already there,
    // of either kind, is kept and not doubled, while an empty path becomes "/". GetDriveRoot()
    // trims spaces and hands back a path without a drive letter whole.
    const Case cases[] = {
        {GetFileNameFromPath, "Smith", "Smith"},
        {GetFileNameFromPath, "/data/pilots/Smith.60D", "Smith.60D"},
        {GetFileNameFromPath, "C:\\data\\", ""},
        {GetFileNameFromPath, "C:Smith", "Smith"},
        {GetFolderFromPath, "C:", "C:"},
        {GetFolderFromPath, "/data/Smith.60D", "/data/"},
        {GetFolderFromPath, "Smith.60D", ""},
        {RemoveExtension, "/data/Smith.60D", "/data/Smith"},
        {RemoveExtension, "/data.old/Smith", "/data.old/Smith"},
        {RemoveExtension, "archive.tar.gz", "archive.tar"},
        {RemoveExtension, "Smith.", "Smith"},
        {RemoveExtension, "", ""},
        {GetFileExtension, "archive.tar.gz", "gz"},
        {GetFileExtension, "Smith", ""},
        {AddTrailingBackslash, "/data", "/data/"},
        {AddTrailingBackslash, "/data/", "/data/"},
        {AddTrailingBackslash, "C:\\data\\", "C:\\data\\"},
        {AddTrailingBackslash, "", "/"},
        {GetDriveRoot, "  C:\\data\\pilots", "C:\\"},
        {GetDriveRoot, "/media/usb/pilots ", "/media/usb/pilots"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.function(QString::fromLatin1(c.input)), QString::fromLatin1(c.expected)) << c.input;
}

TEST(PathHelpers, JoinPathPutsExactlyOneSeparatorBetween) {
    // The separators that meet at the joint are dropped and one slash is put in, even after a
    // backslash. The second case shows that a slash at the end of the name goes as well.
    EXPECT_EQ(JoinPath(QStringLiteral("C:\\data\\"), QStringLiteral("\\Smith.60D")),
              QStringLiteral("C:\\data/Smith.60D"));
    EXPECT_EQ(JoinPath(QStringLiteral("/data//"), QStringLiteral("/Smith.60D/")), QStringLiteral("/data/Smith.60D"));
    EXPECT_EQ(JoinPath(QStringLiteral("/data"), QStringLiteral("Smith.60D")), QStringLiteral("/data/Smith.60D"));
}

TEST_F(PilotFilesTest, FileExistsSeesFilesAndOnlyWithTheFolderBitFolders) {
    touch(QStringLiteral("Smith.60D"));
    QDir(data.folder()).mkdir(QStringLiteral("Backups"));
    touch(QStringLiteral(".hidden"));
    // By default a folder or a hidden file does not count, even when its exact path is given; the
    // matching attribute bit adds it to the search. Missing folders and empty paths answer false
    // and raise nothing.
    EXPECT_TRUE(FileExists(data.path(QStringLiteral("Smith.60D"))));
    EXPECT_FALSE(FileExists(data.path(QStringLiteral("Jones.60D"))));
    EXPECT_FALSE(FileExists(data.path(QStringLiteral("Backups"))));
    EXPECT_TRUE(FileExists(data.path(QStringLiteral("Backups")), faDirectory));
    EXPECT_FALSE(FileExists(data.path(QStringLiteral(".hidden"))));
    EXPECT_TRUE(FileExists(data.path(QStringLiteral(".hidden")), faHidden));
    EXPECT_TRUE(FileExists(data.path(QStringLiteral("*.60d"))));  // a pattern matches in any case
    EXPECT_FALSE(FileExists(data.path(QStringLiteral("*.60L"))));
    EXPECT_FALSE(FileExists(QStringLiteral("/no/such/folder/*.60D")));
    EXPECT_FALSE(FileExists(QString()));
}

TEST_F(PilotFilesTest, DirectoryExistsOnlyForFolders) {
    touch(QStringLiteral("Smith.60D"));
    EXPECT_TRUE(DirectoryExists(data.folder()));
    EXPECT_FALSE(DirectoryExists(data.path(QStringLiteral("Smith.60D"))));
    EXPECT_FALSE(DirectoryExists(data.path(QStringLiteral("Missing"))));
    // QDir takes an empty path for the working directory, which exists, so this case needs an
    // answer of its own.
    EXPECT_FALSE(DirectoryExists(QString()));
}

TEST_F(PilotFilesTest, FoldersAndFilesAreMadeAndRemovedWithoutRaising) {
    EXPECT_TRUE(MakeDirectory(data.path(QStringLiteral("Backups"))));
    EXPECT_FALSE(MakeDirectory(data.path(QStringLiteral("Backups"))));  // already there
    // Parents are not made along the way, so the call fails when more than the last folder is
    // missing.
    EXPECT_FALSE(MakeDirectory(data.path(QStringLiteral("No/Such/Parent"))));

    touch(QStringLiteral("export.csv"), "old contents");
    // The check really creates the file and empties one that is there: "old contents" is gone and
    // the size is 0. A caller must not use it on a file whose contents still matter.
    EXPECT_TRUE(CanCreateFile(data.path(QStringLiteral("export.csv"))));
    EXPECT_EQ(QFileInfo(data.path(QStringLiteral("export.csv"))).size(), 0);
    EXPECT_FALSE(CanCreateFile(data.path(QStringLiteral("No/Such/export.csv"))));

    EXPECT_TRUE(DeleteFileIfExists(data.path(QStringLiteral("export.csv"))));
    EXPECT_FALSE(DeleteFileIfExists(data.path(QStringLiteral("export.csv"))));
    // A folder is refused and stays, as the next line confirms.
    EXPECT_FALSE(DeleteFileIfExists(data.path(QStringLiteral("Backups"))));
    EXPECT_TRUE(QFileInfo(data.path(QStringLiteral("Backups"))).isDir());
}

TEST_F(PilotFilesTest, DeleteFilesRemovesEveryMatchAndReportsNoMatch) {
    touch(QStringLiteral("a.tmp"));
    touch(QStringLiteral("b.TMP"));
    touch(QStringLiteral("keep.txt"));
    // The pattern ignores case, so "b.TMP" goes too. The result tells whether anything matched,
    // which is why the same call returns false the second time; a plain name without a wildcard
    // works as well.
    EXPECT_TRUE(DeleteFiles(data.path(QStringLiteral("*.tmp"))));
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("keep.txt")});
    EXPECT_FALSE(DeleteFiles(data.path(QStringLiteral("*.tmp"))));
    EXPECT_TRUE(DeleteFiles(data.path(QStringLiteral("keep.txt"))));
}

TEST_F(PilotFilesTest, GetNthFileMatchCountsFromOne) {
    touch(QStringLiteral("b.60D"));
    touch(QStringLiteral("A.60D"));
    touch(QStringLiteral("c.60L"));
    // The files were made in the order b, A, so the answers show sorting by name and not by
    // creation. A position of 0 or past the last match gives an empty text, which can end a
    // caller's loop.
    EXPECT_EQ(GetNthFileMatch(1, data.path(QStringLiteral("*.60D"))), QStringLiteral("A.60D"));
    EXPECT_EQ(GetNthFileMatch(2, data.path(QStringLiteral("*.60D"))), QStringLiteral("b.60D"));
    EXPECT_EQ(GetNthFileMatch(3, data.path(QStringLiteral("*.60D"))), QString());
    EXPECT_EQ(GetNthFileMatch(0, data.path(QStringLiteral("*.60D"))), QString());
}

TEST_F(PilotFilesTest, ReadTextItemsSplitsOnCommasAndLines) {
    // Quotes protect the comma in "Smith, J", spaces around an item are trimmed, and a line end
    // separates items just as a comma does. The count is an upper limit: asking for 4 leaves the
    // third line unread, and asking for 10 returns the 5 there are.
    touch(QStringLiteral("items.txt"), "\"Smith, J\",  42 ,x\r\nlast line\nnot read\n");
    EXPECT_EQ(ReadTextItems(data.path(QStringLiteral("items.txt")), 4),
              (QStringList{QStringLiteral("Smith, J"), QStringLiteral("42"), QStringLiteral("x"),
                           QStringLiteral("last line")}));
    EXPECT_EQ(ReadTextItems(data.path(QStringLiteral("items.txt")), 10).size(), 5);
    try {
        ReadTextItems(data.path(QStringLiteral("missing.txt")), 1);
        FAIL();
    } catch (const OrvError& e) {
        EXPECT_EQ(e.number(), 53);
    }
}

TEST_F(PilotFilesTest, ListPilotNamesFindsDayFilesInAnyCaseInTableOrder) {
    EXPECT_TRUE(ListPilotNames(data.folder()).isEmpty());
    // Names that differ only in case are two pilots here, so the test needs a file system that
    // keeps both, and one that accepts a colon. A configuration without a day file makes no pilot,
    // nor does a folder with the right ending; the name with the colon is left out of the list but
    // reported in skipped.
    touch(QStringLiteral("smith.60d"));
    touch(QStringLiteral("Adams.60D"));
    touch(QStringLiteral("Smith.60D"));
    touch(QStringLiteral("Jones.60C"));
    touch(QStringLiteral("bad:name.60D"));
    QDir(data.folder()).mkdir(QStringLiteral("Folder.60D"));
    QStringList skipped;
    EXPECT_EQ(ListPilotNames(data.folder(), &skipped),
              (QStringList{QStringLiteral("Adams"), QStringLiteral("Smith"), QStringLiteral("smith")}));
    EXPECT_EQ(skipped, QStringList{QStringLiteral("bad:name.60D")});
    EXPECT_TRUE(ListPilotNames(data.path(QStringLiteral("Missing/"))).isEmpty());
    // This function takes no folder and uses the data folder that is set. It returns paths without
    // an extension.
    EXPECT_EQ(GetPilotFilePaths().first(), data.folder() + QStringLiteral("Adams"));
}

TEST_F(PilotFilesTest, PilotFilesResolveToTheirRealNames) {
    touch(QStringLiteral("SMITH.60c"));
    // A file that exists is found in any letter case and returned under its real name. When there
    // is none, as with the logbook below, the result is the path built from the given name and the
    // usual extension.
    EXPECT_EQ(ResolvePilotFilePath(data.folder(), QStringLiteral("Smith"), pfkConfig),
              data.path(QStringLiteral("SMITH.60c")));
    EXPECT_EQ(ResolvePilotFilePath(data.folder(), QStringLiteral("Smith"), pfkLogbook),
              data.path(QStringLiteral("Smith.60L")));
    EXPECT_EQ(ResolvePilotFilePath(data.folder() + QStringLiteral("smith"), pfkConfig),
              data.path(QStringLiteral("SMITH.60c")));
    try {
        ResolvePilotFilePath(data.folder(), QStringLiteral("../Smith"), pfkDays);
        FAIL();
    } catch (const OrvError& e) {
        EXPECT_EQ(e.number(), AppError::InvalidName);
    }
}

TEST_F(PilotFilesTest, RenameMovesTheFilesThePilotHas) {
    touch(QStringLiteral("Smith.60D"), "days");
    touch(QStringLiteral("smith.60c"), "config");
    // The configuration is found although its case differs, and gets the usual extension in
    // capitals under the new name. The missing logbook is no reason to fail.
    EXPECT_TRUE(RenamePilotFiles(data.folder(), QStringLiteral("Smith"), QStringLiteral("Brown")));
    EXPECT_EQ(filesInFolder(), (QStringList{QStringLiteral("Brown.60C"), QStringLiteral("Brown.60D")}));
    EXPECT_EQ(readFile(data.path(QStringLiteral("Brown.60C"))), QByteArray("config"));
}

TEST_F(PilotFilesTest, RenameOntoAnotherPilotMovesNothingBack) {
    touch(QStringLiteral("Smith.60D"), "smith days");
    touch(QStringLiteral("Smith.60C"), "smith config");
    touch(QStringLiteral("brown.60c"), "brown config");
    // No Brown.60D stands in the way of the day file, but brown.60c blocks the configuration, even
    // where the file system could hold both spellings. The rename goes through for all the files
    // or for none, so the day file must still be under Smith with its own contents.
    EXPECT_FALSE(RenamePilotFiles(data.folder(), QStringLiteral("Smith"), QStringLiteral("Brown")));
    EXPECT_EQ(filesInFolder(),
              (QStringList{QStringLiteral("Smith.60C"), QStringLiteral("Smith.60D"), QStringLiteral("brown.60c")}));
    EXPECT_EQ(readFile(data.path(QStringLiteral("brown.60c"))), QByteArray("brown config"));
    EXPECT_EQ(readFile(data.path(QStringLiteral("Smith.60D"))), QByteArray("smith days"));
}

TEST_F(PilotFilesTest, RenameMayChangeOnlyTheLetterCase) {
    touch(QStringLiteral("smith.60D"));
    // A search in any case finds the pilot's own file under the new name. It must not be taken for
    // another pilot's, or a change of case could never succeed.
    EXPECT_TRUE(RenamePilotFiles(data.folder(), QStringLiteral("smith"), QStringLiteral("Smith")));
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("Smith.60D")});
    // A bad new name gives false here, while ResolvePilotFilePath() raises an error for one.
    EXPECT_FALSE(RenamePilotFiles(data.folder(), QStringLiteral("Smith"), QStringLiteral("a/b")));
    EXPECT_EQ(filesInFolder(), QStringList{QStringLiteral("Smith.60D")});
}

TEST(FileNames, ForbiddenCharactersBlankNamesAndDotsAreInvalid) {
    struct Case {
        QString name;
        bool requireExtension;
        bool valid;
    };
    // Asking for an extension only adds a rule: "Smith" passes without it and fails with it, but a
    // backslash is refused either way. The lone dot is refused although it contains the dot an
    // extension needs.
    const Case cases[] = {
        {QStringLiteral("Smith"), false, true},
        {QStringLiteral("Smith"), true, false},
        {QStringLiteral("Smith.txt"), true, true},
        {QStringLiteral("a\\b.txt"), false, false},
        {QStringLiteral("a\\b.txt"), true, false},
        {QStringLiteral("a/b"), false, false},
        {QStringLiteral("what?"), false, false},
        {QStringLiteral("say \"hi\""), false, false},
        {QStringLiteral("tab\there"), false, false},
        {QStringLiteral("   "), false, false},
        {QString(), false, false},
        {QStringLiteral("."), true, false},
        {QStringLiteral(".."), false, false},
        {QStringLiteral("O'Brien"), false, true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidFileName(c.name, c.requireExtension), c.valid) << c.name.toStdString();
}

TEST_F(PilotFilesTest, NewPilotNamesGetTheMessageOfTheFirstRuleTheyBreak) {
    // The small letters matter: "SMITH" below has to clash with this file in spite of the
    // different case.
    touch(QStringLiteral("smith.60D"));
    const QString specialCharacters = QStringLiteral(
        "Please ensure the file does not contain any of the following special characters:\r\\ / : * ? \" | < > ");
    struct Case {
        QString name;
        QString message;
    };
    const QString outsideWindows1252 =
        QStringLiteral("A pilot name can only hold characters of the Western European (Windows-1252) character set");
    const Case cases[] = {
        {QStringLiteral("ABCDEFGHIJKLMNOPQRST"), QString()},
        {QStringLiteral("ABCDEFGHIJKLMNOPQRSTU"),
         QStringLiteral("This pilot name is too long.\rThe maximum length for a pilot name is 20 characters")},
        {QStringLiteral("    "), QStringLiteral("This pilot name is invalid")},
        {QStringLiteral("Who?"), specialCharacters},
        {QStringLiteral("a/b"), specialCharacters},
        {QStringLiteral(".."), specialCharacters},
        {QStringLiteral("new\nline"), specialCharacters},
        {QStringLiteral(".Smith"), QStringLiteral("A pilot name cannot start with \".\"")},
        {QStringLiteral(".orv-lock"), QStringLiteral("A pilot name cannot start with \".\"")},
        {QStringLiteral("Zo\u00EB Smith"), QString()},
        {QStringLiteral("\u202EAnna"), outsideWindows1252},
        {QStringLiteral("Ann\u2603"), outsideWindows1252},
        {QStringLiteral("SMITH"), QStringLiteral("The pilot already exists")},
        {QStringLiteral("admin"), QStringLiteral("Admin is a reserved pilot name.")},
        {QStringLiteral("Jones"), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateNewPilotName(data.folder(), c.name), c.message) << c.name.toStdString();
}

TEST_F(PilotFilesTest, AnIncomingPilotKeepsANameLongerThanANewPilotsButNoOtherThatBreaksTheRules) {
    const struct {
        QString name;
        QString message;
    } cases[] = {
        {QStringLiteral("Alexandra Montgomery-Smythe"), QString()},
        {QString(200, u'n'), QString()},
        {QString(252, u'n'), QStringLiteral("This pilot name is too long for the name of a file")},
        {QStringLiteral("  "), QStringLiteral("This pilot name is invalid")},
        {QStringLiteral(".x"), QStringLiteral("A pilot name cannot start with \".\"")},
        {QStringLiteral("a:b"), QStringLiteral("Please ensure the file does not contain any of the following special "
                                               "characters:\r\\ / : * ? \" | < > ")},
        {QStringLiteral("Ann\u2603"), QStringLiteral("A pilot name can only hold characters of the Western European "
                                                     "(Windows-1252) character set")},
    };
    for (const auto& c : cases) EXPECT_EQ(IncomingPilotNameProblem(c.name), c.message) << c.name.toStdString();
    // The same name of 27 characters is refused under the rules for new pilots, which shows that
    // the two checks differ in length.
    EXPECT_NE(PilotNameProblem(QStringLiteral("Alexandra Montgomery-Smythe")), QString());
}

}  // namespace
