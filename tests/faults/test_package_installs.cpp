// Package installs against kills, power cuts and a second import. An install killed at a
// random moment: after the next open of the folder the pilot is wholly as it was
// or wholly as the package brought it (the merged aircraft table with it), and no
// hidden file is left in the folder. Two imports of one new pilot at once: one
// after the other, never a mix.
#include "ChangeJournal.h"
#include "ChildProcess.h"
#include "FolderLockFile.h"
#include "OrvDatabase.h"
#include "PackageFixtures.h"
#include "PackageImport.h"
#include "PilotFiles.h"
#include "PilotHours.h"
#include "PowerCutReplay.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QTemporaryDir>
#include <random>

using namespace packagefixture;

namespace {

using faults::SteadyClock;
using Picture = std::map<QString, QByteArray>;

const QString kPilot = QStringLiteral("Alice Abbott");

// Puts the folder back as the picture shows it: the same names, modes and bytes.
void RestorePicture(const QString& folder, const Picture& picture) {
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(folder + u'/' + name);
    for (const auto& [name, value] : picture) {
        const qsizetype colon = value.indexOf(':');
        const QString path = folder + u'/' + name;
        WriteAll(path, value.mid(colon + 1));
        ::chmod(QFile::encodeName(path).constData(), value.left(colon).toUInt(nullptr, 8) & 07777);
    }
}

// Hidden files but the folder's lock file, which stays for good.
QStringList HiddenNames(const Picture& picture) {
    QStringList names;
    for (const auto& [name, value] : picture)
        if (name.startsWith(u'.') && name != FolderLockFileName()) names << name;
    return names;
}

class PackageInstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(WriteSample(sender(), 1, 1));
        ASSERT_TRUE(WriteSample(receiver(), 2, 2));
        ASSERT_TRUE(QFile::exists(receiver() + u'/' + kPilot + QStringLiteral(".60D")));
        // Clashing tables, so the install renumbers the logbook too.
        ASSERT_TRUE(WriteClashingTable(sender(), receiver()));
        ASSERT_TRUE(WriteAll(package(), RawZip(PackageEntries(sender(), kPilot))));
        // The import's private folders land here, out of the system's temporary folder.
        QDir().mkpath(root_.path() + QStringLiteral("/tmp"));
        qputenv("TMPDIR", QFile::encodeName(root_.path() + QStringLiteral("/tmp")));
    }
    void TearDown() override { qunsetenv("TMPDIR"); }

    QString sender() const { return root_.path() + QStringLiteral("/sender"); }
    QString receiver() const { return root_.path() + QStringLiteral("/receiver"); }
    QString package() const { return root_.path() + QStringLiteral("/package.orvp"); }

    // The folder after the next open, as a program that opens it sees it; the open
    // reports nothing but the settle of an install cut short.
    Picture openedPicture() {
        OrvDatabase db;
        EXPECT_NO_THROW(db.OpenDatabase(receiver()));
        QStringList problems = db.LoadProblems();
        problems.removeIf(
            [](const QString& problem) { return problem.contains(QStringLiteral("cut short was undone")); });
        EXPECT_EQ(problems.join(u'\n').toStdString(), "");
        return Snapshot(receiver());
    }

    // Runs the install in a child and kills it delay after the child says it
    // starts (never when delay is negative); answers the time from start to end.
    SteadyClock::duration installAndKill(SteadyClock::duration delay) {
        const faults::KilledRun run = faults::RunAndKill(
            {}, [&] { PackageImport().Import(receiver(), package()); }, delay);
        EXPECT_TRUE(run.started);
        if (delay < SteadyClock::duration::zero()) {
            EXPECT_EQ(run.status, 0);
        }
        return run.took;
    }

    // A kill loses nothing the kernel holds, so a folder in memory shows the same
    // states as one on disk, without the syncs' wait on a busy machine.
    QTemporaryDir root_{QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                            ? QStringLiteral("/dev/shm/orv-killed-install-XXXXXX")
                            : QDir::tempPath() + QStringLiteral("/orv-killed-install-XXXXXX")};
};

TEST_F(PackageInstallTest, EveryPilotIsWhollyOldOrWhollyNewAfterTheNextOpenAndNoHiddenFileIsLeft) {
    const Picture before = openedPicture();
    SteadyClock::duration longest{};
    for (int n = 0; n < 3; ++n) {
        RestorePicture(receiver(), before);
        longest = std::max(longest, installAndKill(SteadyClock::duration(-1)));
    }
    const Picture installed = openedPicture();
    ASSERT_NE(DifferingNames(before, installed), QStringList());

    std::mt19937 random(20240630);
    std::uniform_int_distribution<int64_t> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(longest).count());
    int cutShort = 0;  // kills that left the install part-way, for the next open to settle
    for (int kill = 0; kill < 100; ++kill) {
        RestorePicture(receiver(), before);
        installAndKill(std::chrono::microseconds(moment(random)));
        const Picture left = Snapshot(receiver());
        if (!HiddenNames(left).isEmpty() || (left != before && left != installed)) ++cutShort;
        const Picture opened = openedPicture();
        EXPECT_TRUE(opened == before || opened == installed)
            << "kill " << kill << ": differs from before in " << DifferingNames(before, opened).join(u' ').toStdString()
            << "; from installed in " << DifferingNames(installed, opened).join(u' ').toStdString();
        EXPECT_EQ(HiddenNames(opened), QStringList()) << "kill " << kill;
    }
    EXPECT_GT(cutShort, 0) << "some kills land inside the install";
    // The killed installs' working folders go with the next install.
    RestorePicture(receiver(), before);
    installAndKill(SteadyClock::duration(-1));
    EXPECT_EQ(
        QDir(root_.path() + QStringLiteral("/tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList());
}

TEST_F(PackageInstallTest, TwoImportsOfOneNewPilotAtOnceGoInOneAfterTheOther) {
    const QString pilot = QStringLiteral("Nora New");
    ASSERT_TRUE(RenamePilotFiles(sender(), kPilot, pilot));
    ASSERT_TRUE(WriteAll(package(), RawZip(PackageEntries(sender(), pilot))));
    const Picture before = Snapshot(receiver());
    installAndKill(SteadyClock::duration(-1));
    const Picture once = openedPicture();
    ASSERT_NE(DifferingNames(before, once), QStringList());
    for (int round = 0; round < 5; ++round) {
        RestorePicture(receiver(), before);
        faults::Pipe go;
        std::vector<pid_t> imports;
        imports.reserve(2);
        for (int n = 0; n < 2; ++n)
            imports.push_back(faults::StartChild([&] {
                go.closeWrite();
                go.waitByte();
                PackageImport().Import(receiver(), package());
            }));
        go.closeRead();
        go.closeWrite();  // both start now
        for (pid_t child : imports) EXPECT_EQ(faults::WaitChild(child), 0) << "round " << round;
        const Picture twice = openedPicture();
        EXPECT_EQ(DifferingNames(once, twice), QStringList()) << "round " << round;
    }
}

// An install killed while another program saves days of that pilot: the other
// program's saves wait for the install, settle what it left before they write, and
// every save that said done is there after the next open.
TEST_F(PackageInstallTest, EverySaveOfAProgramBesideAKilledInstallIsThereAfterTheNextOpen) {
    const Picture before = Snapshot(receiver());
    SteadyClock::duration longest{};
    for (int n = 0; n < 2; ++n) {
        RestorePicture(receiver(), before);
        longest = std::max(longest, installAndKill(SteadyClock::duration(-1)));
    }
    constexpr int kSaves = 12;
    const double firstDate = 46000;  // a date no sample day holds
    std::mt19937 random(20240701);
    std::uniform_int_distribution<int64_t> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(longest).count());
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        RestorePicture(receiver(), before);
        faults::Pipe saved;
        faults::Pipe go;
        const pid_t saver = faults::StartChild([&] {
            saved.closeRead();
            go.closeWrite();
            OrvDatabase db;
            db.OpenDatabase(receiver());
            go.waitByte();
            // Saves one after the other through the install and past its end.
            for (int n = 0; n < kSaves; ++n) {
                PilotHours hours = LoadPilotHours(kPilot, firstDate + n);
                hours.setSectors(static_cast<int16_t>(n + 1));
                hours.Save();
                saved.send(QByteArray::number(n) + '\n');
                std::this_thread::sleep_for(longest / (kSaves / 2));
            }
        });
        saved.closeWrite();
        go.closeRead();
        // The install child keeps the "go" pipe open, so the saves start once it is
        // gone, killed or whole: none of them is one an install replaced. Its kill
        // lands from the moment its journal is there.
        faults::RunAndKill(
            {}, [&] { PackageImport().Import(receiver(), package()); }, std::chrono::microseconds(moment(random)),
            [&] { return JournalsOfKindIn(receiver(), QStringLiteral("changes")); });
        go.closeWrite();
        const QList<QByteArray> done = saved.readAll().split('\n');
        EXPECT_EQ(faults::WaitChild(saver), 0);
        OrvDatabase db;
        ASSERT_NO_THROW(db.OpenDatabase(receiver()));
        int present = 0;
        for (const QByteArray& line : done) {
            if (line.isEmpty()) continue;
            const int n = line.toInt();
            const PilotHours hours = LoadPilotHours(kPilot, firstDate + n);
            EXPECT_EQ(hours.Sectors(), n + 1) << "save " << n << " said done";
            present += hours.Sectors() == n + 1 ? 1 : 0;
        }
        EXPECT_EQ(present, kSaves);
    }
}

// A power cut at every point of an install: after the next open the pilot is
// wholly as it was or wholly as the package brought it, and no hidden file is left.
TEST_F(PackageInstallTest, EveryStateAPowerCutLeavesDuringAnInstallOpensWhollyOldOrWhollyNew) {
    const QString folder = receiver() + u'/';
    openedPicture();
    const FolderState before = ReadFolderState(folder);
    const powercut::Recording recording =
        powercut::Record(folder, [&] { PackageImport().Import(receiver(), package()); });
    ASSERT_FALSE(recording.events.empty());
    openedPicture();
    const FolderState installed = ReadFolderState(folder);
    ASSERT_NE(before, installed);
    // A rolled-back install keeps the merged aircraft table when it cannot tell the
    // table untouched since, and a file put back by the replay never can: the pilot
    // is wholly old, the table holds only aircraft added to it.
    FolderState beforeWithMergedTable = before;
    beforeWithMergedTable[QStringLiteral("Aircraft.dat")] = installed.at(QStringLiteral("Aircraft.dat"));

    const std::vector<powercut::CrashState> states = powercut::CrashStates(recording);
    int bad = 0;
    for (const powercut::CrashState& state : states) {
        powercut::RestoreCrashState(folder, state);
        openedPicture();
        const FolderState opened = ReadFolderState(folder);
        QStringList hidden;
        for (const auto& [name, bytes] : opened)
            if (name.startsWith(u'.') && name != FolderLockFileName()) hidden << name;
        const bool whole = opened == before || opened == beforeWithMergedTable || opened == installed;
        if (whole && hidden.isEmpty()) continue;
        ++bad;
        ADD_FAILURE() << state.cut.toStdString() << ": from before" << StateDifference(opened, before)
                      << "; from installed" << StateDifference(opened, installed) << "; hidden "
                      << hidden.join(u' ').toStdString();
    }
    EXPECT_EQ(bad, 0) << "of " << states.size() << " states";
}

}  // namespace
