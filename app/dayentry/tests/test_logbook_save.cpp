// Storing the shown day writes the logbook grid back: every row into its entry,
// new rows as the next entries of their date in grid order, and the day figures
// the library recomputes from them.
#include "LogbookFixture.h"
#include "MainWindowControls.h"

#include "FileSystem.h"
#include "PilotLogbook.h"

// The tests fill a pilot's logbook file through openLogbook, edit the grid as a user would, store
// it, and then compare the raw file, the day records, the row tags and the messages. They reach
// the store by several routes: moving to the next day, SaveCurrentDay, the toolbar's Save, closing
// the window, or LogbookSave itself. Called directly, LogbookSave hands an error to its caller;
// through the toolbar the same failure becomes a message and the grid is reloaded from disk. Grid
// rows run in date order while entryRecord counts records in file order, so the two numbers can
// differ for one entry. Tags tie them together: they give the date and index of each stored row.
class LogbookSaveTest : public LogbookTest {
protected:
    // A column's heading with the group headings above it, as a message names it.
    QString ColumnHeading(int column) {
        // Climbs from the innermost heading to the outermost and puts each one in front, so a
        // heading B under a group A gives "A B". The space is added only once there is text to
        // separate, which leaves no trailing blank. The climb starts from the cell in row 1, so
        // the grid must hold a row.
        QString title;
        for (std::optional<::Header> header = cell(1, column).ParentHeader(); header; header = header->Parent())
            title = header->Text() + (title.isEmpty() ? QString() : u' ' + title);
        return title;
    }
};

// Covers existing rows, an edited row and a new row in one store. The entry of the 3rd comes last
// in the file but first in the grid, so a save that mixed up grid rows and file records would fail
// here.
TEST_F(LogbookSaveTest, StoringTheDayWritesEveryRowToTheLogbookByteForByte) {
    openLogbook(
        {EntryRow{.date = kMar12, .index = 1, .aircraft = 2, .commandDay = 2.0f, .commandNight = 0.5f},
         EntryRow{.date = kMar12, .index = 2, .aircraft = 1, .dualDay = 1.0f},
         EntryRow{.date = kMar03, .index = 1, .aircraft = 3, .commandDay = 1.5f, .pilotInCommand = "Capt Reid"}});
    // Rows: 1 the 3rd, 2 and 3 the 12th.
    enterCombo(3, 4, "F/O Lane");
    // Row 3 is the 12th's entry 2, so this and the next two values land in file record 2, while
    // column 26 of row 2 goes to record 1.
    enterCombo(3, 5, "Cadet Moss");
    enter(3, 12, "1.5");
    enter(3, 7, "0.4");
    enter(2, 26, "1.1");
    ControlOf<QPushButton>(form(), "cmdLogbookAdd")->click();  // row 4: VH-ONE, a new entry of the 12th
    enterCombo(4, 6, "YBBN-YSSY");
    enter(4, 14, "2");
    enter(4, 27, "0.3");

    // Moving on a day stores the shown one first; no separate save is called.
    ASSERT_TRUE(GoToNextDay(session_));
    const QByteArray file = logbookFile();
    // Each entry takes 314 bytes: three were there and the added row makes the fourth.
    ASSERT_EQ(file.size(), 4 * 314);
    // An empty pilot in command was shown as "Self" and is stored so.
    EXPECT_EQ(entryRecord(file, 1), EntryBytes({.date = kMar12,
                                                .index = 1,
                                                .aircraft = 2,
                                                .commandDay = 2.0f,
                                                .commandNight = 0.5f,
                                                .instrumentFlight = 1.1f,
                                                .pilotInCommand = "Self"}));
    // The typed 1.5 replaces the stored dual time of 1.0, and the instructor time from column 7
    // has its own field.
    EXPECT_EQ(entryRecord(file, 2), EntryBytes({.date = kMar12,
                                                .index = 2,
                                                .aircraft = 1,
                                                .dualDay = 1.5f,
                                                .instructor1 = 0.4f,
                                                .pilotInCommand = "F/O Lane",
                                                .otherPilotOrCrew = "Cadet Moss"}));
    EXPECT_EQ(
        entryRecord(file, 3),
        EntryBytes({.date = kMar03, .index = 1, .aircraft = 3, .commandDay = 1.5f, .pilotInCommand = "Capt Reid"}));
    // The new entry goes to the end of the file, after the record of the 3rd, yet its index is 3
    // because the 12th already had entries 1 and 2.
    EXPECT_EQ(entryRecord(file, 4), EntryBytes({.date = kMar12,
                                                .index = 3,
                                                .aircraft = 1,
                                                .commandDay = 2.0f,
                                                .instrumentGround = 0.3f,
                                                .pilotInCommand = "Self",
                                                .details = "YBBN-YSSY"}));

    // The 12th's day figures are the sums of its entries.
    const DayRecord day = storedDay(kMar12);
    // Day figures count tenths of an hour: 2.0 + 0.5 from entry 1, 1.5 from entry 2 and 2.0 from
    // entry 3 make 6.0, stored as 60. The instructor's 0.4 and the 0.3 on the ground are not part
    // of it.
    EXPECT_EQ(day.field(dayFieldFlightTime), 60);
    EXPECT_EQ(day.field(dayFieldNightFlightTime), 5);
    EXPECT_EQ(day.field(dayFieldInstrumentFlightTime), 11);
    EXPECT_EQ(day.extension(dayExtInstrumentGround), 3);
    EXPECT_FALSE(form().GridEdited());
    EXPECT_EQ(workDate(), kMar13);
    // The new row now carries a real index, so a later store finds it as an existing entry.
    EXPECT_EQ(tags(), QStringList({tag(kMar03, 1), tag(kMar12, 1), tag(kMar12, 2), tag(kMar12, 3)}));
    EXPECT_EQ(cell(4, 1).BackColor(), -1);
}

// The two added rows get different hours, 3 and 4, so that swapped indexes would show.
TEST_F(LogbookSaveTest, NewRowsOfADateBecomeItsNextEntriesInGridOrder) {
    openLogbook({EntryRow{.date = kMar12, .index = 1, .aircraft = 1, .commandDay = 1.0f},
                 EntryRow{.date = kMar12, .index = 2, .aircraft = 1, .commandDay = 1.1f}});
    ControlOf<QPushButton>(form(), "cmdLogbookAdd")->click();
    enter(3, 14, "3");
    ControlOf<QPushButton>(form(), "cmdLogbookAdd")->click();
    enter(4, 14, "4");
    ASSERT_TRUE(form().Logbook().LogbookSave());
    EXPECT_EQ(tags(), QStringList({tag(kMar12, 1), tag(kMar12, 2), tag(kMar12, 3), tag(kMar12, 4)}));
    const std::shared_ptr<PilotLogbook> logbook = form().Pilot().Logbook();
    EXPECT_FLOAT_EQ(logbook->Item(kMar12).Item(3).Command().Day, 3.0f);
    EXPECT_FLOAT_EQ(logbook->Item(kMar12).Item(4).Command().Day, 4.0f);
    // The window's own day records read back what the library wrote.
    const DayRecordSet& days = session_.CurrentDays;
    // 1.0 + 1.1 + 3.0 + 4.0 is 9.1 hours, or 91 tenths.
    EXPECT_EQ(days.Day(FindDayIndex(days, kMar12)).field(dayFieldFlightTime), 91);
}

// The grid has separate columns for single and multi-engine hours, but the record has one field
// for both. Reading the old columns after the change of aircraft would lose the hours.
TEST_F(LogbookSaveTest, ARowMovedToAMultiEngineAircraftWritesItsHoursFromTheMultiEngineColumns) {
    openLogbook({EntryRow{.date = kMar12,
                          .index = 1,
                          .aircraft = 1,
                          .dualDay = 1.0f,
                          .coPilotNight = 0.2f,
                          .pilotInCommand = "Capt Reid"}});
    enterCombo(1, 3, "VH-TWO");
    // Picking the other aircraft has already moved the dual time to column 20, before any store.
    ASSERT_EQ(text(1, 20), "1.0");
    ASSERT_TRUE(SaveCurrentDay(session_));
    EXPECT_EQ(entryRecord(logbookFile(), 1), EntryBytes({.date = kMar12,
                                                         .index = 1,
                                                         .aircraft = 2,
                                                         .dualDay = 1.0f,
                                                         .coPilotNight = 0.2f,
                                                         .pilotInCommand = "Capt Reid"}));
}

// The return value is true when the grid was edited or held a new row, and false when there was
// nothing to store.
TEST_F(LogbookSaveTest, TheSaveTellsWhetherTheGridWasEditedOrHeldANewRow) {
    openLogbook(
        {EntryRow{.date = kMar12, .index = 1, .aircraft = 1, .commandDay = 1.0f, .pilotInCommand = "Capt Reid"}});
    // The entry names its pilot in command on purpose: an empty one would be stored as "Self" and
    // the file would differ even without an edit.
    const QByteArray before = logbookFile();
    EXPECT_FALSE(form().Logbook().LogbookSave());
    EXPECT_EQ(logbookFile(), before);

    // A started edit counts even when nothing changed.
    form().setGridEdited(true);
    EXPECT_TRUE(form().Logbook().LogbookSave());
    EXPECT_FALSE(form().GridEdited());
    EXPECT_EQ(logbookFile(), before);

    ControlOf<QPushButton>(form(), "cmdLogbookAdd")->click();
    // Clearing the flag leaves the new row as the only reason to store.
    form().setGridEdited(false);
    EXPECT_TRUE(form().Logbook().LogbookSave());
    EXPECT_EQ(logbookFile().size(), 2 * 314);
}

// The bad row is an existing one and the added row is valid, so the unchanged file shows that the
// good row was not written on its own either.
TEST_F(LogbookSaveTest, ARowNamingNoAircraftStopsTheSaveBeforeAnythingIsWritten) {
    openLogbook(
        {EntryRow{.date = kMar12, .index = 1, .aircraft = 1, .commandDay = 1.0f, .pilotInCommand = "Capt Reid"}});
    const QByteArray before = logbookFile();
    ControlOf<QPushButton>(form(), "cmdLogbookAdd")->click();
    enter(2, 14, "2");
    // Setting the cell's text directly gets past the list of registrations, which would not offer
    // this one.
    cell(1, 3).setText(QStringLiteral("VH-GONE"));
    EXPECT_NE(RaisedBy([&] { form().Logbook().LogbookSave(); }).number(), 0);
    EXPECT_EQ(logbookFile(), before);
    // The edit flag survives the error, so the rows still count as unsaved.
    EXPECT_TRUE(form().GridEdited());
}

TEST_F(LogbookSaveTest, AnEntryDeletedAndRestoredByUndoIsStoredAsTheDatesNextEntry) {
    const EntryRow first{.date = kMar12, .index = 1, .aircraft = 2, .commandDay = 2.0f, .pilotInCommand = "Capt Reid"};
    const EntryRow second{.date = kMar12,
                          .index = 2,
                          .aircraft = 1,
                          .dualDay = 1.0f,
                          .instrumentGround = 0.3f,
                          .pilotInCommand = "Capt Reid",
                          .details = "YBBN-YSSY"};
    const EntryRow third{.date = kMar12, .index = 3, .aircraft = 3, .commandDay = 0.8f, .pilotInCommand = "Capt Reid"};
    openLogbook({first, second, third});
    // The clicked cell picks the row to delete, and the answer has to be queued before the button
    // asks its question.
    click(2, 5);
    prompts_.answerMessage(answerYes);
    ControlOf<QPushButton>(form(), "cmdLogbookDelete")->click();
    ControlOf<QAction>(form(), "mnuUndo")->trigger();
    // Undo brings the row back at the end with index 0, the mark of a row that has no entry in the
    // file yet.
    ASSERT_EQ(tags(), QStringList({tag(kMar12, 1), tag(kMar12, 2), tag(kMar12, 0)}));
    ASSERT_TRUE(SaveCurrentDay(session_));

    // The third entry moved up to index 2; the restored one follows it as entry 3.
    EntryRow moved = third;
    moved.index = 2;
    EntryRow restored = second;
    restored.index = 3;
    EXPECT_EQ(logbookFile(), EntryBytes(first) + EntryBytes(moved) + EntryBytes(restored));
    // 2.0 + 0.8 + 1.0 is 3.8 hours; the restored entry's ground time of 0.3 is left out.
    EXPECT_EQ(storedDay(kMar12).field(dayFieldFlightTime), 38);
    EXPECT_EQ(tags(), QStringList({tag(kMar12, 1), tag(kMar12, 2), tag(kMar12, 3)}));
}

// No key ends the edit after the typing, so the value is still in the open editor when the window
// closes. Closing has to take it into the cell before the store, or 1.0 would stay.
TEST_F(LogbookSaveTest, ClosingTheWindowDuringAnEditStoresTheTypedHours) {
    openLogbook(
        {EntryRow{.date = kMar12, .index = 1, .aircraft = 1, .commandDay = 1.0f, .pilotInCommand = "Capt Reid"}});
    selectByClick(1, 14);
    key(Qt::Key_Return);
    typeText("2.5");
    form().close();
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(
        entryRecord(logbookFile(), 1),
        EntryBytes({.date = kMar12, .index = 1, .aircraft = 1, .commandDay = 2.5f, .pilotInCommand = "Capt Reid"}));
    EXPECT_EQ(storedDay(kMar12).field(dayFieldFlightTime), 25);
}

// Another program changes or deletes an entry after the window read it: the save
// or delete is refused with a message naming the pilot. A refused save names what
// was typed and shows the logbook as it is on disk, so the user can type it again.
TEST_F(LogbookSaveTest, AnEntryAnotherProgramChangedIsNotOverwrittenAndTheTypedValueIsNamed) {
    const EntryRow read{.date = kMar12, .index = 1, .aircraft = 1, .commandDay = 1.0f, .pilotInCommand = "Capt Reid"};
    openLogbook({read});
    enter(1, 14, "2.5");
    ASSERT_EQ(text(1, 14), QStringLiteral("2.5"));
    EntryRow changed = read;
    changed.details = "YBBN-YBCG";
    // Rewrites the file behind the window's back, so the entry on disk no longer matches the one
    // the window read.
    writeLogbook({changed});

    form().Toolbar_ButtonClick(QStringLiteral("Save"));
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text,
              QStringLiteral("Another program changed or deleted this logbook entry of pilot Fay after it was read, "
                             "so it was not saved. Open the entry again to see it as it is now.\r\n\r\n"
                             "The logbook shows its entries as they are on disk again. What was typed, to type "
                             "again:\r\n") +
                  text(1, 1) + QStringLiteral(", entry 1: ") + ColumnHeading(14) + QStringLiteral(" 2.5"));
    EXPECT_EQ(prompts_.messages[0].icon(), mbCritical);
    EXPECT_EQ(logbookFile(), EntryBytes(changed));
    // The reload drops the typed 2.5 and brings in the other program's route, which is why the
    // message has to name the value.
    EXPECT_EQ(text(1, 14), QStringLiteral("1.0"));
    EXPECT_EQ(text(1, 6), QStringLiteral("YBBN-YBCG"));
    EXPECT_FALSE(form().GridEdited());
    EXPECT_EQ(tags(), QStringList{tag(kMar12, 1)});

    // The next store has nothing to refuse and stores nothing typed.
    form().Toolbar_ButtonClick(QStringLiteral("Save"));
    // The count is still 1, so the second save raised no further message.
    EXPECT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(logbookFile(), EntryBytes(changed));
}

TEST_F(LogbookSaveTest, ARowWhoseAircraftIsGoneIsNamedWithWhatToDoAndTheGridReloads) {
    const EntryRow read{.date = kMar12, .index = 1, .aircraft = 1, .commandDay = 1.0f, .pilotInCommand = "Capt Reid"};
    openLogbook({read});
    ControlOf<QPushButton>(form(), "cmdLogbookAdd")->click();
    enter(2, 14, "2");
    // The aircraft the row names left the table after it was picked.
    cell(2, 3).setText(QStringLiteral("VH-GONE"));

    form().Toolbar_ButtonClick(QStringLiteral("Save"));
    ASSERT_EQ(prompts_.messages.size(), 1u);
    const QString message = prompts_.messages[0].text;
    // The date is taken from row 1 because the reload has removed the new row 2; both rows are of
    // the 12th.
    const QString date = text(1, 1);
    EXPECT_TRUE(message.startsWith(QStringLiteral("The logbook row 2 (") + date +
                                   QStringLiteral(", new entry) names no aircraft of the aircraft table:\r\n"
                                                  "Invalid index: VH-GONE\r\nPick a registration from the list in "
                                                  "its Reg. cell.")))
        << qPrintable(message);
    EXPECT_TRUE(
        message.contains(date + QStringLiteral(", new entry: ") + ColumnHeading(3) + QStringLiteral(" VH-GONE")))
        << qPrintable(message);
    // The message gives the hours as the cell showed them, so the typed 2 appears as 2.0.
    EXPECT_TRUE(message.contains(ColumnHeading(14) + QStringLiteral(" 2.0"))) << qPrintable(message);
    EXPECT_EQ(logbookFile(), EntryBytes(read));
    EXPECT_EQ(tags(), QStringList{tag(kMar12, 1)});
    EXPECT_FALSE(form().GridEdited());
    form().Toolbar_ButtonClick(QStringLiteral("Save"));
    EXPECT_EQ(prompts_.messages.size(), 1u);
}

// The delete must be checked against the entry as the row shows it. A check against the copy
// reread by the save would find no difference and delete the other program's change.
TEST_F(LogbookSaveTest, ADeleteOfAnEntryAnotherProgramChangedSinceItWasShownIsRefusedAndTheRowStays) {
    const EntryRow read{.date = kMar12, .index = 1, .aircraft = 1, .commandDay = 1.0f, .pilotInCommand = "Capt Reid"};
    openLogbook({read});
    EntryRow changed = read;
    changed.commandDay = 1.2f;
    writeLogbook({changed});
    // Storing the unedited day rereads the pilot, and leaves the row as it was shown.
    form().Toolbar_ButtonClick(QStringLiteral("Save"));
    ASSERT_TRUE(prompts_.messages.empty());
    ASSERT_EQ(text(1, 14), QStringLiteral("1.0"));

    click(1, 5);
    prompts_.answerMessage(answerYes);
    key(Qt::Key_Delete);
    // The first message is the question whether to delete, the second the refusal.
    ASSERT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(prompts_.messages[1].text,
              QStringLiteral("Another program changed or deleted this logbook entry of pilot Fay after it was read, "
                             "so it was not deleted. Open the entry again to see it as it is now."));
    EXPECT_EQ(logbookFile(), EntryBytes(changed));
    EXPECT_EQ(tags(), QStringList{tag(kMar12, 1)});
    EXPECT_EQ(text(1, 4), QStringLiteral("Capt Reid"));
}

// The logbook's write fails on disk after the day was stored: the message says what
// of the day was stored and names what was typed; the day's flight figures follow
// the logbook as it stayed.
TEST_F(LogbookSaveTest, ALogbookWriteFailingOnDiskSaysWhatOfTheDayWasStored) {
    const EntryRow first{.date = kMar12, .index = 1, .aircraft = 1, .commandDay = 1.0f, .pilotInCommand = "Capt Reid"};
    // The second entry makes the day's total differ from either entry's own hours.
    const EntryRow second{.date = kMar12, .index = 2, .aircraft = 1, .commandDay = 0.5f, .pilotInCommand = "Capt Reid"};
    openLogbook({first, second});
    const QByteArray before = logbookFile();
    enter(1, 14, "2.5");
    // The sync of the logbook's new contents fails, before they take its place.
    class FailingLogbookSync : public FileSystemWrapper {
    public:
        using FileSystemWrapper::FileSystemWrapper;
        bool SyncData(int fd, const QByteArray& path) override {
            // Fails only the first sync of the pilot's temporary file. Other files, and later
            // syncs of this one, go through to the real file system, so the day can still be
            // stored around the failure.
            if (failed || !path.contains("/.Fay.60L.")) return FileSystemWrapper::SyncData(fd, path);
            failed = true;
            errno = EIO;
            return false;
        }
        bool failed = false;
    } door(Files());
    {
        // The failing file system is in place only for the save; the checks below read through the
        // normal one.
        const FileSystemScope scope(door);
        form().Toolbar_ButtonClick(QStringLiteral("Save"));
    }

    // Without this check, a changed temporary file name would let the save succeed and the failure
    // would go untested.
    ASSERT_TRUE(door.failed);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    // The write's own error first, then what of the day was stored and what was typed.
    const QString message = prompts_.messages[0].text;
    // Compares from the first blank line on, leaving the wording of the write error open.
    EXPECT_EQ(message.mid(message.indexOf(QStringLiteral("\r\n\r\n"))),
              QStringLiteral("\r\n\r\nThe day's duty times, sectors and remarks were stored as shown; its "
                             "logbook entries were not.\r\n\r\nThe logbook shows its entries as they are on disk "
                             "again. What was typed, to type again:\r\n") +
                  text(1, 1) + QStringLiteral(", entry 1: ") + ColumnHeading(14) + QStringLiteral(" 2.5"))
        << qPrintable(message);
    EXPECT_EQ(logbookFile(), before);
    // 1.0 + 0.5 gives 15 tenths; had the typed 2.5 counted, it would be 30.
    EXPECT_EQ(storedDay(kMar12).field(dayFieldFlightTime), 15);
    EXPECT_EQ(text(1, 14), QStringLiteral("1.0"));
    EXPECT_FALSE(form().GridEdited());
}
