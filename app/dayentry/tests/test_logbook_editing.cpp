// Editing the logbook grid with the keyboard and the mouse: adding, typing each
// column with its checks, skipping the other engine group, deleting, undoing, the
// day totals, the 24-hour check, ranked lists, following a row's date and the
// quick entry of a new aircraft.
#include "LogbookFixture.h"
#include "MainWindowControls.h"
#include "WindowControls.h"

#include "PilotLogbook.h"
#include "RegistryList.h"
#include "SettingsStore.h"
#include "frmAircraft.h"

#include <QMenu>

namespace {

const QString kAircraftLastUsed = QStringLiteral("AircraftLastUsed");

// The 12th: entry 1 on VH-TWO (multi-engined), entries 2 and 3 on VH-ONE; entry 1 of the 3rd.
std::vector<EntryRow> Entries() {
    return {EntryRow{.date = kMar12, .index = 1, .aircraft = 2, .commandDay = 2.0f, .commandNight = 0.5f},
            EntryRow{.date = kMar12, .index = 2, .aircraft = 1, .dualDay = 1.0f},
            EntryRow{.date = kMar12, .index = 3, .aircraft = 1, .commandDay = 0.8f},
            EntryRow{.date = kMar03, .index = 1, .aircraft = 1, .commandDay = 1.5f}};
}

}  // namespace

class LogbookEditingTest : public LogbookTest {};

TEST_F(LogbookEditingTest, AddAppendsANewRowOnTheLastUsedAircraftAndSelectsItsRegistration) {
    openLogbook(Entries());
    SaveSetting("Options\\Fay", kAircraftLastUsed, "VH-SIX");
    ControlOf<QPushButton>(form(), "cmdLogbookAdd")->click();
    ASSERT_EQ(rowCount(), 5);
    EXPECT_EQ(row(5).Tag(), tag(kMar12, 0));
    EXPECT_EQ(cell(5, 1).BackColor(), 0xFFF8DF);
    EXPECT_EQ(text(5, 3), "VH-SIX");
    EXPECT_EQ(text(5, 2), "PA28");
    EXPECT_EQ(text(5, 4), "Self");
    EXPECT_EQ(text(5, 14), "0.0");
    EXPECT_EQ(selected(), "5,3");
    EXPECT_EQ(focus(), gridWindow());
    EXPECT_TRUE(form().GridEdited());
    EXPECT_TRUE(prompts_.messages.empty());

    // A stored registration that no longer exists falls back to the first aircraft.
    SaveSetting("Options\\Fay", kAircraftLastUsed, "VH-GONE");
    ControlOf<QAction>(form(), "mnuLogbookPopupAddEntry")->trigger();
    EXPECT_EQ(text(6, 3), "VH-ONE");
}

TEST_F(LogbookEditingTest, AltAAddsTheRowAtOnceSoTheKeysTypedNextReachItsRegistrationCell) {
    openLogbook(Entries());
    SaveSetting("Options\\Fay", kAircraftLastUsed, "VH-SIX");
    // No time passes between the access key and the next key, as when a person types
    // fast or a busy machine hands over the queued keys together.
    QTest::keyClick(focus(), Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(rowCount(), 5);
    EXPECT_EQ(selected(), "5,3");
    ASSERT_EQ(focus(), gridWindow());
    typeText(QStringLiteral("X"));
    auto* combo = gridWindow()->findChild<QComboBox*>(QStringLiteral("cmbEdit"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), "X");
    combo->hidePopup();
    form().activateWindow();
    QApplication::processEvents();
}

TEST_F(LogbookEditingTest, AddOnADayWithDayHoursButNoLogbookRowsAsksAndCopiesThem) {
    // 3.0 hours of flight, 1.0 of it at night, 0.5 instrument flight, 0.2 instrument ground.
    const DayRecord preLogbook =
        Day(kMar13, {{dayFieldFlightTime, 30}, {dayFieldNightFlightTime, 10}, {dayFieldInstrumentFlightTime, 5}},
            {{dayExtInstrumentGround, 2}});
    openLogbook(Entries(), {preLogbook});
    ASSERT_TRUE(GoToDate(session_, kMar13, true));
    prompts_.messages.clear();

    prompts_.answerMessage(answerNo);
    ControlOf<QPushButton>(form(), "cmdLogbookAdd")->click();
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text,
              "An entry already exists in the 'Day Hours' tab for 13-Mar-24.\r\nOverwriting an existing entry may "
              "corrupt your aircraft type hours.\r\nAre you sure you want to continue?");
    EXPECT_EQ(prompts_.messages[0].style, mbYesNo | mbCritical | mbDefaultButton2);
    EXPECT_EQ(prompts_.messages[0].title, "Tallowby");
    EXPECT_EQ(rowCount(), 4);

    prompts_.messages.clear();
    prompts_.answerMessage(answerYes);
    ControlOf<QPushButton>(form(), "cmdLogbookAdd")->click();
    ASSERT_EQ(prompts_.messages.size(), 2u);
    EXPECT_EQ(prompts_.messages[1].text,
              "The existing Flight time, Night time and Instrument time values have been "
              "copied into the new logbook entry.");
    EXPECT_EQ(prompts_.messages[1].style, mbInformation);
    ASSERT_EQ(rowCount(), 5);
    EXPECT_EQ(text(5, 14), "2.0");
    EXPECT_EQ(text(5, 15), "1.0");
    EXPECT_EQ(text(5, 26), "0.5");
    EXPECT_EQ(text(5, 27), "0.2");

    // The day now has logbook hours: a second row asks nothing and copies nothing.
    prompts_.messages.clear();
    ControlOf<QPushButton>(form(), "cmdLogbookAdd")->click();
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(text(6, 14), "0.0");
}

TEST_F(LogbookEditingTest, HoursCellsTakeNumbersFrom0To24AndTheDayTotalsFollow) {
    openLogbook(Entries());
    struct Case {
        const char* typed;
        const char* shown;  // nullptr: refused with the hours message
    };
    const Case cases[] = {{"1.5", "1.5"},    {"abc", "0.0"},  {"24", "24.0"},
                          {"24.1", nullptr}, {"-1", nullptr}, {"2", "2.0"}};
    for (const Case& c : cases) {
        prompts_.messages.clear();
        const QString before = text(3, 12);
        enter(3, 12, c.typed);
        if (c.shown) {
            EXPECT_EQ(text(3, 12), c.shown) << c.typed;
            EXPECT_TRUE(prompts_.messages.empty()) << c.typed;
        } else {
            EXPECT_EQ(text(3, 12), before) << c.typed;
            ASSERT_EQ(prompts_.messages.size(), 1u) << c.typed;
            EXPECT_EQ(prompts_.messages[0].text,
                      "The hours entered is invalid, please enter hours in the range between 0 to 24.");
            EXPECT_EQ(prompts_.messages[0].style, mbCritical);
        }
    }
    // 2.0 + 0.5 on entry 1, 2.0 on entry 2, 0.8 on entry 3.
    EXPECT_EQ(EntryBoxOf(form(), 5)->text(), "05.3");
    EXPECT_EQ(EntryBoxOf(form(), 7)->text(), "00.5");
    enter(2, 26, "1.2");
    enter(3, 27, "0.4");
    EXPECT_EQ(EntryBoxOf(form(), 6)->text(), "01.2");
    EXPECT_EQ(ControlOf<QLineEdit>(form(), "mskInstrumentGround")->text(), "00.4");
    EXPECT_TRUE(form().GridEdited());
}

TEST_F(LogbookEditingTest, CommittingMovesOnAndSkipsTheEngineGroupTheAircraftDoesNotUse) {
    openLogbook(Entries());
    struct Case {
        int row;
        int column;
        const char* next;
    };
    // Row 2 is multi-engined, row 3 single-engined.
    for (const Case& c : {Case{2, 7, "2,8"}, Case{2, 9, "2,18"}, Case{3, 9, "3,10"}, Case{3, 17, "3,26"},
                          Case{2, 25, "2,26"}, Case{3, 27, "3,27"}}) {
        enter(c.row, c.column, "1");
        EXPECT_EQ(selected(), c.next) << c.row << "," << c.column;
    }
    // A key on a label cell moves to the next column.
    click(3, 1);
    QTest::keyClick(focus(), Qt::Key_X);
    EXPECT_EQ(selected(), "3,2");
}

TEST_F(LogbookEditingTest, TextColumnsAreRankedInTheirListsButARegistrationIsNot) {
    openLogbook(Entries());
    enterCombo(2, 4, "Capt Reid");
    EXPECT_EQ(text(2, 4), "Capt Reid");
    EXPECT_EQ(selected(), "2,5");
    enterCombo(2, 5, "F/O Lane");
    enterCombo(2, 6, "YBBN-YSSY");
    enterCombo(3, 6, "   ");
    enterCombo(3, 4, "Capt Reid");
    enterCombo(2, 3, "VH-ONE");
    ASSERT_EQ(form().PilotInCommandList->Count(), 1);
    EXPECT_EQ(form().PilotInCommandList->Item(1), "Capt Reid");
    ASSERT_EQ(form().OtherPilotOrCrewList->Count(), 1);
    EXPECT_EQ(form().OtherPilotOrCrewList->Item(1), "F/O Lane");
    ASSERT_EQ(form().DetailsList->Count(), 1);
    EXPECT_EQ(form().DetailsList->Item(1), "YBBN-YSSY");

    // A row added now offers them; the rows built before do not.
    ControlOf<QPushButton>(form(), "cmdLogbookAdd")->click();
    ASSERT_EQ(cell(5, 4).List().Count(), 1);
    EXPECT_EQ(cell(5, 4).List().Item(1), "Capt Reid");
    EXPECT_EQ(cell(5, 6).List().Item(1), "YBBN-YSSY");
    EXPECT_EQ(cell(1, 4).List().Count(), 0);

    // The lists reach the other rows at the next rebuild.
    form().Logbook().LogbookRefresh();
    ASSERT_EQ(cell(1, 4).List().Count(), 1);
    EXPECT_EQ(cell(1, 4).List().Item(1), "Capt Reid");
}

TEST_F(LogbookEditingTest, ARegistrationOfTheOtherEngineConfigurationMovesTheHoursAcross) {
    openLogbook(Entries());
    // Row 3 (VH-ONE, single) has Dual day 1.0 in column 12.
    enterCombo(3, 3, "VH-TWO");
    EXPECT_EQ(text(3, 2), "BE58");
    EXPECT_EQ(text(3, 20), "1.0");
    EXPECT_EQ(text(3, 12), "");
    EXPECT_EQ(cell(3, 12).EditType(), lxLabel);
    EXPECT_EQ(cell(3, 12).BackColor(), 0xF2F2F2);
    EXPECT_EQ(cell(3, 20).EditType(), lxEdit);
    EXPECT_EQ(GetSetting("Options\\Fay", kAircraftLastUsed), "VH-TWO");

    // One of the same configuration leaves the hours where they are.
    enterCombo(4, 3, "vh-six");
    EXPECT_EQ(text(4, 2), "PA28");
    EXPECT_EQ(text(4, 14), "0.8");
    EXPECT_EQ(GetSetting("Options\\Fay", kAircraftLastUsed), "VH-SIX");

    // A blank registration is refused without a word.
    enterCombo(4, 3, "  ");
    EXPECT_EQ(text(4, 3), "vh-six");
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(LogbookEditingTest, AnUnknownRegistrationIsOfferedForQuickEntryAndTheSavedOneFillsTheCell) {
    openLogbook(Entries());
    // Declined: the cell keeps its text.
    prompts_.answerMessage(answerNo);
    enterCombo(3, 3, "VH-NEW");
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text, "The aircraft 'VH-NEW' does not exist, would you like to create it?");
    EXPECT_EQ(prompts_.messages[0].style, mbYesNo | mbQuestion);
    EXPECT_EQ(text(3, 3), "VH-ONE");

    // Accepted: the window saves the aircraft under the registration the user settled on.
    prompts_.answerMessage(answerYes);
    WhenModalShown<frmAircraft>([](frmAircraft* window) {
        ::Rows rows = ControlOf<LattixWidget>(*window, "grdAircraft")->grid()->Rows();
        ::Row added = rows.Item(VariantValue(rows.Count()));
        added.Cell(1).setText(QStringLiteral("B350"));
        added.Cell(2).setText(QStringLiteral("VH-NEX"));
        added.Cell(4).setText(QStringLiteral("Multi Engine"));
        ControlOf<QPushButton>(*window, "cmdOK")->click();
    });
    enterCombo(3, 3, "VH-NEW");
    EXPECT_EQ(text(3, 3), "VH-NEX");
    EXPECT_EQ(text(3, 2), "B350");
    EXPECT_EQ(text(3, 20), "1.0");
    EXPECT_TRUE(OrvDatabase().Aircraft()->Exists("VH-NEX"));
    const ::CellList list = cell(3, 3).List();
    EXPECT_EQ(list.Item(list.Count()), "VH-NEX");
    EXPECT_EQ(cell(4, 3).List().Count(), 3);  // other rows learn it at the next rebuild
    ControlOf<QPushButton>(form(), "cmdLogbookAdd")->click();
    ASSERT_EQ(cell(rowCount(), 3).List().Count(), 4);  // a row added now offers it
    EXPECT_EQ(text(rowCount(), 3), "VH-NEX");

    // Cancelled in the window: the cell keeps its text.
    prompts_.answerMessage(answerYes);
    WhenModalShown<frmAircraft>([](frmAircraft* window) { ControlOf<QPushButton>(*window, "cmdCancel")->click(); });
    enterCombo(4, 3, "VH-ZZZ");
    EXPECT_EQ(text(4, 3), "VH-ONE");
}

TEST_F(LogbookEditingTest, DeletingASavedEntryAsksRenumbersTheLaterRowsAndUndoBringsItBackAsNew) {
    openLogbook(Entries());
    click(3, 5);
    prompts_.answerMessage(answerNo);
    key(Qt::Key_Delete);
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text, "Are you sure you want to delete logbook entry 2 for " +
                                             FormatDate(kMar12, QStringLiteral("short date")));
    EXPECT_EQ(prompts_.messages[0].style, mbYesNo | mbQuestion | mbDefaultButton2);
    EXPECT_EQ(rowCount(), 4);

    prompts_.answerMessage(answerYes);
    ControlOf<QPushButton>(form(), "cmdLogbookDelete")->click();
    EXPECT_EQ(tags(), QStringList({tag(kMar03, 1), tag(kMar12, 1), tag(kMar12, 2)}));
    EXPECT_EQ(text(3, 14), "0.8");  // the former entry 3
    EXPECT_EQ(form().Pilot().Logbook()->Item(kMar12).Count(), 2);
    EXPECT_EQ(logbookFile().size(), 3 * 314);
    EXPECT_EQ(selected(), "3,5");
    EXPECT_EQ(EntryBoxOf(form(), 5)->text(), "03.3");
    EXPECT_TRUE(form().GridEdited());

    // Undo stores the day first, then brings the row back as a new row.
    ControlOf<QAction>(form(), "mnuUndo")->trigger();
    ASSERT_EQ(rowCount(), 4);
    EXPECT_EQ(row(4).Tag(), tag(kMar12, 0));
    EXPECT_EQ(text(4, 3), "VH-ONE");
    EXPECT_EQ(text(4, 12), "1.0");
    EXPECT_EQ(cell(4, 20).EditType(), lxLabel);
    EXPECT_EQ(selected(), "4,1");
    EXPECT_EQ(EntryBoxOf(form(), 5)->text(), "04.3");
    prompts_.messages.clear();

    // A second Undo has nothing to restore and stores nothing.
    const QByteArray before = logbookFile();
    ControlOf<QAction>(form(), "mnuUndo")->trigger();
    EXPECT_EQ(rowCount(), 4);
    EXPECT_EQ(logbookFile(), before);

    // Deleting the new row removes only the grid row.
    click(4, 3);
    prompts_.answerMessage(answerYes);
    ControlOf<QPushButton>(form(), "cmdLogbookDelete")->click();
    EXPECT_EQ(prompts_.messages.back().text, "Are you sure you want to delete the logbook entry for " +
                                                 FormatDate(kMar12, QStringLiteral("short date")));
    EXPECT_EQ(rowCount(), 3);
    EXPECT_EQ(logbookFile(), before);
}

TEST_F(LogbookEditingTest, DeleteWithoutASelectedRowSaysSo) {
    openLogbook({EntryRow{.date = kFeb28, .index = 1, .aircraft = 1}});
    ControlOf<QPushButton>(form(), "cmdLogbookDelete")->click();
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text, "Please select a line to delete");
    EXPECT_EQ(prompts_.messages[0].style, mbInformation);
    EXPECT_EQ(prompts_.messages[0].title, "Tallowby");
}

TEST_F(LogbookEditingTest, ADayOver24HoursIsRefusedComparingWholeTenths) {
    openLogbook({EntryRow{.date = kMar12, .index = 1, .aircraft = 1, .commandDay = 0.1f},
                 EntryRow{.date = kMar12, .index = 2, .aircraft = 1, .commandDay = 20.2f},
                 EntryRow{.date = kMar12, .index = 3, .aircraft = 1, .commandDay = 3.7f}});
    EXPECT_EQ(form().Logbook().LogbookCheckHoursValid(kMar12), QString());
    EXPECT_TRUE(SaveCurrentDay(session_));

    enter(3, 15, "0.1");
    EXPECT_EQ(form().Logbook().LogbookCheckHoursValid(kMar12),
              "The FLIGHT hours total of 24.1 hours for 12-Mar-24 exceeds 24 hours");
    enter(3, 14, "3.8");
    prompts_.messages.clear();
    EXPECT_FALSE(SaveCurrentDay(session_));
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].text, "The DAY hours total of 24.1 hours for 12-Mar-24 exceeds 24 hours");
    EXPECT_EQ(prompts_.messages[0].title, "Logbook");
    EXPECT_EQ(prompts_.messages[0].style, mbCritical);
}

TEST_F(LogbookEditingTest, ClickingARowOfAnotherDateMovesTheWorkingDateAndARefusalReturns) {
    openLogbook(Entries(), {Day(kMar03)});
    click(2, 5);
    click(1, 6);
    EXPECT_EQ(workDate(), kMar03);
    EXPECT_EQ(selected(), "1,6");
    EXPECT_TRUE(cell(1, 1).Highlighted());

    // An invalid entry on the Day Hours page refuses the move: the selection goes back.
    EntryBoxOf(form(), 0)->setText("0800");
    EntryBoxOf(form(), 1)->setText("1275");
    click(3, 6);
    EXPECT_EQ(workDate(), kMar03);
    EXPECT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(selected(), "1,6");
}

TEST_F(LogbookEditingTest, AMoveThatStoresTheGridFindsTheClickedRowByItsTag) {
    openLogbook(Entries(), {Day(kMar03)});
    ASSERT_TRUE(GoToDate(session_, kMar03, true));
    // A new row of the 3rd stands last until a store rebuilds the month in date order.
    ControlOf<QPushButton>(form(), "cmdLogbookAdd")->click();
    ASSERT_EQ(tags().last(), tag(kMar03, 0));
    click(3, 4);  // entry 2 of the 12th
    EXPECT_EQ(workDate(), kMar12);
    EXPECT_EQ(tags(), QStringList({tag(kMar03, 1), tag(kMar03, 2), tag(kMar12, 1), tag(kMar12, 2), tag(kMar12, 3)}));
    EXPECT_EQ(selected(), "4,4");
    EXPECT_FALSE(form().GridEdited());
}

TEST_F(LogbookEditingTest, CtrlDShowsTheDayHoursPageAndTheRightButtonThePopUpMenu) {
    openLogbook(Entries());
    click(3, 12);
    key(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(ControlOf<QTabWidget>(form(), "tabMain")->currentIndex(), 0);
    EXPECT_EQ(focus(), EntryBoxOf(form(), 0));

    form().mnuLogbook_Click();
    QStringList items;
    for (const QAction* action : ControlOf<QMenu>(form(), "mnuLogbookPopup")->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, QStringList({"Add Entry", "Delete Entry", "-", "Print", "-", "Refresh"}));
    click(2, 5, Qt::RightButton);
    EXPECT_TRUE(ControlOf<QMenu>(form(), "mnuLogbookPopup")->isVisible());
    EXPECT_TRUE(ControlOf<QAction>(form(), "mnuLogbookPopupDeleteEntry")->isEnabled());
    ControlOf<QMenu>(form(), "mnuLogbookPopup")->hide();
    QTest::mouseClick(gridWindow(), Qt::RightButton, Qt::NoModifier, QPoint(20, gridWindow()->height() - 30));
    EXPECT_FALSE(ControlOf<QAction>(form(), "mnuLogbookPopupDeleteEntry")->isEnabled());
    ControlOf<QMenu>(form(), "mnuLogbookPopup")->hide();
}
