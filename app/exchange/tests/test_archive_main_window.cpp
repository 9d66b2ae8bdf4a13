// The main window's Archive / Transfer Data over the open pilot: a restore that
// brought the pilot's files in replaces what the window shows; the entry on screen
// is dropped, never stored over the restored day.
#include "Archive.h"
#include "DayEntryFixture.h"
#include "ExchangeTools.h"
#include "FakeDrives.h"

namespace {

// Drives the main window's archive command with a pilot open and an unstored duty typed in, using
// a callback in Program.Links.Features in place of the archive window. The callback's answer says
// whether files came back for that pilot: true makes the window take the day from disk, false
// leaves the typed entry to be stored. Both tests then read the pilot's file from disk and look up
// the day that was on screen.
class ArchiveMainWindowTest : public DayEntryTest {
protected:
    static DayRecord DutyDay(double date, int32_t on, int32_t off) {
        DayRecord day = DayRecord::blank(date);
        day.setField(dayFieldDuty1On, on);
        day.setField(dayFieldDuty1Off, off);
        return day;
    }
    QTemporaryDir archiveDir_;
    FakeDrives drives_;
};

TEST_F(ArchiveMainWindowTest, ARestoreOfTheOpenPilotShowsTheRestoredDayAndStoresNothingOverIt) {
    // The archive holds Fay's days with a 0900 sign-on.
    const QString archive = archiveDir_.path() + u'/';
    writePilot(QStringLiteral("Fay"), {DutyDay(kToday - 1, 900, 1700), DutyDay(kToday, 900, 1700)});
    for (const QString& name : FolderFiles(folder_)) ASSERT_TRUE(QFile::copy(folder_ + name, archive + name));
    // Three sign-ons keep the sources apart: 0900 in the archive, 0800 on disk, 1000 typed. The
    // value found at the end tells which one won.
    for (const QString& name : FolderFiles(folder_)) QFile::remove(folder_ + name);
    writePilot(QStringLiteral("Fay"), {DutyDay(kToday - 1, 800, 1600), DutyDay(kToday, 800, 1600)});
    openWindow(QStringLiteral("Fay"));
    const double shown = workDate();
    typeDuty(1, QStringLiteral("1000"), QStringLiteral("1800"));

    session_.Program.Links.Features.ShowArchiveForPilot = [&](frmMain&, const QString& pilot) {
        Archive restore;
        restore.DataPath = folder_;
        restore.ArchivePath = archive;
        // The data folder already holds the pilot's 0800 files, so the restore has to replace
        // them.
        restore.OverwriteFiles = true;
        restore.ArchivePilots(1, {pilot});
        return restore.RestoredAnyFile();
    };
    form().mnuArchive_Click();

    DayRecordSet days;
    ASSERT_TRUE(ReadPilotDaysReadOnly(folder_ + QStringLiteral("Fay"), days));
    const int16_t n = FindDayIndex(days, shown);
    ASSERT_GT(n, 0);
    // 1000 here would mean the typed entry was stored over the restored day, and 800 that nothing
    // was restored.
    EXPECT_EQ(days.Day(n).field(dayFieldDuty1On), 900);
    EXPECT_EQ(EntryBoxOf(form(), 0)->text(), QStringLiteral("0900"));
    EXPECT_EQ(workDate(), shown);
}

TEST_F(ArchiveMainWindowTest, WithoutARestoreTheShownEntryIsStoredAsBefore) {
    writePilot(QStringLiteral("Fay"), {DutyDay(kToday - 1, 800, 1600), DutyDay(kToday, 800, 1600)});
    openWindow(QStringLiteral("Fay"));
    const double shown = workDate();
    typeDuty(1, QStringLiteral("1000"), QStringLiteral("1800"));
    session_.Program.Links.Features.ShowArchiveForPilot = [](frmMain&, const QString&) { return false; };
    form().mnuArchive_Click();
    DayRecordSet days;
    ASSERT_TRUE(ReadPilotDaysReadOnly(folder_ + QStringLiteral("Fay"), days));
    // The typed 1000 replaces the 800 on disk, since the callback reported no restored files.
    EXPECT_EQ(days.Day(FindDayIndex(days, shown)).field(dayFieldDuty1On), 1000);
}

}  // namespace
