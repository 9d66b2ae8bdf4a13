/*
 * Runs the open, save-as and help commands against real temporary folders, with scripted answers
 * in place of the dialogs. A test queues its answers, calls the command, then reads the recorded
 * prompts and compares the files on disk. Opening a pilot and closing his days are replaced by
 * callbacks that only record the call, so "opened" shows which pilot the command would have
 * switched to. The data folder's files must be in place before openStore, and the other folder
 * must be prepared before it too, since that work points the shared database elsewhere.
 */
#include "Aircraft.h"
#include "AircraftRecord.h"
#include "CommonDialogs.h"
#include "Pilot.h"
#include "PilotWindowFixture.h"

#include <QDir>
#include <map>

namespace {

// Adds a second folder to the data folder of the base fixture. Both paths end in a separator,
// because file names are appended to them directly.
class CommonDialogsTest : public PilotWindowTest {
protected:
    // The base SetUp has to run first: the pilot written here and the callbacks below rely on what
    // it prepares.
    void SetUp() override {
        PilotWindowTest::SetUp();
        ASSERT_TRUE(otherDir_.isValid());
        other_ = otherDir_.path() + QStringLiteral("/");
        writePilot(QStringLiteral("Smith"));
        // Records the request and reports success without opening anything, so copied files stay
        // as the command left them. The path it expects is the data folder plus the bare name,
        // without an extension.
        program_.Links.Pilots.OpenPilot = [this](const QString& path, const QString& name, bool loggedIn) {
            opened << name + (loggedIn ? QStringLiteral(" (admin)") : QString());
            EXPECT_EQ(path, folder_ + name);
            return true;
        };
        // Counting the calls tells a save-as that got as far as copying (1) from one refused while
        // the name was asked for (0).
        program_.Links.Pilots.ClosePilotDays = [this] { ++closedDays; };
    }

    // Another folder holding pilot Jones (day and configuration files only) and an
    // aircraft table with one aircraft of its own.
    void writeOtherFolder() {
        writePilot(other_, QStringLiteral("Jones"));
        // Leaves the program's one database open on the other folder. Tests therefore call
        // openStore afterwards, which brings it back to the data folder.
        OrvDatabase().OpenDatabase(other_);
        Aircraft aircraft = OrvDatabase().Aircraft()->Add(QStringLiteral("VH-OTR"));
        aircraft.setTheType(QStringLiteral("C208"));
        aircraft.Save();
        QFile::remove(other_ + QStringLiteral("Jones.60L"));
        QFile::remove(other_ + QStringLiteral("Jones.60A"));
    }
    // A file that cannot be opened reads as empty, just like a file without content.
    QByteArray otherBytes(const QString& fileName) const {
        QFile file(other_ + fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Titles in the order the messages were shown, so one comparison checks both their number and
    // their order.
    QStringList messageTitles() const {
        QStringList titles;
        for (const MessageRequest& m : prompts_.messages) titles << m.title;
        return titles;
    }

    QTemporaryDir otherDir_;
    QString other_;
    // Names handed to OpenPilot, in call order, with " (admin)" added when the call came with the
    // logged-in flag.
    QStringList opened;
    int closedDays = 0;
};

TEST_F(CommonDialogsTest, OpeningAPilotFromAnotherFolderCopiesItsFilesAndMergesItsAircraft) {
    writeOtherFolder();
    // A settings file that belongs to no pilot; it must travel along with Jones's files.
    QFile old5(other_ + QStringLiteral("Orv5.cfg"));
    ASSERT_TRUE(old5.open(QIODevice::WriteOnly));
    old5.write("v5");
    old5.close();
    openStore(QStringLiteral("Smith"));
    // Expected to reach OpenPilot as its logged-in flag, hence the "Jones (admin)" below.
    program_.AdministratorPasswordUsed = true;

    prompts_.answerFile(other_ + QStringLiteral("Jones.60D"));
    OpenPilotFile(program_, nullptr);

    ASSERT_EQ(prompts_.files.size(), 1u);
    EXPECT_EQ(prompts_.files[0].startPath, folder_);
    EXPECT_EQ(prompts_.files[0].filter,
              QStringLiteral("Stratavane - Ver 6.5 (*.60D)|*.60D|Stratavane - Ver 5 (*.50d)|*.50d"));
    EXPECT_EQ(fileBytes(QStringLiteral("Jones.60D")), otherBytes(QStringLiteral("Jones.60D")));
    EXPECT_EQ(fileBytes(QStringLiteral("Jones.60C")), otherBytes(QStringLiteral("Jones.60C")));
    EXPECT_EQ(fileBytes(QStringLiteral("Orv5.cfg")), QByteArray("v5"));
    ASSERT_EQ(messageTitles(), QStringList{QStringLiteral("Copying")});
    EXPECT_EQ(prompts_.messages[0].text, QStringLiteral("The file: Jones.60D has been copied to: ") + folder_ +
                                             QStringLiteral("\rThis copied file will be used instead, in the future."));
    EXPECT_TRUE(OrvDatabase().Aircraft()->Exists(QStringLiteral("VH-OTR")));
    EXPECT_TRUE(OrvDatabase().Pilots().Exists(QStringLiteral("Jones")));
    EXPECT_EQ(opened, QStringList{QStringLiteral("Jones (admin)")});
    // The import may leave no work files or folders behind. Hidden entries are listed too, since a
    // name that starts with a dot would otherwise go unnoticed.
    EXPECT_TRUE(QDir(folder_)
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .filter(QStringLiteral(".import"))
                    .isEmpty());
}

TEST_F(CommonDialogsTest, AnAircraftTableThatCannotTakeTheOtherFoldersAircraftRefusesTheCopy) {
    writeOtherFolder();
    // A data folder whose aircraft table already holds every id there is.
    QByteArray full;
    // Ids are 16-bit signed numbers, so 32767 is the last one and the next aircraft would need
    // 32768. Padding to five digits gives R00001 to R32767, all different, so no two records share
    // a registration.
    for (int id = 1; id <= 32767; ++id) {
        AircraftRecord record;
        record.AircraftID = static_cast<int16_t>(id);
        record.Registration = QStringLiteral("R%1").arg(id, 5, 10, QLatin1Char('0'));
        record.TheType = QStringLiteral("C172");
        full.append(record.encode());
    }
    QFile table(folder_ + QStringLiteral("Aircraft.dat"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
    table.write(full);
    table.close();
    // Opened only now, so that the database starts from the full table.
    openStore(QStringLiteral("Smith"));

    prompts_.answerFile(other_ + QStringLiteral("Jones.60D"));
    OpenPilotFile(program_, nullptr);

    ASSERT_EQ(messageTitles(), QStringList{QStringLiteral("Error")});
    // Only the start of the text is fixed; the reason for the failed merge follows it.
    EXPECT_TRUE(prompts_.messages[0].text.startsWith(QStringLiteral("The pilot Jones was not copied to: ") + folder_ +
                                                     QStringLiteral("\rthe aircraft of ") + other_ +
                                                     QStringLiteral(" cannot be merged: ")))
        << prompts_.messages[0].text.toStdString();
    // The refusal must leave the table exactly as it was, not merely without the new aircraft.
    EXPECT_EQ(fileBytes(QStringLiteral("Aircraft.dat")), full);
    EXPECT_FALSE(OrvDatabase().Aircraft()->Exists(QStringLiteral("VH-OTR")));
    // Nothing of the pilot came in: its logbook would keep the other folder's aircraft ids.
    EXPECT_FALSE(exists(QStringLiteral("Jones.60D")));
    EXPECT_FALSE(exists(QStringLiteral("Jones.60C")));
    EXPECT_TRUE(opened.isEmpty());
}

// "Data" and "data" have to be two folders here, which takes a file system that tells letter cases
// apart. Comparing the paths without regard to case would take Jones for a pilot of the data
// folder and skip the copy.
TEST_F(CommonDialogsTest, AFolderThatDiffersOnlyInLetterCaseIsAnotherFolder) {
    const QString upper = dir_.path() + QStringLiteral("/Data/");
    const QString lower = dir_.path() + QStringLiteral("/data/");
    ASSERT_TRUE(QDir().mkpath(upper));
    ASSERT_TRUE(QDir().mkpath(lower));
    writePilot(upper, QStringLiteral("Smith"));
    writePilot(lower, QStringLiteral("Jones"));
    // The program's data folder and the fixture's folder_ must change together, before the store
    // is opened: the OpenPilot callback checks its path against folder_.
    SetDataFolder(upper);
    folder_ = upper;
    openStore(QStringLiteral("Smith"));

    prompts_.answerFile(lower + QStringLiteral("Jones.60D"));
    OpenPilotFile(program_, nullptr);
    EXPECT_TRUE(QFile::exists(upper + QStringLiteral("Jones.60D")));
    EXPECT_EQ(messageTitles(), QStringList{QStringLiteral("Copying")});
}

TEST_F(CommonDialogsTest, APilotOfTheDataFolderOpensWithoutCopyingAndTheOpenOneChangesNothing) {
    writePilot(QStringLiteral("Brown"));
    openStore(QStringLiteral("Smith"));
    // Smith is already open, so choosing him again must add nothing to "opened".
    prompts_.answerFile(folder_ + QStringLiteral("Smith.60D"));
    OpenPilotFile(program_, nullptr);
    // The "./" makes the path differ as text while it still means the data folder, so a plain text
    // comparison would wrongly start a copy.
    prompts_.answerFile(folder_ + QStringLiteral("./Brown.60D"));
    OpenPilotFile(program_, nullptr);
    EXPECT_EQ(opened, QStringList{QStringLiteral("Brown")});
    EXPECT_TRUE(prompts_.messages.empty());

    OpenPilotFile(program_, nullptr);  // cancelled
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(CommonDialogsTest, ReplacingAPilotOfTheSameNameIsAskedAndReplacesTheWholeSet) {
    writeOtherFolder();
    // The value 77 marks the data folder's own Jones. The other Jones lacks it, so its absence at
    // the end proves the replacement.
    writePilot(QStringLiteral("Jones"), [](PilotConfigRecord& r) { r.setMaxFlightHours(1, 77); });
    openStore(QStringLiteral("Smith"));
    // The own set has a logbook while the other folder's set has none, so copying file over file
    // would leave the old logbook beside the new day file.
    ASSERT_TRUE(exists(QStringLiteral("Jones.60L")));
    const QByteArray ownConfig = fileBytes(QStringLiteral("Jones.60C"));

    prompts_.answerFile(other_ + QStringLiteral("Jones.60D"));
    // The first round answers No: the configuration keeps its bytes and no pilot is opened. The
    // second round repeats the choice with Yes.
    prompts_.answerMessage(answerNo);
    OpenPilotFile(program_, nullptr);
    EXPECT_EQ(fileBytes(QStringLiteral("Jones.60C")), ownConfig);
    EXPECT_TRUE(opened.isEmpty());

    prompts_.answerFile(other_ + QStringLiteral("Jones.60D"));
    prompts_.answerMessage(answerYes);
    OpenPilotFile(program_, nullptr);
    // Messages are not cleared between the rounds, so this is the first question, the one answered
    // with No.
    EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Copying"));
    EXPECT_EQ(prompts_.messages[0].icon(), mbQuestion);
    // The library made the logbook again for the copied pilot; nothing of the old set is kept.
    EXPECT_NE(PilotConfigRecord::fromBytes(configRecord(QStringLiteral("Jones"))).MaxFlightHours(1), 77);
    EXPECT_EQ(opened, QStringList{QStringLiteral("Jones")});
}

TEST_F(CommonDialogsTest, RefusesToReplaceTheOpenPilotAndOpensNoVersion5FileWithoutItsConverter) {
    // Here the 77 marks the foreign Smith; it must not get into the data folder.
    writePilot(other_, QStringLiteral("Smith"), [](PilotConfigRecord& r) { r.setMaxFlightHours(1, 77); });
    QFile old(other_ + QStringLiteral("Old.50d"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    openStore(QStringLiteral("Smith"));
    // Despite its name this holds the configuration file, the one in which the foreign 77 would
    // show.
    const QByteArray ownDays = fileBytes(QStringLiteral("Smith.60C"));

    prompts_.answerFile(other_ + QStringLiteral("Smith.60D"));
    OpenPilotFile(program_, nullptr);
    prompts_.answerFile(other_ + QStringLiteral("Old.50d"));
    OpenPilotFile(program_, nullptr);
    ASSERT_EQ(prompts_.messages.size(), 3u);
    EXPECT_TRUE(prompts_.messages[0].text.contains(QStringLiteral("open pilot")));
    EXPECT_EQ(prompts_.messages[1].title, QStringLiteral("Copying"));
    // The version 5 file comes second, so its message is the last of the three.
    EXPECT_EQ(prompts_.messages[2].text, QStringLiteral("Conversion program not found."));
    EXPECT_EQ(fileBytes(QStringLiteral("Smith.60C")), ownDays);
    // With no converter to run, the old file must not be left in the data folder either.
    EXPECT_FALSE(exists(QStringLiteral("Old.50d")));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(CommonDialogsTest, AnAdminFileFromAnotherFolderIsRefusedAndTheAdministratorsPasswordKept) {
    writePilot(other_, QStringLiteral("Admin"));
    // Gives the data folder an administrator with a password. Letting the foreign Admin files in
    // would replace it.
    SetPilotPasswordIn(folder_, QStringLiteral("Admin"), QStringLiteral("Boss"));
    openStore(QStringLiteral("Smith"));
    const QByteArray administrator = fileBytes(QStringLiteral("Admin.60C"));

    prompts_.answerFile(other_ + QStringLiteral("admin.60D"));
    // Renamed before the command runs, so the chosen file exists. The small "a" checks that the
    // reserved name is recognized in any letter case.
    QFile::rename(other_ + QStringLiteral("Admin.60D"), other_ + QStringLiteral("admin.60D"));
    OpenPilotFile(program_, nullptr);

    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text, QStringLiteral("Admin is a reserved pilot name."));
    EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(fileBytes(QStringLiteral("Admin.60C")), administrator);
    EXPECT_FALSE(exists(QStringLiteral("admin.60D")));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(CommonDialogsTest, SaveAsCopiesThePilotUnderTheFirstTwentyCharactersAndOpensTheCopy) {
    openStore(QStringLiteral("Smith"));
    // Twenty-five letters, A to Y, are typed; the name is cut after twenty, so the copy ends in T.
    prompts_.answerInput(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
    SavePilotAs(program_);
    ASSERT_EQ(prompts_.inputs.size(), 1u);
    EXPECT_EQ(prompts_.inputs[0].prompt, QStringLiteral("Enter the New Pilot Name:"));
    EXPECT_EQ(prompts_.inputs[0].title, QStringLiteral("Save As"));
    EXPECT_EQ(prompts_.inputs[0].defaultText, QStringLiteral("Smith"));
    const QString copy = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    // All five files of the pilot must match byte for byte under the new name.
    for (const char* extension : {".60D", ".60R", ".60C", ".60L", ".60A"})
        EXPECT_EQ(fileBytes(copy + extension), fileBytes(QStringLiteral("Smith") + extension)) << extension;
    EXPECT_EQ(closedDays, 1);
    EXPECT_EQ(opened, QStringList{copy});
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(CommonDialogsTest, SaveAsRefusesEachBadNameWithItsMessage) {
    writePilot(QStringLiteral("Brown"));
    openStore(QStringLiteral("Smith"));
    struct Case {
        QString name;
        QString message;
    };
    // Each row breaks another rule: a colon, a path separator, the reserved name in small letters,
    // a leading dot, and a direction control character that Windows-1252 does not have.
    const Case refusals[] = {
        {QStringLiteral("a:b"), QStringLiteral("Not a valid filename: a:b\rDo not include the path and/or extension.")},
        {QStringLiteral("x/y"), QStringLiteral("Not a valid filename: x/y\rDo not include the path and/or extension.")},
        {QStringLiteral("admin"), QStringLiteral("Admin is a reserved pilot name, please try again")},
        {QStringLiteral(".Smith"), QStringLiteral("A pilot name cannot start with \".\"")},
        {QStringLiteral("\u202EAnna"),
         QStringLiteral("A pilot name can only hold characters of the Western European (Windows-1252) character set")},
    };
    for (const Case& c : refusals) {
        prompts_.messages.clear();
        prompts_.answerInput(c.name);
        // A refused name leads to another question, so each bad name needs a second answer that
        // ends the asking.
        prompts_.answerInput(std::nullopt);  // asked again: cancelled
        SavePilotAs(program_);
        ASSERT_EQ(prompts_.messages.size(), 1u) << c.name.toStdString();
        EXPECT_EQ(prompts_.messages[0].text, c.message);
        EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Error"));
    }
    prompts_.messages.clear();
    // Brown exists, so "brown" is taken as well: names that differ only in letter case count as
    // the same pilot.
    prompts_.answerInput(QStringLiteral("brown"));
    SavePilotAs(program_);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text, QStringLiteral("Pilot already exists."));
    EXPECT_TRUE(opened.isEmpty());
    // The refused "admin" above must not have written an administrator's file.
    EXPECT_FALSE(exists(QStringLiteral("Admin.60C")));
}

TEST_F(CommonDialogsTest, SaveAsOfAPilotWithoutALogbookCopiesTheFilesItHasAndOpensTheCopy) {
    openStore(QStringLiteral("Smith"));
    // Removed after the store was opened, so the save-as meets a pilot with four of his five
    // files. The missing one must neither stop the copy nor cause a message.
    ASSERT_TRUE(QFile::remove(folder_ + QStringLiteral("Smith.60L")));
    prompts_.answerInput(QStringLiteral("Copy"));
    SavePilotAs(program_);
    for (const char* extension : {".60D", ".60R", ".60C", ".60A"}) {
        EXPECT_TRUE(exists(QStringLiteral("Copy") + extension)) << extension;
        EXPECT_EQ(fileBytes(QStringLiteral("Copy") + extension), fileBytes(QStringLiteral("Smith") + extension))
            << extension;
    }
    EXPECT_EQ(opened, QStringList{QStringLiteral("Copy")});
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(CommonDialogsTest, AFailedSaveAsRemovesItsCopiesAndReopensTheCurrentPilot) {
    openStore(QStringLiteral("Smith"));
    // A folder under the name of the file to be written makes that one copy fail, whatever rights
    // the test runs with.
    ASSERT_TRUE(QDir(folder_).mkdir(QStringLiteral("Copy.60C")));  // the configuration cannot be written
    prompts_.answerInput(QStringLiteral("Copy"));
    SavePilotAs(program_);
    // No part of the set may remain: a lone day file would look like a pilot called Copy.
    EXPECT_FALSE(exists(QStringLiteral("Copy.60D")));
    EXPECT_FALSE(exists(QStringLiteral("Copy.60R")));
    ASSERT_FALSE(prompts_.messages.empty());
    EXPECT_EQ(prompts_.messages.back().text, QStringLiteral("The copied pilot could not be opened"));
    // The current pilot is opened again, so a failed copy does not leave the program without one.
    EXPECT_EQ(opened, QStringList{QStringLiteral("Smith")});
}

TEST_F(CommonDialogsTest, SaveAsOntoANameWhoseFilesLieInTheFolderIsRefusedAndWritesOverNone) {
    writePilot(QStringLiteral("Brown"));
    openStore(QStringLiteral("Smith"));
    // Files of "Bob Left" without its ".60D": a delete cut short, or files copied in by hand.
    QFile::copy(folder_ + QStringLiteral("Brown.60C"), folder_ + QStringLiteral("Bob Left.60C"));
    QFile left(folder_ + QStringLiteral("Bob Left.60L"));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write(QByteArray(314, 'L'));
    left.close();
    // Maps each file name to its content, so comparing two snapshots finds added, removed and
    // changed files alike.
    const auto folderBytes = [this] {
        std::map<QString, QByteArray> files;
        for (const QString& name : QDir(folder_).entryList(QDir::Files)) files[name] = fileBytes(name);
        return files;
    };
    // Taken after the leftovers are in place, so they are part of what must stay unchanged.
    const std::map<QString, QByteArray> before = folderBytes();
    const QString leftMessage = QStringLiteral(
        "Bob Left.60C, Bob Left.60L: files of pilot Bob Left without its day file Bob Left.60D; the program does "
        "not use them: move or remove them outside the program");

    // Asked for the name: refused before anything is copied.
    prompts_.answerInput(QStringLiteral("Bob Left"));
    SavePilotAs(program_);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text, leftMessage);
    EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Error"));
    // Zero shows that the refusal came before the open pilot's days were closed, so nothing has to
    // be opened again.
    EXPECT_EQ(closedDays, 0);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(folderBytes() == before);

    // The copy itself looks again under the name's lock: a name that has files by
    // then, another pilot's or left ones, is refused and the open pilot opened again.
    struct Case {
        QString name;
        QString message;
    };
    const Case taken[] = {{QStringLiteral("Bob Left"), leftMessage},
                          {QStringLiteral("brown"), QStringLiteral("The pilot already exists")}};
    for (const Case& c : taken) {
        SCOPED_TRACE(c.name.toStdString());
        prompts_.messages.clear();
        opened.clear();
        // Called directly, past the question for a name and its checks. By this point the current
        // pilot has to be restored, so "opened" holds Smith although the copy is refused.
        EXPECT_FALSE(CopyPilotFiles(program_, c.name));
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(prompts_.messages[0].text, c.message);
        EXPECT_EQ(opened, QStringList{QStringLiteral("Smith")});
        EXPECT_TRUE(folderBytes() == before);
    }
}

TEST_F(CommonDialogsTest, HelpOpensOnlyTheProgramFoldersHelpFile) {
    QStringList shown;
    // Captures the path instead of starting a help viewer.
    SetHelpOpener([&](const QString& path) {
        shown << path;
        return true;
    });
    // The second temporary folder plays the program folder, apart from the data folder where the
    // old help file lies.
    const QString programFolder = other_;
    SetHelpFolderOverride(programFolder);
    QFile oldHelp(folder_ + QStringLiteral("logbook.hlp"));
    ASSERT_TRUE(oldHelp.open(QIODevice::WriteOnly));
    oldHelp.close();

    // The data folder has a help file but the program folder has none, so nothing may be opened
    // and the message must name the full path that was looked for.
    ShowHelp(nullptr, false);
    EXPECT_TRUE(shown.isEmpty());
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_TRUE(prompts_.messages[0].text.contains(programFolder + QStringLiteral("logbook.chm")));

    QFile help(programFolder + QStringLiteral("logbook.chm"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    ShowHelp(nullptr, true);
    EXPECT_EQ(shown, QStringList{programFolder + QStringLiteral("logbook.chm")});
    // The opener refers to the local list "shown" and both settings outlast the test, so they are
    // reset before the list goes away.
    SetHelpOpener({});
    SetHelpFolderOverride({});
}

}  // namespace
