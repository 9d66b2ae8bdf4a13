// A save's take-in sees another program's save even where the file's stamps cannot
// tell (a clock that ticks once a second or coarser, an in-place write that keeps
// the size, a freed inode handed to the next file): the stamps are frozen here, so
// only the change counter in the folder's lock file tells.
#include "ChildProcess.h"
#include "FileStamp.h"
#include "FileSync.h"
#include "FlightFolderFixture.h"
#include "FolderChangeCounter.h"
#include "FolderLockFile.h"
#include "FolderWriteLock.h"
#include "Pilot.h"
#include "PilotLogbook.h"
#include "PilotWriteLock.h"
#include "TestSupport.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cstdio>
#include <functional>

namespace {

class FrozenStampsTest : public FlightFolderTest {
protected:
    void SetUp() override {
        FlightFolderTest::SetUp();
        writeAircraft({{1, "VH-AAA", "C172"}});
        writePilot("Anna");
        FreezeFileStampsForTests(true);
    }
    void TearDown() override {
        FreezeFileStampsForTests(false);
        FlightFolderTest::TearDown();
    }
    // Another program that does its work and ends.
    static void otherProgram(const std::function<void()>& work) {
        ASSERT_EQ(faults::WaitChild(faults::StartChild(work)), 0);
    }
    // An in-place write of the file's first byte, as it was, under the pilot's lock.
    void writeInPlace(const QString& fileName, const QString& lockedAs) const {
        const PilotWriteLock lock(path(lockedAs));
        QFile file(path(fileName));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray first = file.read(1);
        file.seek(0);
        file.write(first);
    }
    // What a copy or sync tool does to the lock file at the moments of a round.
    struct LockFileTool {
        std::function<void()> beforeReads;
        std::function<void()> beforeSaves;
        std::function<void()> betweenSaves;
    };
    // One round: a date of two entries; two programs each read one of them, then save
    // it in place in turn (the second has read the first's entry before the first
    // saved it), each going first in turn. Then the date holds both changes and its
    // day the flight of both.
    void editInTurn(int round, const LockFileTool& tool = {}) {
        const double date = Serial(2024, 6, round);
        addTwoEntries(date);
        if (tool.beforeReads) tool.beforeReads();
        faults::Pipe ready;
        faults::Pipe go[2];
        auto editor = [&](int index, float hours) {
            return faults::StartChild([&, index, hours] {
                OrvDatabase db;
                db.OpenDatabase(folder_);
                PilotLogbookEntry entry =
                    db.Pilots().Item("Anna").Logbook()->Item(date).Item(static_cast<int16_t>(index));
                ready.send("x");
                go[index - 1].waitByte();
                entry.Command().Day = hours;
                entry.Save();
            });
        };
        const pid_t editors[2] = {editor(1, 2.0f), editor(2, 3.0f)};
        ASSERT_TRUE(ready.waitByte());
        ASSERT_TRUE(ready.waitByte());
        if (tool.beforeSaves) tool.beforeSaves();
        const int first = round % 2;
        go[first].send("x");
        EXPECT_EQ(faults::WaitChild(editors[first]), 0);
        if (tool.betweenSaves) tool.betweenSaves();
        go[1 - first].send("x");
        EXPECT_EQ(faults::WaitChild(editors[1 - first]), 0);
        expectBothEdits(date);
    }
    // Added by another program, so the editors (children of this one) start without
    // counts of their own.
    void addTwoEntries(double date) const {
        otherProgram([this, date] {
            UnsyncedFileSystem unsynced(Files());  // a setup: syncs tell nothing here
            const FileSystemScope scope(unsynced);
            OrvDatabase db;
            db.OpenDatabase(folder_);
            for (int i = 0; i < 2; ++i) {
                PilotLogbookEntry entry = db.Pilots().Item("Anna").Logbook()->Item(date).Add();
                entry.Command().Day = 1.0f;
                entry.Save();
            }
        });
    }
    void expectBothEdits(double date) const {
        OrvDatabase fresh;
        fresh.OpenDatabase(folder_);
        const PilotLogbookDay day = fresh.Pilots().Item("Anna").Logbook()->Item(date);
        ASSERT_EQ(day.Count(), 2);
        EXPECT_EQ(day.Item(1).Command().Day, 2.0f);
        EXPECT_EQ(day.Item(2).Command().Day, 3.0f);
        EXPECT_EQ(storedDay("Anna", date).field(dayFieldFlightTime), 50);
    }
    QByteArray lockPath() const { return QFile::encodeName(path(FolderLockFileName())); }
    void cutLockFileShort() const { ASSERT_EQ(::truncate(lockPath().constData(), 0), 0); }
    // A copy of the lock file as it is now, to be renamed over it later.
    void copyLockFile() const {
        QFile::remove(path(kCopy));
        ASSERT_TRUE(QFile::copy(path(FolderLockFileName()), path(kCopy)));
    }
    void putCopyInPlace() const {
        ASSERT_EQ(::rename(QFile::encodeName(path(kCopy)).constData(), lockPath().constData()), 0);
    }
    static constexpr const char* kCopy = ".orv-lock.copy";
    // The count in a slot of the lock file's table.
    quint64 storedCount(int slot) const {
        const QByteArray lock = readBytes(FolderLockFileName());
        const qsizetype at = kChangeCounterTableOffset + qsizetype{8} * slot;
        return lock.size() >= at + 8 ? qFromLittleEndian<quint64>(lock.constData() + at) : 0;
    }
};

}  // namespace

TEST_F(FrozenStampsTest, TwoProgramsEditingDifferentEntriesOfOneDateInPlaceLeaveTheDayEqualToTheLogbook) {
    constexpr int kRounds = 10;
    open();
    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(round);
        editInTurn(round);
    }
}

TEST_F(FrozenStampsTest, ALockFileCutShortOrReplacedUnderTwoInPlaceEditorsLeavesTheDayEqualToTheLogbook) {
    const auto cut = [this] { cutLockFileShort(); };
    const struct {
        const char* tool;
        LockFileTool steps;
    } cases[] = {
        {"cut short before the reads and between the saves", {cut, {}, cut}},
        {"cut short before every step", {cut, cut, cut}},
        {"cut short between the saves", {{}, {}, cut}},
        {"its table zeroed between the saves",
         {{},
          {},
          [this] {
              writeBytes(FolderLockFileName(),
                         QByteArray(kChangeCounterTableOffset + qsizetype{8} * kChangeCounterSlots, 0));
          }}},
        {"replaced by a copy made before the first save",
         {{}, [this] { copyLockFile(); }, [this] { putCopyInPlace(); }}},
        {"removed between the saves", {{}, {}, [this] { ASSERT_TRUE(QFile::remove(path(FolderLockFileName()))); }}},
    };
    open();
    int round = 0;
    for (const auto& [tool, steps] : cases) {
        SCOPED_TRACE(tool);
        editInTurn(++round, steps);
    }
}

TEST_F(FrozenStampsTest, ASaveCountsItselfInALockFilePutInPlaceWhileItHeldTheLock) {
    // A tool copies the lock file, the first program takes the lock and counts its
    // save in the old file, the tool renames its copy (the count from before) over
    // it, and the second program reads the date while the first still writes.
    open();
    const double date = Serial(2024, 7, 1);
    addTwoEntries(date);
    faults::Pipe ready;
    faults::Pipe lock;
    faults::Pipe locked;
    faults::Pipe write;
    faults::Pipe read;
    faults::Pipe save;
    const pid_t first = faults::StartChild([&] {
        OrvDatabase db;
        db.OpenDatabase(folder_);
        PilotLogbookEntry entry = db.Pilots().Item("Anna").Logbook()->Item(date).Item(1);
        entry.Command().Day = 2.0f;
        ready.send("x");
        lock.waitByte();
        const PilotWriteLock held(path("Anna.60D"));
        locked.send("x");
        write.waitByte();
        entry.Save();
    });
    ASSERT_TRUE(ready.waitByte());
    copyLockFile();
    lock.send("x");
    ASSERT_TRUE(locked.waitByte());
    putCopyInPlace();
    const pid_t second = faults::StartChild([&] {
        OrvDatabase db;
        db.OpenDatabase(folder_);
        PilotLogbookEntry entry = db.Pilots().Item("Anna").Logbook()->Item(date).Item(2);
        read.send("x");
        save.waitByte();
        entry.Command().Day = 3.0f;
        entry.Save();
    });
    ASSERT_TRUE(read.waitByte());
    write.send("x");
    EXPECT_EQ(faults::WaitChild(first), 0);
    save.send("x");
    EXPECT_EQ(faults::WaitChild(second), 0);
    expectBothEdits(date);
}

TEST_F(FrozenStampsTest, AnotherProgramsInPlaceWriteChangesTheStampThisProgramsOwnDoesNot) {
    writeBytes("Anna.60L", QByteArray(314, 'x'));
    const FileStamp read = StampOfFile(path("Anna.60L"));
    const FileStamp aircraft = StampOfFile(path("Aircraft.dat"));
    ASSERT_TRUE(read.exists);

    writeInPlace("Anna.60L", "Anna.60L");
    EXPECT_EQ(StampOfFile(path("Anna.60L")), read);

    // Another program's, under the lock of the same pilot spelt in capitals. The
    // table lies near the start of the lock file, one slot a pilot.
    const int annaSlot = ChangeCounterSlotOfFile(path("anna.60C"));
    const quint64 annaCount = storedCount(annaSlot);
    otherProgram([&] { writeInPlace("Anna.60L", "ANNA.60D"); });
    EXPECT_EQ(storedCount(annaSlot), annaCount + 1);
    const FileStamp taken = StampOfFile(path("Anna.60L"));
    EXPECT_NE(taken, read);
    EXPECT_EQ(StampOfFile(path("Aircraft.dat")), aircraft);  // the shared files count apart

    // A slot's first count is random, its next one more each.
    otherProgram([&] { const FolderWriteLock lock(folder_); });
    const quint64 sharedCount = storedCount(0);
    EXPECT_NE(sharedCount, 0u);
    EXPECT_EQ(StampOfFile(path("Anna.60L")), taken);
    otherProgram([&] { const FolderWriteLock lock(folder_); });
    EXPECT_EQ(storedCount(0), sharedCount + 1);
    EXPECT_NE(StampOfFile(path("Aircraft.dat")), aircraft);
    EXPECT_EQ(StampOfFile(path("Anna.60L")), taken);
    // The lock bytes far out hold nothing.
    EXPECT_LE(readBytes(FolderLockFileName()).size(), kChangeCounterTableOffset + qsizetype{8} * kChangeCounterSlots);
}

TEST_F(FrozenStampsTest, ALockFileThatCannotHoldTheTableLeavesTheStampsToTellAndReadsWorking) {
    // An older program's lock file: no table yet.
    writeBytes(FolderLockFileName(), QByteArray());
    EXPECT_TRUE(StampOfFile(path("Anna.60L")).exists);
    EXPECT_EQ(StampOfFile(path("Anna.60L")).changeCount, 0u);
    open();
    EXPECT_EQ(db_.Pilots().Item("Anna").Logbook()->Item(Serial(2024, 6, 5)).Count(), 0);
    // One that is not a file at all: the stamps still tell, and the open names it
    // (the wording is the lock file tests').
    ASSERT_TRUE(QFile::remove(path(FolderLockFileName())));
    ASSERT_TRUE(QDir(folder_).mkdir(FolderLockFileName()));
    FreezeFileStampsForTests(false);
    const FileStamp stamp = StampOfFile(path("Anna.60L"));
    EXPECT_TRUE(stamp.exists);
    EXPECT_EQ(stamp.changeCount, 0u);
    EXPECT_EQ(stamp.size, readBytes("Anna.60L").size());
    EXPECT_EQ(RaisedBy([&] { open(); }).number(), 75);
}
