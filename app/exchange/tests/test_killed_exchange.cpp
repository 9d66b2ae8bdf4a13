// Backups and restores killed at random moments: what a killed run left in the
// backup folder or the data folder goes with the next backup or the next open,
// while the working folder of a run still going stays.
#include "ArchiveFixture.h"
#include "AutomaticBackup.h"
#include "ChildProcess.h"
#include "FolderLockFile.h"
#include "OrvDatabase.h"
#include "PilotHours.h"
#include "StagingFolder.h"

#include <random>
#include <thread>

namespace {

using faults::SteadyClock;
constexpr int kKills = 20;

// Runs the work in a child and kills it the delay after it starts (never, when the
// delay is negative). Answers the time from its start to its end.
SteadyClock::duration RunAndKill(const std::function<void()>& work, SteadyClock::duration delay) {
    const faults::KilledRun run = faults::RunAndKill({}, work, delay);
    EXPECT_TRUE(run.started);
    return run.took;
}

// Kills the work kKills times at random moments within the time a whole run takes;
// after each kill, counts what the check finds left behind.
int KillAtRandom(const std::function<void()>& work, const std::function<int()>& leftBehind, uint32_t seed) {
    const SteadyClock::duration whole = RunAndKill(work, SteadyClock::duration(-1));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int64_t> moment(0,
                                                  std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
    int found = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        RunAndKill(work, std::chrono::microseconds(moment(random)));
        found += leftBehind();
    }
    return found;
}

QStringList HiddenEntries(const QString& folder, const QString& prefix = QStringLiteral(".")) {
    QStringList names;
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (name.startsWith(prefix)) names << name;
    return names;
}

class KilledExchangeTest : public ArchiveTest {
protected:
    // Pilots with logbooks large enough that a run takes a while to kill.
    void writePilots() {
        writeAircraftTable(folder_, {{1, "VH-AAA", "C172", 1, 0}, {2, "VH-BBB", "PA28", 1, 0}});
        for (const QString& name : pilots_) {
            writeFullPilot(folder_, name);
            QByteArray logbook;
            for (int16_t index = 1; index <= 1500; ++index)
                logbook += EntryBytes({Serial(2024, 3, 1), index, static_cast<int16_t>(1 + index % 2)});
            writeFile(folder_ + name + QStringLiteral(".60L"), logbook);
        }
    }

    // The pilots archived, then the folder moved on from the archive (each pilot's
    // files differ from the archived ones) and opened; before_ holds it.
    void archiveThenMoveOn() {
        writePilots();
        openStore();
        Archive backup = newArchive();
        backup.ArchivePilots(0, pilots_);
        ASSERT_EQ(events_.lines.last(), QStringLiteral("CompletedSuccessfully"));
        for (const QString& pilot : pilots_) {
            writeFile(folder_ + pilot + QStringLiteral(".60R"), QByteArray(336, 's'));
            QByteArray logbook = FileBytes(folder_ + pilot + QStringLiteral(".60L"));
            logbook.chop(314);
            writeFile(folder_ + pilot + QStringLiteral(".60L"), logbook);
        }
        openStore();
        before_ = Contents(folder_);
    }
    // The folder put back as archiveThenMoveOn left it.
    void reset() {
        for (const QString& name : HiddenEntries(folder_))
            if (QFileInfo(folder_ + name).isDir()) QDir(folder_ + name).removeRecursively();
        for (const QString& name : FolderFiles(folder_)) QFile::remove(folder_ + name);
        for (const auto& [name, bytes] : before_) writeFile(folder_ + name, bytes);
    }
    // A restore is placing its files while its journal is there.
    bool placing() const { return !HiddenEntries(folder_, QStringLiteral(".orv-changes-")).isEmpty(); }
    void restore() {
        Archive run = newArchive(true);
        run.ArchivePilots(1, pilots_);
    }
    // How long a whole restore takes, the longest of n.
    SteadyClock::duration longestRestore(int n) {
        SteadyClock::duration longest{};
        for (int i = 0; i < n; ++i) {
            reset();
            const faults::KilledRun run = faults::RunAndKill(
                {}, [this] { restore(); }, SteadyClock::duration(-1), [this] { return placing(); });
            EXPECT_EQ(run.status, 0);
            longest = std::max(longest, run.took);
        }
        return longest;
    }

    const QStringList pilots_{QStringLiteral("Able"), QStringLiteral("Baker"), QStringLiteral("Charlie"),
                              QStringLiteral("Dog"),  QStringLiteral("Easy"),  QStringLiteral("Fox")};
    std::map<QString, QByteArray> before_;
};

TEST_F(KilledExchangeTest, TheNextBackupRemovesWhatKilledBackupsLeftAndKeepsARunningOnes) {
    writePilots();
    openStore();
    const QString backups = archive_;
    const QString archive = BackupArchivePath(backups, Serial(2024, 3, 5));
    // An earlier version's partial archive of a killed run, and a backup still going.
    writeFile(backups + QStringLiteral(".2024-03-04 ORV Pilot Data.zip.orv-partial.Ab12Cd"), QByteArray(500, 'p'));
    const StagingFolder running(backups, kBackupStagingPrefix);
    ASSERT_TRUE(running.isValid());
    const QString runningName = GetFileNameFromPath(running.path());

    const int leftBehind = KillAtRandom([&] { WriteBackupZip(archive, folder_, {}); },
                                        [&] { return static_cast<int>(HiddenEntries(backups).size()) - 1; }, 36);
    EXPECT_GT(leftBehind, 0) << "the kills should have found the backups at work";

    EXPECT_EQ(WriteBackupZip(archive, folder_, {}), QString());
    EXPECT_EQ(HiddenEntries(backups), QStringList{runningName});
    EXPECT_EQ(RunTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), archive}).exitCode, 0);
}

TEST_F(KilledExchangeTest, TheNextOpenRemovesTheFoldersKilledRestoresLeftAndKeepsARunningOnes) {
    writePilots();
    openStore();
    Archive backup = newArchive();
    backup.ArchivePilots(0, pilots_);
    ASSERT_EQ(events_.lines.last(), QStringLiteral("CompletedSuccessfully"));
    const StagingFolder running(folder_, kRestoreStagingPrefix);
    ASSERT_TRUE(running.isValid());
    const QString runningName = GetFileNameFromPath(running.path());

    const auto restoreFolders = [&] { return HiddenEntries(folder_, QString::fromLatin1(kRestoreStagingPrefix)); };
    const int leftBehind = KillAtRandom(
        [&] {
            Archive restore = newArchive(true);
            restore.ArchivePilots(1, pilots_);
        },
        [&] { return static_cast<int>(restoreFolders().size()) - 1; }, 63);
    EXPECT_GT(leftBehind, 0) << "the kills should have found the restores at work";

    openStore();
    EXPECT_EQ(restoreFolders(), QStringList{runningName});
    for (const QString& pilot : pilots_)
        EXPECT_TRUE(OrvDatabase().Pilots().Item(pilot).IsUsable()) << pilot.toStdString();
}

}  // namespace

namespace {

// A restore killed while it puts the restored files in place: after the next open
// every pilot's files are all as before or all as the archive brought them (never
// a day file from one and a logbook from the other), and no hidden file is left.
TEST_F(KilledExchangeTest, ARestoreKilledWhilePlacingFilesLeavesEveryPilotWhollyOldOrWhollyNew) {
    archiveThenMoveOn();
    const std::map<QString, QByteArray>& before = before_;
    const SteadyClock::duration longest = longestRestore(3);
    openStore();
    const std::map<QString, QByteArray> restored = Contents(folder_);
    const auto pilotFiles = [](const std::map<QString, QByteArray>& files, const QString& pilot) {
        std::map<QString, QByteArray> own;
        for (const auto& [name, bytes] : files)
            if (name.startsWith(pilot + u'.')) own[name] = bytes;
        return own;
    };
    for (const QString& pilot : pilots_) ASSERT_NE(pilotFiles(before, pilot), pilotFiles(restored, pilot));

    std::mt19937 random(20240412);
    std::uniform_int_distribution<int64_t> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(longest).count());
    // Thirty kills at random moments; on a busy machine the placing can slip between
    // them, so the kills go on (to a bound) until at least one lands inside it.
    int cutShort = 0;
    for (int kill = 0; kill < 30 || (cutShort == 0 && kill < 150); ++kill) {
        reset();
        faults::RunAndKill(
            {}, [this] { restore(); }, std::chrono::microseconds(moment(random)), [this] { return placing(); });
        cutShort += placing() ? 1 : 0;
        openStore();
        const std::map<QString, QByteArray> opened = Contents(folder_);
        for (const QString& pilot : pilots_) {
            const auto own = pilotFiles(opened, pilot);
            EXPECT_TRUE(own == pilotFiles(before, pilot) || own == pilotFiles(restored, pilot))
                << pilot.toStdString() << ", kill " << kill;
        }
        EXPECT_EQ(HiddenEntries(folder_), QStringList{FolderLockFileName()}) << "kill " << kill;
    }
    EXPECT_GT(cutShort, 0) << "some kills land while the files are placed";
}

// A restore killed while another program saves days of a restored pilot: the saves
// start once the restore is gone, settle what it left before they write, and every
// save that said done is there after the next open.
TEST_F(KilledExchangeTest, EverySaveOfAProgramBesideAKilledRestoreIsThereAfterTheNextOpen) {
    archiveThenMoveOn();
    const SteadyClock::duration longest = longestRestore(2);
    const QString pilot = pilots_.front();
    constexpr int kSaves = 12;
    const double firstDate = Serial(2025, 1, 1);  // a date no written day holds
    std::mt19937 random(20241218);
    std::uniform_int_distribution<int64_t> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(longest).count());
    // Six rounds; on a busy machine the placing can slip between the kills, so the
    // rounds go on (to a bound) until one kill has left the restore cut short.
    int cutShort = 0;
    for (int round = 0; round < 6 || (cutShort == 0 && round < 60); ++round) {
        SCOPED_TRACE(round);
        reset();
        faults::Pipe saved;
        faults::Pipe go;
        const pid_t saver = faults::StartChild([&] {
            saved.closeRead();
            go.closeWrite();
            OrvDatabase db;
            db.OpenDatabase(folder_);
            go.waitByte();
            for (int n = 0; n < kSaves; ++n) {
                PilotHours hours = LoadPilotHours(pilot, firstDate + n);
                hours.setSectors(static_cast<int16_t>(n + 1));
                hours.Save();
                saved.send(QByteArray::number(n) + '\n');
                std::this_thread::sleep_for(longest / (kSaves / 2));
            }
        });
        saved.closeWrite();
        go.closeRead();
        // The restore child keeps the "go" pipe open, so the saves start once it is
        // gone, killed or whole; its kill lands from the moment its journal is there.
        faults::RunAndKill(
            {}, [this] { restore(); }, std::chrono::microseconds(moment(random)), [this] { return placing(); });
        cutShort += placing() ? 1 : 0;
        go.closeWrite();
        const QList<QByteArray> done = saved.readAll().split('\n');
        EXPECT_EQ(faults::WaitChild(saver), 0);
        openStore();
        int present = 0;
        for (const QByteArray& line : done) {
            if (line.isEmpty()) continue;
            const int n = line.toInt();
            const PilotHours hours = LoadPilotHours(pilot, firstDate + n);
            EXPECT_EQ(hours.Sectors(), n + 1) << "save " << n << " said done";
            present += hours.Sectors() == n + 1 ? 1 : 0;
        }
        EXPECT_EQ(present, kSaves);
    }
    EXPECT_GT(cutShort, 0) << "some kills land while the files are placed";
}

// Whether a change journal in folder names a file of each of pilots.
bool JournalNamesPilots(const QString& folder, const QStringList& pilots) {
    for (const QString& name : HiddenEntries(folder, QStringLiteral(".orv-changes-"))) {
        const QByteArray lines = FileBytes(folder + name);
        if (std::all_of(pilots.begin(), pilots.end(),
                        [&](const QString& pilot) { return lines.contains('\t' + pilot.toUtf8() + ".60"); }))
            return true;
    }
    return false;
}

// Two programs meeting the journal a killed restore left, each saving days of a
// pilot the restore was bringing in: each holds its pilot's lock, and the settle
// needs both. The journal is settled once, by whichever takes every lock it needs,
// never taken for a live run by the other, and every save either program reported
// is there after the next open.
TEST_F(KilledExchangeTest, TwoProgramsMeetingTheJournalOfAKilledRestoreKeepEverySaveTheyReported) {
    archiveThenMoveOn();
    const QStringList savers{pilots_.front(), pilots_.back()};
    constexpr int kRounds = 10;
    constexpr int kSaves = 3;
    const double firstDate = Serial(2025, 1, 1);  // a date no written day holds
    std::mt19937 random(20241221);
    std::uniform_int_distribution<int> moment(0, 2000);  // from the moment the journal names both
    int met = 0;
    for (int attempt = 0; met < kRounds && attempt < 6 * kRounds; ++attempt) {
        SCOPED_TRACE(attempt);
        reset();
        faults::Pipe go;
        std::vector<std::unique_ptr<faults::Pipe>> saved;
        saved.reserve(2);
        for (int s = 0; s < 2; ++s) saved.push_back(std::make_unique<faults::Pipe>());
        std::vector<pid_t> children;
        children.reserve(2);
        for (int s = 0; s < 2; ++s)
            children.push_back(faults::StartChild([&, s] {
                for (const auto& pipe : saved) pipe->closeRead();
                go.closeWrite();
                OrvDatabase db;
                db.OpenDatabase(folder_);
                go.waitByte();
                for (int n = 0; n < kSaves; ++n) {
                    PilotHours hours = LoadPilotHours(savers[s], firstDate + n);
                    hours.setSectors(static_cast<int16_t>(n + 1));
                    hours.Save();
                    saved[s]->send(QByteArray::number(n) + '\n');
                }
            }));
        for (const auto& pipe : saved) pipe->closeWrite();
        go.closeRead();
        // The savers wait on "go", which the restore child holds open too: they meet
        // what it left once it is killed.
        faults::RunAndKill(
            {}, [this] { restore(); }, std::chrono::microseconds(moment(random)),
            [&] { return JournalNamesPilots(folder_, savers); });
        const bool left = JournalNamesPilots(folder_, savers);
        go.closeWrite();
        std::vector<QList<QByteArray>> done;
        done.reserve(saved.size());
        for (const auto& pipe : saved) done.push_back(pipe->readAll().split('\n'));
        for (pid_t child : children) EXPECT_EQ(faults::WaitChild(child), 0);
        openStore();
        for (int s = 0; s < 2; ++s) {
            for (const QByteArray& line : done[s]) {
                if (line.isEmpty()) continue;
                EXPECT_EQ(LoadPilotHours(savers[s], firstDate + line.toInt()).Sectors(), line.toInt() + 1)
                    << savers[s].toStdString() << "'s save " << line.toInt() << " said done";
            }
            EXPECT_EQ(done[s].size(), kSaves + 1) << savers[s].toStdString() << ": every save is made";
        }
        met += left ? 1 : 0;
    }
    EXPECT_EQ(met, kRounds) << "rounds that met a journal naming both pilots";
}

}  // namespace
