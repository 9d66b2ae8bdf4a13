// Backups and restores killed at random moments: what a killed run left in the
// backup folder or the data folder goes with the next backup or the next open,
// while the working folder of a run still going stays.
#include "ArchiveFixture.h"
#include "AutomaticBackup.h"
#include "StagingFolder.h"

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr int kKills = 20;

// Runs the work in a child and kills it the delay after it starts (never, when the
// delay is negative). Answers the time from its start to its end.
SteadyClock::duration RunAndKill(const std::function<void()>& work, SteadyClock::duration delay) {
    int ready[2];
    if (::pipe(ready) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) ::_exit(2);
        work();
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool started = ::read(ready[0], &byte, 1) == 1;
    const SteadyClock::time_point start = SteadyClock::now();
    ::close(ready[0]);
    if (started && delay >= SteadyClock::duration::zero()) {
        std::this_thread::sleep_for(delay);
        ::kill(child, SIGKILL);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(started);
    return SteadyClock::now() - start;
}

// Kills the work kKills times at random moments within the time a whole run takes;
// after each kill, counts what the check finds left behind.
int KillAtRandom(const std::function<void()>& work, const std::function<int()>& leftBehind, uint32_t seed) {
    const SteadyClock::duration whole = RunAndKill(work, SteadyClock::duration(-1));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int64_t> moment(0, std::chrono::duration_cast<std::chrono::microseconds>(whole).count());
    int found = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        RunAndKill(work, std::chrono::microseconds(moment(random)));
        found += leftBehind();
    }
    return found;
}

QStringList HiddenEntries(const QString& folder, const QString& prefix = QStringLiteral(".")) {
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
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

    const QStringList pilots_{QStringLiteral("Able"), QStringLiteral("Baker"), QStringLiteral("Charlie"),
                              QStringLiteral("Dog"), QStringLiteral("Easy"), QStringLiteral("Fox")};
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
    for (const QString& pilot : pilots_) EXPECT_TRUE(OrvDatabase().Pilots().Item(pilot).IsUsable()) << pilot.toStdString();
}

}  // namespace
