// The day window's store when another program (a forked child) removed or renamed
// the open pilot since the window read it: refused in words, with no file made under
// the old name and what was typed still on screen. When another program put new
// files in place under the pilot's name (as an install or a restore does), the
// store goes into them.
#include "ChildProcess.h"
#include "DayEntryFixture.h"
#include "FolderChanges.h"
#include "FolderLockFile.h"

#include <QAction>
#include <QDir>
#include <map>

namespace {

const double kMar10 = Serial(2024, 3, 10);
const double kMar12 = Serial(2024, 3, 12);

const QString kExtensions[] = {QStringLiteral(".60D"), QStringLiteral(".60R"), QStringLiteral(".60C"),
                               QStringLiteral(".60L"), QStringLiteral(".60A")};

// Every file of the folder by name with its bytes; the lock file by its name alone,
// as its change counts move with every lock taken.
std::map<QString, QByteArray> FolderFiles(const QString& folder) {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        files[name] = name == FolderLockFileName() ? QByteArray() : fixture::readFile(folder + name);
    return files;
}

class DayStoreOfAGonePilotTest : public DayEntryTest {
protected:
    // Another program does its work on the folder and ends.
    static void otherProgram(const std::function<void()>& work) {
        const pid_t pid = faults::StartChild(work);
        ASSERT_EQ(faults::WaitChild(pid), 0);
    }
    // Fay open on 12 March, with a duty and remarks typed and not yet stored.
    void typeIntoFaysDay() {
        writePilot("Fay", {Day(kMar12)});
        openWindow("Fay");
        ASSERT_EQ(workDate(), kMar12);
        typeDuty(1, "0700", "1500");
        type(ControlOf<QLineEdit>(form(), "txtRemarks"), "Typed here");
    }
    void save() { ControlOf<QAction>(form(), "mnuSave")->trigger(); }
};

class RemovedOrRenamedTest : public DayStoreOfAGonePilotTest, public ::testing::WithParamInterface<bool> {};

}  // namespace

TEST_P(RemovedOrRenamedTest, TheStoreIsRefusedInWordsMakesNoFileAndKeepsWhatWasTyped) {
    const bool renamed = GetParam();
    typeIntoFaysDay();
    otherProgram([&] {
        if (renamed) {
            if (!RenamePilotFiles(folder_, QStringLiteral("Fay"), QStringLiteral("Gil"))) ::_exit(3);
            return;
        }
        QStringList paths;
        for (const QString& extension : kExtensions) paths << folder_ + QStringLiteral("Fay") + extension;
        if (!DeletePilotFiles(paths).isEmpty()) ::_exit(3);
    });
    const std::map<QString, QByteArray> before = FolderFiles(folder_);

    save();

    ASSERT_FALSE(prompts_.messages.empty());
    EXPECT_EQ(prompts_.messages.back().text,
              QStringLiteral("The files of pilot Fay were removed or renamed by another program; nothing was saved."));
    EXPECT_TRUE(FolderFiles(folder_) == before);
    EXPECT_FALSE(QFile::exists(folder_ + QStringLiteral("Fay.60D")));
    EXPECT_EQ(EntryBoxOf(form(), 0)->text(), QStringLiteral("0700"));
    EXPECT_EQ(EntryBoxOf(form(), 1)->text(), QStringLiteral("1500"));
    EXPECT_EQ(ControlOf<QLineEdit>(form(), "txtRemarks")->text(), QStringLiteral("Typed here"));
}

INSTANTIATE_TEST_SUITE_P(ByAnotherProgram, RemovedOrRenamedTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& testCase) {
                             return testCase.param ? std::string("Renamed") : std::string("Removed");
                         });

TEST_F(DayStoreOfAGonePilotTest, FilesAnotherProgramPutInPlaceUnderThePilotsNameTakeTheStore) {
    // The new files: Fay's with a day of 10 March of their own, kept beside the folder.
    QTemporaryDir incoming;
    ASSERT_TRUE(incoming.isValid());
    const QString source = incoming.path() + u'/';
    writePilot("Fay", {Day(kMar10, {{dayFieldDuty1On, 800}, {dayFieldDuty1Off, 900}})});
    for (const QString& extension : kExtensions) {
        if (QFile::exists(folder_ + "Fay" + extension)) {
            ASSERT_TRUE(QFile::rename(folder_ + "Fay" + extension, source + "Fay" + extension));
        }
    }
    typeIntoFaysDay();
    otherProgram([&] {
        const PilotWriteLock lock(folder_ + QStringLiteral("Fay.60D"), PilotWriteLock::Use::FileStep);
        FolderChanges install;
        for (const QString& extension : kExtensions)
            if (QFile::exists(source + "Fay" + extension) &&
                !install.install(source + "Fay" + extension, folder_ + "Fay" + extension))
                ::_exit(3);
        if (!install.commit()) ::_exit(3);
    });

    save();

    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.messages.back().text.toStdString();
    // The new day file: its own 10 March kept, the 12th as typed here.
    std::map<int32_t, DayRecord> days;
    const QByteArray file = dayFile();
    for (int n = 1; n <= recordCount(file); ++n) {
        const DayRecord day = DayRecord::fromBytes(record(file, n));
        days.insert_or_assign(day.date(), day);
    }
    ASSERT_TRUE(days.count(static_cast<int32_t>(kMar10)) && days.count(static_cast<int32_t>(kMar12)));
    EXPECT_EQ(days.at(static_cast<int32_t>(kMar10)).field(dayFieldDuty1On), 800);
    EXPECT_EQ(days.at(static_cast<int32_t>(kMar12)).field(dayFieldDuty1On), 700);
    EXPECT_EQ(days.at(static_cast<int32_t>(kMar12)).field(dayFieldDuty1Off), 1500);
    EXPECT_EQ(remarksFile(), fixture::remarksRecordBytes(kMar12, "Typed here"));
}
