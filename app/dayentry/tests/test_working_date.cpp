// Opening a pilot and moving the working date: which date a pilot opens on, the
// date commands of the window, the picker, and what happens when files fail.
#include "LogbookFixture.h"
#include "MainWindowControls.h"

#include "GlobalOptions.h"
#include "LattixHandles.h"
#include "LattixWidget.h"
#include "PilotWindowLinks.h"
#include "VbFormat.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QMouseEvent>

namespace {
// These two days lie on either side of 12 March, the day used in most tests here, so a step to an
// earlier or later date shows up as a different value.
const double kMar10 = Serial(2024, 3, 10);
const double kMar14 = Serial(2024, 3, 14);

// sendEvent delivers straight to the widget and returns once it is handled, so the working date
// can be checked on the next line. It takes no ownership, which is why the event may live on the
// stack.
void DoubleClick(QWidget* widget) {
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Builds the expected caption with the same default locale the process runs under, so the panel
// checks hold whatever the machine's short date format is.
QString ShortDate(int year, int month, int day) {
    return QLocale().toString(QDate(year, month, day), QLocale().dateFormat(QLocale::ShortFormat));
}
}  // namespace

// Tests write pilot files into folder_, usually open the window on one of them, act through
// controls or free functions, and then compare the screen, program_, session_ and the bytes on
// disk. Messages collect in prompts_ instead of stopping the run, so their number counts as a
// result too.
class WorkingDateTest : public DayEntryTest {};

TEST_F(WorkingDateTest, APilotOpensOnTheDateStoredLastNotTheLatest) {
    // The later day is written first on purpose: the last record, 10 March, decides the working
    // date, while the Last Entry panel still names 14 March.
    writePilot("Fay", {Day(kMar14), Day(kMar10)});
    openWindow("Fay");
    EXPECT_EQ(workDate(), kMar10);
    EXPECT_EQ(ControlOf<QDateEdit>(form(), "dtpWorkingDate")->date(), QDate(2024, 3, 10));
    EXPECT_EQ(ControlOf<QLabel>(form(), "pnlPilotName")->text(), "Pilot:  Fay");
    EXPECT_EQ(ControlOf<QLabel>(form(), "pnlLastEntry")->text(), "Last Entry: " + ShortDate(2024, 3, 14));
    EXPECT_EQ(ControlOf<QLabel>(form(), "pnlDateToday")->text(), "Today: " + ShortDate(2024, 3, 15));
    EXPECT_EQ(program_.CurrentPilotName, "Fay");
    EXPECT_TRUE(session_.CurrentDays.DayFile.isOpen());
}

TEST_F(WorkingDateTest, APilotWithAnEmptyDayFileOpensOnTodayWithARecordForIt) {
    writePilot("Fay", {});
    openWindow("Fay");
    EXPECT_EQ(workDate(), kToday);
    // Opening alone has to put this record in the file, since nothing is typed or stored here. The
    // date goes in as a 32-bit integer, hence the cast from the double serial.
    EXPECT_EQ(record(dayFile(), 1), fixture::dayRecordBytes(static_cast<int32_t>(kToday)));
}

TEST_F(WorkingDateTest, TheDateCommandsMoveAndStore) {
    // The stored last entry date is set before the only day in the file, so View > Last Entry
    // leads to a date the window did not open on.
    writePilot("Fay", {Day(kMar12)}, [](PilotConfigRecord& config) { config.setLastEntryDate(kMar10); });
    openWindow("Fay");
    struct Step {
        const char* command;
        std::function<void()> run;
        double expected;
    };
    frmMain& f = form();
    // The steps build on each other and cannot be reordered: from 12 March they go to 13, 12, 13,
    // 12, today, 10, today, 10 and at last 29 February. None of them types anything, so the last
    // entry date stays on 10 March although later days are passed.
    const Step steps[] = {
        {"View > Next Record", [&] { ControlOf<QAction>(f, "mnuNextRecord")->trigger(); }, kMar12 + 1},
        {"View > Previous Record", [&] { ControlOf<QAction>(f, "mnuPreviousRecord")->trigger(); }, kMar12},
        {"toolbar Next day", [&] { f.Toolbar_ButtonClick("Right"); }, kMar12 + 1},
        {"toolbar Previous day", [&] { f.ToolbarButton("Left")->trigger(); }, kMar12},
        {"View > Today's Entry", [&] { ControlOf<QAction>(f, "mnuTodaysEntry")->trigger(); }, kToday},
        {"View > Last Entry", [&] { ControlOf<QAction>(f, "mnuLastEntry")->trigger(); }, kMar10},
        {"the Today panel", [&] { DoubleClick(ControlOf<QLabel>(f, "pnlDateToday")); }, kToday},
        {"the Last Entry panel", [&] { DoubleClick(ControlOf<QLabel>(f, "pnlLastEntry")); }, kMar10},
        {"the date picker", [&] { ControlOf<QDateEdit>(f, "dtpWorkingDate")->setDate(QDate(2024, 2, 29)); },
         Serial(2024, 2, 29)},
    };
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(workDate(), step.expected) << step.command;
        // The picker has to follow moves made by the other commands as well, not just its own.
        EXPECT_EQ(ControlOf<QDateEdit>(f, "dtpWorkingDate")->date(), DateFromSerial(step.expected)) << step.command;
    }
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(WorkingDateTest, ARefusedPickerDateIsPutBack) {
    writePilot("Fay", {Day(kMar12)});
    openWindow("Fay");
    // 1275 has 75 minutes and is no time of day, so the day cannot be stored and the move away
    // from it is refused.
    typeDuty(1, "0800", "1275");
    ControlOf<QDateEdit>(form(), "dtpWorkingDate")->setDate(QDate(2024, 3, 1));
    // Putting the picker back changes its date a second time. A count of exactly one shows that
    // this does not start another refused move with a message of its own.
    EXPECT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(workDate(), kMar12);
    EXPECT_EQ(ControlOf<QDateEdit>(form(), "dtpWorkingDate")->date(), QDate(2024, 3, 12));
    // The refused text stays in the box for the user to correct. Duty pair 1 uses box 0 for the
    // start and box 1 for the end.
    EXPECT_EQ(EntryBoxOf(form(), 1)->text(), "1275");
}

TEST_F(WorkingDateTest, StoringALaterDayMovesTheLastEntryDateInTheFileAndTheProgramsCopy) {
    writePilot("Fay", {Day(kMar12)}, [](PilotConfigRecord& config) { config.setLastEntryDate(kMar10); });
    openWindow("Fay");
    typeDuty(1, "0800", "1200");
    // Storing happens on leaving the day: 12 March is written and the window moves to 13 March.
    // The new last entry date must then agree in the configuration file, in program_ and on the
    // panel.
    ASSERT_TRUE(GoToNextDay(session_));
    EXPECT_EQ(GetPilotLastEntryDate("Fay"), kMar12);
    EXPECT_EQ(program_.CurrentPilotConfig.LastEntryDate(), kMar12);
    EXPECT_EQ(ControlOf<QLabel>(form(), "pnlLastEntry")->text(), "Last Entry: " + ShortDate(2024, 3, 12));

    // Moving on without a change leaves it.
    ASSERT_TRUE(GoToNextDay(session_));
    // The day just left is 13 March. Had merely passing it counted as an entry, this would read 13
    // March.
    EXPECT_EQ(GetPilotLastEntryDate("Fay"), kMar12);
}

TEST_F(WorkingDateTest, APilotThatCannotBeOpenedLeavesTheOpenPilotAndItsFilesInPlace) {
    writePilot("Fay", {Day(kMar12)});
    writePilot("Gus", {Day(kMar12)});
    // A record whose date is no date.
    fixture::writeFile(folder_ + "Gus.60D", dayFile("Gus") + fixture::dayRecordBytes(99999999));
    openWindow("Fay");

    // The failed open must leave Fay fully in use, so the name, the open day file and the path are
    // all checked afterwards, not only the return value.
    EXPECT_FALSE(OpenPilot(session_, folder_ + "Gus", "Gus", true));
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text, "Error Opening File: " + (folder_ + "Gus").toUpper());
    EXPECT_EQ(prompts_.messages[0].title, "Error");
    EXPECT_EQ(prompts_.messages[0].style, mbOKOnly | mbCritical);
    EXPECT_EQ(program_.CurrentPilotName, "Fay");
    EXPECT_TRUE(session_.CurrentDays.DayFile.isOpen());
    EXPECT_EQ(session_.CurrentDays.PilotPath, folder_ + "Fay");

    typeDuty(1, "0600", "0700");
    EXPECT_TRUE(GoToNextDay(session_));
    // Storing through the old files proves they still work. Fields are 32-bit integers, so 2 * 4
    // is the byte offset of field 2, the first duty start; 0600 is kept as the number 600, not as
    // minutes.
    EXPECT_EQ(fixture::get32(record(dayFile(), 1), 2 * 4), 600);
}

TEST_F(WorkingDateTest, DayFilesThatFailToReopenKeepTheEntryOnScreen) {
    writePilot("Fay", {Day(kMar12)});
    openWindow("Fay");
    // Kept so that the file can be repaired below while the same window stays open.
    const QByteArray good = dayFile();
    fixture::writeFile(folder_ + "Fay.60D", good + fixture::dayRecordBytes(99999999));

    typeDuty(1, "0600", "0700");
    // Moving on reads the day files again and meets the bad record appended behind the window's
    // back. The move fails as a whole: the date stays and the typed entry is not cleared.
    EXPECT_FALSE(GoToNextDay(session_));
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text, "Error Opening File: " + (folder_ + "Fay").toUpper());
    EXPECT_EQ(workDate(), kMar12);
    EXPECT_EQ(EntryBoxOf(form(), 0)->text(), "0600");

    fixture::writeFile(folder_ + "Fay.60D", good);
    // Nothing is retyped before this second try, so the 600 found in the file can only come from
    // the entry kept on screen.
    EXPECT_TRUE(GoToNextDay(session_));
    EXPECT_EQ(fixture::get32(record(dayFile(), 1), 2 * 4), 600);
}

TEST_F(WorkingDateTest, NewPilotNamesAreTrimmedAndCheckedInOrder) {
    writePilot("Fay", {Day(kMar12)});
    // No window is opened in this test, so the folder's database is opened directly; Fay is then
    // the existing pilot that the "fay " case collides with.
    OrvDatabase().OpenDatabase(folder_);
    struct Case {
        QString name;
        QString message;  // empty: accepted
        QString title;
        QString trimmed;
    };
    const QString error = QStringLiteral("Error");
    // Reserved and existing names are matched without regard to case, as aDmIn and fay show. The
    // snowman, U+2603, has no Windows-1252 code. In the last case the trailing null character is
    // trimmed along with the spaces, leaving Ned.
    const Case cases[] = {
        {"", "Please enter a pilot name.", "Pilot", ""},
        {"   ", "Please enter a pilot name.", "Pilot", ""},
        {"a/b", "a/b is not a valid filename.\rDo not include the following characters: / :  * ? < > | \" .", error,
         "a/b"},
        {"aDmIn", "Admin is a reserved pilot name, please try again", error, "aDmIn"},
        {".Smith", "A pilot name cannot start with \".\"", error, ".Smith"},
        {QStringLiteral("Ann\u2603"),
         "A pilot name can only hold characters of the Western European (Windows-1252) character set", error,
         QStringLiteral("Ann\u2603")},
        {"fay ", "Pilot already exists.", error, "fay"},
        {QString("  Ned ") + QChar(0), "", "", "Ned"},
    };
    for (const Case& c : cases) {
        prompts_.messages.clear();
        // CheckNewPilotName trims its argument in place, even when it refuses the name, so it gets
        // a copy and the copy is compared with the expected result.
        QString name = c.name;
        EXPECT_EQ(CheckNewPilotName(name), c.message.isEmpty()) << c.name.toStdString();
        EXPECT_EQ(name, c.trimmed);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompts_.messages.empty());
            continue;
        }
        ASSERT_EQ(prompts_.messages.size(), 1u);
        EXPECT_EQ(prompts_.messages[0].text, c.message);
        EXPECT_EQ(prompts_.messages[0].title, c.title);
        EXPECT_EQ(prompts_.messages[0].style, mbOKOnly | mbExclamation);
    }
}

TEST_F(WorkingDateTest, APilotCreatedFromThePilotListGetsItsFilesWithoutBecomingCurrent) {
    writePilot("Fay", {Day(kMar12)});
    openWindow("Fay");
    QString name = QStringLiteral(" Ned ");
    // The final true marks a call from the pilot list: the files are made, but Fay stays current.
    // With false, as for Olga below, the new pilot is opened at once.
    ASSERT_TRUE(CreatePilot(session_, name, QString(), kMar10, true));
    EXPECT_EQ(name, "Ned");
    // The new day file holds a single record for today, although the last entry date passed in is
    // 10 March; that date goes to the configuration only.
    EXPECT_EQ(fixture::readFile(folder_ + "Ned.60D"), fixture::dayRecordBytes(static_cast<int32_t>(kToday)));
    EXPECT_TRUE(QFile::exists(folder_ + "Ned.60R"));
    EXPECT_EQ(GetPilotLastEntryDate("Ned"), kMar10);
    EXPECT_EQ(program_.CurrentPilotName, "Fay");
    EXPECT_EQ(session_.CurrentDays.PilotPath, folder_ + "Fay");

    QString second = QStringLiteral("Olga");
    ASSERT_TRUE(CreatePilot(session_, second, QStringLiteral("Pilots"), kMar10, false));
    EXPECT_EQ(program_.CurrentPilotName, "Olga");
    EXPECT_EQ(session_.CurrentDays.PilotPath, folder_ + "Olga");
    EXPECT_TRUE(OrvDatabase().Pilots().Exists("Olga"));
}

TEST_F(WorkingDateTest, APilotWhoseDayFilesCannotBeMadeLeavesNoneOfItsFiles) {
    writePilot("Fay", {Day(kMar12)});
    openWindow("Fay");
    for (bool fromPilotList : {true, false}) {
        SCOPED_TRACE(fromPilotList);
        // A folder in the remarks file's place: the configuration is written, the day files fail.
        ASSERT_TRUE(QDir(folder_).mkdir(QStringLiteral("Ned.60R")));
        QString name = QStringLiteral("Ned");
        EXPECT_FALSE(CreatePilot(session_, name, QString(), kMar10, fromPilotList));
        // The configuration was already written when the day files failed, so it has to be taken
        // away again. Left behind, it would also be in the way of the second pass, which uses the
        // same name.
        EXPECT_FALSE(QFile::exists(folder_ + "Ned.60C"));
        EXPECT_FALSE(QFile::exists(folder_ + "Ned.60D"));
        // rmdir removes only an empty folder that exists, so this also shows that the clean-up
        // left the obstacle itself alone. The next pass needs the name free for its own mkdir.
        ASSERT_TRUE(QDir(folder_).rmdir(QStringLiteral("Ned.60R")));
    }
    EXPECT_EQ(program_.CurrentPilotName, "Fay");
}

TEST_F(WorkingDateTest, SectorsAreEnteredOnlyUnderThePartFourScheme) {
    writePilot("Fay", {Day(kMar12)});
    openWindow("Fay");
    for (int16_t scheme : std::initializer_list<int16_t>{0, 1, 2, 3}) {
        // The scheme is changed in the program's copy of the configuration only, so the frame must
        // be refreshed by hand. Of the values 0 to 3, just 2 enables the sector controls.
        program_.CurrentPilotConfig.setCAOSetup(scheme);
        RefreshSectorsFrame(session_);
        EXPECT_EQ(ControlOf<QGroupBox>(form(), "fraSectors")->isEnabled(), scheme == 2) << scheme;
        EXPECT_EQ(ControlOf<QLineEdit>(form(), "mskSectorsDay")->isEnabled(), scheme == 2) << scheme;
    }
    EXPECT_EQ(ControlOf<QLabel>(form(), "lblSectorsTotalTitle1")->text(), "365 Day");
}

TEST_F(WorkingDateTest, SetupIsOfferedWhenTheOptionsAllowCrewOrTheAdministratorLoggedIn) {
    writePilot("Fay", {Day(kMar12)});
    openWindow("Fay");
    GlobalOptions options = OrvDatabase().Options();
    // With the crew's permission off, the administrator flag alone decides whether Setup shows.
    // The options are saved first because the refresh is not handed this local object.
    options.setAllowCrewToModifySetupOptions(false);
    options.Save();
    for (bool administrator : {false, true}) {
        program_.AdministratorPasswordUsed = administrator;
        RefreshMainWindowForPilot(session_);
        EXPECT_EQ(ControlOf<QAction>(form(), "mnuSetup")->isVisible(), administrator);
    }
}

TEST_F(WorkingDateTest, LogbookDayTotalsSumTheRowsOfTheDate) {
    writePilot("Fay", {Day(kMar12)});
    openWindow("Fay");
    EXPECT_EQ(GetLogbookDayTotals(form().Logbook(), kMar12).LogbookFlightHours, 0.0f);

    auto grid = ControlOf<LattixWidget>(form(), "grdLogbook")->grid();
    // The grid needs its columns before cells can be addressed by number; 27 is the highest one
    // used below.
    for (int i = 1; i <= 27; ++i) grid->Headers().Add(0, {}, QString::number(i));
    auto addRow = [&](double date, int index, std::initializer_list<std::pair<int16_t, const char*>> cells) {
        ::Row row = grid->Rows().Add();
        // The tag, date serial then underscore then index, is what ties a row to its day; no cell
        // holds the date.
        row.setTag(QString::number(static_cast<int>(date)) + u'_' + QString::number(index));
        for (const auto& [column, text] : cells) row.Cell(column).setText(QString::fromLatin1(text));
    };
    // Day hours are 1.5 + 1.0 from this row and 2.0 from the next, 4.5 in all; night hours are 0.5
    // + 0.2 = 0.7, giving 5.2 flight hours. Instrument time is 0.7 in flight plus 0.3 on the
    // ground. The text x adds nothing, and the 5.0 of 14 March stays out.
    addRow(kMar12, 1, {{18, "1.5"}, {19, "0.5"}, {10, "1.0"}, {17, "0.2"}, {26, "0.7"}, {27, "0.3"}, {7, "1.1"}});
    addRow(kMar12, 2, {{24, "2.0"}, {9, "x"}});
    addRow(kMar14, 1, {{18, "5.0"}});
    const LogbookDayTotals totals = GetLogbookDayTotals(form().Logbook(), kMar12);
    EXPECT_FLOAT_EQ(totals.DayHours, 4.5f);
    EXPECT_FLOAT_EQ(totals.NightHours, 0.7f);
    EXPECT_FLOAT_EQ(totals.LogbookFlightHours, 5.2f);
    EXPECT_FLOAT_EQ(totals.InstrumentFlightHours, 0.7f);
    EXPECT_FLOAT_EQ(totals.InstrumentGroundHours, 0.3f);
    EXPECT_FLOAT_EQ(totals.InstrumentHours, 1.0f);
    EXPECT_FLOAT_EQ(totals.SpecialistHours, 1.1f);
}

TEST_F(WorkingDateTest, TheShellsPilotWindowsReachTheDayEntry) {
    writePilot("Fay", {Day(kMar12)});
    writePilot("Gus", {Day(kMar10)});
    openWindow("Fay");
    const PilotWindowLinks& links = program_.Links.Pilots;
    // Checked with ASSERT because the lines below call through these links.
    ASSERT_TRUE(links.OpenPilot && links.EndEditAndSaveDay && links.ClosePilotDays && links.CreatePilot);
    typeDuty(1, "0800", "0900");
    EXPECT_TRUE(links.EndEditAndSaveDay());
    EXPECT_EQ(fixture::get32(record(dayFile(), 1), 2 * 4), 800);
    EXPECT_TRUE(links.OpenPilot(folder_ + "Gus", "Gus", true));
    EXPECT_EQ(workDate(), kMar10);
    // Fay's 0800 was on screen until now, so 0000 shows that the boxes were reloaded from Gus's
    // day.
    EXPECT_EQ(EntryBoxOf(form(), 0)->text(), "0000");
}

TEST_F(WorkingDateTest, AnEditedLogbookAloneCountsAsAStoredDay) {
    writePilot("Fay", {Day(kMar12)}, [](PilotConfigRecord& config) { config.setLastEntryDate(kMar10); });
    openWindow("Fay");
    const QByteArray before = dayFile();
    // Only the logbook is marked as edited and no duty is typed. That is enough to move the last
    // entry date from 10 to 12 March, while the day file keeps its bytes.
    form().setGridEdited(true);
    ASSERT_TRUE(GoToNextDay(session_));
    EXPECT_EQ(GetPilotLastEntryDate("Fay"), kMar12);
    EXPECT_EQ(dayFile(), before);
}

TEST_F(WorkingDateTest, APilotOpenedOnAnInvalidDayNeverTakesTheFormerPilotsEntry) {
    writePilot("Fay", {Day(kMar12, {{dayFieldDuty1On, 800}, {dayFieldDuty1Off, 1200}, {dayFieldDutyTime, 40}})});
    writeRemarks("Fay", kMar12, "Fay's sortie");
    writePilot("Gus", {Day(kMar14)});
    fixture::writeFile(folder_ + "Aircraft.dat", AircraftBytes({1, "VH-ONE", "C172", 0}));
    // A stored logbook day over 24 hours fails the check of the day Gus opens on.
    fixture::writeFile(folder_ + "Gus.60L",
                       EntryBytes({.date = kMar14, .index = 1, .aircraft = 1, .commandDay = 25.0f}));
    openWindow("Fay");

    // Unlike a day file with an unreadable date, a day that merely fails its check still opens,
    // with a message, so that it can be corrected.
    ASSERT_TRUE(OpenPilot(session_, folder_ + "Gus", "Gus", true));
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].title, "Logbook");
    EXPECT_EQ(workDate(), kMar14);
    EXPECT_EQ(EntryBoxOf(form(), 0)->text(), "0000");
    EXPECT_EQ(ControlOf<QLineEdit>(form(), "txtRemarks")->text(), "");

    // Once the logbook day is put right, storing Gus's day writes nothing of Fay's.
    ControlOf<LattixWidget>(form(), "grdLogbook")
        ->grid()
        ->Rows()
        .Item(VariantValue(int16_t{1}))
        .Cell(14)
        .setText("2.0");
    // The 25.0 hours have just been replaced by 2.0, so the day now passes. The edited flag makes
    // leaving it count as a change to store.
    form().setGridEdited(true);
    ASSERT_TRUE(GoToNextDay(session_));
    // Fields 2 and 3 are the first duty start and end; 800 and 1200 here would be Fay's times
    // written into Gus's file.
    EXPECT_EQ(fixture::get32(record(dayFile("Gus"), 1), 2 * 4), 0);
    EXPECT_EQ(fixture::get32(record(dayFile("Gus"), 1), 3 * 4), 0);
    EXPECT_EQ(remarksFile("Gus"), QByteArray());
}
