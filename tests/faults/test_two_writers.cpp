// Two programs writing one pilot's files: every day both add is kept, a program
// that finds the pilot's files busy past its wait says so and writes nothing, and a
// folder that cannot be written is named as such.
#include "ChildProcess.h"
#include "FlightFolderFixture.h"
#include "Pilot.h"
#include "PilotDay.h"
#include "PilotDays.h"
#include "PilotHours.h"
#include "PilotLogbook.h"
#include "PilotWriteLock.h"
#include "RecordFile.h"

#include <sys/stat.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <map>

namespace {

const double kMarch1 = Serial(2024, 3, 1);

// The lock wait is a setting of the whole process, so it is remembered before each test and
// restored after it. Otherwise a short wait set here would carry over into later tests.
class TwoWritersTest : public FlightFolderTest {
protected:
    void SetUp() override {
        FlightFolderTest::SetUp();
        writeAircraft({{1, "VH-AAA", "C172"}});
        writePilot("Anna");
        previousWait_ = PilotWriteLockWaitMs();
    }
    void TearDown() override {
        SetPilotWriteLockWaitMs(previousWait_);
        FlightFolderTest::TearDown();
    }
    Pilot anna() const { return db_.Pilots().Item("Anna"); }
    // Writes the flight time straight into the day record, whereas saveEntry() goes through the
    // logbook, whose save then updates the day.
    void saveFlight(double date, float hours) const {
        PilotHours dayHours = anna().Days().Item(date).Hours();
        dayHours.setFlightTime(hours);
        dayHours.Save();
    }
    void saveEntry(double date, float commandDay) const {
        PilotLogbookEntry entry = anna().Logbook()->Item(date).Add();
        entry.Command().Day = commandDay;
        entry.Save();
    }

    int previousWait_ = 0;
};

// Root writes anywhere: the child that tries a folder it may not write runs as nobody.
void DropRoot() {
    if (::geteuid() != 0) return;
    // The group goes first, because a process that has given up root may no longer change it. Exit
    // code 3 makes the parent's check on the child fail, so the test cannot pass while still
    // running as root.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
}

}  // namespace

TEST_F(TwoWritersTest, TwoProgramsAddingDaysToOnePilotKeepEveryDayOfBoth) {
    constexpr int kDaysEach = 1500;
    const double first = Serial(2000, 1, 1);
    faults::Pipe go;
    auto writer = [&](int parity) {
        return faults::StartChild([&, parity] {
            go.closeWrite();
            OrvDatabase db;
            db.OpenDatabase(folder_);
            go.waitByte();  // both start at once
            for (int i = 0; i < kDaysEach; ++i) {
                // Parity 0 takes days 0, 2, 4 up to 2998 and parity 1 takes 1, 3, 5 up to 2999.
                // The programs never save the same date, but their records interleave throughout.
                PilotHours hours = db.Pilots().Item("Anna").Days().Item(first + 2 * i + parity).Hours();
                hours.setFlightTime(1.5f);
                hours.Save();
            }
        });
    };
    const pid_t even = writer(0);
    const pid_t odd = writer(1);
    go.closeWrite();
    EXPECT_EQ(faults::WaitChild(even), 0);
    EXPECT_EQ(faults::WaitChild(odd), 0);

    const QByteArray file = readBytes("Anna.60D");
    // The one extra record is the day the pilot's file held before either program started.
    EXPECT_EQ(file.size(), (1 + 2 * kDaysEach) * kDayRecordSize);
    std::map<int32_t, int> recordsOfDate;
    for (qsizetype off = 0; off + kDayRecordSize <= file.size(); off += kDayRecordSize) {
        const DayRecord day = DayRecord::fromBytes(file, off);
        ++recordsOfDate[day.date()];
        if (day.date() >= first && day.date() < first + 2 * kDaysEach) {
            EXPECT_EQ(day.field(dayFieldFlightTime), 15) << day.date();
        }
    }
    int lost = 0;
    // A date counts as lost unless it has exactly one record, so a day stored twice is caught as
    // well as a missing one.
    for (int d = 0; d < 2 * kDaysEach; ++d)
        if (recordsOfDate[static_cast<int32_t>(first) + d] != 1) ++lost;
    EXPECT_EQ(lost, 0);
}

TEST_F(TwoWritersTest, AWriteWaitsForAnotherProgramsLockThenSaysThePilotIsBusyAndWritesNothing) {
    open();
    faults::LockHoldingChild holder(path("Anna.60D"));
    SetPilotWriteLockWaitMs(300);
    const QByteArray days = readBytes("Anna.60D");
    const QByteArray logbook = readBytes("Anna.60L");
    QElapsedTimer timer;
    timer.start();
    const OrvError dayError = RaisedBy([&] { saveFlight(kMarch1, 2.0f); });
    // Taken before the second save, so that only one wait is measured.
    const qint64 waited = timer.elapsed();
    const OrvError logbookError = RaisedBy([&] { saveEntry(kMarch1, 2.0f); });
    for (const OrvError& error : {dayError, logbookError}) {
        EXPECT_EQ(error.number(), 70);
        EXPECT_EQ(error.description(), "The files of pilot Anna are being written by another program.");
    }
    // The lower bound shows that the save waited its full time before giving up. The upper one is
    // wide, to allow for a slow machine.
    EXPECT_GE(waited, 300);
    EXPECT_LT(waited, 5000);
    EXPECT_EQ(readBytes("Anna.60D"), days);
    EXPECT_EQ(readBytes("Anna.60L"), logbook);
    EXPECT_FALSE(exists("Anna.60L-saving"));

    EXPECT_EQ(holder.release(), 0);
    saveFlight(kMarch1, 2.0f);
    saveEntry(kMarch1, 3.0f);
    // The logbook's sum replaces the 2.0 hours set directly on the day: the result is 30, not 20
    // or 50.
    EXPECT_EQ(storedDay("Anna", kMarch1).field(dayFieldFlightTime), 30);
}

TEST_F(TwoWritersTest, TheLockOutlivesEveryOtherHandleThisProgramClosesOnTheDayFile) {
    faults::Pipe go;
    faults::Pipe answer;
    // Forked before the lock is taken, so the probe inherits no handle that carries it and
    // competes as a separate program.
    const pid_t probe = faults::StartChild([&] {
        go.closeWrite();
        answer.closeRead();
        go.waitByte();
        const PilotWriteLock attempt(path("Anna.60D"), PilotWriteLock::Wait::No);
        answer.send(attempt.held() ? "taken" : "busy");
    });
    go.closeRead();
    answer.closeWrite();

    const PilotWriteLock outer(path("Anna.60D"));
    {
        // Nested: a record store inside a date move's lock, reached through another file of the pilot.
        const PilotWriteLock inner(path("Anna.60R"));
        EXPECT_TRUE(inner.held());
    }
    // POSIX record locks vanish when their process closes any descriptor of the file. Opening and
    // closing the day file here would free a lock held that way.
    RecordFile other(path("Anna.60D"), kDayRecordSize);
    other.close();
    // The probe tries only now, after the nested lock and the other handle are both gone.
    go.closeWrite();
    EXPECT_EQ(answer.readAll(), "busy");
    EXPECT_EQ(faults::WaitChild(probe), 0);
}

TEST_F(TwoWritersTest, AFolderThatCannotBeWrittenIsNamedAsSuchNotAsBusy) {
    open();
    const QByteArray logbook = readBytes("Anna.60L");
    const QByteArray days = readBytes("Anna.60D");
    // The child may run as another user, so the files and the folder are first opened up to let it
    // open the database normally.
    for (const QString& file : QDir(folder_).entryList(QDir::Files)) ::chmod(QFile::encodeName(path(file)), 0666);
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()), 0777), 0);

    faults::Pipe ready;
    faults::Pipe go;
    faults::Pipe texts;
    const pid_t child = faults::StartChild([&] {
        ready.closeRead();
        go.closeWrite();
        texts.closeRead();
        DropRoot();
        SetPilotWriteLockWaitMs(100);
        OrvDatabase db;
        db.OpenDatabase(folder_);
        PilotLogbookEntry entry = db.Pilots().Item("Anna").Logbook()->Item(kMarch1).Add();
        entry.Command().Day = 2.0f;
        // Tells the parent that opening and reading are done. The permissions may be withdrawn
        // only after this, or the child would fail earlier than intended.
        ready.send("r");
        go.waitByte();
        // The records could be written in place, but the save's marker cannot be created.
        texts.send(RaisedBy([&] { entry.Save(); }).description().toUtf8() + '\n');
        // A day file that cannot be opened for writing cannot be locked either.
        texts.send(RaisedBy([&] { PilotWriteLock lock(path("Anna.60D")); }).description().toUtf8() + '\n');
    });
    ready.closeWrite();
    go.closeRead();
    texts.closeWrite();
    ASSERT_TRUE(ready.waitByte());
    ::chmod(QFile::encodeName(dir_.path()), 0555);
    ::chmod(QFile::encodeName(path("Anna.60D")), 0644);
    go.closeWrite();
    // Reads until the child closes its end, so both texts are in before its exit code is checked.
    const QByteArray answers = texts.readAll();
    EXPECT_EQ(faults::WaitChild(child), 0);
    ::chmod(QFile::encodeName(dir_.path()), 0755);

    const QString folderText = QStringLiteral("The folder %1 cannot be written.").arg(dir_.path());
    // Both attempts give the same text, naming the folder even where it is the day file that
    // cannot be opened.
    EXPECT_EQ(QString::fromUtf8(answers), folderText + '\n' + folderText + '\n');
    EXPECT_EQ(readBytes("Anna.60L"), logbook);
    EXPECT_EQ(readBytes("Anna.60D"), days);
}
