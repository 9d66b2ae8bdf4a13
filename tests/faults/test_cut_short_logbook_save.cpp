// A logbook save killed between its logbook write and its day figures: the next
// open brings those dates back in line, unless the save is still running (its lock
// is held) or the program only reads, which reports it instead.
#include "ChildProcess.h"
#include "DataStore.h"
#include "FlightFolderFixture.h"
#include "LogbookSaveMarker.h"
#include "Pilot.h"
#include "PilotLogbook.h"
#include "PilotWriteLock.h"

#include <cmath>
#include <csignal>
#include <cstring>
#include <map>
#include <random>

namespace {

const double kFirstDate = Serial(2024, 3, 1);
constexpr int kDates = 6;
const QString kMarker = QStringLiteral("Anna.60L-saving");

class CutShortSaveTest : public FlightFolderTest {
protected:
    void SetUp() override {
        FlightFolderTest::SetUp();
        writeAircraft({{1, "VH-AAA", "C172"}});
    }

    // Each date whose day flight time is not the sum of its logbook entries' hours,
    // summed in index order as a save sums them, read straight from the files.
    std::vector<QString> disagreements() const {
        std::map<double, std::map<int16_t, float>> hoursByIndex;
        const QByteArray logbook = readBytes("Anna.60L");
        for (qsizetype off = 0; off + 314 <= logbook.size(); off += 314) {
            const QByteArray record = logbook.mid(off, 314);
            double date = 0;
            std::memcpy(&date, record.constData(), sizeof date);
            hoursByIndex[date][fixture::readLe16(record, 8)] += fixture::readF32(record, 210);
        }
        std::vector<QString> found;
        for (int d = 0; d < kDates; ++d) {
            const double date = kFirstDate + d;
            float sum = 0;
            for (const auto& [index, hours] : hoursByIndex[date]) sum = sum + hours;
            const int32_t stored = storedDay("Anna", date).field(dayFieldFlightTime);
            if (stored != std::lround(sum * 10))
                found.push_back(QStringLiteral("day %1: %2 tenths, logbook %3 h").arg(d + 1).arg(stored).arg(sum));
        }
        return found;
    }
};

// Saves, edits and deletes entries on a few dates until it is killed: single
// entries written in place, batches and deletes that rewrite the file whole.
void SaveUntilKilled(const QString& folder, unsigned seed, const faults::Pipe& ready) {
    OrvDatabase db;
    db.OpenDatabase(folder);
    const std::shared_ptr<PilotLogbook> logbook = db.Pilots().Item("Anna").Logbook();
    std::mt19937 random(seed);
    auto date = [&] { return kFirstDate + static_cast<double>(random() % kDates); };
    auto hours = [&] { return 0.5f * static_cast<float>(1 + random() % 6); };
    ready.send("r");
    for (;;) {
        const PilotLogbookDay day = logbook->Item(date());
        const int16_t count = day.Count();
        switch (random() % 4) {
        case 0: {
            PilotLogbookEntry entry = day.Add();
            entry.Command().Day = hours();
            entry.Save();
            break;
        }
        case 1: {
            PilotLogbookEntry first = day.Add();
            PilotLogbookEntry second = logbook->Item(date()).Add();
            first.Command().Day = hours();
            second.Command().Day = hours();
            logbook->SaveEntries({&first, &second});
            break;
        }
        case 2:
            if (count > 0) {
                PilotLogbookEntry entry = day.Item(static_cast<int16_t>(1 + random() % count));
                entry.Command().Day = hours();
                entry.Save();
            }
            break;
        default:
            if (count > 0) logbook->Delete(day.Item(static_cast<int16_t>(1 + random() % count)));
        }
    }
}

}  // namespace

TEST_F(CutShortSaveTest, ASaveKilledAtAnyMomentLeavesNoDisagreementAfterTheNextOpen) {
    writePilot("Anna");
    std::mt19937 random(20240315);
    int killedMidSave = 0;
    for (unsigned round = 0; round < 40; ++round) {
        faults::Pipe ready;
        const pid_t saver = faults::StartChild([&] {
            ready.closeRead();
            SaveUntilKilled(folder_, round, ready);
        });
        ready.closeWrite();
        ASSERT_TRUE(ready.waitByte());
        ::usleep(random() % 25000);
        ::kill(saver, SIGKILL);
        ASSERT_EQ(faults::WaitChild(saver), 128 + SIGKILL);
        if (exists(kMarker)) ++killedMidSave;

        open();
        EXPECT_FALSE(exists(kMarker)) << "round " << round;
        const std::vector<QString> found = disagreements();
        EXPECT_TRUE(found.empty()) << "round " << round << ": " << found.front().toStdString();
    }
    std::printf("%d of 40 kills fell inside a save\n", killedMidSave);
}

// A save cut short after its logbook write: the logbook holds 3.0 h on 1 March, the
// day record still nothing.
TEST_F(CutShortSaveTest, AnOpenFinishesACutShortSaveOnlyWhenItMayWriteAndTheSaveIsNotRunning) {
    writePilot("Anna", {{.date = kFirstDate, .index = 1, .commandDay = 3.0f}});
    open();
    const QByteArray logbook = readBytes("Anna.60L");
    const LogbookSaveMarker cutShort(PilotEntry("Anna"), LogbookWrite{0, logbook, logbook.size()}, {kFirstDate});
    ASSERT_TRUE(exists(kMarker));

    // A program that only reads reports it and changes nothing.
    SetCutShortSaveRepair(false);
    open();
    SetCutShortSaveRepair(true);
    ASSERT_EQ(db_.LoadProblems().size(), 1);
    EXPECT_TRUE(
        db_.LoadProblems().first().startsWith("Pilot Anna: a logbook save was cut short (Anna.60L-saving is there)"))
        << db_.LoadProblems().first().toStdString();
    EXPECT_TRUE(exists(kMarker));
    EXPECT_EQ(storedDay("Anna", kFirstDate).field(dayFieldFlightTime), 0);

    // While another program holds the pilot's lock, its save is still running.
    faults::LockHoldingChild holder(path("Anna.60D"));
    open();
    EXPECT_TRUE(db_.LoadProblems().isEmpty());
    EXPECT_TRUE(exists(kMarker));
    EXPECT_EQ(storedDay("Anna", kFirstDate).field(dayFieldFlightTime), 0);
    EXPECT_EQ(holder.release(), 0);

    open();
    EXPECT_FALSE(exists(kMarker));
    EXPECT_EQ(storedDay("Anna", kFirstDate).field(dayFieldFlightTime), 30);
}

// Killed before its logbook write: the logbook is the old one, so a day's own
// figures (entered before the pilot kept a logbook) are not summed away.
TEST_F(CutShortSaveTest, ASaveCutShortBeforeItsLogbookWriteLeavesTheDaysAsTheyWere) {
    writePilot("Anna");
    writeDays("Anna", {Day(Serial(2024, 1, 1)), Day(kFirstDate, {{dayFieldFlightTime, 20}})});
    open();
    const QByteArray unwritten = EntryBytes({.date = kFirstDate, .index = 1, .commandDay = 1.0f});
    const LogbookSaveMarker cutShort(PilotEntry("Anna"), LogbookWrite{0, unwritten, unwritten.size()}, {kFirstDate});

    open();
    EXPECT_FALSE(exists(kMarker));
    EXPECT_TRUE(db_.LoadProblems().isEmpty());
    EXPECT_EQ(storedDay("Anna", kFirstDate).field(dayFieldFlightTime), 20);
}

// Another program's in-place write of entry 2 torn by a kill after this program read
// the entry: the check before a save finishes that save first, as the save itself
// does, so both find entry 2 as it was read and the edit goes through.
TEST_F(CutShortSaveTest, TheCheckBeforeASaveFinishesASaveCutShortAsTheSaveDoes) {
    writePilot("Anna", {{.date = kFirstDate, .index = 1, .commandDay = 1.0f},
                        {.date = kFirstDate, .index = 2, .commandDay = 2.0f}});
    open();
    const std::shared_ptr<PilotLogbook> logbook = db_.Pilots().Item("Anna").Logbook();
    PilotLogbookEntry second = logbook->Item(kFirstDate).Item(2);
    const QByteArray before = readBytes("Anna.60L");
    const QByteArray written =
        EntryBytes({.date = kFirstDate, .index = 2, .commandDay = 4.0f, .instrumentGround = 0.5f});
    const LogbookSaveMarker cutShort(PilotEntry("Anna"), LogbookWrite{314, written, before.size()}, {kFirstDate});
    writeBytes("Anna.60L", before.left(314) + written.left(220) + before.mid(314 + 220));

    second.Command().Day = 3.0f;
    EXPECT_TRUE(logbook->ChangedElsewhere({&second}).empty());
    EXPECT_FALSE(exists(kMarker));
    EXPECT_EQ(readBytes("Anna.60L"), before);
    logbook->SaveEntries({&second});
    EXPECT_EQ(storedDay("Anna", kFirstDate).field(dayFieldFlightTime), 40);
}
