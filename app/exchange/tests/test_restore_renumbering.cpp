// A restore killed while it brings logbooks in and renumbers their aircraft ids:
// the next open finishes the renumbering, so every logbook names aircraft of the
// folder's table, each entry the registration it had in the archive.
#include "ArchiveFixture.h"
#include "ChildProcess.h"

#include <random>

namespace {

using faults::SteadyClock;

class RestoreRenumberingTest : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        writeFullPilot(folder_, QStringLiteral("Local"), {1});
        writeAircraftTable(folder_, {{1, "VH-AAA", "C172", 1, 0}});
        // In the archive id 1 is another aircraft and VH-AAA has id 2: the ids swap,
        // so a logbook renumbered twice (or not at all) names the wrong aircraft.
        for (int n = 1; n <= 8; ++n) {
            pilots_ << QStringLiteral("Pilot%1").arg(n);
            writeFullPilot(archive_, pilots_.last(), {1, 2, 3, 1, 2});
        }
        writeAircraftTable(archive_,
                           {{1, "VH-BBB", "PA28", 1, 0}, {2, "VH-AAA", "C172", 1, 0}, {3, "VH-CCC", "C182", 1, 0}});
        before_ = Contents(folder_);
        openStore();
    }

    void resetFolder() {
        for (const QString& name : QDir(folder_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (QFileInfo(folder_ + name).isDir())
                QDir(folder_ + name).removeRecursively();
            else
                QFile::remove(folder_ + name);
        }
        for (const auto& [name, bytes] : before_) writeFile(folder_ + name, bytes);
        openStore();
    }

    bool renumberingJournalThere() const {
        return !QDir(folder_).entryList({QStringLiteral(".orv-renumber-*")}, QDir::Files | QDir::Hidden).isEmpty();
    }

    // Restores in a child; once the renumbering's journal appears, kills the child
    // after delay (never when delay is negative). Answers the time from the
    // journal's appearance to the child's end.
    SteadyClock::duration restoreAndKill(SteadyClock::duration delay) {
        const faults::KilledRun run = faults::RunAndKill(
            {},
            [&] {
                Archive restore = newArchive(true);
                restore.ArchivePilots(1, pilots_);
                if (!events_.has(QStringLiteral("CompletedSuccessfully"))) ::_exit(3);
            },
            delay, [&] { return renumberingJournalThere(); });
        if (delay < SteadyClock::duration::zero()) {
            EXPECT_EQ(run.status, 0);
        }
        return run.took;
    }

    // Every logbook of the folder names aircraft of its table, each restored
    // entry the registration it has in the archive.
    void expectLogbooksNameTheirAircraft(int kill) {
        const QStringList archived{"VH-BBB", "VH-AAA", "VH-CCC", "VH-BBB", "VH-AAA"};
        EXPECT_EQ(LogbookRegistrations(folder_, QStringLiteral("Local")), QStringList{"VH-AAA"}) << "kill " << kill;
        for (const QString& pilot : pilots_) {
            // A pilot whose logbook was not brought in before the kill has none, or the
            // empty one the open makes for it.
            if (QFileInfo(folder_ + pilot + QStringLiteral(".60L")).size() == 0) continue;
            EXPECT_EQ(LogbookRegistrations(folder_, pilot), archived) << pilot.toStdString() << ", kill " << kill;
        }
        EXPECT_FALSE(renumberingJournalThere()) << "kill " << kill;
        EXPECT_FALSE(QFile::exists(folder_ + QStringLiteral("aircraft.da0"))) << "kill " << kill;
    }

    QStringList pilots_;
    std::map<QString, QByteArray> before_;
};

TEST_F(RestoreRenumberingTest, AKilledRenumberingIsFinishedByTheNextOpen) {
    SteadyClock::duration longest{};
    for (int n = 0; n < 3; ++n) {
        resetFolder();
        longest = std::max(longest, restoreAndKill(SteadyClock::duration(-1)));
        openStore();
        expectLogbooksNameTheirAircraft(-1);
    }
    std::mt19937 random(20240301);
    std::uniform_int_distribution<int64_t> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(longest).count());
    int leftUnfinished = 0;
    for (int kill = 0; kill < 20; ++kill) {
        resetFolder();
        restoreAndKill(std::chrono::microseconds(moment(random)));
        leftUnfinished += renumberingJournalThere() ? 1 : 0;
        openStore();
        EXPECT_TRUE(OrvDatabase().LoadProblems().isEmpty()) << OrvDatabase().LoadProblems().join(u'\n').toStdString();
        expectLogbooksNameTheirAircraft(kill);
    }
    EXPECT_GT(leftUnfinished, 0) << "some kills land inside the renumbering";
}

TEST_F(RestoreRenumberingTest, AnArchiveTableThatCannotBeMergedRestoresNothingAndLeavesNoJournal) {
    // Aircraft enough to pass 32,767 beside the folder's own VH-AAA.
    QByteArray crowded;
    for (int id = 1; id <= 32767; ++id) {
        const QByteArray registration = "VH-" + QByteArray::number(id);
        crowded += AircraftBytes({static_cast<int16_t>(id), registration.constData(), "C172", 1, 0});
    }
    const struct {
        const char* what;
        QByteArray table;
        QString says;
    } cases[] = {
        {"a blank type",
         AircraftBytes({1, "VH-BBB", "PA28", 1, 0}) + AircraftBytes({2, "VH-AAA", "C172", 1, 0}) +
             AircraftBytes({3, "VH-CCC", "", 1, 0}),
         QStringLiteral("Record 3 of the aircraft table (VH-CCC): The aircraft type is invalid, please try again.")},
        {"an id of 0", AircraftBytes({1, "VH-BBB", "PA28", 1, 0}) + AircraftBytes({0, "VH-AAA", "C172", 1, 0}),
         QStringLiteral("Record 2 of the aircraft table (VH-AAA): its aircraft id 0 is not above 0.")},
        {"more than 32,767 aircraft", crowded,
         QStringLiteral("The aircraft could not be merged: the aircraft table would hold more than 32,767 aircraft.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetFolder();
        writeFile(archive_ + QStringLiteral("Aircraft.dat"), c.table);
        const std::map<QString, QByteArray> before = Contents(folder_);
        events_.lines.clear();
        Archive restore = newArchive(true);
        restore.ArchivePilots(1, pilots_);
        EXPECT_FALSE(events_.has(QStringLiteral("CompletedSuccessfully")));
        EXPECT_TRUE(events_.has(
            QStringLiteral("GeneralError Nothing was restored: the aircraft of the archive cannot be merged.\r") +
            c.says))
            << events_.lines.join(u'\n').toStdString();
        EXPECT_EQ(Contents(folder_), before);
        EXPECT_FALSE(renumberingJournalThere());
        openStore();
        EXPECT_TRUE(OrvDatabase().LoadProblems().isEmpty()) << OrvDatabase().LoadProblems().join(u'\n').toStdString();
    }
}

}  // namespace
