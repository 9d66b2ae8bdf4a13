// The logbook page shows the working date's month: its rows, headers, colours,
// the working date's highlight and selection, and when it is rebuilt.
#include "LogbookFixture.h"
#include "MainWindowControls.h"

#include "GridPixels.h"
#include "PilotLogbook.h"
#include "SettingsStore.h"

namespace {

// Expected dates go through the same formatter as the program's, so the tests do not depend on one
// fixed short date pattern.
QString ShortDate(double date) { return FormatDate(date, QStringLiteral("short date")); }

// Fay's March: entry 1 of the 3rd on VH-ONE, entries 1 and 2 of the 12th on VH-TWO
// and VH-ONE, written out of order, and one entry of February.
std::vector<EntryRow> MarchEntries() {
    // The aircraft number is the place in the aircraft table counted from 1: 1 is VH-ONE, 2 is
    // VH-TWO and 3 is VH-SIX. Fields left out keep their defaults.
    EntryRow third{.date = kMar03, .index = 1, .aircraft = 1, .commandDay = 1.5f};
    EntryRow twelfthOne{.date = kMar12,
                        .index = 1,
                        .aircraft = 2,
                        .commandDay = 2.0f,
                        .commandNight = 0.5f,
                        .instrumentFlight = 0.7f,
                        .instructor1 = 1.2f,
                        .pilotInCommand = "Capt Reid",
                        .otherPilotOrCrew = "F/O Lane",
                        .details = "YBBN-YSSY"};
    EntryRow twelfthTwo{.date = kMar12, .index = 2, .aircraft = 1, .dualDay = 1.0f, .instrumentGround = 0.3f};
    EntryRow february{.date = kFeb28, .index = 1, .aircraft = 3, .icusDay = 0.4f};
    // Entry 2 of the 12th comes first and entry 1 last, so rows shown in file order would fail the
    // order check.
    return {twelfthTwo, february, third, twelfthOne};
}

}  // namespace

class LogbookDisplayTest : public LogbookTest {};

TEST_F(LogbookDisplayTest, TheMonthShowsOneRowPerEntryInDateThenEntryOrder) {
    openLogbook(MarchEntries());
    ASSERT_EQ(tags(), QStringList({tag(kMar03, 1), tag(kMar12, 1), tag(kMar12, 2)}));
    // Tab 1 is the logbook page; tab 0 is the day hours page.
    EXPECT_EQ(ControlOf<QTabWidget>(form(), "tabMain")->currentIndex(), 1);

    // Entry 1 of the 3rd: an empty pilot in command reads "Self".
    EXPECT_EQ(text(1, 1), ShortDate(kMar03));
    EXPECT_EQ(text(1, 2), "C172");
    EXPECT_EQ(text(1, 3), "VH-ONE");
    EXPECT_EQ(text(1, 4), "Self");
    // Column 14 is Command Day of the single-engined group, columns 10 to 17. The same hours on a
    // multi-engined aircraft stand eight columns further right, in column 22.
    EXPECT_EQ(text(1, 14), "1.5");

    // A cell a column, packed as the row reads.
    // clang-format off
    const QStringList multi = {ShortDate(kMar12), "BE58",  "VH-TWO", "Capt Reid", "F/O Lane", "YBBN-YSSY", "1.2",
                               "0.0",             "0.0",   "",       "",          "",         "",          "",
                               "",                "",      "",       "0.0",       "0.0",      "0.0",       "0.0",
                               "2.0",             "0.5",   "0.0",    "0.0",       "0.7",      "0.0"};
    // clang-format on
    for (int c = 1; c <= 27; ++c) EXPECT_EQ(text(2, c), multi[c - 1]) << "column " << c;
    // This entry is on single-engined VH-ONE, so its dual hours stand in column 12. Column 20,
    // their place in the multi-engined group, is empty rather than 0.0: zeros appear only in the
    // group the aircraft uses.
    EXPECT_EQ(text(3, 12), "1.0");
    EXPECT_EQ(text(3, 27), "0.3");
    EXPECT_EQ(text(3, 20), "");
}

TEST_F(LogbookDisplayTest, EachRowOffersTheEngineGroupOfItsAircraftAndGreysTheOther) {
    openLogbook(MarchEntries());
    struct Expect {
        int row;
        int editableFirst;
        int lockedFirst;
    };
    // Row 2 is multi-engined, so columns 18 to 25 are open and 10 to 17 locked; row 3 is the
    // reverse.
    for (const Expect& e : {Expect{2, 18, 10}, Expect{3, 10, 18}}) {
        for (int p = 0; p < 8; ++p) {
            const ::Cell editable = cell(e.row, e.editableFirst + p);
            EXPECT_EQ(editable.EditType(), lxEdit) << e.row << "," << e.editableFirst + p;
            EXPECT_EQ(editable.Alignment(), lxAlignRight);
            EXPECT_EQ(editable.MaxLength(), 4);
            // Each group is four Day and Night pairs, so an even p is a Day column and an odd p a
            // Night column, which has its own shade.
            EXPECT_EQ(editable.BackColor(), p % 2 == 0 ? -1 : 0xFFF8DF);
            const ::Cell locked = cell(e.row, e.lockedFirst + p);
            EXPECT_EQ(locked.EditType(), lxLabel) << e.row << "," << e.lockedFirst + p;
            EXPECT_EQ(locked.BackColor(), 0xF2F2F2);
        }
    }
    struct Column {
        int column;
        int32_t editType;
        int16_t maxLength;
    };
    for (const Column& c : {Column{1, lxLabel, 0}, Column{2, lxLabel, 0}, Column{3, lxComboBox, 20},
                            Column{4, lxComboBox, 30}, Column{5, lxComboBox, 40}, Column{6, lxComboBox, 100},
                            Column{7, lxEdit, 4}, Column{9, lxEdit, 4}, Column{26, lxEdit, 4}, Column{27, lxEdit, 4}}) {
        EXPECT_EQ(cell(2, c.column).EditType(), c.editType) << c.column;
        // A length of 0 in the table marks a label column, where no length is checked.
        if (c.maxLength) {
            EXPECT_EQ(cell(2, c.column).MaxLength(), c.maxLength) << c.column;
        }
    }
    EXPECT_EQ(cell(1, 1).BackColor(), -1);
    // The list counts from 1 and offers every aircraft of the table, not only the one the row
    // uses.
    const ::CellList registrations = cell(1, 3).List();
    ASSERT_EQ(registrations.Count(), 3);
    EXPECT_EQ(registrations.Item(1), "VH-ONE");
    EXPECT_EQ(registrations.Item(3), "VH-SIX");
}

TEST_F(LogbookDisplayTest, HeadersCarryThePilotsInstructorTitlesAndStoredWidths) {
    // Must come before the logbook is opened, because the stored widths are applied when the
    // headers are built.
    SaveSetting(QStringLiteral("HeaderWidths\\grdLogbook\\Fay"), QStringLiteral("6"), QStringLiteral("240"));
    openLogbook({}, {}, [](PilotConfigRecord& config) {
        config.setInstructorTitle(1, QStringLiteral("Check"));
        config.setInstructorTitle(2, QString());
        config.setInstructorTitle(3, QStringLiteral("Training"));
    });
    // These are the 27 lowest-level columns, numbered like the cells of a row. The group titles
    // above them are not counted here.
    const ::Headers columns = *grid().Headers().Columns();
    ASSERT_EQ(columns.Count(), 27);
    QStringList texts;
    for (int16_t i = 1; i <= 27; ++i) texts << columns.Item(VariantValue(i)).Text();
    // A cell a column, packed as the row reads.
    // clang-format off
    EXPECT_EQ(texts, QStringList({"Date", "Type", "Reg.", "Pilot In Command", "Other Pilot or Crew", "Details", "Check",
                                  "", "Training", "Day", "Night", "Day", "Night", "Day", "Night", "Day", "Night", "Day",
                                  "Night", "Day", "Night", "Day", "Night", "Day", "Night", "Flight", "Ground"}));
    // clang-format on
    EXPECT_EQ(columns.Item(VariantValue(int16_t(6))).Width(), 240);
    EXPECT_EQ(columns.Item(VariantValue(int16_t(1))).Width(), 60);
    EXPECT_EQ(columns.Item(VariantValue(int16_t(7))).Alignment(), lxAlignLeft);
    // Item 8 here counts top-level headers, unlike the column numbers above. Its third child,
    // Command, covers the third Day and Night pair of the group, columns 22 and 23.
    const ::Header engines = grid().Headers().Item(VariantValue(int16_t(8)));
    EXPECT_EQ(engines.Text(), "Multi-Engined Aircraft");
    EXPECT_EQ(engines.Children().Item(VariantValue(int16_t(3))).Text(), "Command");

    // A width the user drags is kept for this pilot.
    ::Header details = columns.Item(VariantValue(int16_t(5)));
    details.setWidth(90);
    // Setting the width does not go through the mouse, so the handler for the end of a resize is
    // called by hand; it writes the width under the column's number.
    grid().eventSink()->HeaderResizeFinished(details);
    EXPECT_EQ(GetSetting(QStringLiteral("HeaderWidths\\grdLogbook\\Fay"), QStringLiteral("5")), "90");
}

TEST_F(LogbookDisplayTest, TheWorkingDatesSavedRowsAreHighlightedAndItsFirstEntrySelected) {
    openLogbook(MarchEntries());
    EXPECT_FALSE(cell(1, 1).Highlighted());
    EXPECT_TRUE(cell(2, 1).Highlighted());
    EXPECT_TRUE(cell(3, 27).Highlighted());
    // The selection is written as row and column: row 2 is the first entry of the 12th and column
    // 3 its registration.
    EXPECT_EQ(selected(), "2,3");

    // A new row of the date is neither highlighted nor chosen by the date's selection.
    ControlOf<QPushButton>(form(), "cmdLogbookAdd")->click();
    ASSERT_EQ(rowCount(), 4);
    form().Logbook().LogbookHighlightDayRows(kMar12);
    EXPECT_FALSE(cell(4, 1).Highlighted());
    // Called directly, this moves only the selection; the working date stays on the 12th.
    form().Logbook().LogbookSelectDateCell(kMar03);
    EXPECT_EQ(selected(), "1,3");

    // A date whose only row is new has nothing to highlight or select.
    ASSERT_TRUE(GoToDate(session_, kMar13, true));
    ControlOf<QPushButton>(form(), "cmdLogbookAdd")->click();
    // The new row is looked up as the last one, where Add puts it. Index 0 in its tag marks a row
    // that has not been saved.
    ASSERT_EQ(row(rowCount()).Tag(), tag(kMar13, 0));
    form().Logbook().LogbookHighlightDayRows(kMar13);
    EXPECT_FALSE(cell(rowCount(), 1).Highlighted());
    form().Logbook().LogbookSelectDateCell(kMar13);
    EXPECT_EQ(selected(), "none");
}

TEST_F(LogbookDisplayTest, TheWorkingDatesFirstRowIsScrolledIntoViewWhenAMonthIsShown) {
    // Three flights a day, far more rows than the page holds; each month's working date near its end.
    std::vector<EntryRow> entries;
    // Gives 28 x 3 = 84 rows in February and 12 x 3 = 36 in March, with the rows of the working
    // date last in both months, so they are out of view unless the grid scrolls.
    for (int month : {2, 3})
        for (int day = 1; day <= (month == 2 ? 28 : 12); ++day)
            for (int16_t index = 1; index <= 3; ++index)
                entries.push_back(EntryRow{.date = Serial(2024, month, day), .index = index, .aircraft = 1});
    openLogbook(entries, {Day(kFeb28)});

    // The first row of the date, painted whole below the headers, with its date written in it.
    auto expectFirstRowShown = [this](double date, const char* when) {
        QApplication::processEvents();
        // With three rows a day, the 12th starts at 1 + 3 x 11 = 34 and the 28th at 1 + 3 x 27 =
        // 82.
        const int first = 1 + 3 * (DateFromSerial(date).day() - 1);
        // A failed ASSERT inside a lambda leaves only the lambda, so the test goes on to the next
        // month.
        ASSERT_EQ(row(first).Tag(), tag(date, 1)) << when;
        const QImage painted = gridWindow()->grab().toImage();
        const QRect rect = CellRectOnPicture(*gridWindow(), static_cast<int16_t>(first), 1, painted);
        EXPECT_GE(rect.top(), grid().HeaderControl().Height()) << when;
        // A row cut off by the edge of the page would give a lower rectangle than the full row
        // height.
        EXPECT_EQ(rect.height(), grid().RowsHeight()) << when;
        EXPECT_GT(InkIn(painted, rect), 0) << when;
    };
    expectFirstRowShown(kMar12, "on opening");
    ASSERT_TRUE(GoToDate(session_, kFeb28, true));
    expectFirstRowShown(kFeb28, "after a move to February");
}

TEST_F(LogbookDisplayTest, TheGridLoadsTheWindowsStoredLookAndFillsTheSelectedCellWithTheHighlight) {
    openLogbook(MarchEntries());
    EXPECT_EQ(grid().DateFormat(), "medium date");
    EXPECT_EQ(grid().HighlightMode(), lxHighlightCell);
    EXPECT_EQ(grid().Font().family(), Lattix::DefaultFont().family());
    EXPECT_DOUBLE_EQ(grid().Font().pointSizeF(), 8.25);

    ASSERT_EQ(selected(), "2,3");
    // Lets pending layout and paint events run, so the picture shows the grid in its final state.
    QApplication::processEvents();
    const QImage painted = gridWindow()->grab().toImage();
    const QColor highlight = OleColorToQColor(OleSystemColor(SystemColor::Highlight));
    EXPECT_EQ(CommonColour(painted, CellRectOnPicture(*gridWindow(), 2, 3, painted)), highlight);
    // Same column, but a row that is neither selected nor of the working date, which shows that
    // the colour belongs to the selected cell.
    EXPECT_NE(CommonColour(painted, CellRectOnPicture(*gridWindow(), 1, 3, painted)), highlight);
    for (int16_t r = 1; r <= 3; ++r)
        for (int16_t c : std::initializer_list<int16_t>{1, 3, 4})
            EXPECT_GT(InkInCell(*gridWindow(), r, c, painted), 0) << r << "," << c;
}

TEST_F(LogbookDisplayTest, MovingWithinTheMonthMovesTheHighlightAndAnotherMonthRebuilds) {
    openLogbook(MarchEntries(), {Day(kMar03)});
    // A rebuild gives the rows new ids, so an unchanged id proves that the row was kept.
    const int32_t firstRowId = row(1).RowIdOf();

    ASSERT_TRUE(GoToDate(session_, kMar03, true));
    EXPECT_EQ(row(1).RowIdOf(), firstRowId);  // not rebuilt
    EXPECT_TRUE(cell(1, 1).Highlighted());
    EXPECT_FALSE(cell(2, 1).Highlighted());

    ASSERT_TRUE(GoToDate(session_, kFeb28, true));
    // The move to another month replaces all rows: the three of March are gone and the single
    // February entry is left.
    EXPECT_EQ(tags(), QStringList({tag(kFeb28, 1)}));
    EXPECT_EQ(form().Logbook().LogbookShownMonth(), 2);
    EXPECT_EQ(text(1, 3), "VH-SIX");
    EXPECT_TRUE(cell(1, 1).Highlighted());
}

TEST_F(LogbookDisplayTest, AMonthWithoutEntriesShowsTheHeadersAndSelectsNothing) {
    openLogbook({EntryRow{.date = kFeb28, .index = 1, .aircraft = 1}});
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(grid().Headers().Columns()->Count(), 27);
    EXPECT_EQ(selected(), "none");
}

TEST_F(LogbookDisplayTest, AnEntryWhoseAircraftLeftTheTableShowsBlankAircraftCellsUntilOneIsChosen) {
    // Entry 1 names aircraft 9, which the table does not hold.
    openLogbook({EntryRow{.date = kMar12, .index = 1, .aircraft = 9, .dualDay = 1.0f, .pilotInCommand = "Capt Reid"},
                 EntryRow{.date = kMar12, .index = 2, .aircraft = 2, .commandDay = 2.0f}});
    ASSERT_EQ(program_.CurrentPilotName, "Fay");
    ASSERT_EQ(tags(), QStringList({tag(kMar12, 1), tag(kMar12, 2)}));
    EXPECT_EQ(text(1, 2), "");
    EXPECT_EQ(text(1, 3), "");
    EXPECT_EQ(text(1, 4), "Capt Reid");
    // With no aircraft to tell the engine group, the hours stand in the single-engined columns,
    // and the entry opens without a message.
    EXPECT_EQ(text(1, 12), "1.0");
    EXPECT_EQ(text(2, 3), "VH-TWO");
    EXPECT_TRUE(prompts_.messages.empty());

    // Choosing a registration fills in the type, and VH-SIX is single-engined, so the hours stay
    // in column 12.
    enterCombo(1, 3, "VH-SIX");
    EXPECT_EQ(text(1, 2), "PA28");
    ASSERT_TRUE(SaveCurrentDay(session_));
    // Only the aircraft number differs from the entry as first written, 9 having become 3; the
    // hours and the pilot are stored unchanged.
    EXPECT_EQ(entryRecord(logbookFile(), 1),
              EntryBytes({.date = kMar12, .index = 1, .aircraft = 3, .dualDay = 1.0f, .pilotInCommand = "Capt Reid"}));
}

TEST_F(LogbookDisplayTest, ARefreshKeepsTheSelectedCellOfTheWorkingDate) {
    openLogbook(MarchEntries());
    // Differs from 2,3, the cell that the working date would select by itself, so the check after
    // the refresh can tell a kept selection from a fresh one.
    grid().setSelectedCell(cell(3, 5));
    const int32_t before = row(3).RowIdOf();
    form().Logbook().LogbookRefresh();
    EXPECT_NE(row(3).RowIdOf(), before);  // rebuilt
    EXPECT_EQ(selected(), "3,5");

    // With fewer rows than the remembered row nothing is selected.
    const std::shared_ptr<PilotLogbook> logbook = form().Pilot().Logbook();
    // Deletes from the logbook behind the grid's back, so the refresh finds two rows while the
    // remembered selection is in row 3. It does not fall back to the date's first entry.
    logbook->Delete(logbook->Item(kMar12).Item(2));
    form().Logbook().LogbookRefresh();
    EXPECT_EQ(rowCount(), 2);
    EXPECT_EQ(selected(), "none");
}

TEST_F(LogbookDisplayTest, RowTagsJoinTheDaySerialAndTheEntryIndex) {
    EXPECT_EQ(LogbookRowTag(kMar12, 2), "45363_2");
    double date = 0;
    // Starts at -1 so that the 0 expected below can only come from the call.
    int16_t index = -1;
    EXPECT_TRUE(LogbookRowTagData("45363_0", date, index));
    EXPECT_EQ(date, kMar12);
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(LogbookRowTagData("45363", date, index));
    // The call without a separator fails and also clears the date, which still held 45363 from the
    // call before.
    EXPECT_EQ(date, 0);
}
