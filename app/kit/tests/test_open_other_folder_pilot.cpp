// File > Open of another folder's pilot: the pilot's files and the other folder's
// aircraft are checked before anything is copied, so a pilot that cannot come in
// leaves the data folder byte for byte; one that can comes in whole, its logbook on
// the registrations it was flown on, under the name it has.
#include "CommonDialogs.h"
#include "DayRecord.h"
#include "FolderLockFile.h"
#include "LogbookRecordBytes.h"
#include "PilotWindowFixture.h"

#include <sys/stat.h>
#include <QDir>
#include <cmath>
#include <limits>
#include <map>

namespace {

using FolderBytes = std::map<QString, QByteArray>;

// A failed ASSERT ends this helper alone, as gtest returns from the enclosing void function; the
// failure is recorded and the calling test runs on.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty bytes, just as an empty file does, so telling the
// two apart takes the file's name as well, which Contents keeps.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file of the folder by name, hidden ones too; the lock file by its name
// alone, as its change counts move with every look and hold no data.
FolderBytes Contents(const QString& folder) {
    FolderBytes files;
    // The name is appended to the folder as it stands, so folder must end in a slash. Subfolders
    // are listed too and read as empty bytes, so one that appears during a test shows as a
    // difference.
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        files[name] = name == FolderLockFileName() ? QByteArray() : ReadBytes(folder + name);
    return files;
}

QByteArray Table(std::initializer_list<AircraftRow> rows) {
    QByteArray bytes;
    for (const AircraftRow& row : rows) bytes += AircraftBytes(row);
    return bytes;
}

// The registration of each logbook entry of the pilot, through the folder's table.
QStringList LogbookRegistrations(const QString& folder, const QString& pilot) {
    return EntryRegistrations(ReadBytes(folder + QStringLiteral("Aircraft.dat")),
                              ReadBytes(folder + pilot + QStringLiteral(".60L")));
}

class OpenOtherFolderPilotTest : public PilotWindowTest {
protected:
    // Smith's table gives ids 1 and 2 to VH-XXX and VH-YYY, the ids the other folder uses for
    // different aircraft. A logbook copied with its ids unchanged would show VH-XXX where VH-PAA
    // was flown, and the registration checks would catch it.
    void SetUp() override {
        PilotWindowTest::SetUp();
        ASSERT_TRUE(otherDir_.isValid());
        other_ = otherDir_.path() + QStringLiteral("/");
        writePilot(QStringLiteral("Smith"));
        WriteBytes(folder_ + QStringLiteral("Aircraft.dat"),
                   Table({{1, "VH-XXX", "C172", 1, 1}, {2, "VH-YYY", "BE20", 2, 2}}));
        // Opening the pilot is reduced to noting its name and reporting success, so opened tells
        // which pilots got as far as being opened, and in what order.
        program_.Links.Pilots.OpenPilot = [this](const QString&, const QString& name, bool) {
            opened << name;
            return true;
        };
    }

    // The other folder's pilot: its days, a logbook on the other folder's aircraft ids.
    void writeOtherPilot(const QString& name, const QByteArray& table, std::initializer_list<int16_t> aircraft) {
        writePilot(other_, name);
        WriteBytes(other_ + QStringLiteral("Aircraft.dat"), table);
        QByteArray logbook;
        int16_t index = 1;
        // Each entry is dated 1 March 2024 and holds 1.5 hours; its number counts up from 1 in the
        // order of the ids, so {1, 9} gives entry 1 on aircraft 1 and entry 2 on aircraft 9.
        for (const int16_t id : aircraft) logbook += EntryBytes({Serial(2024, 3, 1), index++, id, 1.5f});
        WriteBytes(other_ + name + QStringLiteral(".60L"), logbook);
    }

    void openFromOther(const QString& name) {
        prompts_.answerFile(other_ + name + QStringLiteral(".60D"));
        OpenPilotFile(program_, nullptr);
    }

    QTemporaryDir otherDir_;
    QString other_;
    QStringList opened;
};

}  // namespace

TEST_F(OpenOtherFolderPilotTest, APilotThatCannotComeInIsRefusedNamingWhyAndNothingIsCopied) {
    const QByteArray ownTable = Table({{1, "VH-PAA", "PA28", 1, 1}, {2, "VH-CAA", "C310", 2, 1}});
    QByteArray crowded;
    // The rows take ids 1 to 32767, which uses up the positive values of a 16-bit id, so none is
    // left for a merge with Smith's aircraft. The counter is an int because an int16_t could not
    // step past 32767 to end the loop.
    for (int id = 1; id <= 32767; ++id)
        crowded += AircraftBytes(
            {static_cast<int16_t>(id), qPrintable(QStringLiteral("R%1").arg(id, 5, 10, QLatin1Char('0'))), "C172"});
    // Appended behind the day the pilot already has, this one becomes record 2, the number the
    // message must give together with its date.
    DayRecord impossibleDay = DayRecord::blank(Serial(2024, 3, 2));
    impossibleDay.setField(dayFieldNightTakeOffs, -32768);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const QString jones = QStringLiteral("Jones");
    const struct {
        const char* what;
        std::function<void()> spoil;  // on the other folder's sound pilot
        // Compared as the start of what follows the refusal's first line, so a case may leave out
        // the rest, as "the summary items" does.
        QString says;
    } cases[] = {
        {"a table that cannot be merged (32,767 aircraft)",
         [&] { WriteBytes(other_ + QStringLiteral("Aircraft.dat"), crowded); },
         QStringLiteral("the aircraft of %1 cannot be merged: ").arg(other_)},
        {"a day of -32768 take-offs",
         [&] {
             QFile days(other_ + QStringLiteral("Jones.60D"));
             ASSERT_TRUE(days.open(QIODevice::Append));
             days.write(impossibleDay.toBytes());
         },
         QStringLiteral("'Jones.60D', record 2 (02-Mar-24): the night take-offs -32768 are not 0 to 99.")},
        {"an entry of NaN hours",
         [&] {
             WriteBytes(other_ + QStringLiteral("Jones.60L"),
                        EntryBytes({Serial(2024, 3, 1), 1, 1, 1.5f}) + EntryBytes({Serial(2024, 3, 1), 2, 2, nan}));
         },
         QStringLiteral("'Jones.60L', record 2 (01-Mar-24, entry 2): the ICUS day hours nan are not 0 to 24.")},
        {"a pipe as the logbook",
         [&] {
             // The sound logbook goes first because mkfifo fails on a path that exists. Opening a
             // pipe for reading waits for a writer, so a check that simply opened the file would
             // hang here instead of refusing it.
             QFile::remove(other_ + QStringLiteral("Jones.60L"));
             ASSERT_EQ(::mkfifo(QFile::encodeName(other_ + QStringLiteral("Jones.60L")).constData(), 0644), 0);
         },
         QStringLiteral("'%1Jones.60L': the file is not a regular file.").arg(other_)},
        {"remarks of 1 GB, mostly a hole",
         [&] {
             WriteBytes(other_ + QStringLiteral("Jones.60R"), {});
             // Lengthens the empty file to 1 << 30 = 1073741824 bytes without writing them, so the
             // case takes next to no disk space.
             ASSERT_EQ(::truncate(QFile::encodeName(other_ + QStringLiteral("Jones.60R")).constData(), 1 << 30), 0);
         },
         QStringLiteral("'%1Jones.60R': the file is far larger than a file of its kind can be (1073741824 bytes).")
             .arg(other_)},
        {"a cycle that starts past any date, whose summary items cannot be worked out",
         [&] {
             QByteArray config = ReadBytes(other_ + QStringLiteral("Jones.60C"));
             // The two values below fill bytes 12 to 13 and 14 to 21, so the record needs at least
             // 22 bytes. Each replacement puts in as many bytes as it takes out, so the file keeps
             // its length and is refused for its contents.
             ASSERT_GE(config.size(), 22);
             const int16_t everyDay = -1;
             const double pastAnyDate = 1e300;
             config.replace(12, 2, QByteArray(reinterpret_cast<const char*>(&everyDay), 2));
             config.replace(14, 8, QByteArray(reinterpret_cast<const char*>(&pastAnyDate), 8));
             WriteBytes(other_ + QStringLiteral("Jones.60C"), config);
         },
         QStringLiteral("'Jones.60C': the summary items")},
    };
    openStore(QStringLiteral("Smith"));
    // Taken after openStore, so that whatever the opening itself writes counts as there before the
    // pilot was chosen.
    const FolderBytes before = Contents(folder_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // QDir::System lists the pipe of an earlier case as well. Left in place, it would block
        // writeOtherPilot, which opens Jones.60L for writing, until something read from it.
        for (const QString& name : QDir(other_).entryList(QDir::Files | QDir::System)) QFile::remove(other_ + name);
        writeOtherPilot(jones, ownTable, {1, 2});
        c.spoil();
        prompts_.messages.clear();
        openFromOther(jones);

        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Error"));
        const QString refused = QStringLiteral("The pilot Jones was not copied to: ") + folder_ + u'\r';
        EXPECT_TRUE(prompts_.messages[0].text.startsWith(refused + c.says)) << prompts_.messages[0].text.toStdString();
        EXPECT_EQ(Contents(folder_), before);
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_FALSE(OrvDatabase().Pilots().Exists(jones));
    }
}

TEST_F(OpenOtherFolderPilotTest, APilotWithANameLongerThanANewPilotsIsCopiedUnderIt) {
    const QString name = QStringLiteral("Alexandra Whitcombe-Ng");
    ASSERT_EQ(name.size(), 22);
    writeOtherPilot(name, Table({{1, "VH-PAA", "PA28", 1, 1}}), {1});
    openStore(QStringLiteral("Smith"));
    openFromOther(name);

    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Copying"));
    EXPECT_EQ(fileBytes(name + QStringLiteral(".60D")), ReadBytes(other_ + name + QStringLiteral(".60D")));
    // Id 1 is VH-XXX in Smith's folder, so finding VH-PAA shows that the entry was moved to the id
    // the merged table gives that aircraft.
    EXPECT_EQ(LogbookRegistrations(folder_, name), QStringList{QStringLiteral("VH-PAA")});
    EXPECT_TRUE(OrvDatabase().Pilots().Exists(name));
    EXPECT_EQ(opened, QStringList{name});
}

TEST_F(OpenOtherFolderPilotTest, ANameWithLeftOverFilesIsRefusedAndTheFilesStayAsTheyWere) {
    const QString name = QStringLiteral("Bob Left");
    writeOtherPilot(name, Table({{1, "VH-PAA", "PA28", 1, 1}}), {1});
    WriteBytes(other_ + QStringLiteral("Old.50d"), "{}");
    WriteBytes(folder_ + name + QStringLiteral(".60L"), QByteArray(314, 'L'));
    WriteBytes(folder_ + name + QStringLiteral(".60C"), QByteArray(7528, 'C'));
    WriteBytes(folder_ + QStringLiteral("Old.60L"), QByteArray(314, 'O'));
    openStore(QStringLiteral("Smith"));
    const FolderBytes before = Contents(folder_);
    // Both ways in are tried: a .60D that would be copied and a .50d that would be converted. Each
    // name has files in the data folder but no day file, and the refusal lists those files.
    const struct {
        QString chosen;
        QString says;
    } cases[] = {
        {other_ + name + QStringLiteral(".60D"),
         QStringLiteral("Bob Left.60C, Bob Left.60L: files of pilot Bob Left without its day file Bob Left.60D; the "
                        "program does not use them: move or remove them outside the program")},
        {other_ + QStringLiteral("Old.50d"),
         QStringLiteral("Old.60L: files of pilot Old without its day file Old.60D; the program does not use them: "
                        "move or remove them outside the program")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        prompts_.messages.clear();
        prompts_.answerFile(c.chosen);
        OpenPilotFile(program_, nullptr);
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(prompts_.messages[0].text, c.says);
        EXPECT_EQ(Contents(folder_), before);
        EXPECT_TRUE(opened.isEmpty());
    }
}

TEST_F(OpenOtherFolderPilotTest, EveryEntryKeepsItsRegistrationWhenTheOtherTableHoldsATypeInTwoEngineSettings) {
    // As a merge of a third folder leaves it: C310 twice, piston and turbine.
    writeOtherPilot(QStringLiteral("Jones"),
                    Table({{1, "VH-PAA", "PA28", 1, 1}, {2, "VH-CAA", "C310", 2, 1}, {3, "VH-CBB", "C310", 2, 0}}),
                    {3, 1, 2, 3});
    openStore(QStringLiteral("Smith"));
    openFromOther(QStringLiteral("Jones"));

    ASSERT_EQ(prompts_.messages.size(), 1u) << prompts_.messages.back().text.toStdString();
    EXPECT_EQ(prompts_.messages[0].title, QStringLiteral("Copying"));
    // The two C310 rows differ in their last number, 1 and 0, so the type name alone does not tell
    // them apart. The entries use ids 3, 1, 2, 3, out of table order and with one repeated, so a
    // mix-up of ids would change this list.
    EXPECT_EQ(LogbookRegistrations(folder_, QStringLiteral("Jones")),
              (QStringList{"VH-CBB", "VH-PAA", "VH-CAA", "VH-CBB"}));
    EXPECT_EQ(opened, QStringList{QStringLiteral("Jones")});
    EXPECT_TRUE(OrvDatabase().TakeNewLoadProblems().filter(QStringLiteral("Jones")).isEmpty());
}

TEST_F(OpenOtherFolderPilotTest, AnEntryOnAnAircraftNoTableHoldsIsBroughtInAndNamedAsALoadProblem) {
    writeOtherPilot(QStringLiteral("Jones"), Table({{1, "VH-PAA", "PA28", 1, 1}}), {1, 9});
    openStore(QStringLiteral("Smith"));
    // Problems noted while the store was opened are taken out first, so the list compared at the
    // end holds those of the copy alone.
    OrvDatabase().TakeNewLoadProblems();
    openFromOther(QStringLiteral("Jones"));

    EXPECT_EQ(opened, QStringList{QStringLiteral("Jones")});
    EXPECT_EQ(LogbookRegistrations(folder_, QStringLiteral("Jones")).first(), QStringLiteral("VH-PAA"));
    EXPECT_EQ(OrvDatabase().TakeNewLoadProblems(),
              QStringList{QStringLiteral("Pilot Jones: the logbook entry 2 of 01-Mar-24 (1.5 hours) is on aircraft id "
                                         "9, which no aircraft of the folder holds")});
}
